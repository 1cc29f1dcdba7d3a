/*
 * Builds small form controls and loads values into them silently. `select` and `setSeconds` block
 * the control's signals while they change it, so a panel can show stored values without its own
 * change handlers writing them back.
 */
#include "Features/Inspector/Style/StyleControls.h"

#include "Features/Inspector/FormSection.h"
#include "Features/Shared/PoweredByBadge.h"
#include "Features/Shared/TextTone.h"

#include <QSignalBlocker>

#include <cmath>

namespace StyleControls {

QComboBox* picker(const QString& name, const QList<QPair<QString, QVariant>>& options)
{
    // Has no parent yet; the layout it is added to gives it one, and with it an owner.
    auto* combo = new QComboBox;
    combo->setAccessibleName(name);
    // Long choices elide rather than widen the inspector.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    for (const auto& [label, value] : options)
        combo->addItem(label, value);
    return combo;
}

// Takes the first row whose data equals the value. With no match the index is -1 and the picker
// shows no choice.
void select(QComboBox* picker, const QVariant& value)
{
    const QSignalBlocker quiet(picker);
    int found = -1;
    for (int i = 0; i < picker->count(); ++i)
        if (picker->itemData(i) == value) {
            found = i;
            break;
        }
    picker->setCurrentIndex(found);
}

QDoubleSpinBox* secondsStepper(const QString& name, double minimum, double maximum, double step)
{
    auto* stepper = new QDoubleSpinBox;
    stepper->setAccessibleName(name);
    stepper->setRange(minimum, maximum);
    stepper->setSingleStep(step);
    stepper->setDecimals(1);
    stepper->setSuffix(QStringLiteral("s"));
    // A typed number is reported once editing ends, not at each key, so 12 doesn't first arrive as
    // 1.
    stepper->setKeyboardTracking(false);
    return stepper;
}

void setSeconds(QDoubleSpinBox* stepper, double value)
{
    const QSignalBlocker quiet(stepper);
    // NaN and infinity fall back to the minimum. Finite values are clamped to the range and
    // rounded to the stepper's decimals, so 1.26 shows as 1.3.
    stepper->setValue(std::isfinite(value) ? value : stepper->minimum());
}

QLabel* caption(QWidget* parent, const QString& text, bool markdown)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(11);
    label->setFont(font);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    TextTone::set(label, TextTone::of(label, TextTone::secondary));
    setCaption(label, text, markdown);
    return label;
}

void setCaption(QLabel* label, const QString& text, bool markdown)
{
    // Setting the format with each text lets one label switch between the two, and markup in a
    // plain caption shows literally.
    label->setTextFormat(markdown ? Qt::RichText : Qt::PlainText);
    label->setText(markdown ? FormSection::inlineMarkdown(text) : text);
}

QLabel* secondaryValue(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    TextTone::set(label, TextTone::of(label, TextTone::secondary));
    return label;
}

QWidget* poweredByAnthropic(QWidget* parent)
{
    return new PoweredByBadge(KeychainStore::Provider::anthropic, parent);
}

}  // namespace StyleControls
