/*
 * Runs the trim sheet's model against a bench of fakes for its analyser, player, scheduler and
 * frame grabber, then checks the model, the stored project and the calls the fakes recorded. A
 * test edits the stored photo first and then opens it, because loading reads the stored clip into
 * the model and commit carries it back. Work that finishes later is released by hand: settle for
 * loads and grabs, elapse for timers, finishBuild and finishSeeks for the player. The order of
 * those calls is what produces late and replaced results. The time text helpers are checked
 * directly, without a bench.
 */
#include "Features/Trim/TrimSheetModel.h"
#include "Features/Trim/TrimTimeText.h"
#include "TrimFakes.h"

#include "Support/AppPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using TrimBench = TrimFakes::Bench;

namespace {

// For keys matched by the text they type. The modifiers follow in the order shift, command,
// option, so a call with two booleans sets shift and command.
TrimSheetModel::Key trimKey(QString text, bool shift = false, bool command = false, bool option = false)
{
    return TrimSheetModel::Key{TrimSheetModel::Key::Code::other, std::move(text), shift, command, option};
}

// For keys matched by their code, which carry no text at all.
TrimSheetModel::Key trimCode(TrimSheetModel::Key::Code c, bool shift = false, bool command = false, bool option = false)
{
    return TrimSheetModel::Key{c, QString(), shift, command, option};
}

}  // namespace

TEST(TrimSheetModelTest, loadingReadsTheStoredEditAndAnUntrimmedClipGetsTheDefaultWindow)
{
    // One stored clip and what a load must make of it: stored edits the photo before the sheet
    // opens, measured is the duration the analyser reports, and expect inspects the loaded model.
    struct Case {
        const char* name;
        std::function<void(ProjectPhoto&)> stored;
        double measured;
        std::function<void(const TrimSheetModel&)> expect;
    };
    // Stored values outside the sheet's ranges are brought inside on load: plays-for to 1 to 30 s,
    // punch to 1 to 1.5. Quarter turns wrap round four, so 5 becomes 1 and -1 becomes 3, where a
    // plain C++ remainder would leave -1. A freeze under 0.05 s counts as off, and the control
    // then shows 2 s.
    const QList<Case> cases = {
        {"length 4 is a preset", [](ProjectPhoto& p) { p.clip.trimLength = 4; }, 10,
         [](const TrimSheetModel& m) { EXPECT_EQ(m.mode, TrimSheetModel::LengthMode::fixed(4)); EXPECT_EQ(m.customLength, 4); }},
        {"length 4.5 is custom", [](ProjectPhoto& p) { p.clip.trimLength = 4.5; }, 10,
         [](const TrimSheetModel& m) { EXPECT_EQ(m.mode, TrimSheetModel::LengthMode::custom()); EXPECT_EQ(m.customLength, 4.5); }},
        {"length 9 is a preset, 7 is not", [](ProjectPhoto& p) { p.clip.trimLength = 7; }, 10,
         [](const TrimSheetModel& m) { EXPECT_EQ(m.mode, TrimSheetModel::LengthMode::custom()); }},
        {"untrimmed 10 s opens 0.5 to 9.5", [](ProjectPhoto&) {}, 10,
         [](const TrimSheetModel& m) {
             // The default window takes half a second off both ends, 10 - 0.5 - 0.5 = 9 s, and is
             // held as a custom length with the playhead on its in point.
             EXPECT_EQ(m.mode, TrimSheetModel::LengthMode::custom());
             EXPECT_EQ(m.inPoint, 0.5);
             EXPECT_EQ(m.windowEnd(), 9.5);
             EXPECT_EQ(m.playheadTime, 0.5);
         }},
        {"untrimmed 1.5 s keeps auto at 0", [](ProjectPhoto&) {}, 1.5,
         [](const TrimSheetModel& m) { EXPECT_EQ(m.mode, TrimSheetModel::LengthMode::automatic()); EXPECT_EQ(m.inPoint, 0); }},
        {"trimmed at 0 with length 3 keeps fixed(3)", [](ProjectPhoto& p) { p.clip.trimLength = 3; }, 10,
         [](const TrimSheetModel& m) { EXPECT_EQ(m.mode, TrimSheetModel::LengthMode::fixed(3)); EXPECT_EQ(m.inPoint, 0); }},
        {"untrimmed with a fast section keeps auto", [](ProjectPhoto& p) { p.clip.speedSections = QList<SpeedSection>{{0, 2}}; }, 10,
         [](const TrimSheetModel& m) { EXPECT_EQ(m.mode, TrimSheetModel::LengthMode::automatic()); EXPECT_EQ(m.inPoint, 0); EXPECT_FALSE(m.sections.isEmpty()); }},
        {"freeze 0.04 is off", [](ProjectPhoto& p) { p.clip.freezeSec = 0.04; }, 10,
         [](const TrimSheetModel& m) { EXPECT_FALSE(m.freezeOn); EXPECT_EQ(m.freezeSeconds, 2); }},
        {"freeze 0.05 is on", [](ProjectPhoto& p) { p.clip.freezeSec = 0.05; }, 10,
         [](const TrimSheetModel& m) { EXPECT_TRUE(m.freezeOn); EXPECT_EQ(m.freezeSeconds, 0.05); }},
        {"plays-for 45 holds at 30, punch 2 at 1.5, turns 5 to 1",
         [](ProjectPhoto& p) { p.clipSeconds = 45; p.clip.punchScale = 2; p.clip.rotationQuarterTurns = 5; }, 10,
         [](const TrimSheetModel& m) { EXPECT_EQ(m.playsFor, 30); EXPECT_EQ(m.punch, 1.5); EXPECT_EQ(m.quarterTurns, 1); }},
        {"plays-for 0.5 is 1, punch 0.8 is 1, turns -1 is 3",
         [](ProjectPhoto& p) { p.clipSeconds = 0.5; p.clip.punchScale = 0.8; p.clip.rotationQuarterTurns = -1; }, 10,
         [](const TrimSheetModel& m) { EXPECT_EQ(m.playsFor, 1); EXPECT_EQ(m.punch, 1); EXPECT_EQ(m.quarterTurns, 3); }},
        {"a white balance without all three neutrals has no sample",
         [](ProjectPhoto& p) { p.clip.whiteBalance = WhiteBalance{0.4, 0.5, std::nullopt, 5000, 3}; }, 10,
         [](const TrimSheetModel& m) { EXPECT_FALSE(m.wbSample); EXPECT_EQ(m.wbTemp, 5000); EXPECT_EQ(m.wbTint, 3); }},
        {"a pan from 0.2 to 0.8 reads left to right",
         [](ProjectPhoto& p) { p.clip.verticalCropCenterX = 0.2; p.clip.verticalCropEndX = 0.8; }, 10,
         [](const TrimSheetModel& m) { EXPECT_EQ(m.panMode, TrimSheetModel::PanMode::leftToRight); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bench for each case keeps one case's stored edit out of the next. The edit and the
        // measured length must be in place before open, which starts the load that reads them.
        TrimBench bench;
        c.stored(bench.photo());
        bench.analyser.seconds = c.measured;
        bench.open(bench.photo().id);
        c.expect(bench.loaded());
        EXPECT_EQ(bench.model->duration, c.measured);
        EXPECT_EQ(bench.model->sourceFPS, 25);
        EXPECT_EQ(bench.model->filmstrip.size(), 10);
    }
}

// Going from A to B and back to A ends on the id it began with, so comparing ids cannot tell the
// first load from the third. The load number can, and it has to be what decides whether a result
// is still wanted.
TEST(TrimSheetModelTest, aLoadThatWasLeftWritesNothingSoABAVisitsNeverMix)
{
    TrimBench bench(2);
    bench.photo(0).clip.trimLength = 4;
    bench.photo(1).clip.trimLength = 5;
    bench.open(bench.photo(0).id);
    bench.model->shown();
    bench.model->setCurrentID(bench.photo(1).id);
    bench.model->setCurrentID(bench.photo(0).id);
    bench.analyser.seconds = 7;
    bench.settle();
    // Three loads ran; only the last one's measurement and frames were kept.
    EXPECT_EQ(bench.model->loadNumber(), 3);
    EXPECT_EQ(bench.model->mode, TrimSheetModel::LengthMode::fixed(4));
    EXPECT_EQ(bench.model->filmstrip.size(), 10);
    // One finished load accounts for all 11 frames, ten of them in the filmstrip. Three loads
    // running to the end would have asked for 33.
    EXPECT_EQ(bench.analyser.frames.size(), 11) << "the loads left behind never go on to their stills";
}

TEST(TrimSheetModelTest, commitWritesTheWindowAndLeavesAnUnloadedClipAlone)
{
    TrimBench bench;
    bench.photo().clip.trimStart = 2;
    bench.photo().clip.trimLength = 4;
    bench.photo().horizontalOverlayText = QStringLiteral("Kitchen");
    bench.open(bench.photo().id);
    TrimSheetModel& m = bench.loaded();

    // Pairs a length mode with the trim length that commit must store: nothing for automatic, the
    // preset's own value for fixed, and customLength for custom.
    struct Case {
        TrimSheetModel::LengthMode mode;
        std::optional<double> stored;
    };
    for (const Case& c : {Case{TrimSheetModel::LengthMode::automatic(), std::nullopt}, Case{TrimSheetModel::LengthMode::fixed(4), 4.0}, Case{TrimSheetModel::LengthMode::custom(), 6.5}}) {
        // The custom length is 6.5 in all three rounds, which shows that automatic and fixed
        // ignore it when they are committed.
        m.customLength = 6.5;
        m.mode = c.mode;
        m.commit();
        EXPECT_EQ(bench.photo().clip.trimLength, c.stored);
    }
    m.inPoint = 9;  // beyond the last start the window fits at
    m.markers = {3.5};
    m.reversed = true;
    m.speed = 2;
    m.commit();
    EXPECT_EQ(bench.photo().clip.trimStart, m.maxInPoint());
    EXPECT_EQ(bench.photo().trimMarkers, QList<double>{3.5});
    EXPECT_TRUE(bench.photo().clip.reversed);
    // With reversed on, the speed of 2 held by the model is not written, and the stored playback
    // speed stays empty.
    EXPECT_FALSE(bench.photo().clip.playbackSpeed);
    EXPECT_EQ(bench.photo().horizontalOverlayText, QStringLiteral("Kitchen"));

    const Project before = bench.project;
    // A duration of 0 is how the model looks before its clip has been measured. A commit then must
    // not write, or the in point of 1 would overwrite the stored start; comparing whole projects
    // catches a change to any field.
    m.duration = 0;
    m.inPoint = 1;
    m.commit();
    EXPECT_EQ(bench.project, before);
}

TEST(TrimSheetModelTest, aVisitThatChangedTheListingIsOneTrimEditsStepAndAGoneListingIsLeftAlone)
{
    TrimBench bench(2);
    TrimSheetModel& m = bench.loaded();
    // Closing compares the project with its state at the start of the visit, so a visit without
    // changes adds nothing to the undo list.
    m.closing();
    EXPECT_TRUE(bench.undoSteps.isEmpty()) << "an unchanged visit leaves no step";

    // Taken before the edit, because the undo step must hold the project as it was when the visit
    // began, not as it stands after the commit.
    const Project opened = bench.project;
    m.inPoint = 1;
    m.saveAndStep(+1);
    EXPECT_EQ(m.currentID, bench.photo(1).id);
    ASSERT_EQ(bench.undoSteps.size(), 1);
    EXPECT_EQ(bench.undoSteps[0].second, QStringLiteral("Trim Edits"));
    EXPECT_EQ(bench.undoSteps[0].first, opened);
    // Lets the second clip's load finish, so that the calls below act on a loaded clip and are
    // stopped by the closed listing alone.
    bench.settle();

    // With the listing gone, committing, stepping, resetting, deleting and closing must all do
    // nothing. Even the current clip stays the same, so the step back is refused as a whole and
    // not just its save.
    bench.listingOpen = false;
    m.commit();
    m.saveAndStep(-1);
    m.resetClipToOriginal();
    m.deleteCurrentClip();
    m.closing();
    EXPECT_EQ(bench.undoSteps.size(), 1);
    EXPECT_EQ(m.currentID, bench.photo(1).id);
}

TEST(TrimSheetModelTest, resetAndDeleteAreStepsOfTheirOwnAndDeletingTheLastClipCloses)
{
    TrimBench bench(2);
    bench.photo(0).clip.trimStart = 3;
    bench.photo(0).clip.reversed = true;
    bench.photo(0).trimMarkers = QList<double>{4};
    bench.open(bench.photo(0).id);
    TrimSheetModel& m = bench.loaded();
    // Reset returns the trim start from 3 to 0 and turns reversal off, but keeps the marker at 4.
    m.resetClipToOriginal();
    EXPECT_EQ(bench.photo(0).clip.trimStart, 0);
    EXPECT_FALSE(bench.photo(0).clip.reversed);
    EXPECT_EQ(bench.photo(0).trimMarkers, QList<double>{4});
    // The reset has already recorded its own change, so closing must measure from after it.
    // Measuring from the start of the visit would undo the same reset twice.
    m.closing();
    ASSERT_EQ(bench.undoSteps.size(), 1) << "the reset is not folded into a Trim Edits step";
    EXPECT_EQ(bench.undoSteps[0].second, QStringLiteral("Reset Clip"));

    // The id is taken now because deleting the first photo shifts the others down, after which
    // index 1 no longer names this clip.
    const QUuid second = bench.photo(1).id;
    m.deleteCurrentClip();
    EXPECT_EQ(m.currentID, second);
    m.deleteCurrentClip();
    EXPECT_TRUE(bench.project.photos.isEmpty());
    EXPECT_EQ(bench.dismissed, 1);
    // The three steps are the reset and the two deletions. Only the second deletion leaves no clip
    // to move to, so the sheet is dismissed once.
    EXPECT_EQ(bench.undoSteps.size(), 3);
    EXPECT_EQ(bench.undoSteps[2].second, QStringLiteral("Delete Clip"));
}

TEST(TrimSheetModelTest, removingFromTheCutMovesOnToTheClipThatTookItsPlace)
{
    TrimBench bench(3, RenderFormat::horizontal16x9);
    const QUuid a = bench.photo(0).id, b = bench.photo(1).id, c = bench.photo(2).id;
    // The film order decides what comes next: taking b out of a, b, c puts c in its place, so the
    // sheet moves forward and not back to a.
    bench.project.setFilm({a, b, c}, RenderFormat::horizontal16x9);
    bench.open(b, RenderFormat::horizontal16x9);
    TrimSheetModel& m = bench.loaded();
    EXPECT_EQ(m.videoIDs(), (QList<QUuid>{a, b, c}));
    m.removeCurrentFromCut();
    EXPECT_FALSE(bench.project.isIncluded(b, RenderFormat::horizontal16x9));
    EXPECT_EQ(m.currentID, c);
}

TEST(TrimSheetModelTest, seeksCoalesceIntoOneFollowUpToTheLatestTarget)
{
    TrimBench bench;
    bench.photo().clip.trimLength = 3;
    bench.open(bench.photo().id);
    TrimSheetModel& m = bench.loaded();
    // In the original view the player's time is the clip's own time, so the recorded seeks can be
    // compared directly with the requested ones.
    m.setPreviewMode(TrimSheetModel::PreviewMode::original);
    bench.settle();
    // Drops the seeks made by loading and by the change of view, which would otherwise be counted
    // with the ones under test.
    bench.player.seeks.clear();

    // The first seek goes to the player at once, held to 0. The ones that follow arrive while it
    // is still running and replace each other, so finishing it sends just the last target. That
    // target reaches the player as 12, although the playhead reads 10.
    m.seek(-3);
    EXPECT_EQ(m.playheadTime, 0);
    for (const double t : {1.0, 2.0, 3.0, 4.0, 5.0})
        m.seek(t);
    m.seek(12);
    EXPECT_EQ(m.playheadTime, 10) << "the reading holds at the clip's end";
    bench.player.finishSeeks();
    EXPECT_EQ(bench.player.seeks, (QList<double>{0, 12}));

    // In the edited view the player is asked for the edited time of the nearest window edge.
    m.setPreviewMode(TrimSheetModel::PreviewMode::edited);
    bench.settle();
    bench.player.seeks.clear();
    // The window is 0 to 3 s, so 8 lies outside the edited item. The playhead keeps the clip time
    // 8 while the player is sent to the item's end at 3.
    m.seek(8);
    EXPECT_EQ(m.playheadTime, 8);
    bench.player.finishSeeks();
    EXPECT_EQ(bench.player.seeks, QList<double>{3});

    // One frame at 5 fps would be 0.2 s, yet a step moves 0.1 s, so very low frame rates do not
    // make the steps longer than that. Stepping back from 0 stays at 0.
    m.sourceFPS = 5;
    m.playheadTime = 0;
    m.step(-1);
    EXPECT_EQ(m.playheadTime, 0);
    m.step(1);
    EXPECT_DOUBLE_EQ(m.playheadTime, 0.1);
}

TEST(TrimSheetModelTest, aRebuildThatFinishesAfterANewerEditIsDroppedAndAFailedOneShowsTheFootage)
{
    TrimBench bench;
    bench.photo().clip.trimLength = 3;
    bench.open(bench.photo().id);
    TrimSheetModel& m = bench.loaded();
    // Loading has already prepared an item, so the checks below compare against this count and not
    // against zero.
    const int shownBefore = bench.player.prepared;

    m.applyLength(5);  // debounced
    // Runs the debounce timer out, which is what starts the build; applyLength alone only
    // schedules it.
    bench.scheduler.elapse();
    ASSERT_EQ(bench.player.builds.size(), 1u);
    m.applyLength(6);  // a newer edit while the first build runs
    bench.player.finishBuild(true);
    EXPECT_EQ(bench.player.prepared, shownBefore) << "stale: never shown";
    // The newer edit has a timer of its own, so its build begins here, after the stale one has
    // come back.
    bench.scheduler.elapse();
    bench.player.finishBuild(true);
    EXPECT_EQ(bench.player.prepared, shownBefore + 1);
    bench.player.finishSeeks();
    EXPECT_FALSE(m.isBuildingPreview);

    // This failure belongs to the edit on screen, so there is no edited item to show and the view
    // falls back to the original.
    m.applyLength(4);
    bench.scheduler.elapse();
    bench.player.finishBuild(false);
    EXPECT_EQ(m.previewMode, TrimSheetModel::PreviewMode::original);
    EXPECT_FALSE(m.isBuildingPreview);
}

TEST(TrimSheetModelTest, theKeyboardMapDrivesTransportEditsAndTools)
{
    TrimBench bench;
    bench.photo().clip.trimLength = 3;
    bench.open(bench.photo().id);
    // A model without services or a clip has nothing loaded. It must report its keys as not
    // handled, including escape, and must not reach for a service it was not given.
    TrimSheetModel before(TrimSheetModel::Services{}, QUuid(), std::nullopt);
    EXPECT_FALSE(before.handleKey(trimKey(QStringLiteral(" "))));
    EXPECT_FALSE(before.handleKey(trimCode(TrimSheetModel::Key::Code::escape)));

    TrimSheetModel& m = bench.loaded();
    // Each press of l doubles the forward rate, 1, 2, 4, 8, and the fifth press holds at 8.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(m.handleKey(trimKey(QStringLiteral("l"))));
    EXPECT_EQ(bench.player.rates, (QList<double>{1, 2, 4, 8, 8}));
    // Pressing j at rate 8 turns straight to -1 and does not step down through 4 and 2. After k
    // has stopped playback, l starts again at 1.
    m.handleKey(trimKey(QStringLiteral("j")));
    EXPECT_EQ(m.shuttleRate, -1);
    m.handleKey(trimKey(QStringLiteral("k")));
    m.handleKey(trimKey(QStringLiteral("l")));
    EXPECT_EQ(m.shuttleRate, 1);

    // Shift+comma types "<" on US layouts: it matches by key.
    m.nudgeTarget = TrimSheetModel::NudgeTarget::outEdge;
    m.handleKey(TrimSheetModel::Key{TrimSheetModel::Key::Code::comma, QStringLiteral("<"), true});
    // With shift the nudge is ten frames: 10 / 25 = 0.4 s off the out edge, so the window goes
    // from 3 to 2.6 s.
    EXPECT_NEAR(m.windowLength(), 3 - 10 / 25.0, 1e-9);
    EXPECT_TRUE(m.handleKey(trimKey(QStringLiteral("z"), false, true)));
    EXPECT_EQ(m.windowLength(), 3) << "Ctrl+Z is the sheet's own trim undo";
    m.handleKey(trimKey(QStringLiteral("z"), true, true));
    EXPECT_NEAR(m.windowLength(), 2.6, 1e-9);

    // Without a modifier the same z key zooms by 1.5 a press. Eight presses would multiply the
    // zoom by about 25.6, so it stops at its limit of 8, and shift then divides by 1.5 to about
    // 5.33.
    for (int i = 0; i < 8; ++i)
        m.handleKey(trimKey(QStringLiteral("z")));
    EXPECT_EQ(m.timelineZoom, 8);
    m.handleKey(trimKey(QStringLiteral("Z"), true));
    EXPECT_NEAR(m.timelineZoom, 8 / 1.5, 1e-9);

    m.handleKey(trimKey(QStringLiteral("b")));
    EXPECT_EQ(m.timelineTool, TrimSheetModel::Tool::blade);
    // Escape backs out one layer at a time: first the blade tool, then the out edge chosen as
    // nudge target. With neither left, the third press is not handled.
    EXPECT_TRUE(m.handleKey(trimCode(TrimSheetModel::Key::Code::escape)));
    EXPECT_EQ(m.timelineTool, TrimSheetModel::Tool::select);
    EXPECT_TRUE(m.handleKey(trimCode(TrimSheetModel::Key::Code::escape)));
    EXPECT_EQ(m.nudgeTarget, TrimSheetModel::NudgeTarget::window);
    EXPECT_FALSE(m.handleKey(trimCode(TrimSheetModel::Key::Code::escape)));

    m.playheadTime = 1;
    m.handleKey(trimCode(TrimSheetModel::Key::Code::left, false, false, true));
    EXPECT_EQ(m.playheadTime, 0);
    // The same arrow with command added is refused, so an extra modifier is not ignored. A key the
    // sheet does not handle must return false, as the up arrow, return and 7 do below.
    EXPECT_FALSE(m.handleKey(trimCode(TrimSheetModel::Key::Code::left, false, true, true)));
    EXPECT_FALSE(m.handleKey(trimCode(TrimSheetModel::Key::Code::up)));
    EXPECT_FALSE(m.handleKey(trimKey(QStringLiteral("\r"))));
    EXPECT_FALSE(m.handleKey(trimKey(QStringLiteral("7"))));

    m.handleKey(trimKey(QStringLiteral("n")));
    EXPECT_FALSE(m.snapping);
}

TEST(TrimSheetModelTest, bladesSplitTheCurveAwayFromTheEdgesAndEarlierCuts)
{
    TrimBench bench;
    bench.analyser.seconds = 20;
    bench.photo().clip.trimStart = 10;
    bench.photo().clip.trimLength = 5;
    bench.open(bench.photo().id);
    TrimSheetModel& m = bench.loaded();

    // The first cut in a clip without sections makes two: one from the window's in point at 10 and
    // one from the cut at 12, both at normal speed. The part after the cut becomes the selected
    // one.
    m.blade(12);
    EXPECT_EQ(m.sections, (QList<SpeedSection>{{10, 1}, {12, 1}}));
    EXPECT_EQ(m.selectedSection, 1);
    m.blade(12.1);
    EXPECT_EQ(m.sections.size(), 2) << "0.1 s from the first cut";
    m.blade(14.95);
    ASSERT_EQ(m.sections.size(), 3);
    // The window ends at 10 + 5 = 15, and a cut closer than 0.15 s to that end is moved back, so
    // 14.95 lands on 15 - 0.15 = 14.85.
    EXPECT_DOUBLE_EQ(m.sections[2].startSec, 14.85);
    EXPECT_EQ(m.trimUndoStack.size(), 2) << "a refused cut pushes nothing";

    // A section includes its own start, so 11.5 falls in the first and exactly 12 in the second. A
    // time before the window, such as 9, leaves the selection as it was.
    m.selectSection(11.5);
    EXPECT_EQ(m.selectedSection, 0);
    m.selectSection(12);
    EXPECT_EQ(m.selectedSection, 1);
    m.selectSection(9);
    EXPECT_EQ(m.selectedSection, 1);

    // A clip set to loop takes no new cuts, so the count stays at three.
    m.extendMode = ClipExtendMode::loop;
    m.blade(13);
    EXPECT_EQ(m.sections.size(), 3);
    m.extendMode = ClipExtendMode::none;
    m.setCustomLength(0.4);
    m.blade(10.2);
    // This checks an upper bound only, so it also passes if the shorter window holds fewer
    // sections.
    EXPECT_LE(m.sections.size(), 3);
}

TEST(TrimSheetModelTest, nudgesMarkersSnappingAndTheFiftyStepUndo)
{
    TrimBench bench;
    bench.photo().clip.trimStart = 6.8;
    bench.photo().clip.trimLength = 3;
    bench.open(bench.photo().id);
    TrimSheetModel& m = bench.loaded();  // 25 fps, 10 s

    m.nudge(10);
    EXPECT_NEAR(m.inPoint, 7.0, 1e-9) << "held within the clip: 0.2 s, not 0.4 s";
    m.nudgeTarget = TrimSheetModel::NudgeTarget::inEdge;
    m.inPoint = 0;
    // The in edge is already at the clip's start, so the nudge cannot move it and the length stays
    // 3 s. The mode still turns from the 3 s preset to custom, because an edge was nudged.
    m.nudge(-1);
    EXPECT_EQ(m.inPoint, 0);
    EXPECT_EQ(m.mode, TrimSheetModel::LengthMode::custom());
    EXPECT_NEAR(m.customLength, 3, 1e-9);

    m.sourceFPS = 30;
    m.markers.clear();
    m.playheadTime = 2;
    m.toggleMarker();
    // 0.04 s is more than one frame at 30 fps (about 0.033 s), but still close enough to the
    // marker at 2 that toggling removes it and adds no second one.
    m.playheadTime = 2.04;
    m.toggleMarker();
    EXPECT_TRUE(m.markers.isEmpty());
    // Markers are added out of order to show that the list is kept sorted.
    for (const double t : {3.0, 1.0, 2.0}) {
        m.playheadTime = t;
        m.toggleMarker();
    }
    EXPECT_EQ(m.markers, (QList<double>{1, 2, 3}));

    // 60 s across a width of 480 is 8 units a second. The marker at 10.5 is 4 units from 10 and
    // the playhead at 9.2 is 6.4 units away, so the nearer marker wins.
    m.duration = 60;
    m.sections.clear();
    m.markers = {10.5};
    m.playheadTime = 9.2;
    EXPECT_EQ(m.snapped(10, 480), 10.5);
    m.setSnapping(false);
    EXPECT_EQ(m.snapped(10, 480), 10);

    m.trimUndoStack.clear();
    // The stack holds 50 states. The 51st push drops the oldest, in point 0, which leaves 1 at the
    // bottom.
    for (int i = 0; i < 51; ++i) {
        m.inPoint = i;
        m.pushTrimUndo();
    }
    EXPECT_EQ(m.trimUndoStack.size(), 50);
    EXPECT_EQ(m.trimUndoStack.first().inPoint, 1);
    // Two undos take the stack from 50 to 48 and fill redo with two; the redo moves one back,
    // giving 49 and 1.
    m.trimUndo();
    m.trimUndo();
    m.trimRedo();
    EXPECT_EQ(m.trimUndoStack.size(), 49);
    EXPECT_EQ(m.trimRedoStack.size(), 1);
    // A new edit empties the redo stack, since the undone states no longer follow from the current
    // one.
    m.setOutAtPlayhead();
    EXPECT_TRUE(m.trimRedoStack.isEmpty());
}

TEST(TrimSheetModelTest, inAndOutAtThePlayheadKeepTheWindowASecondLong)
{
    TrimBench bench;
    bench.photo().clip.trimStart = 2;
    bench.photo().clip.trimLength = 3;
    bench.open(bench.photo().id);
    TrimSheetModel& m = bench.loaded();
    // An in point at 4.1 would leave 5 - 4.1 = 0.9 s, under the one-second minimum, so the call
    // changes nothing and pushes no undo. At 4 exactly one second remains and the call is
    // accepted.
    m.playheadTime = 4.1;
    m.setInAtPlayhead();
    EXPECT_EQ(m.inPoint, 2);
    EXPECT_TRUE(m.trimUndoStack.isEmpty());
    m.playheadTime = 4;
    m.setInAtPlayhead();
    EXPECT_EQ(m.inPoint, 4);
    EXPECT_EQ(m.windowEnd(), 5);
    // The playhead is before the in point at 4, which would make the length negative, so the
    // window is held at one second.
    m.playheadTime = 1;
    m.setOutAtPlayhead();
    EXPECT_EQ(m.customLength, 1);
}

TEST(TrimSheetModelTest, typedReadoutsClampAndRefuseNumbersThatAreNotFinite)
{
    TrimBench bench;
    bench.analyser.seconds = 0.6;
    TrimSheetModel& m = bench.loaded();
    // A clip shorter than the one-second minimum is used whole: the in point goes to 0 and the
    // length to 0.6. A typed length is still raised to 1, while the window's end stays at the
    // clip's 0.6.
    m.applyIn(0.3);
    EXPECT_EQ(m.inPoint, 0);
    EXPECT_DOUBLE_EQ(m.customLength, 0.6);
    m.applyLength(0.2);
    EXPECT_EQ(m.customLength, 1);
    EXPECT_EQ(m.windowEnd(), 0.6);

    TrimBench ten;
    ten.photo().clip.trimStart = 9.5;
    ten.photo().clip.trimLength = 0.5;
    ten.open(ten.photo().id);
    TrimSheetModel& n = ten.loaded();
    // Only 0.5 s remains after the in point at 9.5. The length becomes the one-second minimum, and
    // the in point moves back to 10 - 1 = 9 to make room for it.
    n.applyLength(5);
    EXPECT_EQ(n.customLength, 1);
    EXPECT_EQ(n.inPoint, 9);
    // An out point before the in point gives the shortest window, 9 + 1 = 10.
    n.applyOut(0);
    EXPECT_EQ(n.windowEnd(), 10);

    const size_t steps = n.trimUndoStack.size();
    // Comparisons with NaN are false, so a range check can let it through. Such values must be
    // refused before anything is stored, and a refused value leaves no undo step.
    n.applyIn(std::numeric_limits<double>::quiet_NaN());
    n.applyOut(std::numeric_limits<double>::infinity());
    n.setCustomLength(std::nan(""));
    EXPECT_TRUE(std::isfinite(n.inPoint));
    EXPECT_TRUE(std::isfinite(n.customLength));
    EXPECT_EQ(size_t(n.trimUndoStack.size()), steps);
}

TEST(TrimTimeTextTest, parseTimeAndTheTimeAndRateTexts)
{
    struct Parse {
        const char* text;
        std::optional<double> seconds;
    };
    // A colon separates minutes from seconds, so 1:30 is 60 + 30 = 90, and an empty part between
    // two colons is skipped. A leading colon, a third number or a minus sign beside a colon is
    // refused. The trailing s must touch the number. Words such as nan and inf are refused
    // although common number parsers accept them.
    for (const Parse& c : {Parse{"1:30", 90.0}, Parse{"1:30s", 90.0}, Parse{"1::30", 90.0}, Parse{"90s", 90.0},
                           Parse{" 12.5\t", 12.5}, Parse{"-2", -2.0}, Parse{"1e1", 10.0}, Parse{":30", std::nullopt},
                           Parse{"1:2:3", std::nullopt}, Parse{"-1:30", std::nullopt}, Parse{"1:-30", std::nullopt},
                           Parse{"2 s", std::nullopt}, Parse{"nan", std::nullopt}, Parse{"inf", std::nullopt},
                           Parse{"1:nan", std::nullopt}, Parse{"", std::nullopt}, Parse{"abc", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TrimTimeText::parseTime(QString::fromUtf8(c.text)), c.seconds);
    }
    // From a minute up the text splits into minutes and seconds, 75.5 = 60 + 15.5; below that it
    // shows seconds with an s. Negative times read as zero.
    EXPECT_EQ(TrimTimeText::clockText(75.5), QStringLiteral("1:15.50"));
    EXPECT_EQ(TrimTimeText::clockText(3.2), QStringLiteral("3.20s"));
    EXPECT_EQ(TrimTimeText::clockText(-1), QStringLiteral("0.00s"));
    EXPECT_EQ(TrimTimeText::rulerLabel(90), QStringLiteral("1:30"));
    EXPECT_EQ(TrimTimeText::rulerLabel(2.5), QStringLiteral("2.5s"));
    EXPECT_EQ(TrimTimeText::rulerLabel(2), QStringLiteral("2s"));
    // A duration of zero gives no scale to divide by, and the step is 1. Otherwise the step
    // follows the space per second: 640 / 10 puts one-second labels 64 apart, while 6400 / 10
    // leaves room for quarter seconds at 160.
    EXPECT_EQ(TrimTimeText::rulerStep(0, 500), 1);
    EXPECT_EQ(TrimTimeText::rulerStep(10, 30), 1);
    EXPECT_EQ(TrimTimeText::rulerStep(10, 640), 1);
    EXPECT_EQ(TrimTimeText::rulerStep(10, 6400), 0.25);
    EXPECT_EQ(TrimTimeText::rulerStep(3600, 640), 120);
    EXPECT_EQ(TrimTimeText::rateLabel(0.25), QStringLiteral("¼×"));
    EXPECT_EQ(TrimTimeText::rateLabel(2.004), QStringLiteral("2×"));
    EXPECT_EQ(TrimTimeText::rateLabel(1.5), QStringLiteral("1.5×"));
}

TEST(TrimSheetModelTest, theActionRowPicksAStartDuplicatesTheShotAndGrabsAStill)
{
    TrimBench bench(2);
    bench.photo(0).clip.trimLength = 9;
    bench.open(bench.photo(0).id);
    TrimSheetModel& m = bench.loaded();

    bench.analyser.best = 4;
    // The 9 s window in a 10 s clip can start no later than 1, so the suggested 4 becomes 1. The
    // pick is pending until settle delivers the answer.
    m.autoPick();
    EXPECT_TRUE(m.isPicking);
    bench.settle();
    EXPECT_FALSE(m.isPicking);
    EXPECT_EQ(m.inPoint, 1) << "held to the last start the window fits at";
    EXPECT_TRUE(m.trimUndoStack.isEmpty());

    // An answer for a visit that was left moves nothing: A, then B and back to A.
    const QUuid a = bench.photo(0).id;
    m.autoPick();
    // Setting the id directly does not commit, so the earlier pick of 1 is dropped and the reload
    // reads the stored start of 0. Had the late answer been applied, the in point would be 0.5.
    m.setCurrentID(bench.photo(1).id);
    m.setCurrentID(a);
    bench.analyser.best = 0.5;
    bench.settle();
    EXPECT_EQ(m.inPoint, 0);

    m.playheadTime = 0;
    m.grabFrame();
    bench.settle();
    ASSERT_EQ(bench.project.photos.size(), 3);
    EXPECT_EQ(bench.grabber.times, QList<double>{m.inPoint}) << "before any position, the in point";
    EXPECT_EQ(bench.grabber.folders, QStringList{AppPaths::libraryMedia(bench.project.id)})
        << "the still lives in the listing's folder, and goes with it";
    EXPECT_EQ(bench.project.photos[1].path, QStringLiteral("/stills/frame.jpg"));
    EXPECT_EQ(bench.project.photos[1].kind, MediaKind::still);
    EXPECT_TRUE(m.justGrabbed);
    // The grabbed notice is cleared by a timer, which runs out here.
    bench.scheduler.elapse();
    EXPECT_FALSE(m.justGrabbed);

    bench.grabber.still.reset();
    m.grabFrame();
    bench.settle();
    EXPECT_EQ(bench.project.photos.size(), 3) << "a failed grab adds nothing";

    m.inPoint = 0.25;
    // The in point of 0.25 is still uncommitted, so duplicating has to commit before it copies.
    // The copy goes in right after its source, ahead of the earlier still, and becomes the current
    // clip.
    m.duplicateAsSecondShot();
    ASSERT_EQ(bench.project.photos.size(), 4);
    EXPECT_EQ(m.currentID, bench.project.photos[1].id);
    EXPECT_EQ(bench.project.photos[1].clip.trimStart, 0.25) << "the copy carries the committed edit";
    EXPECT_EQ(bench.project.photos[1].path, bench.photo(0).path);
}

TEST(TrimSheetModelTest, aGrabbedStillIsAStepOfItsOwnWhenTheSheetIsOpenOrClosedAndLeavesNoFileWithoutAListing)
{
    // The grab always starts with the sheet open; the cases differ in what still exists when its
    // answer arrives.
    struct Case {
        const char* name;
        bool closesFirst;
        bool listingStays;
    };
    for (const Case& c : {Case{"sheet still open", false, true}, Case{"sheet closed, listing still open", true, true},
                          Case{"listing gone meanwhile", true, false}}) {
        SCOPED_TRACE(c.name);
        TrimBench bench(2);
        TrimSheetModel& m = bench.loaded();
        const QString still = bench.folder.filePath(QStringLiteral("grabbed.jpg"));
        // The fake grabber just names a path, so a real file is created there for the existence
        // checks to mean something.
        QFile file(still);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        bench.grabber.still = still;
        const Project before = bench.project;
        bench.undoSteps.clear();

        m.grabFrame();
        if (c.closesFirst) {
            bench.model->closing();
            // Destroying the model with the grab under way shows that the result can land without
            // it. From here m refers to a destroyed object, which is why it is used again only
            // where the sheet stayed open.
            bench.model.reset();
        }
        bench.listingOpen = c.listingStays;
        bench.settle();
        if (!c.closesFirst) {
            // A later edit of the sheet is the sheet's own step and leaves the still alone.
            m.setMode(TrimSheetModel::LengthMode::fixed(2));
            m.commit();
            bench.model->closing();
        }

        if (c.listingStays) {
            ASSERT_EQ(bench.project.photos.size(), 3);
            EXPECT_EQ(bench.project.photos[1].path, still) << "right after the clip it came from";
            EXPECT_EQ(bench.project.photos[1].kind, MediaKind::still);
            // The grab is one step. The sheet that stayed open adds a second for its later length
            // change.
            ASSERT_EQ(bench.undoSteps.size(), c.closesFirst ? 1 : 2);
            EXPECT_TRUE(bench.undoSteps[0].first == before) << "the step takes the still back";
            EXPECT_EQ(bench.undoSteps[0].second, QStringLiteral("Grab Frame"));
            if (!c.closesFirst) {
                EXPECT_EQ(bench.undoSteps[1].second, QStringLiteral("Trim Edits"));
                EXPECT_EQ(bench.undoSteps[1].first.photos.size(), 3) << "undoing the trim keeps the still";
            }
            EXPECT_TRUE(QFile::exists(still));
        } else {
            EXPECT_EQ(bench.project.photos.size(), 2);
            EXPECT_TRUE(bench.undoSteps.isEmpty());
            EXPECT_FALSE(QFile::exists(still)) << "no file is left that no listing names";
        }
    }
}

TEST(TrimSheetModelTest, stageGesturesPunchInAHorizontalSheetAndFrameAVerticalOne)
{
    TrimBench wide(1, RenderFormat::horizontal16x9);
    TrimSheetModel& h = wide.loaded();
    // Pinch values are relative to where the pinch began, so 1.2 followed by 1.3 gives 1.3 and not
    // 1.56. After endPinch the next one starts from 1.3, and 1.3 x 2 = 2.6 is held at 1.5.
    h.pinchPunch(1.2);
    h.pinchPunch(1.3);
    EXPECT_DOUBLE_EQ(h.punch, 1.3) << "scaled from the pinch's start, never compounded";
    h.endPinch();
    h.pinchPunch(2);
    EXPECT_EQ(h.punch, 1.5);
    h.endPinch();
    h.setPunch(1.25);
    // The image moves with the finger, so the centre moves the other way, divided by the spare
    // scale of 0.25. Dragging 40 of 400 gives 0.5 - 0.1 / 0.25 = 0.1 across, and -20 of 200 gives
    // 0.9 down.
    h.dragPunch(40, -20, 400, 200);
    EXPECT_DOUBLE_EQ(h.punchX, 0.5 - 40.0 / 400 / 0.25);
    EXPECT_DOUBLE_EQ(h.punchY, 0.5 + 20.0 / 200 / 0.25);
    h.dragPunch(4000, 0, 400, 200);
    EXPECT_EQ(h.punchX, 0);
    h.endStageDrag();
    h.commit();
    EXPECT_EQ(wide.photo().clip.punchScale, 1.25);

    TrimBench tall(1, RenderFormat::vertical9x16);
    TrimSheetModel& v = tall.loaded();
    v.pinchPunch(1.4);
    v.dragPunch(40, 0, 400, 200);
    EXPECT_EQ(v.punch, 1) << "a vertical sheet has no punch-in";
    // Framing also moves against the drag, 0.5 - 0.1 = 0.4, and turns the pan mode to custom. A
    // drag of 2 would pass the left edge and is held at 0.
    v.dragFraming(0.1);
    EXPECT_DOUBLE_EQ(v.startCenter, 0.4);
    EXPECT_EQ(v.panMode, TrimSheetModel::PanMode::custom);
    v.dragFraming(2);
    EXPECT_EQ(v.startCenter, 0);
    v.endStageDrag();
    v.commit();
    EXPECT_EQ(tall.photo().clip.verticalCropCenterX, 0.0);
}

TEST(TrimSheetModelTest, playTheCutEndsOrLoopsAtTheWindowEndOfFootageAndAtTheEndOfAnEditedItem)
{
    // Ticks are in the player's own time: clip seconds for footage, seconds from the item's start
    // for an edited item. Footage therefore has to stop at the window's end, 5, although its item
    // runs on to 10, while an edited item stops at its own length.
    struct Case {
        const char* name;
        bool edited;
        bool reversed;
        ClipExtendMode extend;
        double itemLength;
        QList<double> ticksThatPlayOn;  // player times
        double endTick;
    };
    // Window 2…5 s of a 10 s clip.
    const QList<Case> cases = {
        {"footage", false, false, ClipExtendMode::none, 10, {2.1, 4.98}, 4.9834},
        {"edited forward", true, false, ClipExtendMode::none, 3, {0.1, 2.98}, 2.99},
        // The source time starts at the window end and ends at the in point.
        {"edited reversed", true, true, ClipExtendMode::none, 3, {0.0, 0.1, 2.9}, 2.99},
        // The first pass reaches the window end long before the item ends.
        {"edited loop", true, false, ClipExtendMode::loop, 6, {2.995, 3.1, 5.9}, 5.99},
        {"edited ping-pong", true, false, ClipExtendMode::pingPong, 6, {2.995, 5.9}, 5.99},
    };
    for (const bool loopCut : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (loopCut ? " looping" : ""));
            TrimBench bench;
            bench.photo().clip.trimStart = 2;
            bench.photo().clip.trimLength = 3;
            bench.photo().clip.reversed = c.reversed;
            bench.photo().clip.extendMode = c.extend;
            bench.open(bench.photo().id);
            TrimSheetModel& m = bench.loaded();
            m.playsFor = c.itemLength;
            if (!c.edited)
                m.setPreviewMode(TrimSheetModel::PreviewMode::original);
            bench.settle();
            bench.player.length = c.itemLength;
            m.loopCut = loopCut;
            // Clears the seeks from loading and from the change of view, so the first one recorded
            // is the one playTheCut makes.
            bench.player.seeks.clear();
            m.playTheCut();
            bench.player.finishSeeks();
            ASSERT_FALSE(bench.player.seeks.isEmpty());
            // An edited item starts at 0 even when reversed, where that moment shows the clip's
            // time 5. Footage starts at the in point, 2.
            EXPECT_EQ(bench.player.seeks.first(), c.edited ? 0 : 2) << "the cut starts where the item starts";
            for (const double t : c.ticksThatPlayOn) {
                m.playerTicked(t);
                EXPECT_TRUE(m.isPlaying) << t;
                EXPECT_TRUE(m.stopAtOut) << t;
            }
            // Emptied again so that the lists hold just what the end tick causes: one seek to the
            // start and one rate of 1 when looping.
            bench.player.seeks.clear();
            bench.player.rates.clear();
            m.playerTicked(c.endTick);
            bench.player.finishSeeks();
            if (loopCut) {
                EXPECT_TRUE(m.isPlaying);
                EXPECT_EQ(bench.player.seeks, QList<double>{c.edited ? 0.0 : 2.0});
                EXPECT_EQ(bench.player.rates, QList<double>{1});
            } else {
                EXPECT_FALSE(m.isPlaying);
                EXPECT_FALSE(m.stopAtOut);
            }
        }
    }
}

TEST(TrimSheetModelTest, aFailedBuildOfAReplacedEditKeepsTheEditedView)
{
    TrimBench bench;
    bench.photo().clip.trimLength = 3;
    bench.open(bench.photo().id);
    TrimSheetModel& m = bench.loaded();
    m.applyLength(5);
    // Both timers run out before either build finishes, so two builds wait at once. The fake
    // finishes the older one first, which lets the replaced edit fail while the current one is
    // still running.
    bench.scheduler.elapse();
    m.applyLength(6);
    bench.scheduler.elapse();
    ASSERT_EQ(bench.player.builds.size(), 2u);
    bench.player.error = QStringLiteral("The trimmed window is too short to reverse.");
    bench.player.finishBuild(false);
    EXPECT_EQ(m.previewMode, TrimSheetModel::PreviewMode::edited);
    EXPECT_TRUE(m.previewError.isEmpty()) << "a replaced edit's failure is not this one's";
    const int shownBefore = bench.player.prepared;
    bench.player.finishBuild(true);
    EXPECT_EQ(bench.player.prepared, shownBefore + 1);

    // The edit on screen that cannot be built says why, and the footage shows instead.
    m.applyLength(4);
    bench.scheduler.elapse();
    bench.player.finishBuild(false);
    EXPECT_EQ(m.previewMode, TrimSheetModel::PreviewMode::original);
    EXPECT_EQ(m.previewError, QStringLiteral("The trimmed window is too short to reverse."));
    // Going back to the edited view starts a build without waiting for the timer, and its success
    // clears the earlier message.
    m.setPreviewMode(TrimSheetModel::PreviewMode::edited);
    bench.player.finishBuild(true);
    EXPECT_TRUE(m.previewError.isEmpty());
}
