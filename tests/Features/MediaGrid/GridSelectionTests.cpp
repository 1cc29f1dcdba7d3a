/*
 * Checks the selection model by itself, without a grid: clicks, cursor moves, marquees and changes
 * of the list. Anchor and cursor are positions in the list while the selection is a set of ids, so
 * a test passes the current list with each call, and the visible ids too where hidden tiles
 * matter. The results are compared as one short string that holds all three parts.
 */
#include "Features/MediaGrid/GridSelection.h"
#include "support/LaneFixtures.h"

#include <gtest/gtest.h>

using namespace LaneFixtures;

// Named, so these helpers never meet a neighbour's in a batch of test files.
namespace GridSelectionCases {

namespace {

// The first flag is Command and the second Shift.
constexpr GridSelection::Modifiers plain{};
constexpr GridSelection::Modifiers shift{false, true};
constexpr GridSelection::Modifiers command{true, false};

QSet<QUuid> all(const QList<QUuid>& lane) { return QSet<QUuid>(lane.begin(), lane.end()); }

// Letters of the selection, then anchor and cursor: "cdef a2 c5".
std::string state(const GridSelection& s)
{
    auto position = [](std::optional<int> p) { return p ? std::to_string(*p) : std::string("-"); };
    return sortedLetters(s.ids()) + " a" + position(s.anchor()) + " c" + position(s.cursor());
}

}  // namespace

TEST(GridSelection, ClicksWithModifiers)
{
    const QList<QUuid> lane = ids("abcdefghij");
    const QSet<QUuid> visible = all(lane);
    GridSelection s;
    s.click(2, id('c'), plain, lane, visible);
    s.click(5, id('f'), shift, lane, visible);
    EXPECT_EQ(state(s), "cdef a2 c5");
    // The new range runs from the anchor 2 back to 0 and is added to c to f, which gives "abcdef".
    s.click(0, id('a'), shift, lane, visible);
    EXPECT_EQ(state(s), "abcdef a2 c0") << "an earlier range stays, the anchor stays";

    GridSelection t;
    t.click(2, id('c'), plain, lane, visible);
    t.click(7, id('h'), command, lane, visible);
    // Command put the anchor on h, so the range is h to j, and c stays from the first click.
    t.click(9, id('j'), shift, lane, visible);
    EXPECT_EQ(state(t), "chij a7 c9") << "Command moves the anchor";

    GridSelection u;
    u.click(4, id('e'), plain, lane, visible);
    u.click(4, id('e'), command, lane, visible);
    EXPECT_EQ(state(u), " a4 c4") << "Command on the only selected tile empties the selection";

    GridSelection v;
    v.click(3, id('d'), shift, lane, visible);
    EXPECT_EQ(state(v), "d a3 c3") << "Shift without an anchor is a plain click";
    // The list has ten tiles, so 40 is out of range. The click then acts as a plain one and
    // replaces d.
    v.setAnchor(40);
    v.click(5, id('f'), shift, lane, visible);
    EXPECT_EQ(state(v), "f a5 c5") << "an anchor outside the list is no anchor";
    // Command wins: b is added alone. A range from the anchor 5 would have taken in c, d and e as
    // well.
    v.click(1, id('b'), {true, true}, lane, visible);
    EXPECT_EQ(state(v), "bf a1 c1") << "Command-Shift acts as Command";
}

TEST(GridSelection, RangesAndMovesNeverSelectHiddenTiles)
{
    const QList<QUuid> lane = ids("abcdefg");
    QSet<QUuid> visible = all(lane);
    // The tile c is hidden but still in the list, so positions do not shift. The range 1 to 4
    // passes over it and selects b, d and e.
    visible.remove(id('c'));
    GridSelection s;
    s.click(1, id('b'), plain, lane, visible);
    s.click(4, id('e'), shift, lane, visible);
    EXPECT_EQ(state(s), "bde a1 c4");

    GridSelection t;
    t.click(1, id('b'), plain, lane, visible);
    // Moving is by list position, so one step from b lands on the hidden c. The selection ends up
    // empty, as b is left behind.
    EXPECT_EQ(t.moveCursor(1, false, lane, visible), 2);
    EXPECT_EQ(state(t), " a2 c2") << "the cursor may rest on a hidden tile but selects nothing hidden";
}

TEST(GridSelection, CursorMovesClampWithoutWrapping)
{
    struct Case {
        std::optional<int> cursor;
        std::optional<int> anchor;
        int delta;
        bool extend;
        std::string expected;
    };
    const QList<QUuid> lane = ids("abcdefg");
    // Positions are clamped to 0 and 6: 2 − 4 gives 0, 5 + 4 gives 6. Without cursor or anchor the
    // move counts from 0, so a step of 1 lands on b, and extending has nothing to extend from. In
    // the last case the cursor goes to 5 and the range runs from the anchor 1.
    const QList<Case> cases = {
        {2, std::nullopt, -4, false, "a a0 c0"},  // Up with four columns from position 2
        {5, std::nullopt, 4, false, "g a6 c6"},   // Down from the last row lands on the last tile
        {0, std::nullopt, -1, false, "a a0 c0"},  // Left on the first tile stays
        {std::nullopt, std::nullopt, 1, true, "b a1 c1"},  // Shift-Right with no cursor nor anchor
        {std::nullopt, 3, 1, false, "e a4 c4"},   // no cursor: starts at the anchor
        {4, 1, 1, true, "bcdef a1 c5"},           // Shift extends from the anchor
    };
    for (const Case& c : cases) {
        GridSelection s;
        s.setCursor(c.cursor);
        s.setAnchor(c.anchor);
        s.moveCursor(c.delta, c.extend, lane, all(lane));
        EXPECT_EQ(state(s), c.expected) << "delta " << c.delta;
    }
    GridSelection empty;
    // An empty list offers no position to land on, so the move returns nothing and sets neither
    // anchor nor cursor.
    EXPECT_FALSE(empty.moveCursor(1, false, {}, {}));
    EXPECT_EQ(state(empty), " a- c-");
}

TEST(GridSelection, MarqueeHitsEveryTileItTouches)
{
    // Tiles of 100 with gaps of 20 between them. The last rectangle below covers 105 to 115 both
    // ways, lies wholly in the gap and hits nothing, while a partial overlap is enough to select.
    const QHash<QUuid, QRectF> frames = {{id('a'), QRectF(0, 0, 100, 100)},
                                         {id('b'), QRectF(120, 0, 100, 100)},
                                         {id('c'), QRectF(0, 120, 100, 100)},
                                         {id('d'), QRectF(120, 120, 100, 100)}};
    struct Case {
        QRectF rect;
        std::string expected;
    };
    const QList<Case> cases = {{QRectF(10, 10, 80, 80), "a"},
                               {QRectF(10, 10, 200, 50), "ab"},
                               {QRectF(0, 0, 240, 240), "abcd"},
                               {QRectF(105, 105, 10, 10), ""}};
    for (const Case& c : cases)
        EXPECT_EQ(sortedLetters(GridSelection::marqueeSelection(c.rect, frames)), c.expected);
    EXPECT_TRUE(GridSelection::marqueeSelection(QRectF(0, 0, 500, 500), {}).isEmpty());

    // Dragging up and left must give the same rectangle as down and right; a negative width or
    // height would upset the hit test.
    EXPECT_EQ(GridSelection::spanned({90, 90}, {10, 10}), QRectF(10, 10, 80, 80));
    EXPECT_EQ(GridSelection::spanned({10, 10}, {90, 90}), QRectF(10, 10, 80, 80));
}

TEST(GridSelection, AMarqueeReplacesTheSelectionAndPlacesTheCursorOnRelease)
{
    const QList<QUuid> lane = ids("abcd");
    const QHash<QUuid, QRectF> frames = {{id('b'), QRectF(0, 0, 10, 10)}, {id('d'), QRectF(20, 0, 10, 10)}};
    GridSelection s;
    s.click(0, id('a'), plain, lane, all(lane));
    s.marqueeChanged(QRectF(0, 0, 30, 5), frames);
    EXPECT_EQ(state(s), "bd a0 c0") << "anchor and cursor wait for the release";
    // On release both positions go to the first selected tile in list order, here b at 1. A
    // marquee that hit nothing clears them instead.
    s.marqueeEnded(lane);
    EXPECT_EQ(state(s), "bd a1 c1");
    s.marqueeChanged(QRectF(50, 50, 5, 5), frames);
    s.marqueeEnded(lane);
    EXPECT_EQ(state(s), " a- c-");
}

TEST(GridSelection, FollowsTheListWhenItChanges)
{
    GridSelection s;
    s.setIDs(all(ids("fgh")));
    s.setCursor(7);
    s.setAnchor(6);
    // None of f, g and h is in the new list, so the selection empties. Cursor 7 and anchor 6 are
    // both pulled back to the last position, 4.
    s.reconcile(ids("abcde"));
    EXPECT_EQ(state(s), " a4 c4");
    s.reconcile({});
    EXPECT_EQ(state(s), " a- c-");
}

TEST(GridSelection, TheDetailTarget)
{
    const QList<QUuid> lane = ids("abc");
    GridSelection s;
    EXPECT_FALSE(s.detailTarget(lane));
    s.setIDs({id('c'), id('b')});
    EXPECT_EQ(s.detailTarget(lane), id('b')) << "the first selected in list order";
    // A cursor takes precedence over the selection, so a is the target although b and c are
    // selected.
    s.setCursor(0);
    EXPECT_EQ(s.detailTarget(lane), id('a'));
    // A cursor beyond the list gives no target at all; it does not fall back to the selected b.
    s.setCursor(9);
    EXPECT_FALSE(s.detailTarget(lane));
}

}  // namespace GridSelectionCases
