/*
 * Gives scroll bars an accessible description with a fallback name and an adjustable value.
 * install() registers describeScrollBar() as a factory, and Qt calls it when a scroll bar is first
 * asked about. The NamedScrollBar it returns looks up the name through scrolledName() at each
 * question, so renaming the scroll area later needs no further call.
 */
#include "Features/Shared/AccessibleScrollBars.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QScrollArea>
#include <QScrollBar>

namespace AccessibleScrollBars {
namespace {

// The nearest scroll area decides. If neither it nor its content has a name, the result is empty;
// the walk does not go on to an outer area, whose name would describe something else.
QString scrolledName(const QScrollBar& bar)
{
    for (const QWidget* up = bar.parentWidget(); up; up = up->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(up);
        if (!area)
            continue;
        if (!area->accessibleName().isEmpty())
            return area->accessibleName();
        if (const auto* scroll = qobject_cast<const QScrollArea*>(area); scroll && scroll->widget())
            return scroll->widget()->accessibleName();
        return {};
    }
    return {};
}

class NamedScrollBar final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit NamedScrollBar(QScrollBar* bar)
        : QAccessibleWidget(bar, QAccessible::ScrollBar)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return QString::number(bar()->value());
        QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty())
            text = scrolledName(*bar());
        return text;
    }

    // Qt reaches the value methods through this cast, because the base class does not offer a
    // value interface for a plain widget.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return bar()->value(); }
    // QScrollBar itself limits the number to its range, so no clamping is needed here.
    void setCurrentValue(const QVariant& value) override { bar()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumValue() const override { return bar()->minimum(); }
    QVariant minimumStepSize() const override { return bar()->singleStep(); }

private:
    QScrollBar* bar() const { return static_cast<QScrollBar*>(widget()); }
};

QAccessibleInterface* describeScrollBar(const QString& className, QObject* object)
{
    // Qt tries the factories for each class name up the object's inheritance chain, so a subclass
    // of QScrollBar still gets here when its base class has its turn.
    if (className != QLatin1String("QScrollBar"))
        return nullptr;
    auto* bar = qobject_cast<QScrollBar*>(object);
    return bar ? new NamedScrollBar(bar) : nullptr;
}

}  // namespace

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(describeScrollBar);
        return true;
    }();
    (void)installed;
}

}  // namespace AccessibleScrollBars
