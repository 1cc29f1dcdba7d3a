/*
 * Checks the table of key hints for each grid mode, without any widgets. The expected lists are
 * put together from shared groups, so a group used by several modes must read the same in all of
 * them. Spoken names settle which chips appear and in what order; the second test then looks
 * inside the chips at their dots, symbols and labels.
 */
#include "Features/MediaGrid/Legend/LegendKeys.h"

#include "Features/Shared/TileGlyphs.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

QStringList spoken(const QList<LegendChip>& chips)
{
    QStringList names;
    for (const LegendChip& chip : chips)
        names.append(chip.spokenName);
    return names;
}

const QStringList kColours = {"6 Red", "7 Yellow", "8 Green", "9 Blue"};
// The digits 6 to 9 appear here and among the colours with different meanings, so no mode below
// combines the two groups.
const QStringList kWalkthrough = {"1 Push in",   "2 Pull back",   "3 Tilt up",      "4 Crane up",
                                  "5 Tilt down", "6 Orbit left",  "7 Orbit right",  "8 Crane down",
                                  "P Pair",      "U Unpair",      "0 Auto"};
const QStringList kLane = {"I In", "X Out"};
const QStringList kAlways = {"⇥ Next", "␣ Preview"};

struct ModeCase {
    const char* name;
    GridMode mode;
    bool aiTagging;
    QStringList expected;
};

TEST(LegendKeysTest, eachModeNamesOnlyTheKeysItsGridAnswers)
{
    // Joining the lists fixes the order as well as the content. The two curation rows differ only
    // in the flag, which alone brings in the walkthrough keys.
    const QList<ModeCase> cases = {
        {"Inventory", GridMode::inventory, false, kColours + QStringList{"T Tag", "⌫ Cull"} + kAlways},
        {"Clip Factory", GridMode::clipFactory, true, kWalkthrough + kLane + kAlways},
        {"Ririv lane", GridMode::curation, false, kLane + kAlways},
        {"AI walkthrough lane", GridMode::curation, true, kWalkthrough + kLane + kAlways},
        {"room", GridMode::footageRoom, false, kColours + QStringList{"⏎ Add", "⌫ Out", "T Tag"} + kAlways},
    };
    for (const ModeCase& each : cases)
        EXPECT_EQ(spoken(LegendKeys::chips(each.mode, each.aiTagging)), each.expected) << each.name;
}

TEST(LegendKeysTest, colourChipsShowADotAndMoveChipsASymbolWithoutLabel)
{
    const QList<LegendChip> inventory = LegendKeys::chips(GridMode::inventory, false);
    // Guards the indexing below: with fewer than four chips the loop would read past the end.
    ASSERT_GE(inventory.size(), 4);
    const QList<ColorLabel> dots = {ColorLabel::red, ColorLabel::yellow, ColorLabel::green, ColorLabel::blue};
    const QStringList labels = {"Red", "Yellow", "Green", "Blue"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(inventory[i].dot, dots[i]);
        EXPECT_EQ(inventory[i].symbol, std::nullopt);
        EXPECT_EQ(inventory[i].label, labels[i]);
    }

    const QList<LegendChip> factory = LegendKeys::chips(GridMode::clipFactory, true);
    QStringList symbols;
    // Only the eight moves carry symbols without a label; the slice ends before Pair, Unpair and
    // Auto.
    for (const LegendChip& chip : factory.mid(0, 8)) {
        EXPECT_EQ(chip.label, std::nullopt) << chip.key.toStdString();
        EXPECT_EQ(chip.dot, std::nullopt);
        // An ASSERT, because the following lines dereference the optional.
        ASSERT_TRUE(chip.symbol);
        EXPECT_TRUE(TileGlyphs::knows(*chip.symbol)) << chip.symbol->toStdString();
        symbols.append(*chip.symbol);
    }
    EXPECT_EQ(symbols, (QStringList{"plus.magnifyingglass", "minus.magnifyingglass", "arrow.up", "arrow.up.to.line",
                                    "arrow.down", "arrow.counterclockwise", "arrow.clockwise",
                                    "arrow.down.to.line"}));

    // Purple is a colour label of the menus but has no key, in any mode.
    for (GridMode mode : {GridMode::inventory, GridMode::clipFactory, GridMode::curation, GridMode::footageRoom})
        for (bool aiTagging : {false, true})
            for (const LegendChip& chip : LegendKeys::chips(mode, aiTagging))
                EXPECT_NE(chip.dot, ColorLabel::purple);
}

}  // namespace
