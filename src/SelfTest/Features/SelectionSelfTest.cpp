/*
 * Puts the handed-in click, span and marquee functions through worked cases on one lane of four
 * fresh ids, comparing their answers with expectations written out here. The run refuses a table
 * with a null pointer first, because both helpers call through it unchecked. Clicks go before
 * marquees, and the first fact that fails ends the run with 1.
 */
#include "SelfTest/Features/SelectionSelfTest.h"

#include "SelfTest/SelfTestFrame.h"

namespace SelfTest {

namespace {

using SelectState = SelectionRules::State;

bool selectionClicksHold(const SelectionRules& rules, const QList<QUuid>& lane)
{
    const auto click = [&](const SelectState& from, int index, bool command, bool shift) {
        return rules.click(from, index, command, shift, lane);
    };
    const SelectState plain = click({{lane[0]}, std::nullopt}, 1, false, false);
    if (!check(plain.ids == QSet<QUuid>{lane[1]} && plain.anchor == 1,
               QStringLiteral("plain click selects only the clicked + sets anchor")))
        return false;
    const SelectState added = click({{lane[0]}, std::nullopt}, 2, true, false);
    if (!check(added.ids == QSet<QUuid>{lane[0], lane[2]}, QStringLiteral("⌘-click adds to the selection")))
        return false;
    // Continues from the answer of the click before, ids 0 and 2, so taking out index 0 must leave
    // index 2 alone.
    const SelectState removed = click(added, 0, true, false);
    if (!check(removed.ids == QSet<QUuid>{lane[2]}, QStringLiteral("⌘-click on a selected item removes it")))
        return false;
    // Anchor 0 and target 3 span the whole lane, so every id is expected, and the anchor must stay
    // at 0 rather than move to 3.
    const SelectState ranged = click({{lane[0]}, 0}, 3, false, true);
    if (!check(ranged.ids == QSet<QUuid>(lane.begin(), lane.end()) && ranged.anchor == 0,
               QStringLiteral("⇧-click selects the anchor→target range, keeps the anchor")))
        return false;
    // Without an anchor there is no range to span: from index 1 the answer must be index 2 alone,
    // matching a plain click from the same state in both ids and anchor.
    const SelectState fallback = click({{lane[1]}, std::nullopt}, 2, false, true);
    const SelectState plainAtTwo = click({{lane[1]}, std::nullopt}, 2, false, false);
    return check(fallback.ids == QSet<QUuid>{lane[2]} && fallback.ids == plainAtTwo.ids &&
                     fallback.anchor == plainAtTwo.anchor,
                 QStringLiteral("⇧-click with no anchor falls back to a plain click"));
}

bool selectionMarqueesHold(const SelectionRules& rules, const QList<QUuid>& lane)
{
    if (!check(rules.spanned(QPointF(90, 90), QPointF(10, 10)) == QRectF(10, 10, 80, 80),
               QStringLiteral("marqueeRect normalizes reversed drags")))
        return false;
    // Tiles are 100 wide and 100 high with 20 between them, so the band from 100 to 120 on either
    // axis belongs to no tile.
    const QHash<QUuid, QRectF> frames{
        {lane[0], QRectF(0, 0, 100, 100)},
        {lane[1], QRectF(120, 0, 100, 100)},
        {lane[2], QRectF(0, 120, 100, 100)},
        {lane[3], QRectF(120, 120, 100, 100)},
    };
    struct MarqueeCase {
        QRectF rect;
        QSet<QUuid> expected;
        QString fact;
    };
    // The second marquee covers x 10 to 210 and y 10 to 60: it only partly covers the two top
    // tiles, yet must select both, and it ends above the lower row at y 120. The last one stays
    // within 105 to 115 on both axes, inside the gap.
    const QList<MarqueeCase> cases{
        {QRectF(10, 10, 80, 80), {lane[0]}, QStringLiteral("marquee over the first tile selects only it")},
        {QRectF(10, 10, 200, 50), {lane[0], lane[1]}, QStringLiteral("marquee across the top row selects both top tiles")},
        {QRectF(0, 0, 240, 240), QSet<QUuid>(lane.begin(), lane.end()),
         QStringLiteral("marquee over the whole grid selects all tiles")},
        {QRectF(105, 105, 10, 10), {}, QStringLiteral("marquee in an empty gap selects nothing")},
    };
    for (const MarqueeCase& each : cases)
        if (!check(rules.marqueeSelection(each.rect, frames) == each.expected, each.fact))
            return false;
    return true;
}

}  // namespace

int runSelection(const SelectionRules& rules)
{
    if (!rules.click || !rules.spanned || !rules.marqueeSelection)
        return fail(QStringLiteral("no grid selection rules were handed in"));
    const QList<QUuid> lane{QUuid::createUuid(), QUuid::createUuid(), QUuid::createUuid(), QUuid::createUuid()};
    if (!selectionClicksHold(rules, lane) || !selectionMarqueesHold(rules, lane))
        return 1;
    print(QStringLiteral("Multi-select self-test passed."));
    return 0;
}

}  // namespace SelfTest
