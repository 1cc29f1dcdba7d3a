/*
 * Pins the arithmetic that turns a width into columns, and the way stored grid choices are read
 * and written. The store is an in-memory Defaults, so one test can go through the typed setters
 * and also plant raw values underneath them.
 */
#include "Features/MediaGrid/GridSettings.h"
#include "Platform/Defaults.h"

#include <gtest/gtest.h>

// Named, so these helpers never meet a neighbour's in a batch of test files.
namespace GridSettingsCases {

TEST(GridSettings, ColumnsFitTheWidth)
{
    struct Case {
        double width;
        double tile;
        std::optional<int> expected;
    };
    // A width of 24 yields no column and 25 yields one, so a grid too narrow for its tile still
    // gets a single column.
    const QList<Case> cases = {
        {1000, 200, 4}, {1000, 360, 2}, {200, 360, 1}, {24, 200, std::nullopt}, {0, 120, std::nullopt}, {25, 200, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridSettings::columnsFor(c.width, c.tile), c.expected) << c.width << " / " << c.tile;
}

TEST(GridSettings, StoredChoicesAndTheirDefaults)
{
    const auto defaults = Defaults::inMemory();
    GridSettings settings(*defaults);
    EXPECT_EQ(settings.tileWidth(), 200);
    EXPECT_EQ(settings.sortRaw(), QStringLiteral("master"));
    EXPECT_FALSE(settings.sections());
    EXPECT_FALSE(settings.showsInfo());

    settings.setTileWidth(500);
    // Read from the store itself: the clamp to 360 happens before writing, not only on reading.
    EXPECT_EQ(defaults->doubleValue(GridSettings::tileWidthKey), 360);
    settings.setTileWidth(10);
    EXPECT_EQ(settings.tileWidth(), 120);

    settings.setSort(InventorySort::rooms);
    EXPECT_EQ(defaults->stringValue(QStringLiteral("inventory.sort")), QStringLiteral("rooms"));
    // Bypasses setSort; the capital R alone makes the text unknown.
    defaults->setString(GridSettings::sortKey, QStringLiteral("Rooms"));
    EXPECT_FALSE(settings.sort()) << "a stored text naming no case is the master order";
    defaults->setString(GridSettings::sectionsKey, QStringLiteral("yes"));
    EXPECT_FALSE(settings.sections()) << "a value of the wrong type reads as the default";
}

}  // namespace GridSettingsCases
