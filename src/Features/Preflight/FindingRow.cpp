/*
 * Lays out one finding as a row: the severity picture at the left, and beside it a column of title
 * line, optional detail and optional suggestion. The constructor builds every child once from the
 * finding, of which the row keeps its own copy. A suggestion with a tab becomes a FixLink whose
 * click is passed on as fixRequested, so the row itself changes no tab. The row paints just its
 * rounded background; the child widgets draw the rest.
 */
#include "Features/Preflight/FindingRow.h"

#include "Features/Preflight/FixLink.h"
#include "Features/Preflight/PreflightGlyph.h"
#include "Features/Shared/SheetFonts.h"
#include "Features/Shared/TextTone.h"
#include "Platform/EnumTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // QLabel's default AutoText would render a text that looks like markup as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

FindingRow::FindingRow(const PreflightFinding& finding, QWidget* parent)
    : QFrame(parent)
    , m_finding(finding)
{
    setAccessibleName(enumLabel(finding.severity) + QStringLiteral(": ") + finding.title);
    const QColor secondary = TextTone::of(this, TextTone::secondary);

    auto* icon = new QLabel(this);
    icon->setPixmap(PreflightGlyph::severity(finding.severity, secondary));
    icon->setAccessibleName(enumLabel(finding.severity));

    auto* title = plainLabel(finding.title, this);
    SheetFonts::apply(title, SheetFonts::Style::callout, QFont::Bold);
    title->setWordWrap(true);
    auto* chip = plainLabel(finding.category, this);
    SheetFonts::apply(chip, SheetFonts::Style::caption2);
    chip->setContentsMargins(5, 1, 5, 1);
    chip->setStyleSheet(QStringLiteral("QLabel { background: rgba(255, 255, 255, 0.10); border-radius: 7px; }"));
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(6);
    titleLine->addWidget(title, 0, Qt::AlignVCenter);
    titleLine->addWidget(chip, 0, Qt::AlignVCenter);
    // The stretch takes the spare width, which keeps the chip beside the title instead of at the
    // far edge.
    titleLine->addStretch(1);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addLayout(titleLine);
    if (!finding.detail.isEmpty()) {
        m_detail = plainLabel(finding.detail, this);
        SheetFonts::apply(m_detail, SheetFonts::Style::caption);
        TextTone::set(m_detail, secondary);
        m_detail->setWordWrap(true);
        texts->addWidget(m_detail);
    }
    if (finding.suggestion) {
        const QString line = QStringLiteral("\u2192 ") + *finding.suggestion;
        if (const std::optional<PreflightFinding::Tab> tab = finding.fixTab) {
            auto* link = new FixLink(line, this);
            // Read without the arrow, which only points the eye.
            link->setAccessibleName(*finding.suggestion);
            // The tab is captured by value because the optional lives only within this if, while
            // the click comes later. With the row as context, the connection ends when the row is
            // destroyed.
            connect(link, &FixLink::clicked, this, [this, tab = *tab] { emit fixRequested(tab); });
            m_suggestion = link;
        } else {
            auto* label = plainLabel(line, this);
            label->setWordWrap(true);
            m_suggestion = label;
        }
        // Applied after the branches so that link and label get the same font and blue.
        SheetFonts::apply(m_suggestion, SheetFonts::Style::caption);
        TextTone::set(m_suggestion, QColor(10, 132, 255));
        texts->addWidget(m_suggestion);
    }

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
}

FixLink* FindingRow::fixLink() const
{
    // The cast gives null both for a plain label and when there is no suggestion at all.
    return qobject_cast<FixLink*>(m_suggestion);
}

void FindingRow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    // White at 13 of 255, about 5 percent, so the sheet behind shows through.
    painter.fillPath(shape, QColor(255, 255, 255, 13));
    QFrame::paintEvent(event);
}
