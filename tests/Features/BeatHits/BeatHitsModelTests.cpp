/*
 * Checks the rules behind the beat hits list on plain Project values, with no widgets or store.
 * The state lies in the optional ririvHits: without a value the sequence is automatic and composed
 * on demand, with one it is the user's own list, even when empty. customize() and useAutomatic()
 * move between the two, and the editing calls act only on a custom list.
 */
#include "Features/BeatHits/BeatHitsModel.h"

#include "Models/Listing/Project.h"

#include <gtest/gtest.h>

namespace {

// Pass no value for an automatic listing and a list, which may be empty, for a custom one.
Project hitsListing(std::optional<QList<QString>> hits)
{
    Project project = Project::make(QStringLiteral("Oak"), QStringLiteral("1 Oak St"));
    project.ririvHits = std::move(hits);
    return project;
}

TEST(BeatHitsModel, badgesFollowPositionsWithTheHookWinningOnOneHit)
{
    const struct {
        qsizetype index, count;
        const char* badge;
    } cases[] = {{0, 1, "HOOK"}, {0, 3, "HOOK"}, {1, 3, ""}, {2, 3, "CTA"}, {1, 2, "CTA"}};
    for (const auto& c : cases)
        EXPECT_EQ(BeatHitsModel::badge(c.index, c.count), QString::fromUtf8(c.badge)) << c.index << " of " << c.count;
}

TEST(BeatHitsModel, theCounterSkipsBlankHitsAndTheListGrowsToTenAtMost)
{
    EXPECT_EQ(BeatHitsModel::filledCount({QStringLiteral("Kitchen"), QStringLiteral(" \t "), QStringLiteral("Call")}), 2);
    // Blank means spaces and tabs only. A line break counts as content, so this hit is counted.
    EXPECT_EQ(BeatHitsModel::filledCount({QStringLiteral("\n")}), 1);
    // A row takes 30, and the height is held between one row and 320: no hits still give 30, three
    // give 90, and twelve stop at 320 instead of reaching 360.
    for (const auto& [count, height] : {std::pair{0, 30}, std::pair{3, 90}, std::pair{12, 320}})
        EXPECT_EQ(BeatHitsModel::listHeight(count), height);

    Project nine = hitsListing(QList<QString>(9));
    EXPECT_TRUE(BeatHitsModel::canAdd(nine));
    BeatHitsModel::addHit(nine);
    EXPECT_EQ(nine.ririvHits->size(), 10);
    EXPECT_FALSE(BeatHitsModel::canAdd(nine));
    // At ten hits the call itself does nothing, so the limit holds even for a caller that did not
    // ask canAdd() first.
    BeatHitsModel::addHit(nine);
    EXPECT_EQ(nine.ririvHits->size(), 10);
    Project automatic = hitsListing(std::nullopt);
    EXPECT_FALSE(BeatHitsModel::canAdd(automatic));
}

TEST(BeatHitsModel, customizeCopiesTheComposedSequenceAndUseAutomaticClearsIt)
{
    Project project = hitsListing(std::nullopt);
    // Taken before customize(), which must store exactly the list that was on show in automatic
    // mode.
    const QStringList composed = BeatHitsModel::shownHits(project, QStringLiteral("Ana"));
    ASSERT_FALSE(composed.isEmpty());  // the call to action at least
    BeatHitsModel::customize(project, QStringLiteral("Ana"));
    EXPECT_EQ(project.ririvHits, composed);
    BeatHitsModel::useAutomatic(project);
    EXPECT_EQ(project.ririvHits, std::nullopt);
    // Emptied by hand, the list stays custom.
    Project one = hitsListing(QList<QString>{QStringLiteral("Only")});
    BeatHitsModel::removeHit(one, 0);
    EXPECT_TRUE(BeatHitsModel::isCustom(one));
    EXPECT_TRUE(one.ririvHits->isEmpty());
}

TEST(BeatHitsModel, editsOutsideTheListChangeNothing)
{
    Project automatic = hitsListing(std::nullopt);
    BeatHitsModel::setHit(automatic, 0, QStringLiteral("x"));
    BeatHitsModel::removeHit(automatic, 0);
    BeatHitsModel::moveHits(automatic, {0}, 1);
    // Still without a value: an edit must not turn an automatic listing into a custom one by
    // creating a list.
    EXPECT_EQ(automatic.ririvHits, std::nullopt);
    EXPECT_EQ(BeatHitsModel::hitAt(automatic, 0), QString());

    Project two = hitsListing(QList<QString>{QStringLiteral("a"), QStringLiteral("b")});
    // Index 2 is one past the end of a list of two, so setting it must not append.
    BeatHitsModel::setHit(two, 2, QStringLiteral("x"));
    BeatHitsModel::setHit(two, -1, QStringLiteral("x"));
    BeatHitsModel::removeHit(two, 5);
    EXPECT_EQ(two.ririvHits, (QList<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    // The text is stored untrimmed, so spaces typed at either end are not lost while the user is
    // still writing.
    BeatHitsModel::setHit(two, 1, QStringLiteral("  kept as typed "));
    EXPECT_EQ(BeatHitsModel::hitAt(two, 1), QStringLiteral("  kept as typed "));
}

TEST(BeatHitsModel, movedRowsLandAsABlockAtTheDropPosition)
{
    const QList<QString> abcd{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
    // The drop position is a gap in the list as it was before the move. Moving rows 1 and 2 to 4
    // takes out "bc" and leaves "ad"; two moved rows lay above the gap, so the block goes in at 4
    // - 2 = 2 and gives "adbc". Dropping row 2 at 2 changes nothing.
    const struct {
        QList<qsizetype> rows;
        qsizetype drop;
        QString order;
    } cases[] = {
        {{3}, 0, QStringLiteral("dabc")},
        {{0}, 4, QStringLiteral("bcda")},
        {{0}, 2, QStringLiteral("bacd")},
        {{1, 2}, 4, QStringLiteral("adbc")},
        {{2}, 2, QStringLiteral("abcd")},
    };
    for (const auto& c : cases) {
        Project project = hitsListing(abcd);
        BeatHitsModel::moveHits(project, c.rows, c.drop);
        EXPECT_EQ(project.ririvHits->join(QString()), c.order) << c.drop;
    }
}

TEST(BeatHitsModel, theSourceNoteSaysWhetherTheRirivCutHasCaptions)
{
    const struct {
        std::optional<QString> caption;
        bool fromCaptions;
    } cases[] = {
        {std::nullopt, false},
        {QStringLiteral("  \t"), false},
        {QStringLiteral("\n"), true},
        {QStringLiteral("Chef's Kitchen"), true},
    };
    for (const auto& c : cases) {
        Project project = hitsListing(std::nullopt);
        ProjectPhoto still = ProjectPhoto::make(QStringLiteral("/shoot/k.jpg"), MediaKind::still);
        still.verticalOverlayText = c.caption;
        // The caption has to be set before this line because the list stores a copy. The film then
        // refers to the photo by its id.
        project.photos.append(still);
        project.setFilm({still.id}, RenderFormat::ririv9x16);
        EXPECT_EQ(BeatHitsModel::sourceNote(project).startsWith(QStringLiteral("Composed from")), c.fromCaptions);
    }
}

}  // namespace
