/*
 * Drives a ProjectEditorView the way a user or another part of the program does, by tab clicks,
 * state edits, posted commands and writes to the listing, and checks the state and widgets that
 * result. The fixture holds what the tests share: the store, the host that has a listing open, the
 * defaults and the editor itself. Most tests add media first, call open, and then change the
 * EditorState through editState, which is what makes the view follow. Some results arrive a turn
 * of the event loop later, and those tests wait for them.
 */
#include "Features/Shell/AppCommands.h"
#include "Features/Shell/CommandBus.h"
#include "Features/ProjectEditor/EditorActions.h"
#include "Features/ProjectEditor/EditorToolbar.h"
#include "Features/ProjectEditor/GridTabBar.h"
#include "Features/ProjectEditor/GridTabButton.h"
#include "Features/ProjectEditor/InspectorColumn.h"
#include "Features/ProjectEditor/LaneNudge.h"
#include "Features/ProjectEditor/ProjectEditorView.h"
#include "Features/ProjectEditor/EditorViewFixture.h"
#include "Services/Listings/ListingOrganizer.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

TEST(ProjectEditorViewTest, eachGridTabShowsItsContentAndGridMode)
{
    using F = RenderFormat;
    using C = ProjectEditorView::TabContent;
    struct Case {
        GridTab tab;
        C content;
    };
    // The horizontal and vertical tabs name their format twice, in the second and the last field.
    // The ririv tab names its format only in the third field, and the common and factory tabs name
    // none and differ in which flag is set.
    const Case cases[] = {
        {GridTab::common, C{true, std::nullopt, std::nullopt, false, std::nullopt}},
        {GridTab::factory, C{false, std::nullopt, std::nullopt, true, std::nullopt}},
        {GridTab::horizontal, C{false, F::horizontal16x9, std::nullopt, false, F::horizontal16x9}},
        {GridTab::vertical, C{false, F::vertical9x16, std::nullopt, false, F::vertical9x16}},
        {GridTab::ririv, C{false, std::nullopt, F::ririv9x16, false, std::nullopt}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProjectEditorView::contentOf(c.tab), c.content) << enumLabel(c.tab).toStdString();
}

using ProjectEditorViewFixtureTest = EditorViewFixture;

TEST_F(ProjectEditorViewFixtureTest, aTabClickShowsFreshContentInNamedSlots)
{
    ProjectEditorView& view = open();
    EXPECT_NE(named<QWidget>(QStringLiteral("Inventory media grid")), nullptr);
    EXPECT_NE(view.findChild<QWidget*>(QStringLiteral("inventoryExplanation")), nullptr);
    // A QPointer turns null when its widget is destroyed, so it can show later that the old grid
    // was really deleted and not just hidden.
    QPointer<QWidget> inventoryGrid = named<QWidget>(QStringLiteral("Inventory media grid"));

    QTest::mouseClick(view.tabBar()->button(GridTab::horizontal), Qt::LeftButton);
    EXPECT_EQ(view.state().gridTab, GridTab::horizontal);
    // Choosing a film tab moves the inspector along with the grid, within the same click.
    EXPECT_EQ(view.state().inspectorTab, InspectorTab::style);
    EXPECT_NE(named<QWidget>(QStringLiteral("Cinema film strip")), nullptr);
    EXPECT_NE(named<QWidget>(QStringLiteral("Cinema footage room")), nullptr);
    EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("inventoryExplanation")), nullptr);
    EXPECT_EQ(view.laneNudge(), nullptr) << "a listing without media has no nudge";

    QTest::mouseClick(view.tabBar()->button(GridTab::ririv), Qt::LeftButton);
    EXPECT_NE(named<QWidget>(QStringLiteral("Ririv media grid")), nullptr);
    // Going back to the first tab builds a new grid under the same accessible name. The name alone
    // therefore can't tell the two apart, which is why the pointer is checked too.
    QTest::mouseClick(view.tabBar()->button(GridTab::common), Qt::LeftButton);
    EXPECT_TRUE(inventoryGrid.isNull()) << "the earlier grid went with its tab";
    EXPECT_NE(named<QWidget>(QStringLiteral("Inventory media grid")), nullptr);
    // The chosen tab is written to the defaults as text, where a later editor can read it back.
    EXPECT_EQ(root.defaults().stringValue(EditorDefaultsKey::lastGridTab), QStringLiteral("common"));
}

// The editor draws none of its panels itself: each slot holds what its maker made for the tab, and
// a slot whose maker is missing stays empty instead of failing.
TEST_F(ProjectEditorViewFixtureTest, theSlotsHoldWhatTheMakersMakeAndStayEmptyWithoutThem)
{
    // This test builds its editors by hand to pass its own makers, so it has to open the listing
    // in the host first.
    host.open(listing.id);
    QList<RenderFormat> strips;
    QList<GridInputs> grids;
    QStringList panels;
    EditorPanelMakers makers;
    // These makers hold references to the local lists above. The editor that uses them is replaced
    // by one without makers before the test ends, so none of them runs after the lists are gone.
    makers.filmStrip = [&](ListingEditor&, RenderFormat cut, QWidget* parent) {
        strips.append(cut);
        return new QLabel(QStringLiteral("strip"), parent);
    };
    makers.mediaGrid = [&](ListingEditor&, const GridInputs& inputs) {
        grids.append(inputs);
        return new QLabel(QStringLiteral("grid"));
    };
    makers.inspectorPanel = [&](const QString& name, ListingEditor&) {
        panels.append(name);
        return new QLabel(name);
    };
    editor = std::make_unique<ProjectEditorView>(store, host, listing.id, &undo, makers);
    editor->editState([](EditorState& state) { state.selectGridTab(GridTab::horizontal); });
    // Exactly one strip is expected: the editor starts on a tab without one, and the switch makes
    // one. Grids and panels may be made more often, so for them only the latest is checked.
    EXPECT_EQ(strips, QList<RenderFormat>{RenderFormat::horizontal16x9});
    ASSERT_FALSE(grids.isEmpty());
    EXPECT_EQ(grids.last().mode(), GridMode::footageRoom);
    EXPECT_EQ(grids.last().buildRoomFormat, RenderFormat::horizontal16x9);
    ASSERT_FALSE(panels.isEmpty());
    // The label is looked up inside the inspector, which proves that the widget the maker returned
    // was put in place and that it is the latest one.
    EXPECT_EQ(editor->inspector()->panel()->findChild<QLabel*>()->text(), panels.last());

    editor = std::make_unique<ProjectEditorView>(store, host, listing.id, &undo, EditorPanelMakers{});
    editor->editState([](EditorState& state) { state.selectGridTab(GridTab::horizontal); });
    // The holders must exist even when nothing fills them, so an empty slot is told apart from a
    // missing one.
    for (const char* slot : {"filmStripSlot", "mediaGridSlot"}) {
        const auto* holder = editor->findChild<QWidget*>(QString::fromLatin1(slot));
        ASSERT_NE(holder, nullptr) << slot;
        EXPECT_TRUE(holder->findChildren<QWidget*>().isEmpty()) << slot;
    }
    EXPECT_NE(editor->inspector()->panel()->findChild<QWidget*>(QStringLiteral("inspectorPanelSlot")), nullptr);
}

TEST_F(ProjectEditorViewFixtureTest, theNudgeCountsTheCutsStillsAndLeadsToTheClipFactory)
{
    addMedia(MediaKind::still, true);
    // The video is there to show that only stills are counted: with one of each, the text says 1.
    addMedia(MediaKind::video, true);
    ProjectEditorView& view = open();
    view.editState([](EditorState& state) { state.selectGridTab(GridTab::horizontal); });
    ASSERT_NE(view.laneNudge(), nullptr);
    EXPECT_EQ(view.laneNudge()->text(), QStringLiteral("1 still in this cut aren't clips yet"));
    EXPECT_EQ(view.laneNudge()->dismissButton()->accessibleName(), QStringLiteral("Dismiss"));

    // The editor is already open, so the new count must reach the existing nudge without a change
    // of tab.
    addMedia(MediaKind::still, true);
    EXPECT_EQ(view.laneNudge()->text(), QStringLiteral("2 stills in this cut aren't clips yet"));

    QTest::mouseClick(view.laneNudge()->prepareAllButton(), Qt::LeftButton);
    EXPECT_EQ(view.state().gridTab, GridTab::factory);
    EXPECT_EQ(view.state().inspectorTab, InspectorTab::factory);
    // The jump to the factory tab leaves the edited format alone, so the cut the user came from is
    // still the current one.
    EXPECT_EQ(view.state().editingFormat, RenderFormat::horizontal16x9);
    EXPECT_EQ(view.laneNudge(), nullptr);
}

TEST_F(ProjectEditorViewFixtureTest, aDismissedNudgeStaysHiddenOnBothCutsUntilTheListingIsOpenedAgain)
{
    addMedia(MediaKind::still, true);
    ProjectEditorView& view = open();
    view.editState([](EditorState& state) { state.selectGridTab(GridTab::horizontal); });
    ASSERT_NE(view.laneNudge(), nullptr);
    QTest::mouseClick(view.laneNudge()->dismissButton(), Qt::LeftButton);
    // One turn of the event loop runs before the check, so the nudge may be removed after the
    // click has been handled instead of during it.
    QCoreApplication::processEvents();
    EXPECT_EQ(view.laneNudge(), nullptr);
    // The dismissal belongs to the open editor and not to one cut, so the other cut must not bring
    // the nudge back.
    view.editState([](EditorState& state) { state.selectGridTab(GridTab::vertical); });
    EXPECT_EQ(view.laneNudge(), nullptr);

    // Opening again yields an editor that knows nothing of the dismissal, which shows that it
    // isn't stored with the listing or in the defaults.
    ProjectEditorView& reopened = open();
    reopened.editState([](EditorState& state) { state.selectGridTab(GridTab::vertical); });
    EXPECT_NE(reopened.laneNudge(), nullptr);
}

TEST_F(ProjectEditorViewFixtureTest, comingOnScreenRestoresTheLastTab)
{
    // The default has to be in place before the editor is shown, because showing is the moment it
    // is read.
    root.defaults().setString(EditorDefaultsKey::lastGridTab, QStringLiteral("ririv"));
    ProjectEditorView& view = open();
    // Building the editor alone doesn't restore the tab; it starts on common until show is called.
    EXPECT_EQ(view.state().gridTab, GridTab::common);
    view.show();
    EXPECT_EQ(view.state().gridTab, GridTab::ririv);
    EXPECT_EQ(view.state().inspectorTab, InspectorTab::style);
    // Restoring has the same effects as choosing the tab by hand: inspector tab, edited format and
    // checked button all follow.
    EXPECT_EQ(view.state().editingFormat, RenderFormat::ririv9x16);
    EXPECT_TRUE(view.tabBar()->button(GridTab::ririv)->isChecked());
}

TEST_F(ProjectEditorViewFixtureTest, theSelectTabCommandChoosesATabAndIgnoresOtherTexts)
{
    ProjectEditorView& view = open();
    CommandBus::shared().post(CommandName::selectTab, QStringLiteral("vertical"));
    EXPECT_EQ(view.state().gridTab, GridTab::vertical);
    // The text must match the stored form exactly. "Ririv" with a capital is no tab, so the
    // command is dropped and the current tab stays.
    CommandBus::shared().post(CommandName::selectTab, QStringLiteral("Ririv"));
    EXPECT_EQ(view.state().gridTab, GridTab::vertical);
}

TEST_F(ProjectEditorViewFixtureTest, aClipRequestOpensItsTrimWindowOneTurnLaterEveryTime)
{
    ProjectEditorView& view = open();
    view.editState([](EditorState& state) { state.selectGridTab(GridTab::vertical); });
    QSignalSpy requested(&view, &ProjectEditorView::trimWindowRequested);
    const QUuid clip = QUuid::createUuid();
    // The same clip is asked for twice. This works only because the editor clears the request once
    // it has taken it; a request left in the state would look unchanged the second time.
    for (int i = 1; i <= 2; ++i) {
        view.editState([&](EditorState& state) { state.editClipsPhotoID = clip; });
        EXPECT_FALSE(view.state().editClipsPhotoID);
        // The signal has not been sent when editState returns: 0 signals in the first round, 1 in
        // the second. Only the wait below lets the event loop deliver it.
        EXPECT_EQ(requested.size(), i - 1);
        ASSERT_TRUE(requested.wait(1000));
        // The target carries the format of the tab in use, as text, beside the listing and the
        // clip.
        EXPECT_EQ(requested.last()[0].value<TrimWindowTarget>(),
                  (TrimWindowTarget{listing.id, clip, QStringLiteral("vertical9x16")}));
    }
}

TEST_F(ProjectEditorViewFixtureTest, writesStopOnceTheHostHoldsAnotherListing)
{
    ProjectEditorView& view = open();
    const Project other = Project::make(QStringLiteral("Other"), QString());
    // Both listings are in the store, so the refused write below is due to what the host has open
    // and not to a listing that has gone.
    store.setProjects({listing, other});
    host.open(other.id);
    EXPECT_FALSE(view.write([](Project& project) { project.tagline = QStringLiteral("late"); }));
    EXPECT_EQ(view.listing(), nullptr);
    // The first project is still the editor's own listing. Its tagline is unchanged, so the
    // refused edit was not applied to it.
    EXPECT_EQ(store.projects().first().tagline, QString());
}

TEST_F(ProjectEditorViewFixtureTest, theTitleFollowsTheListingsName)
{
    ProjectEditorView& view = open();
    EXPECT_EQ(view.title(), QStringLiteral("Harbor View"));
    QSignalSpy titled(&view, &ProjectEditorView::titleChanged);
    // Qt treats "[*]" in a window title as the place for the modified mark. The editor passes the
    // name on as it is, so whoever puts it in a window title has to deal with that.
    view.write([](Project& project) { project.name = QStringLiteral("Harbor View [*] West"); });
    ASSERT_EQ(titled.size(), 1);
    EXPECT_EQ(titled[0][0].toString(), QStringLiteral("Harbor View [*] West"));
}

TEST_F(ProjectEditorViewFixtureTest, preflightOpensItsSheetState)
{
    addMedia(MediaKind::video, false);
    ProjectEditorView& view = open();
    EXPECT_FALSE(view.toolbar()->preflightAction()->isEnabled()) << "no pre-flight sheet to open";
    // Triggering a disabled QAction does nothing, so the state must not change either.
    view.toolbar()->preflightAction()->trigger();
    EXPECT_FALSE(view.state().showPreflightSheet);

    // The present openers are taken and only one is replaced, so the other sheets keep theirs.
    EditorSheets::Openers openers = view.actions()->sheets()->openers();
    int opened = 0;
    // This opener only counts and never calls its Closed argument, so the sheet still counts as
    // open when the state is checked.
    openers.preflight = [&](const Project&, EditorSheets::Closed) { ++opened; };
    view.actions()->setOpeners(std::move(openers));
    // An edit that changes nothing still gives the editor a chance to refresh its actions against
    // the new openers.
    view.editState([](EditorState&) {});
    ASSERT_TRUE(view.toolbar()->preflightAction()->isEnabled());
    view.toolbar()->preflightAction()->trigger();
    EXPECT_TRUE(view.state().showPreflightSheet);
    EXPECT_EQ(opened, 1);
}

TEST_F(ProjectEditorViewFixtureTest, everyControlWithoutVisibleTextHasAName)
{
    addMedia(MediaKind::still, true);
    ProjectEditorView& view = open();
    // Controls differ from tab to tab, so each tab is chosen in turn and the buttons are collected
    // anew.
    for (GridTab tab : enumAllCases<GridTab>()) {
        view.editState([tab](EditorState& state) { state.selectGridTab(tab); });
        for (QAbstractButton* button : view.findChildren<QAbstractButton*>()) {
            // isVisibleTo asks whether the button would be seen if the view were shown. The view
            // is never shown here, so isVisible would skip every button and the test would check
            // nothing.
            if (!button->isVisibleTo(&view))
                continue;
            EXPECT_FALSE(button->text().isEmpty() && button->accessibleName().isEmpty())
                << enumLabel(tab).toStdString() << ": " << button->metaObject()->className();
        }
    }
}

TEST_F(ProjectEditorViewFixtureTest, theBeatHitsPanelSignsWithTheListingsAgentOrNothing)
{
    AgentProfile agent = AgentProfile::make(QStringLiteral("Dana"));
    agent.agentName = QStringLiteral("Dana Reyes");
    store.setAgentProfiles({agent});
    ProjectEditorView& view = open();
    EXPECT_EQ(view.hitsAgentName(), QString());
    view.write([&](Project& project) { project.agentProfileID = agent.id; });
    EXPECT_EQ(view.hitsAgentName(), QStringLiteral("Dana Reyes"));
    // The id changes from a known profile to an unknown one, so the name must be looked up again
    // and not kept from before.
    view.write([](Project& project) { project.agentProfileID = QUuid::createUuid(); });
    EXPECT_EQ(view.hitsAgentName(), QString()) << "an id that names no profile";
}

TEST_F(ProjectEditorViewFixtureTest, onlyEditsOfItsOwnListingRefreshTheEditor)
{
    open();
    const Project other = Project::make(QStringLiteral("Other"), QString());
    QSignalSpy refreshed(editor.get(), &ProjectEditorView::refreshed);
    // The spy is already listening, so adding a second listing beside the unchanged first one must
    // not cause a refresh either.
    store.setProjects({store.projects().first(), other});
    ListingOrganizer(store).rename(other.id, QStringLiteral("Renamed"));
    EXPECT_EQ(refreshed.size(), 0);
    ListingOrganizer(store).rename(listing.id, QStringLiteral("Harbor View East"));
    // One rename gives exactly one refresh. More would mean that the editor rebuilds several times
    // for a single edit.
    EXPECT_EQ(refreshed.size(), 1);
}
