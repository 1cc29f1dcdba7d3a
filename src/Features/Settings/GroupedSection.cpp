/*
 * Builds the section in its constructor as a column of optional header, styled card and optional
 * footer. The card's form layout is kept, and rows are appended to it later through the two addRow
 * overloads. Row visibility goes through that same form, so a field has to be added before its row
 * can be shown or hidden.
 */
#include "Features/Settings/GroupedSection.h"

#include "Features/Shared/TextTone.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QFont captionFont(const QFont& base)
{
    QFont font = base;
    // Scales in points, so a 10 pt base gives an 8.5 pt caption.
    font.setPointSizeF(base.pointSizeF() * 0.85);
    return font;
}

}  // namespace

GroupedSection::GroupedSection(const QString& header, const QString& footer, QWidget* parent)
    : QWidget(parent)
{
    setAccessibleName(header);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    if (!header.isEmpty()) {
        auto* title = new QLabel(header);
        title->setTextFormat(Qt::PlainText);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        TextTone::set(title, TextTone::of(this, TextTone::secondary));
        column->addWidget(title);
    }

    auto* card = new QFrame;
    // The style sheet below selects by this name, which keeps the background and rounding off the
    // widgets inside the card.
    card->setObjectName(QStringLiteral("groupedCard"));
    card->setStyleSheet(QStringLiteral("#groupedCard { background: rgba(255, 255, 255, 13); border-radius: 6px; }"));
    m_form = new QFormLayout(card);
    m_form->setContentsMargins(12, 8, 12, 8);
    m_form->setHorizontalSpacing(12);
    m_form->setVerticalSpacing(8);
    m_form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    column->addWidget(card);

    // With an empty footer, m_footer stays null and footer() returns null.
    if (!footer.isEmpty()) {
        m_footer = caption(footer, TextTone::secondary);
        column->addWidget(m_footer);
    }
}

void GroupedSection::addRow(const QString& label, QWidget* field)
{
    // A label with a buddy reads "&" as a shortcut mark, so a literal one is doubled.
    auto* title = new QLabel(QString(label).replace(u'&', QStringLiteral("&&")));
    title->setTextFormat(Qt::PlainText);
    title->setBuddy(field);
    // A name the field already carries wins over the label's text.
    if (field->accessibleName().isEmpty())
        field->setAccessibleName(label);
    m_form->addRow(title, field);
}

void GroupedSection::addRow(QWidget* wide)
{
    m_form->addRow(wide);
}

void GroupedSection::setRowVisible(QWidget* field, bool visible)
{
    m_form->setRowVisible(field, visible);
}

bool GroupedSection::isRowVisible(QWidget* field) const
{
    // Tests the field's own hidden flag rather than isVisible(), which would be false for a shown
    // row while the section itself is off screen.
    return !field->isHidden();
}

QLabel* GroupedSection::caption(const QString& text, double strength)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(captionFont(label->font()));
    TextTone::set(label, TextTone::of(label, strength));
    return label;
}
