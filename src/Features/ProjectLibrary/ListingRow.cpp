#include "Features/ProjectLibrary/ListingRow.h"

#include "Features/Shared/ActivitySpinner.h"
#include "Features/Shared/TextTone.h"
#include "Models/Listing/Project.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ListingRow::ListingRow(const Project& project, bool busy, QWidget* parent)
    : QWidget(parent)
    , m_summary(MediaSummary::of(project))
    , m_glyph(new LibraryGlyph(m_summary.icon, m_summary.color, QSize(18, 18)))
    , m_name(new QLabel)
    , m_detail(new QLabel)
    , m_spinner(new ActivitySpinner)
{
    // Names are the user's own text: never read as markup.
    for (QLabel* label : {m_name, m_detail}) {
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::NoTextInteraction);
    }
    QFont headline = m_name->font();
    headline.setBold(true);
    m_name->setFont(headline);
    QFont caption = m_detail->font();
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    m_detail->setFont(caption);
    TextTone::set(m_detail, MediaSummary::secondary());

    auto* lines = new QVBoxLayout;
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    lines->addWidget(m_name);
    lines->addWidget(m_detail);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 5, 8, 5);
    layout->setSpacing(8);
    layout->addWidget(m_glyph, 0, Qt::AlignVCenter);
    layout->addLayout(lines, 1);
    layout->addSpacing(4);
    layout->addWidget(m_spinner, 0, Qt::AlignVCenter);
    present(project, busy);
}

void ListingRow::present(const Project& project, bool busy)
{
    m_id = project.id;
    m_busy = busy;
    m_summary = MediaSummary::of(project);
    m_glyph->setKind(m_summary.icon, m_summary.color);
    m_glyph->setToolTip(m_summary.help);
    m_glyph->setAccessibleName(m_summary.help);
    m_name->setText(project.name);
    m_detail->setText(busy ? busyText : m_summary.text);
    m_spinner->setVisible(busy);
    setAccessibleName(project.name + QStringLiteral(", ") + m_detail->text());
}

QString ListingRow::nameText() const { return m_name->text(); }
QString ListingRow::detailText() const { return m_detail->text(); }
