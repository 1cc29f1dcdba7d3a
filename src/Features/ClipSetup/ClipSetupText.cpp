/*
 * Builds a label that shows its text literally, markup included, and touches its tone only when
 * that is below 1.
 */
#include "Features/ClipSetup/ClipSetupText.h"

#include "Features/Shared/TextTone.h"

#include <QLabel>

QLabel* clipSetupText(const QString& text, SheetFonts::Style style, double tone, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    SheetFonts::apply(label, style);
    if (tone < 1)
        TextTone::set(label, TextTone::of(label, tone));
    return label;
}
