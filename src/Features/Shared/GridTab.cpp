/*
 * Keeps what sets one workspace tab apart from another in a single static table, which the small
 * lookups below read through one finder. The cut format decides both the lane and the badge, so a
 * tab cannot have one without the other. Tints come from the table or from a holiday theme, and
 * the wash is that same tint with its strength set.
 */
#include "Features/Shared/GridTab.h"

#include "Features/Shell/Holidays.h"

namespace GridTabs {

namespace {

struct Row {
    GridTab tab;
    const char* symbol;
    std::optional<RenderFormat> lane;
    QColor plain;
    int paletteIndex;  // the colour taken from a holiday theme's three
};

// Finds the row by its tab field, not by position, so the order of the table carries no meaning.
// The table is static, which keeps the returned reference valid after the call.
const Row& row(GridTab tab)
{
    static const Row rows[] = {
        {GridTab::common, "square.grid.2x2", std::nullopt, QColor::fromRgbF(0.55f, 0.60f, 0.67f), 0},
        {GridTab::factory, "film.stack", std::nullopt, QColor::fromRgbF(0.78f, 0.58f, 0.30f), 1},
        {GridTab::horizontal, "rectangle", RenderFormat::horizontal16x9, QColor::fromRgbF(0.31f, 0.69f, 0.78f), 1},
        {GridTab::vertical, "rectangle.portrait", RenderFormat::vertical9x16, QColor::fromRgbF(0.49f, 0.51f, 0.86f), 2},
        {GridTab::ririv, "waveform.path.ecg", RenderFormat::ririv9x16, QColor::fromRgbF(0.85f, 0.36f, 0.55f), 2},
    };
    for (const Row& r : rows)
        if (r.tab == tab)
            return r;
    // Reached only by a value that no row holds; it is then treated as Inventory.
    return rows[0];
}

}  // namespace

QString symbol(GridTab tab) { return QString::fromLatin1(row(tab).symbol); }

std::optional<RenderFormat> laneFormat(GridTab tab) { return row(tab).lane; }

bool movable(GridTab tab) { return tab != GridTab::common; }

bool hasBadge(GridTab tab) { return laneFormat(tab).has_value(); }

QColor contextColor(GridTab tab, const std::optional<HolidayTheme>& theme)
{
    const Row& r = row(tab);
    // A palette too short for the row's index leaves the tab its own colour: with two colours,
    // Cinema (1) takes the second, while Reel (2) stays plain.
    if (theme && r.paletteIndex < theme->palette.size())
        return theme->palette[r.paletteIndex];
    return r.plain;
}

QColor wash(GridTab tab, const std::optional<HolidayTheme>& theme, bool panel)
{
    QColor color = contextColor(tab, theme);
    const double plain = panel ? Holidays::plainPanelWash : Holidays::plainGridWash;
    // The strength follows the theme even where the tint fell back to the plain colour.
    color.setAlphaF(float(theme ? (panel ? theme->panelWash : theme->gridWash) : plain));
    return color;
}

QList<InspectorTab> inspectorTabs(GridTab tab)
{
    using I = InspectorTab;
    switch (tab) {
    case GridTab::common: return {I::listing, I::branding, I::thumbnail};
    case GridTab::factory: return {I::factory};
    case GridTab::horizontal:
    case GridTab::vertical: return {I::style, I::music, I::voiceover, I::captions};
    case GridTab::ririv: return {I::style, I::music, I::hits};
    }
    return {I::listing};
}

}  // namespace GridTabs
