/*
 * Describes marked widgets to Qt's accessibility layer under the role their mark names. assign()
 * stores the kind as a dynamic property on the widget and registers a factory, which builds a
 * MarkedWidget when Qt asks about a widget carrying that property. The MarkedWidget keeps the kind
 * but reads the selection from a second property and a list's current item from a table shared by
 * the whole file. setSelected() and setCurrent() change that state first and then send an event,
 * so a reader that asks back meets the new value.
 */
#include "Features/Shared/AccessibleRole.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace AccessibleRole {
namespace {

constexpr const char* kindProperty = "quintaraAccessibleKind";
constexpr const char* selectedProperty = "quintaraAccessibleSelected";

// An unmarked object has no such property, which converts to 0. The enumerators start at 1, so the
// result equals none of them, and listOf() can test any ancestor without checking for a mark
// first.
Kind kindOf(const QObject* object)
{
    return Kind(object->property(kindProperty).toInt());
}

// Each list's current item, held weakly: a tile can go away between two cursor moves.
QHash<const QObject*, QPointer<QWidget>>& currents()
{
    // Keyed by bare address, so setCurrent() removes the entry when the list is destroyed;
    // otherwise a later widget at the same address would inherit a foreign item.
    static QHash<const QObject*, QPointer<QWidget>> lists;
    return lists;
}

QWidget* currentOf(const QWidget* list)
{
    // Null in three cases: the list has no entry, its item was set to null, or the item has been
    // destroyed since.
    return currents().value(list);
}

QAccessible::Role roleOf(Kind kind)
{
    switch (kind) {
    case Kind::tab: return QAccessible::PageTab;
    case Kind::tabList: return QAccessible::PageTabList;
    case Kind::list: return QAccessible::List;
    case Kind::listItem: return QAccessible::ListItem;
    case Kind::image: return QAccessible::Graphic;
    }
    return QAccessible::Client;
}

class MarkedWidget : public QAccessibleWidget {
public:
    MarkedWidget(QWidget* widget, Kind kind)
        : QAccessibleWidget(widget, roleOf(kind))
        , m_kind(kind)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        switch (m_kind) {
        case Kind::tab:
            // A tab is chosen, not ticked.
            state.checkable = false;
            state.checked = false;
            state.selectable = true;
            state.selected = selected(widget());
            break;
        // The keyboard focus stays on the list widget, so a tile counts as focused when its list
        // has the focus and the tile is that list's current item.
        case Kind::listItem: {
            state.selectable = true;
            state.selected = selected(widget());
            state.focusable = true;
            const QWidget* list = listOf();
            state.focused = list && list->hasFocus() && currentOf(list) == widget();
            break;
        }
        case Kind::list:
            state.multiSelectable = true;
            break;
        case Kind::tabList:
        case Kind::image:
            break;
        }
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        QString text = QAccessibleWidget::text(kind);
        // A button's own words name it when nobody gave it a name of its own.
        if (kind == QAccessible::Name && text.isEmpty())
            if (const auto* button = qobject_cast<const QAbstractButton*>(widget()))
                text = QString(button->text()).remove(u'&');
        return text;
    }

    QAccessibleInterface* focusChild() const override
    {
        if (m_kind == Kind::list)
            if (QWidget* item = currentOf(widget()))
                return QAccessible::queryAccessibleInterface(item);
        return QAccessibleWidget::focusChild();
    }

    // The base class knows nothing of pressing, because it sees a plain widget here and not a
    // button. The press goes first, ahead of the actions the base offers.
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (m_kind == Kind::tab && qobject_cast<QAbstractButton*>(widget()))
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& name) override
    {
        if (name == pressAction())
            if (auto* button = qobject_cast<QAbstractButton*>(widget()); button && button->isEnabled()) {
                // click() takes the route of a real click, so a checkable tab emits toggled, and
                // the connection made in assign() then updates the selection and tells the reader.
                button->click();
                return;
            }
        QAccessibleWidget::doAction(name);
    }

private:
    // The nearest ancestor marked as a list.
    const QWidget* listOf() const
    {
        for (const QWidget* up = widget()->parentWidget(); up; up = up->parentWidget())
            if (kindOf(up) == Kind::list)
                return up;
        return nullptr;
    }

    Kind m_kind;
};

// A null answer lets Qt go on to other factories and its own descriptions, so unmarked widgets are
// unaffected. The isWidgetType() test is what makes the static_cast below valid.
QAccessibleInterface* describeMarked(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType() || !object->property(kindProperty).isValid())
        return nullptr;
    return new MarkedWidget(static_cast<QWidget*>(object), kindOf(object));
}

void tellSelected(QWidget* widget)
{
    if (!QAccessible::isActive())
        return;
    // The state in this event names which flags changed, not their new values. It is therefore set
    // to true for a deselection too, and the reader calls state() for the outcome.
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}

void tellFocus(QWidget* item)
{
    if (!QAccessible::isActive() || !item)
        return;
    QAccessibleEvent event(item, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

void assign(QWidget* widget, Kind kind)
{
    static const bool installed = [] {
        QAccessible::installFactory(describeMarked);
        return true;
    }();
    (void)installed;
    // The mark has to be in place before the query below, since that query can run the factory,
    // which ignores a widget without it.
    widget->setProperty(kindProperty, int(kind));
    // The toolkit describes a widget the moment it is named, screen reader or not, and keeps that
    // description: one made before the mark is dropped so the next question meets the mark.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget); made && !dynamic_cast<MarkedWidget*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    // The starting selection is copied straight from the checked state, without an event; later
    // toggles go through setSelected().
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && kind == Kind::tab && button->isCheckable()) {
        button->setProperty(selectedProperty, button->isChecked());
        QObject::connect(button, &QAbstractButton::toggled, button, [button](bool on) { setSelected(button, on); });
    }
}

void setSelected(QWidget* widget, bool on)
{
    // A property never set reads as false, so deselecting a fresh widget ends here and sends
    // nothing.
    if (widget->property(selectedProperty).toBool() == on)
        return;
    widget->setProperty(selectedProperty, on);
    tellSelected(widget);
}

bool selected(const QWidget* widget)
{
    return widget->property(selectedProperty).toBool();
}

void setCurrent(QWidget* list, QWidget* item)
{
    if (currentOf(list) == item)
        return;
    // The entry stays even when its item becomes null, so the destroyed handler is connected once
    // per list, not at each cursor move. The handler uses the pointer purely as a key, as the
    // widget is already being torn down.
    if (!currents().contains(list))
        QObject::connect(list, &QObject::destroyed, [list] { currents().remove(list); });
    currents().insert(list, item);
    if (list->hasFocus())
        tellFocus(item);
}

void listFocused(QWidget* list)
{
    tellFocus(currentOf(list));
}

}  // namespace AccessibleRole
