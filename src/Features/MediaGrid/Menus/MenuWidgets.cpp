/*
 * Turns plain menu entries into Qt menus: build creates the menu, and fill adds the entries in
 * order, calling itself for nested children. Each menu owns the actions and submenus added to it,
 * so deleting the top menu frees the whole tree.
 */
#include "Features/MediaGrid/Menus/MenuWidgets.h"

#include <QAction>
#include <QMenu>

namespace {

// QMenu reads a single "&" as a shortcut mark and hides it; doubling shows it.
QString literal(QString title)
{
    // "Kitchen & Bath" becomes "Kitchen && Bath", which the menu draws with one "&".
    return title.replace(u'&', QStringLiteral("&&"));
}

}  // namespace

namespace MenuWidgets {

// With a null parent the caller owns the returned menu and has to delete it.
QMenu* build(const MenuEntries& entries, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    fill(*menu, entries);
    return menu;
}

void fill(QMenu& menu, const MenuEntries& entries)
{
    for (const MenuEntry& entry : entries) {
        switch (entry.kind) {
        case MenuEntry::Kind::separator:
            menu.addSeparator();
            break;
        case MenuEntry::Kind::heading: {
            QAction* action = menu.addAction(literal(entry.title));
            action->setEnabled(false);
            break;
        }
        case MenuEntry::Kind::submenu:
        case MenuEntry::Kind::filled: {
            QMenu* sub = menu.addMenu(literal(entry.title));
            sub->setEnabled(entry.enabled);
            // A filled entry must carry its callback, since calling an empty std::function throws.
            if (entry.kind == MenuEntry::Kind::submenu)
                fill(*sub, entry.children);
            else
                entry.fill(*sub);
            break;
        }
        case MenuEntry::Kind::action: {
            QAction* action = menu.addAction(literal(entry.title));
            action->setEnabled(entry.enabled);
            // Unset leaves a plain item; false gives a checkable item without its mark.
            if (entry.checked) {
                action->setCheckable(true);
                action->setChecked(*entry.checked);
            }
            if (entry.destructive)
                action->setProperty("destructive", true);
            if (!entry.toolTip.isEmpty()) {
                action->setToolTip(entry.toolTip);
                // QMenu hides its actions' tool tips by default, so one entry with a tip turns
                // them on for this menu.
                menu.setToolTipsVisible(true);
            }
            if (entry.action)
                QObject::connect(action, &QAction::triggered, &menu, entry.action);
            break;
        }
        }
    }
}

}  // namespace MenuWidgets
