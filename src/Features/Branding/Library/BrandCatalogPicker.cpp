/*
 * Lists the built-in compliance bodies and national brands, filtered by a search, and adds one of
 * them to the store. rebuild() makes all rows anew whenever the search text or the store's brands
 * or compliance bodies change, so the rows hold no state worth keeping. Clicking Add sets
 * m_closing, runs the row's callback, reports the new id and closes the sheet as accepted. Once
 * m_closing is set, no rebuild or further click takes effect.
 */
#include "Features/Branding/Library/BrandCatalogPicker.h"

#include "Features/Branding/Library/BrandCatalogSearch.h"
#include "Services/Branding/BrandCatalog.h"
#include "Services/Profiles/ProfileEditor.h"
#include "Store/ProjectStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Plain text keeps markup in a title from being rendered. A caption is muted and shrunk to 85
// percent, so 10 points becomes 8.5.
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
    // Push buttons in a dialog are auto-default unless told otherwise, and Return in the search
    // field would press one. The Add buttons turn it off for the same reason.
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

    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setAccessibleName(QStringLiteral("Built-in library"));
    layout->addWidget(m_scroll, 1);

    connect(m_done, &QPushButton::clicked, this, &QDialog::reject);  // Escape rejects too
    connect(m_search, &QLineEdit::textChanged, this, &BrandCatalogPicker::rebuild);
    // The added marks are read from the store, so a change made elsewhere must redraw the rows.
    connect(&m_store, &ProjectStore::nationalBrandsChanged, this, &BrandCatalogPicker::rebuild);
    connect(&m_store, &ProjectStore::complianceBodiesChanged, this, &BrandCatalogPicker::rebuild);
    rebuild();
    m_search->setFocus();
}

// Finds a row by the catalogTitle property that addRow() sets. The answer is null when no row has
// the title, for instance because the search filtered it out, and also when the entry is already
// added, as its row holds a mark instead of a button. The pointer lasts until the next rebuild().
QPushButton* BrandCatalogPicker::addButton(const QString& title) const
{
    for (QWidget* row : m_rows->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (row->property("catalogTitle").toString() == title)
            return row->findChild<QPushButton*>();
    return nullptr;
}

// Replaces the whole row widget, so pointers to earlier rows become invalid. Both section headers
// stay even when nothing under them matches the query.
void BrandCatalogPicker::rebuild()
{
    if (m_closing)
        return;
    // The old rows go at once; a click on one of them never gets here (m_closing).
    m_rows = new QWidget;
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(8, 4, 8, 8);
    m_rowsLayout->setSpacing(0);
    // takeWidget() hands ownership back, so the old rows must be deleted here. On the first call
    // it returns null, which delete accepts.
    delete m_scroll->takeWidget();
    const QString query = m_search->text();
    ProfileEditor profiles(m_store);

    addSectionHeader(QStringLiteral("Compliance & Associations"));
    // The add callback copies its entry, because it runs on a click long after the loop variable
    // is gone.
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
    m_rowsLayout->addStretch(1);
    // Done once the rows and their layout are complete; the scroll area then owns the widget.
    m_scroll->setWidget(m_rows);
}

void BrandCatalogPicker::addSectionHeader(const QString& title)
{
    QLabel* header = pickerLabel(title, false);
    QFont font = header->font();
    font.setBold(true);
    header->setFont(font);
    header->setContentsMargins(0, 10, 0, 4);
    m_rowsLayout->addWidget(header);
}

void BrandCatalogPicker::addHint()
{
    QLabel* hint = pickerLabel(
        QStringLiteral("Type a state (e.g. \u201cTexas\u201d or \u201cTX\u201d) to find its regulator + REALTOR\u00ae association."),
        true);
    hint->setObjectName(QStringLiteral("catalogHint"));
    hint->setWordWrap(true);
    hint->setContentsMargins(0, 2, 0, 2);
    m_rowsLayout->addWidget(hint);
}

// Adds a row that ends in a mark or an Add button. isAdded is fixed when the row is built, so a
// later change shows only through rebuild(). The add callback makes the store entry and returns
// its id.
void BrandCatalogPicker::addRow(const QString& title, const QString& subtitle, bool isAdded, std::function<QUuid()> add)
{
    auto* row = new QWidget;
    row->setProperty("catalogTitle", title);
    row->setAccessibleName(subtitle.isEmpty() ? title : title + QStringLiteral(", ") + subtitle);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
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
            // Must be set before add(): a store change signal raised by the write would otherwise
            // run rebuild() and delete this row, its button and the handler still running. It also
            // makes a second click do nothing, so one opening adds one entry.
            m_closing = true;
            const QUuid id = add();
            // Goes out before accept(), so listeners get the id while the sheet is still open.
            emit added(id);
            accept();
        });
    }
    m_rowsLayout->addWidget(row);
}
