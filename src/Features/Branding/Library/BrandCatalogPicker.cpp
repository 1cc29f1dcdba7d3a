#include "Features/Branding/Library/BrandCatalogPicker.h"

#include "Features/Branding/Library/BrandCatalogSearch.h"
#include "Services/Branding/BrandCatalog.h"
#include "Services/Profiles/ProfileEditor.h"
#include "Store/ProjectStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QLabel* pickerLabel(const QString& text, bool caption)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    if (caption) {
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * 0.85);
        label->setFont(font);
        label->setForegroundRole(QPalette::PlaceholderText);
    }
    return label;
}

}  // namespace

BrandCatalogPicker::BrandCatalogPicker(ProjectStore& store, QWidget* parent) : QDialog(parent), m_store(store)
{
    setWindowTitle(QStringLiteral("Add from Built-in Library"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(sheetSize);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 12, 12, 12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel* title = pickerLabel(QStringLiteral("Add from Built-in Library"), false);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    titleFont.setBold(true);
    title->setFont(titleFont);
    titles->addWidget(title);
    titles->addWidget(pickerLabel(
        QStringLiteral("Reference text only \u2014 add your brand, then upload your authorized logo in the editor."), true));
    header->addLayout(titles);
    header->addStretch(1);
    m_done = new QPushButton(QStringLiteral("Done"));
    m_done->setAutoDefault(false);
    header->addWidget(m_done);
    layout->addLayout(header);

    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);

    m_search = new QLineEdit;
    m_search->setPlaceholderText(QStringLiteral("Search brands or a state"));
    m_search->setAccessibleName(QStringLiteral("Search brands or a state"));
    m_search->setClearButtonEnabled(true);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(12, 8, 12, 8);
    searchRow->addWidget(m_search);
    layout->addLayout(searchRow);

    m_list = new QListWidget;
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setAccessibleName(QStringLiteral("Built-in library"));
    layout->addWidget(m_list, 1);

    connect(m_done, &QPushButton::clicked, this, &QDialog::reject);  // Escape rejects too
    connect(m_search, &QLineEdit::textChanged, this, &BrandCatalogPicker::rebuild);
    connect(&m_store, &ProjectStore::nationalBrandsChanged, this, &BrandCatalogPicker::rebuild);
    connect(&m_store, &ProjectStore::complianceBodiesChanged, this, &BrandCatalogPicker::rebuild);
    rebuild();
    m_search->setFocus();
}

QPushButton* BrandCatalogPicker::addButton(const QString& title) const
{
    for (int i = 0; i < m_list->count(); ++i)
        if (QWidget* row = m_list->itemWidget(m_list->item(i)))
            if (row->property("catalogTitle").toString() == title)
                return row->findChild<QPushButton*>();
    return nullptr;
}

void BrandCatalogPicker::rebuild()
{
    if (m_closing)
        return;
    m_list->clear();
    const QString query = m_search->text();
    ProfileEditor profiles(m_store);

    addSectionHeader(QStringLiteral("Compliance & Associations"));
    for (const ComplianceBody& body : BrandCatalogSearch::compliance(BrandCatalog::complianceBodies(), query))
        addRow(body.displayName(), BrandCatalogSearch::complianceSubtitle(body),
               profiles.hasComplianceBody(body.orgName),
               [this, body] { return ProfileEditor(m_store).addComplianceBody(body).id; });
    if (BrandCatalogSearch::normalized(query).isEmpty())
        addHint();

    addSectionHeader(QStringLiteral("National Brands & Franchisors"));
    for (const NationalBrand& brand : BrandCatalogSearch::brands(BrandCatalog::nationalBrands(), query))
        addRow(brand.brandName, BrandCatalogSearch::brandSubtitle(brand), profiles.hasNationalBrand(brand.brandName),
               [this, brand] { return ProfileEditor(m_store).addNationalBrand(brand).id; });
}

void BrandCatalogPicker::addSectionHeader(const QString& title)
{
    auto* item = new QListWidgetItem(title, m_list);
    item->setFlags(Qt::ItemIsEnabled);
    QFont font = m_list->font();
    font.setBold(true);
    item->setFont(font);
}

void BrandCatalogPicker::addHint()
{
    auto* item = new QListWidgetItem(m_list);
    item->setFlags(Qt::ItemIsEnabled);
    QLabel* hint = pickerLabel(
        QStringLiteral("Type a state (e.g. \u201cTexas\u201d or \u201cTX\u201d) to find its regulator + REALTOR\u00ae association."),
        true);
    hint->setObjectName(QStringLiteral("catalogHint"));
    hint->setContentsMargins(8, 2, 8, 2);
    item->setSizeHint(hint->sizeHint());
    m_list->setItemWidget(item, hint);
}

void BrandCatalogPicker::addRow(const QString& title, const QString& subtitle, bool isAdded, std::function<QUuid()> add)
{
    auto* item = new QListWidgetItem(m_list);
    item->setFlags(Qt::ItemIsEnabled);
    item->setData(Qt::AccessibleTextRole, subtitle.isEmpty() ? title : title + QStringLiteral(", ") + subtitle);
    auto* row = new QWidget;
    row->setProperty("catalogTitle", title);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* titleLabel = pickerLabel(title, false);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    texts->addWidget(titleLabel);
    if (!subtitle.isEmpty())
        texts->addWidget(pickerLabel(subtitle, true));
    layout->addLayout(texts);
    layout->addStretch(1);
    if (isAdded) {
        auto* mark = new QLabel;
        mark->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16));
        mark->setToolTip(QStringLiteral("Added"));
        mark->setAccessibleName(QStringLiteral("Added"));
        QPalette palette = mark->palette();
        palette.setColor(QPalette::WindowText, QColor(0x34, 0xC7, 0x59));
        mark->setPalette(palette);
        layout->addWidget(mark);
    } else {
        auto* button = new QPushButton(QStringLiteral("Add"));
        button->setAutoDefault(false);
        button->setAccessibleName(QStringLiteral("Add ") + title);
        layout->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, add = std::move(add)] {
            if (m_closing)
                return;
            m_closing = true;
            const QUuid id = add();
            emit added(id);
            accept();
        });
    }
    item->setSizeHint(row->sizeHint());
    m_list->setItemWidget(item, row);
}
