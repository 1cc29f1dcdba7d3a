#pragma once

#include "Features/MediaGrid/Menus/MenuEntry.h"

class QMenu;
class QWidget;

namespace MenuWidgets {

// A menu showing the entries; every title is shown as it is written.
QMenu* build(const MenuEntries& entries, QWidget* parent = nullptr);
void fill(QMenu& menu, const MenuEntries& entries);

}  // namespace MenuWidgets
