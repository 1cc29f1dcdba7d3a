#pragma once

#include "Features/Shared/InspectorTab.h"
#include "Models/Listing/RenderFormat.h"
#include "Platform/EnumTable.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

struct HolidayTheme;

// The five workspaces of a listing's editor. The stored text is what the tab order, the last tab
// and the select-tab command carry; the label is the tab's title.
enum class GridTab { common, factory, horizontal, vertical, ririv };

template <>
struct EnumTraits<GridTab> {
    static constexpr EnumEntry<GridTab> entries[] = {
        {GridTab::common, "common", "Inventory"},
        {GridTab::factory, "factory", "Clip Factory"},
        {GridTab::horizontal, "horizontal", "Cinema"},
        {GridTab::vertical, "vertical", "Reel"},
        {GridTab::ririv, "ririv", "Ririv"},
    };
};

namespace GridTabs {

// The symbol image's name, as the drawn glyphs know it.
QString symbol(GridTab tab);
// The format of the tab's cut: Cinema, Reel and Ririv have one, Inventory and Clip Factory none.
std::optional<RenderFormat> laneFormat(GridTab tab);
// Every tab but Inventory, which stays first, can be dragged to another place.
bool movable(GridTab tab);
// Only the cut tabs carry a count badge.
bool hasBadge(GridTab tab);
// The tab's tint: its own colour, or a colour of the holiday theme's palette when one is shown.
QColor contextColor(GridTab tab, const std::optional<HolidayTheme>& theme);
// The tinted background behind the tab area, or behind the inspector column when `panel`: the
// tint at the holiday theme's strength, or a plain day's.
QColor wash(GridTab tab, const std::optional<HolidayTheme>& theme, bool panel);
// The inspector tabs offered while this tab is shown, in the order of the inspector's tab bar.
QList<InspectorTab> inspectorTabs(GridTab tab);

}  // namespace GridTabs
