/*
 * Checks the edits that act on a grid selection: deleting, removing from a format, colour labels,
 * pairs and motion engines, as well as the menus that offer some of them. The listing holds four
 * stills, a to d, and a video, e. Selection and cursor live in the shared surface, and its edit
 * inputs decide what removing means. Some tests go through the stored listing and its undo stack,
 * while the label test calls static functions on a local copy.
 */
#include "Features/MediaGrid/Editing/GridBulkEdits.h"

#include "Features/MediaGrid/Editing/GridEditMenus.h"
#include "GridEditFixture.h"

#include <QMenu>

#include <gtest/gtest.h>

using LaneFixtures::ids;
using LaneFixtures::letters;

namespace {

class GridBulkEditsTest : public GridEditFixture {
protected:
    GridBulkEditsTest() : GridEditFixture("ssssv") {}
};

}  // namespace

TEST_F(GridBulkEditsTest, deletingIsOneStepOnlyWhenAnItemWent)
{
    select("bd");
    surface.cursor = 3;
    EXPECT_TRUE(edits.bulkDelete());
    EXPECT_EQ(master(), "ace");
    EXPECT_TRUE(surface.selected.isEmpty());
    EXPECT_EQ(surface.cursor, std::nullopt);
    EXPECT_EQ(undo.undoTitle(), QStringLiteral("Undo Delete Photos"));

    // No item has this letter, so nothing is deleted and no undo step is recorded. The single undo
    // below then restores the first deletion and leaves the stack empty.
    select("z");
    EXPECT_FALSE(edits.bulkDelete());
    undo.undo();
    EXPECT_EQ(master(), "abcde");
    EXPECT_FALSE(undo.canUndo());
}

// The same command has a different reach in each grid. Curating one format drops the item from
// that format, the clip factory excludes it everywhere, and the footage room drops it from its own
// format. The items stay in the listing and no undo step is made. With default inputs the item is
// deleted, and that can be undone.
TEST_F(GridBulkEditsTest, removingTakesTheSelectionOutOfWhatTheGridCurates)
{
    select("ab");
    surface.editInputs = curating(RenderFormat::ririv9x16);
    edits.bulkRemove();
    EXPECT_FALSE(stored().isIncluded(at('a'), RenderFormat::ririv9x16));
    EXPECT_TRUE(stored().isIncluded(at('a'), RenderFormat::horizontal16x9));
    EXPECT_TRUE(surface.selected.isEmpty());

    select("c");
    surface.editInputs = clipFactory();
    edits.bulkRemove();
    EXPECT_TRUE(stored().isExcludedEverywhere(at('c')));

    select("e");
    surface.editInputs = footageRoom(RenderFormat::horizontal16x9);
    edits.bulkRemove();
    EXPECT_FALSE(stored().isIncluded(at('e'), RenderFormat::horizontal16x9));
    EXPECT_TRUE(stored().isIncluded(at('e'), RenderFormat::vertical9x16));
    EXPECT_EQ(master(), "abcde");
    EXPECT_FALSE(undo.canUndo());

    select("d");
    surface.editInputs = GridInputs{};
    edits.bulkRemove();
    EXPECT_EQ(master(), "abce");
    EXPECT_TRUE(undo.canUndo());
}

TEST_F(GridBulkEditsTest, labelsPairsAndEngines)
{
    Project project = stored();
    // An id without an item is skipped. Toggling the label an item already has clears it, while
    // toggling another one replaces it.
    GridBulkEdits::setLabel(project, ColorLabel::purple, ids("abz"));
    GridBulkEdits::toggleLabel(project, at('a'), ColorLabel::purple);
    GridBulkEdits::toggleLabel(project, at('b'), ColorLabel::red);
    EXPECT_EQ(project.photos[0].colorLabel, std::nullopt);
    EXPECT_EQ(project.photos[1].colorLabel, ColorLabel::red);

    project.walkthroughMode = true;
    project.photos[0].pairedWithID = at('b');
    // The pair is broken only when the given item is the one pointed to: c leaves a paired with b,
    // and b clears it.
    GridBulkEdits::breakPairOnto(project, at('c'), RenderFormat::horizontal16x9, true);
    EXPECT_EQ(project.photos[0].pairedWithID, at('b'));
    GridBulkEdits::breakPairOnto(project, at('b'), RenderFormat::horizontal16x9, true);
    EXPECT_EQ(project.photos[0].pairedWithID, std::nullopt);

    GridBulkEdits::setEngine(project, at('c'), MotionEngine::studioMotion);
    GridBulkEdits::setEngine(project, at('c'), std::nullopt);
    EXPECT_EQ(project.photos[2].clipEngine, std::nullopt);
}

TEST_F(GridBulkEditsTest, theEngineAndLabelMenusShowTheItemsChoiceAndWriteThePickedOne)
{
    edit([](Project& project) { project.photos[2].clipEngine = MotionEngine::aiCinematic; });
    // The caller owns the returned menu, so it is held in a unique_ptr.
    std::unique_ptr<QMenu> engine(GridEditMenus::engineMenu(stored(), at('c'), edits));
    EXPECT_EQ(engine->title(), QStringLiteral("Engine"));
    QStringList checked;
    for (QAction* action : engine->actions())
        if (action->isChecked())
            checked.append(action->text());
    EXPECT_EQ(checked, QStringList{QStringLiteral("AI Cinematic \u2014 Kling")});
    // The first entry stands for no engine of the item's own, so picking it clears the stored
    // choice.
    engine->actions().first()->trigger();
    EXPECT_EQ(stored().photos[2].clipEngine, std::nullopt);

    QMenu labels;
    // The outer optional tells whether the callback ran at all; the inner one is the label, empty
    // for "None".
    std::optional<std::optional<ColorLabel>> assigned;
    GridEditMenus::fillColorLabelMenu(labels, ColorLabel::green, [&](std::optional<ColorLabel> label) { assigned = label; });
    QStringList texts;
    for (QAction* action : labels.actions())
        texts.append(action->isSeparator() ? QStringLiteral("—") : action->text() + (action->isChecked() ? "✓" : ""));
    EXPECT_EQ(texts, (QStringList{"Red", "Yellow", "Green✓", "Blue", "Purple", "—", "None"}));
    labels.actions().last()->trigger();
    ASSERT_TRUE(assigned.has_value());
    EXPECT_EQ(*assigned, std::nullopt);
}
