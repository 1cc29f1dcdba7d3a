/*
 * Drives an EditorState over an in-memory Defaults and reads back both its public fields and what
 * it stored. A second state built on the same store plays the next editor and shows what outlives
 * the first: a dropped tab order, the last tab and the tray's state do, while an undropped order
 * and a dismissed nudge do not. The table tests that write take a fresh store for each case, so
 * one case's writes can't feed the next.
 */
#include "Features/Shared/EditorState.h"
#include "Models/Listing/Project.h"
#include "Platform/Defaults.h"
#include "support/LaneFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Joins the labels into one string, so an order is compared in a single check and a failure prints
// it readably.
std::string titles(const QList<GridTab>& tabs)
{
    QStringList out;
    for (GridTab tab : tabs)
        out.append(enumLabel(tab));
    return out.join(QStringLiteral(", ")).toStdString();
}

class EditorStateTest : public ::testing::Test {
protected:
    std::shared_ptr<Defaults> defaults = Defaults::inMemory();

    EditorState stateWithOrder(const QStringList& stored)
    {
        defaults->setStringList(EditorDefaultsKey::gridTabOrder, stored);
        return EditorState(*defaults);
    }
};

}  // namespace

TEST_F(EditorStateTest, aNewEditorStartsOnInventoryWithPropertyAnd16x9)
{
    const EditorState state(*defaults);
    EXPECT_EQ(state.gridTab, GridTab::common);
    EXPECT_EQ(state.inspectorTab, InspectorTab::listing);
    EXPECT_EQ(state.editingFormat, RenderFormat::horizontal16x9);
    EXPECT_EQ(state.renderLane, RenderFormatLane::horizontal);
    EXPECT_FALSE(state.draggedTab);
    EXPECT_TRUE(state.nudgeDismissed.isEmpty());
    EXPECT_EQ(state.lastGridTabRaw(), QStringLiteral("common"));
    // With nothing stored the tray counts as expanded, so an absent key must stay distinct from a
    // stored false.
    EXPECT_TRUE(state.trayExpanded());
    // A second state on the same store has another token, so the token belongs to the state and
    // not to the defaults.
    EXPECT_NE(EditorState(*defaults).smartPickUndoToken, state.smartPickUndoToken);
}

TEST_F(EditorStateTest, theStoredTabOrderIsRepairedIntoAPermutationOfTheMovableTabs)
{
    struct Case {
        // nullopt leaves the key unwritten, which is a different start from storing a list.
        std::optional<QStringList> stored;
        std::string bar;
    };
    // Names of movable tabs keep their stored order, while common, unknown names and names in the
    // wrong case are dropped. Tabs left out are added at the end in default order, except Clip
    // Factory, which goes to the front. So ririv, horizontal lacks factory and vertical and
    // becomes Clip Factory, Ririv, Cinema, Reel behind the fixed Inventory.
    const Case cases[] = {
        {std::nullopt, "Inventory, Clip Factory, Cinema, Reel, Ririv"},
        {QStringList{"ririv", "horizontal"}, "Inventory, Clip Factory, Ririv, Cinema, Reel"},
        {QStringList{"vertical", "factory", "common", "bogus"}, "Inventory, Reel, Clip Factory, Cinema, Ririv"},
        {QStringList{"Ririv", "VERTICAL"}, "Inventory, Clip Factory, Cinema, Reel, Ririv"},
        {QStringList{"ririv", "ririv"}, "Inventory, Clip Factory, Ririv, Ririv, Cinema, Reel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        auto store = Defaults::inMemory();
        if (c.stored)
            store->setStringList(EditorDefaultsKey::gridTabOrder, *c.stored);
        // barTabs puts Inventory ahead of the movable tabs; loadTabOrder returns the movable ones
        // alone.
        EXPECT_EQ(titles(EditorState(*store).barTabs()), c.bar);
    }
    // A value of another type is no order at all.
    defaults->setString(EditorDefaultsKey::gridTabOrder, QStringLiteral("ririv"));
    EXPECT_EQ(titles(EditorState::loadTabOrder(*defaults)), "Clip Factory, Cinema, Reel, Ririv");
}

TEST_F(EditorStateTest, draggingATabOverAnotherTakesItsPlaceAndOnlyADropSaves)
{
    struct Case {
        GridTab dragged;
        GridTab hovered;
        std::string order;
    };
    // The dragged tab ends at the index the hovered one held. Going left, Ririv takes index 1 and
    // pushes Cinema and Reel along; going right, Clip Factory leaves 0, Cinema and Reel close up,
    // and it lands on Reel's old index 2. Hovering Inventory, which has no movable place, or the
    // dragged tab itself changes nothing.
    const Case cases[] = {
        {GridTab::ririv, GridTab::horizontal, "Clip Factory, Ririv, Cinema, Reel"},
        {GridTab::factory, GridTab::vertical, "Cinema, Reel, Clip Factory, Ririv"},
        {GridTab::vertical, GridTab::common, "Clip Factory, Cinema, Reel, Ririv"},
        {GridTab::vertical, GridTab::vertical, "Clip Factory, Cinema, Reel, Ririv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        auto store = Defaults::inMemory();
        EditorState state(*store);
        ASSERT_TRUE(state.beginTabDrag(c.dragged));
        state.tabDragEntered(c.hovered);
        EXPECT_EQ(titles(state.movableTabs), c.order);
        // Dragging reorders the bar without selecting, so the grid still shows the tab it started
        // on.
        EXPECT_EQ(state.gridTab, GridTab::common);
        // The new order lives in movableTabs alone until tabDropped writes it and clears
        // draggedTab.
        EXPECT_FALSE(store->contains(EditorDefaultsKey::gridTabOrder));
        state.tabDropped();
        EXPECT_FALSE(state.draggedTab);
        EXPECT_EQ(titles(EditorState::loadTabOrder(*store)), c.order);
    }
}

TEST_F(EditorStateTest, inventoryCannotBeDraggedAndAForeignDropOnlySaves)
{
    EditorState state(*defaults);
    // A refused drag leaves draggedTab empty, so the hover that follows has nothing to move.
    EXPECT_FALSE(state.beginTabDrag(GridTab::common));
    EXPECT_FALSE(state.draggedTab);
    state.tabDragEntered(GridTab::ririv);  // text from outside: no tab drag under way
    EXPECT_EQ(titles(state.movableTabs), "Clip Factory, Cinema, Reel, Ririv");
    state.tabDropped();
    // The drop writes the current order even when no tab was held, so the default order now lies
    // in the store as raw names.
    EXPECT_EQ(defaults->stringListValue(EditorDefaultsKey::gridTabOrder),
              QStringList({"factory", "horizontal", "vertical", "ririv"}));
}

TEST_F(EditorStateTest, aDragThatEndsElsewhereLeavesTheSavedOrderForTheNextEditor)
{
    EditorState state(*defaults);
    state.beginTabDrag(GridTab::ririv);
    state.tabDragEntered(GridTab::factory);
    // Without a drop draggedTab stays set and the reorder stays inside this state; the next one
    // reads the untouched store.
    EXPECT_EQ(state.draggedTab, GridTab::ririv);
    EXPECT_EQ(titles(EditorState(*defaults).movableTabs), "Clip Factory, Cinema, Reel, Ririv");
}

TEST_F(EditorStateTest, aTabChangeSetsTheFormatSnapsTheInspectorAndRemembersTheTab)
{
    struct Case {
        GridTab from;
        InspectorTab shown;
        GridTab to;
        InspectorTab inspector;
        RenderFormat format;
    };
    using G = GridTab;
    using I = InspectorTab;
    using F = RenderFormat;
    // The inspector tab stays when the new grid tab offers it and otherwise snaps to that tab's
    // first one: captions survives Cinema to Reel, but Ririv has no captions and shows style. The
    // format follows a tab that has a lane. Inventory and Clip Factory have none, so the earlier
    // format stays, as vertical9x16 does from Reel to Inventory.
    const Case cases[] = {
        {G::horizontal, I::captions, G::vertical, I::captions, F::vertical9x16},
        {G::horizontal, I::captions, G::ririv, I::style, F::ririv9x16},
        {G::horizontal, I::music, G::ririv, I::music, F::ririv9x16},
        {G::vertical, I::captions, G::common, I::listing, F::vertical9x16},
        {G::vertical, I::style, G::factory, I::factory, F::vertical9x16},
        {G::common, I::branding, G::factory, I::factory, F::horizontal16x9},
        {G::common, I::thumbnail, G::horizontal, I::style, F::horizontal16x9},
        {G::ririv, I::hits, G::horizontal, I::style, F::horizontal16x9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << enumStored(c.from).toStdString() << " -> " << enumStored(c.to).toStdString());
        auto store = Defaults::inMemory();
        EditorState state(*store);
        // The starting tab comes first because selecting it can snap the inspector and would
        // overwrite c.shown. For rows that start on common this call changes nothing, as a new
        // state is already there.
        state.selectGridTab(c.from);
        state.inspectorTab = c.shown;
        state.selectGridTab(c.to);
        EXPECT_EQ(state.gridTab, c.to);
        EXPECT_EQ(state.inspectorTab, c.inspector);
        EXPECT_EQ(state.editingFormat, c.format);
        EXPECT_EQ(state.lastGridTabRaw(), enumStored(c.to));
    }
}

TEST_F(EditorStateTest, aVisitToClipFactoryAndBackSnapsBrandingToProperty)
{
    EditorState state(*defaults);
    state.inspectorTab = InspectorTab::branding;
    // Clip Factory offers only its own inspector tab, so branding is lost here and not remembered.
    // The way back finds factory, which Inventory lacks, and falls to Inventory's first tab
    // although branding is on offer there.
    state.selectGridTab(GridTab::factory);
    state.selectGridTab(GridTab::common);
    EXPECT_EQ(state.inspectorTab, InspectorTab::listing);
}

TEST_F(EditorStateTest, choosingTheTabShownChangesNothing)
{
    EditorState state(*defaults);
    state.selectGridTab(GridTab::common);
    // A new state already shows common, so choosing it again must not even write the key.
    EXPECT_FALSE(defaults->contains(EditorDefaultsKey::lastGridTab));
}

TEST_F(EditorStateTest, theLastTabIsRestoredOnlyWhenItsTextNamesATabExactly)
{
    struct Case {
        std::optional<QString> stored;
        GridTab tab;
        InspectorTab inspector;
        RenderFormat format;
    };
    // A name in the wrong case falls back to Inventory just as an absent key does. A restored tab
    // follows the same inspector and format rules as a selected one: factory has no lane, so the
    // format keeps its starting 16:9.
    const Case cases[] = {
        {QStringLiteral("ririv"), GridTab::ririv, InspectorTab::style, RenderFormat::ririv9x16},
        {QStringLiteral("vertical"), GridTab::vertical, InspectorTab::style, RenderFormat::vertical9x16},
        {QStringLiteral("factory"), GridTab::factory, InspectorTab::factory, RenderFormat::horizontal16x9},
        {QStringLiteral("Ririv"), GridTab::common, InspectorTab::listing, RenderFormat::horizontal16x9},
        {QString(), GridTab::common, InspectorTab::listing, RenderFormat::horizontal16x9},
        {std::nullopt, GridTab::common, InspectorTab::listing, RenderFormat::horizontal16x9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(QStringLiteral("(absent)")).toStdString());
        auto store = Defaults::inMemory();
        if (c.stored)
            store->setString(EditorDefaultsKey::lastGridTab, *c.stored);
        EditorState state(*store);
        state.restoreLastGridTab();
        EXPECT_EQ(state.gridTab, c.tab);
        EXPECT_EQ(state.inspectorTab, c.inspector);
        EXPECT_EQ(state.editingFormat, c.format);
    }
}

TEST_F(EditorStateTest, theLaneNudgeCountsTheCutsStillsUntilDismissedForTheListing)
{
    using namespace LaneFixtures;
    struct Case {
        const char* kinds;
        const char* cinemaCut;
        std::optional<int> count;
    };
    // The count covers the stills that are in the cut and is empty, not 0, when there are none.
    // With ssvs and the cut abcd three of the four are stills, giving 3; with the cut c only the
    // video is in it, so the listing's other stills don't count.
    const Case cases[] = {
        {"", "", std::nullopt},
        {"vv", "ab", std::nullopt},
        {"sv", "ab", 1},
        {"ssvs", "abcd", 3},
        {"ssvs", "c", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds);
        Project project = listing(c.kinds);
        project.horizontalCut = ids(c.cinemaCut);
        const EditorState state(*defaults);
        EXPECT_EQ(state.laneNudgeCount(project, RenderFormat::horizontal16x9), c.count);
    }

    Project project = listing("ss");
    project.id = QUuid::createUuid();
    project.horizontalCut = ids("ab");
    project.verticalCut = ids("a");
    EditorState state(*defaults);
    // One dismissal by listing id silences both lanes, but it is held by this state only: a new
    // state on the same store counts the one still of the vertical cut again.
    state.dismissNudge(project.id);
    EXPECT_EQ(state.laneNudgeCount(project, RenderFormat::horizontal16x9), std::nullopt);
    EXPECT_EQ(state.laneNudgeCount(project, RenderFormat::vertical9x16), std::nullopt);
    EXPECT_EQ(EditorState(*defaults).laneNudgeCount(project, RenderFormat::vertical9x16), 1);
}

TEST_F(EditorStateTest, theLaneNudgeTextCountsStillsInTheSingularForOne)
{
    EXPECT_EQ(EditorState::laneNudgeText(1), QStringLiteral("1 still in this cut aren't clips yet"));
    EXPECT_EQ(EditorState::laneNudgeText(4), QStringLiteral("4 stills in this cut aren't clips yet"));
}

TEST_F(EditorStateTest, prepareAllGoesToTheClipFactoryAndKeepsTheCutsFormat)
{
    EditorState state(*defaults);
    // Reel is chosen first so that the format differs from the starting 16:9; otherwise the last
    // check would pass even if the format were reset.
    state.selectGridTab(GridTab::vertical);
    state.prepareAll();
    EXPECT_EQ(state.gridTab, GridTab::factory);
    EXPECT_EQ(state.inspectorTab, InspectorTab::factory);
    EXPECT_EQ(state.editingFormat, RenderFormat::vertical9x16);
}

TEST_F(EditorStateTest, aTrimRequestIsTakenOnceWithTheEditingFormat)
{
    const QUuid listingID = QUuid::createUuid();
    const QUuid clipID = QUuid::createUuid();
    EditorState state(*defaults);
    EXPECT_EQ(state.takeTrimRequest(listingID), std::nullopt);
    // Reel sets the format to vertical9x16 and Inventory, having no lane, keeps it, so the target
    // must take the editing format and not one derived from the tab shown.
    state.selectGridTab(GridTab::vertical);
    state.selectGridTab(GridTab::common);
    // Taking a request clears editClipsPhotoID; the second round shows that the same clip can be
    // asked for again.
    for (int i = 0; i < 2; ++i) {
        state.editClipsPhotoID = clipID;
        EXPECT_EQ(state.takeTrimRequest(listingID),
                  (TrimWindowTarget{listingID, clipID, QStringLiteral("vertical9x16")}));
        EXPECT_FALSE(state.editClipsPhotoID);
    }
}

TEST_F(EditorStateTest, theTraysStateLivesInTheDefaults)
{
    // Written through one temporary state and read through another, so the value can only have
    // travelled by way of the store.
    EditorState(*defaults).setTrayExpanded(false);
    EXPECT_FALSE(EditorState(*defaults).trayExpanded());
    EXPECT_EQ(defaults->boolValue(EditorDefaultsKey::trayExpanded), false);
}
