#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QMenu;

// One line of a grid menu as plain data, so what a menu offers can be read without a widget.
struct MenuEntry {
    enum class Kind { action, separator, submenu, heading, filled };

    Kind kind = Kind::action;
    QString title;  // plain text: an "&" in it is shown, never taken as a shortcut mark
    bool enabled = true;
    std::optional<bool> checked;  // set only on items that carry a mark
    bool destructive = false;
    QString toolTip;  // why an item is off, where it says so
    std::function<void()> action;
    QList<MenuEntry> children;
    // A submenu whose content an existing menu builder fills in.
    std::function<void(QMenu&)> fill;

    static MenuEntry item(const QString& title, std::function<void()> action, bool enabled = true)
    {
        MenuEntry entry;
        entry.title = title;
        entry.action = std::move(action);
        entry.enabled = enabled;
        return entry;
    }
    static MenuEntry separator()
    {
        MenuEntry entry;
        entry.kind = Kind::separator;
        return entry;
    }
    static MenuEntry heading(const QString& title)
    {
        MenuEntry entry;
        entry.kind = Kind::heading;
        entry.title = title;
        entry.enabled = false;
        return entry;
    }
    static MenuEntry submenu(const QString& title, QList<MenuEntry> children)
    {
        MenuEntry entry;
        entry.kind = Kind::submenu;
        entry.title = title;
        entry.children = std::move(children);
        return entry;
    }
    static MenuEntry filledBy(const QString& title, std::function<void(QMenu&)> fill)
    {
        MenuEntry entry;
        entry.kind = Kind::filled;
        entry.title = title;
        entry.fill = std::move(fill);
        return entry;
    }
};

using MenuEntries = QList<MenuEntry>;
