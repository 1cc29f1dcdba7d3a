/*
 * Presents a slider's integer position to accessibility clients as a real quantity. tellInSteps()
 * stores the origin, step, decimals and unit in a registry keyed by slider and sets a property;
 * the factory needs both before it builds a SteppedSlider. That object converts in both
 * directions, position to quantity for reading and quantity to position for setting, and looks the
 * steps up each time.
 */
#include "Features/Shared/AccessibleValue.h"

#include <QAbstractSlider>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace AccessibleValue {
namespace {

constexpr const char* stepsProperty = "quintaraAccessibleSteps";

// The sliders told in steps, by their address; an entry goes with its slider.
QHash<const QObject*, Steps>& registry()
{
    static QHash<const QObject*, Steps> sliders;
    return sliders;
}

class SteppedSlider final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SteppedSlider(QAbstractSlider* slider)
        : QAccessibleWidget(slider, QAccessible::Slider)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Value)
            return QAccessibleWidget::text(kind);
        const Steps steps = stepsOf();
        const QString number = QLocale().toString(quantity(slider()->value()), 'f', steps.decimals);
        return steps.unit.isEmpty() ? number : number + u' ' + steps.unit;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return quantity(slider()->value()); }
    // Inverts quantity() and rounds. With origin 1 and step 0.5, a request for 7.3 gives 12.6, so
    // the slider goes to 13, which reads back as 7.5.
    void setCurrentValue(const QVariant& value) override
    {
        const Steps steps = stepsOf();
        // With a step of zero every position means the same quantity, so there is none to pick,
        // and the division below would be by zero.
        if (steps.step == 0)
            return;
        const double nearest = std::round((value.toDouble() - steps.origin) / steps.step);
        // NaN and infinity are dropped, and the clamp is done in double before the cast, because
        // converting an out-of-range double to int is undefined.
        if (std::isfinite(nearest))
            slider()->setValue(int(std::clamp<double>(nearest, slider()->minimum(), slider()->maximum())));
    }
    QVariant maximumValue() const override { return quantity(slider()->maximum()); }
    QVariant minimumValue() const override { return quantity(slider()->minimum()); }
    // One keyboard step in the told unit: a step of 0.5 with a singleStep of 2 gives 1.0. The sign
    // is dropped, as a step size is a distance.
    QVariant minimumStepSize() const override { return std::abs(stepsOf().step) * slider()->singleStep(); }

private:
    QAbstractSlider* slider() const { return static_cast<QAbstractSlider*>(widget()); }
    // Read at every question: the steps can be told again.
    Steps stepsOf() const { return registry().value(widget()); }
    double quantity(int step) const
    {
        const Steps steps = stepsOf();
        return steps.origin + step * steps.step;
    }
};

QAccessibleInterface* describeStepped(const QString&, QObject* object)
{
    if (!object || !object->property(stepsProperty).toBool())
        return nullptr;
    auto* slider = qobject_cast<QAbstractSlider*>(object);
    if (!slider || !registry().contains(object))
        return nullptr;
    return new SteppedSlider(slider);
}

}  // namespace

void tellInSteps(QAbstractSlider* slider, const Steps& steps)
{
    static const bool installed = [] {
        QAccessible::installFactory(describeStepped);
        return true;
    }();
    (void)installed;
    // Connected on the first telling only, so telling a slider again replaces its steps without
    // piling up handlers. Removing the entry keeps a later object at the same address from picking
    // up these steps.
    if (!registry().contains(slider))
        QObject::connect(slider, &QObject::destroyed, [slider] { registry().remove(slider); });
    // Both the entry and the property must exist before the query below, or the factory would
    // decline the slider.
    registry().insert(slider, steps);
    slider->setProperty(stepsProperty, true);
    // The toolkit keeps the description it made when the slider was named: it goes, so the next
    // question meets the steps.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(slider); made && !dynamic_cast<SteppedSlider*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

}  // namespace AccessibleValue
