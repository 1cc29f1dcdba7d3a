#pragma once

class QTabBar;

// Role: a row of the toolkit's tabs as a screen reader should hear it: each tab a page tab that
// reads as selected while it is the current one, and that can be pressed. The toolkit's own
// description of a tab bar says which tab has the keyboard focus, never which one is chosen.
// Thread: main.
namespace AccessibleTabBar {

// From now on the bar is described so; its own accessible name, when set, names the row.
void describe(QTabBar* bar);

}  // namespace AccessibleTabBar
