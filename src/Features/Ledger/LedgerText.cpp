/*
 * Builds labels whose font starts from the label's own; at a strength of 1 or more the tone step
 * is skipped and the inherited colour stays.
 */
#include "Features/Ledger/LedgerText.h"

#include "Features/Shared/TextTone.h"

namespace LedgerText {

QLabel* label(const QString& text, int pixels, double strength, QFont::Weight weight, QWidget* parent)
{
    auto* made = new QLabel(parent);
    made->setTextFormat(Qt::PlainText);
    made->setText(text);
    made->setFont(font(made, pixels, weight));
    if (strength < 1)
        TextTone::set(made, TextTone::of(made, strength));
    return made;
}

}  // namespace LedgerText
