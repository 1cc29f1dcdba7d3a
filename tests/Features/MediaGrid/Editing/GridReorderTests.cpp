#include "Features/MediaGrid/Editing/GridReorder.h"

#include "Models/Listing/Project.h"
#include "GridEditFixture.h"

#include <gtest/gtest.h>

using LaneFixtures::ids;
using LaneFixtures::letters;

namespace {

QSet<QUuid> set(const char* letters)
{
    const QList<QUuid> list = ids(letters);
    return {list.cbegin(), list.cend()};
}

struct Move {
    const char* selection;
    char dragged;
    char target;
    const char* result;  // "" when refused
};

}  // namespace

TEST(GridReorder, theBlockLandsAfterATargetAheadOfItAndBeforeOneBehindIt)
{
    const Move moves[] = {
        {"", 'a', 'c', "bcade"}, {"", 'e', 'b', "aebcd"},  {"bd", 'b', 'e', "acebd"}, {"bd", 'd', 'a', "bdace"},
        {"bd", 'a', 'e', "bcdea"},  // an unselected tile travels alone
        {"bd", 'b', 'd', ""},       // onto its own block
        {"b", 'b', 'b', ""},        {"", 'a', 'z', ""},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(std::string(1, move.dragged) + "→" + move.target + " with " + move.selection);
        const QList<QUuid> block = GridReorder::movingBlock(at(move.dragged), set(move.selection), ids("abcde"));
        const auto result = GridReorder::blockMove(ids("abcde"), block, at(move.dragged), at(move.target));
        EXPECT_EQ(result ? letters(*result) : "", move.result);
    }
}

TEST(GridReorder, theModeDecidesWhichOrderMovesAndWhatRefuses)
{
    const bool master = false;  // the display order is the master order
    const bool byName = true;   // sorted or in sections
    const GridInputs inventoryGrid;
    const GridInputs factoryGrid = clipFactory();
    const GridInputs ririvGrid = curating(RenderFormat::ririv9x16);

    Project inventory = LaneFixtures::listing("sssss");
    inventory.photoSortLabel = QStringLiteral("File Name");
    EXPECT_TRUE(GridReorder::perform(inventory, inventoryGrid, master, {}, ids("abcde"), at('a'), at('c')));
    EXPECT_EQ(letters(inventory.photos), "bcade");
    EXPECT_EQ(inventory.photoSortLabel, QStringLiteral("Custom"));

    for (const GridInputs& gated : {inventoryGrid, footageRoom(RenderFormat::horizontal16x9)}) {
        Project sorted = LaneFixtures::listing("sssss");
        EXPECT_FALSE(GridReorder::perform(sorted, gated, byName, {}, ids("abcde"), at('a'), at('c')));
        EXPECT_EQ(letters(sorted.photos), "abcde");
    }

    // An item out of every lane neither moves, nor is a target, nor travels in a block.
    Project excluded = LaneFixtures::listing("sssss");
    excluded.setIncludedEverywhere(at('c'), false);
    const Project before = excluded;
    EXPECT_FALSE(GridReorder::perform(excluded, factoryGrid, byName, {}, ids("abcde"), at('c'), at('a')));
    EXPECT_FALSE(GridReorder::perform(excluded, factoryGrid, byName, {}, ids("abcde"), at('a'), at('c')));
    EXPECT_FALSE(GridReorder::perform(excluded, inventoryGrid, master, set("bc"), ids("abcde"), at('b'), at('e')));
    EXPECT_EQ(excluded, before);

    // The Clip Factory ignores the Inventory's sort; with a 16:9 order of its own both lists move,
    // each deciding before or after by its own positions.
    Project factory = LaneFixtures::listing("sssss");
    factory.setMediaOrder(ids("edcba"), RenderFormat::horizontal16x9);
    EXPECT_TRUE(GridReorder::perform(factory, factoryGrid, byName, {}, ids("edcba"), at('a'), at('c')));
    EXPECT_EQ(letters(factory.orderedMedia(RenderFormat::horizontal16x9)), "edacb");
    EXPECT_EQ(letters(factory.photos), "bcade");

    // A curated lane moves its own order, and only among its members.
    Project lane = LaneFixtures::listing("sssss");
    lane.setIncluded(at('c'), RenderFormat::ririv9x16, false);
    EXPECT_FALSE(GridReorder::perform(lane, ririvGrid, master, {}, ids("abdec"),
                                      at('a'), at('c')));
    EXPECT_TRUE(GridReorder::perform(lane, ririvGrid, byName, {}, ids("abdec"),
                                     at('a'), at('d')));
    EXPECT_EQ(letters(lane.media(RenderFormat::ririv9x16)), "bdae");
    EXPECT_EQ(letters(lane.photos), "abcde");
}
