/*
 * Pins what each grid tab carries and how its colours respond to a holiday theme. The first test
 * walks the enum against a table in the enum's own order, and the others call the colour helpers
 * with and without a theme. The stored names reach beyond the screen, since saved tab choices are
 * read back through them.
 */
#include "Features/Shell/Holidays.h"
#include "Features/Shared/GridTab.h"

#include <gtest/gtest.h>

TEST(GridTabTest, eachTabHasItsTextsSymbolLaneAndInspectorTabs)
{
    using I = InspectorTab;
    struct Case {
        GridTab tab;
        QString stored;
        QString title;
        QString symbol;
        std::optional<RenderFormat> lane;
        bool movable;
        QList<InspectorTab> inspector;
    };
    const Case cases[] = {
        {GridTab::common, "common", "Inventory", "square.grid.2x2", std::nullopt, false, {I::listing, I::branding, I::thumbnail}},
        {GridTab::factory, "factory", "Clip Factory", "film.stack", std::nullopt, true, {I::factory}},
        {GridTab::horizontal, "horizontal", "Cinema", "rectangle", RenderFormat::horizontal16x9, true,
         {I::style, I::music, I::voiceover, I::captions}},
        {GridTab::vertical, "vertical", "Reel", "rectangle.portrait", RenderFormat::vertical9x16, true,
         {I::style, I::music, I::voiceover, I::captions}},
        {GridTab::ririv, "ririv", "Ririv", "waveform.path.ecg", RenderFormat::ririv9x16, true, {I::style, I::music, I::hits}},
    };
    // Fails when a tab has no row here, and stops before the index below could run past the enum's
    // list.
    ASSERT_EQ(enumAllCases<GridTab>().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // The row's distance from the start of the table is its index, so the rows fix the enum's
        // order as well.
        EXPECT_EQ(enumAllCases<GridTab>()[&c - cases], c.tab);
        EXPECT_EQ(enumStored(c.tab), c.stored);
        EXPECT_EQ(enumFromStored<GridTab>(c.stored), c.tab);
        EXPECT_EQ(enumLabel(c.tab), c.title);
        EXPECT_EQ(GridTabs::symbol(c.tab), c.symbol);
        EXPECT_EQ(GridTabs::laneFormat(c.tab), c.lane);
        // A badge goes with a lane, so it needs no column of its own.
        EXPECT_EQ(GridTabs::hasBadge(c.tab), c.lane.has_value());
        EXPECT_EQ(GridTabs::movable(c.tab), c.movable);
        EXPECT_EQ(GridTabs::inspectorTabs(c.tab), c.inspector);
    }
}

TEST(GridTabTest, theTintIsTheTabsOwnColourOrTheHolidayPalettesColour)
{
    HolidayTheme theme;
    theme.palette = {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)};
    struct Case {
        GridTab tab;
        double r, g, b;
        QColor holiday;
    };
    // Five tabs share three palette colours: Inventory takes the first, Clip Factory and Cinema
    // the second, Reel and Ririv the third. The r, g and b columns hold when there is no theme.
    const Case cases[] = {
        {GridTab::common, 0.55, 0.60, 0.67, Qt::red},
        {GridTab::factory, 0.78, 0.58, 0.30, Qt::green},
        {GridTab::horizontal, 0.31, 0.69, 0.78, Qt::green},
        {GridTab::vertical, 0.49, 0.51, 0.86, Qt::blue},
        {GridTab::ririv, 0.85, 0.36, 0.55, Qt::blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(enumLabel(c.tab).toStdString());
        const QColor plain = GridTabs::contextColor(c.tab, std::nullopt);
        // Rounding a channel to 8 bits shifts it by at most 1/510, about 0.00196, so 0.002 allows
        // for that and hardly more.
        EXPECT_NEAR(plain.redF(), c.r, 0.002);
        EXPECT_NEAR(plain.greenF(), c.g, 0.002);
        EXPECT_NEAR(plain.blueF(), c.b, 0.002);
        EXPECT_EQ(plain.alphaF(), 1.0f);
        EXPECT_EQ(GridTabs::contextColor(c.tab, theme), c.holiday);
    }
}

TEST(GridTabTest, theWashesTakeThePlainStrengthsOrTheThemes)
{
    // The last argument chooses between the grid's strength, when false, and the panel's, when
    // true. A theme replaces both with its gridWash and panelWash.
    EXPECT_NEAR(GridTabs::wash(GridTab::horizontal, std::nullopt, false).alphaF(), 0.22, 0.002);
    EXPECT_NEAR(GridTabs::wash(GridTab::horizontal, std::nullopt, true).alphaF(), 0.085, 0.002);
    HolidayTheme theme;
    theme.palette = {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)};
    theme.gridWash = 0.3;
    theme.panelWash = 0.1;
    const QColor grid = GridTabs::wash(GridTab::vertical, theme, false);
    // rgb() leaves the alpha out, so the colour and the strength are checked apart.
    EXPECT_EQ(grid.rgb(), QColor(Qt::blue).rgb());
    EXPECT_NEAR(grid.alphaF(), 0.3, 0.002);
    EXPECT_NEAR(GridTabs::wash(GridTab::vertical, theme, true).alphaF(), 0.1, 0.002);
}
