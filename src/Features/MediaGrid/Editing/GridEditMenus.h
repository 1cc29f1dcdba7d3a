#pragma once

#include "Models/Listing/ColorLabel.h"

#include <QUuid>

#include <functional>
#include <optional>

class GridBulkEdits;
class QMenu;
class QWidget;
struct Project;

// The menus of per-item choices that the grid's context menus place.
namespace GridEditMenus {

// "Engine": the item's own clip engine ("Lane default", "Zivado Veziva — free", "AI Cinematic —
// Kling"), the current one checked as the item was when the menu was made. Choosing writes it;
// an item gone by then is left alone.
QMenu* engineMenu(const Project& project, const QUuid& id, GridBulkEdits& edits, QWidget* parent = nullptr);

// One entry per label in case order, the current one checked, a divider, then "None".
void fillColorLabelMenu(QMenu& menu, std::optional<ColorLabel> current,
                        const std::function<void(std::optional<ColorLabel>)>& assign);

}  // namespace GridEditMenus
