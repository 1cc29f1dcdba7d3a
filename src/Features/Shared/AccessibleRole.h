#pragma once

class QWidget;

// Role: tells a screen reader what a widget that draws a familiar control of its own really is:
// one tab of a row of tabs, a list of tiles, one tile of it, a picture. Left alone the toolkit
// calls a checkable button a check box and a drawn tile or picture a filler. The marks live on the widgets
// themselves, so whoever draws the widget also says whether it is the chosen one.
// Thread: main.
namespace AccessibleRole {

enum class Kind { tab = 1, tabList, list, listItem, image };

// Gives the widget its role, whenever it is called. A checkable button marked as a tab is
// selected while checked.
void assign(QWidget* widget, Kind kind);

// Whether a tab or a list item is the chosen one; a change is told on the bus.
void setSelected(QWidget* widget, bool selected);
bool selected(const QWidget* widget);

// The item of a list that its keyboard cursor is on (none when item is null). While the list
// holds the focus, the item is announced as taking it, as a screen reader expects when the
// cursor moves; listFocused() tells it again when the list gets the focus back.
void setCurrent(QWidget* list, QWidget* item);
void listFocused(QWidget* list);

}  // namespace AccessibleRole
