/*
 * Checks the rules behind the deliverables list on plain Output values, with no editor, store or
 * window involved. The tests build their rows with one helper and compare what the rules return:
 * the ids listed for an edited format, a row's subtitle and switch name, the count text, and
 * whether a tab shows the tray.
 */
#include "Features/ProjectEditor/DeliverablesRules.h"

#include <gtest/gtest.h>

namespace DeliverablesRulesTestsCases {

Output deliverable(const QString& id, RenderFormat format, bool enabled = true, const QString& detail = {})
{
    Output output;
    output.id = id;
    output.name = id.toUpper();
    output.detail = detail;
    output.format = format;
    output.enabled = enabled;
    return output;
}

QStringList ids(const QList<Output>& outputs)
{
    QStringList out;
    for (const Output& output : outputs)
        out.append(output.id);
    return out;
}

TEST(DeliverablesRules, eachLaneListsItsOwnFormatsInStoredOrder)
{
    using F = RenderFormat;
    // Formats are interleaved, so a list sorted by id would not pass: for horizontal16x9 the
    // stored order gives wide, mls, while sorting gives mls, wide.
    const QList<Output> outputs{
        deliverable("wide", F::horizontal16x9), deliverable("feed", F::portrait4x5),
        deliverable("reel", F::vertical9x16),   deliverable("ririv", F::ririv9x16),
        deliverable("ping", F::ping9x16),       deliverable("mls", F::horizontal16x9),
    };
    // The listing is not symmetric: ririv9x16 takes in the ping row, but ping9x16 lists ping
    // alone. The 4x5 and 9x16 formats share one list.
    const struct {
        F editing;
        QStringList listed;
    } cases[] = {
        {F::horizontal16x9, {"wide", "mls"}},
        {F::vertical9x16, {"feed", "reel"}},
        {F::portrait4x5, {"feed", "reel"}},
        {F::ririv9x16, {"ririv", "ping"}},
        {F::ping9x16, {"ping"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ids(DeliverablesRules::ofLane(outputs, c.editing)), c.listed) << enumStored(c.editing).toStdString();
}

TEST(DeliverablesRules, theTwoStandardRowsHaveFixedSubtitlesMatchedExactly)
{
    using F = RenderFormat;
    // The detail "x" must lose to the fixed text for these two ids.
    EXPECT_EQ(DeliverablesRules::subtitle(deliverable("youtube", F::horizontal16x9, true, "x")),
              QStringLiteral("YouTube \u00B7 website \u00B7 social"));
    EXPECT_EQ(DeliverablesRules::subtitle(deliverable("mls", F::horizontal16x9, true, "x")),
              QStringLiteral("MLS \u00B7 IDX feeds"));
    // Differs from the standard id only in case, so the row's own detail is shown.
    EXPECT_EQ(DeliverablesRules::subtitle(deliverable("YouTube", F::horizontal16x9, true, "Own words")),
              QStringLiteral("Own words"));
    EXPECT_EQ(DeliverablesRules::subtitle(deliverable("other", F::horizontal16x9)), QString());
    EXPECT_EQ(DeliverablesRules::switchName(deliverable("mls", F::horizontal16x9)), QStringLiteral("Enable MLS export"));
}

TEST(DeliverablesRules, theCountSaysHowManyOfTheLaneAreOnAndOnlyLaneTabsShowTheTray)
{
    using F = RenderFormat;
    // A disabled row still counts in the total.
    EXPECT_EQ(DeliverablesRules::count({deliverable("a", F::horizontal16x9), deliverable("b", F::horizontal16x9, false),
                                        deliverable("c", F::horizontal16x9)}),
              QStringLiteral("2 of 3 on"));
    EXPECT_EQ(DeliverablesRules::count({}), QStringLiteral("0 of 0 on"));
    EXPECT_FALSE(DeliverablesRules::shown(GridTab::common));
    EXPECT_FALSE(DeliverablesRules::shown(GridTab::factory));
    for (GridTab tab : {GridTab::horizontal, GridTab::vertical, GridTab::ririv})
        EXPECT_TRUE(DeliverablesRules::shown(tab));
}

}  // namespace DeliverablesRulesTestsCases
