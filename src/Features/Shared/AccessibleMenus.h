#pragma once

// A menu item run from outside the menu, as a screen reader's Press through the accessibility
// bus runs it, closes its menu and the menus it was opened from and gives the keyboard back, as
// choosing it with the pointer or the keys does; Qt's accessible Press only triggers the action
// and leaves a context menu open and holding the keys. Done once for the whole program.
// Thread: main.
namespace AccessibleMenus {

// Once per process, before the first menu shows; later calls do nothing.
void install();

}  // namespace AccessibleMenus
