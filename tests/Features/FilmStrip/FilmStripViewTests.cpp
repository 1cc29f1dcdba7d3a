/*
 * Exercises the film strip as a user meets it, from counts, chips and dragging to missing files,
 * building from a blueprint and refining rooms. A test fills the listing by letters, creates the
 * strip, acts on it by direct calls, synthetic events or bus commands, and then reads back the
 * film, the tiles or the undo manager. Undo is checked beside the film because some edits become
 * one step while others, such as adding or removing shots, become none. Work that reads files or
 * asks for an analysis ends with a signal, so those tests wait on a spy.
 */
#include "Features/Shell/AppCommands.h"
#include "Features/Shell/CommandBus.h"
#include "Features/FilmStrip/EmptyFilmCard.h"
#include "Features/FilmStrip/FilmMediaLoader.h"
#include "Features/FilmStrip/FilmStripFixture.h"
#include "Features/FilmStrip/MarkerChip.h"
#include "Features/FilmStrip/ShotTile.h"
#include "support/MediaFixtures.h"
#include "support/StoreFixtures.h"

#include "Services/LanguageModel/AIControls.h"
#include "Support/SpendLedger.h"
#include "Support/StyleMemory.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QDragEnterEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

using FilmStripViewTest = FilmStripFixture;

QStringList stripMenuTexts(QMenu* menu)
{
    // A missing menu gives an empty list, so a comparison fails with readable text where a null
    // pointer would end the run.
    QStringList texts;
    if (!menu)
        return texts;
    for (QAction* action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("--") : action->text());
    return texts;
}

QAction* stripAction(QMenu* menu, const QString& text)
{
    // The match is on the exact action text, in which a literal ampersand is written twice; the
    // result is null when nothing matches.
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// The build tests get AB and ABC from this blueprint: the clips in library order, including ones
// that were left out of the cut before.
BuildBlueprint allVideosBlueprint()
{
    BuildBlueprint b = BuildBlueprint::starter();
    b.scope = BuildBlueprint::Scope::allVideos;
    b.perZoneCap = 0;
    return b;
}

}  // namespace

TEST_F(FilmStripViewTest, anEmptyFilmShowsItsCardWithTheBlueprintsBuildOrTheProminentAddAll)
{
    add(u'A', false);
    FilmStripView& s = strip();
    EXPECT_EQ(s.shownCountText(), QStringLiteral("0 shots \u00B7 plays left to right, top to bottom"));
    // The strip is not shown in this test, so isVisible() would be false for its children.
    // isVisibleTo() asks whether a child would appear if the strip did.
    EXPECT_FALSE(s.addAllButton()->isVisibleTo(&s));
    EXPECT_TRUE(s.emptyCard()->isVisibleTo(&s));
    EXPECT_FALSE(s.stripArea()->isVisibleTo(&s));
    EXPECT_FALSE(s.emptyCard()->buildButton()->isVisibleTo(s.emptyCard()));
    EXPECT_TRUE(EmptyFilmCard::hint.contains(QStringLiteral("(Ctrl+K)")));

    BuildBlueprint named = allVideosBlueprint();
    named.name = QStringLiteral("Sun & Sea");
    // The strip already exists here, so its card has to pick up the new blueprint from the store
    // by itself.
    store.setBuildBlueprints({named});
    EXPECT_TRUE(s.emptyCard()->buildButton()->isVisibleTo(s.emptyCard()));
    EXPECT_EQ(s.emptyCard()->buildButton()->text(), QStringLiteral("Build with \u201CSun && Sea\u201D"))
        << "the ampersand stays a character";

    s.emptyCard()->addAllButton()->click();
    EXPECT_EQ(film(), QStringLiteral("A"));
    EXPECT_FALSE(undo.canUndo()) << "Add All Videos is no undo step";
    EXPECT_EQ(s.shownCountText(), QStringLiteral("1 shot \u00B7 plays left to right, top to bottom"));
    EXPECT_TRUE(s.addAllButton()->isVisibleTo(&s));
    EXPECT_TRUE(s.stripArea()->isVisibleTo(&s));
}

TEST_F(FilmStripViewTest, chipsFlowBetweenTheNumberedShotsWhereTheMarkerPassAnchorsThem)
{
    for (const QChar letter : QStringLiteral("ABC"))
        add(letter);
    change([](Project& project) {
        // With three shots, 3 is the boundary after the last one, so the intro closes the row,
        // while the voice start of 0 puts its chip in front of A.
        project.horizontalStyle.introAfterShot = 3;
        project.horizontalVoiceover.trackPath = QStringLiteral("/vo/main.m4a");
        project.horizontalVoiceover.startAtShot = 0;
    });
    FilmStripView& s = strip();
    EXPECT_EQ(s.itemIDs(), (QList<QUuid>{FilmMarkers::voMarkerID(), id(u'A'), id(u'B'), id(u'C'), FilmMarkers::introMarkerID()}));
    EXPECT_EQ(s.shownCountText(), QStringLiteral("3 shots \u00B7 plays left to right, top to bottom"));
    auto* first = qobject_cast<ShotTile*>(s.tile(id(u'A')));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->index(), 0);
    // covered() is an optional, so the check asks that it holds nothing; an optional that holds
    // false would fail here.
    EXPECT_FALSE(first->covered()) << "no length measured yet: no bar, not an orange one";
    EXPECT_FALSE(first->hasThumb());
    auto* intro = qobject_cast<MarkerChip*>(s.tile(FilmMarkers::introMarkerID()));
    ASSERT_TRUE(intro);
    EXPECT_EQ(intro->title(), QStringLiteral("INTRO"));
    EXPECT_EQ(intro->icon(), QStringLiteral("rectangle.center.inset.filled"));
    // The chip fetched above is asked again after this edit, so the strip has to update it in
    // place; a rebuilt chip would leave the pointer dangling.
    change([](Project& project) { project.horizontalStyle.introPresentation = IntroPresentation::overTitle; });
    EXPECT_EQ(intro->icon(), QStringLiteral("character.cursor.ibeam"));
    EXPECT_EQ(ShotTile::barColor(std::nullopt).alpha(), 0);
    EXPECT_NE(ShotTile::barColor(true), ShotTile::barColor(false));
}

TEST_F(FilmStripViewTest, aDragReordersLiveAndEndsInOneReorderFilmStepThatTheKeysUndoAndRedo)
{
    for (const QChar letter : QStringLiteral("ABCD"))
        add(letter);
    FilmStripView& s = strip();
    // Each entered shot writes the new order to the listing at once, while the undo step waits for
    // the end of the drag. A over B and then C is therefore two writes but one step, and a single
    // undo goes from BCAD straight to ABCD.
    s.beginDrag(id(u'A'));
    EXPECT_TRUE(s.tile(id(u'A'))->isDimmed());
    s.dragEntered(id(u'B'));
    EXPECT_EQ(film(), QStringLiteral("BACD"));
    s.dragEntered(id(u'C'));
    EXPECT_EQ(film(), QStringLiteral("BCAD"));
    s.dragEntered(FilmMarkers::introMarkerID());
    EXPECT_EQ(film(), QStringLiteral("BCAD"));
    EXPECT_FALSE(undo.canUndo()) << "nothing is kept until the drag ends";
    // Escape ends the drag and keeps the order reached; it does not put the shots back.
    QTest::keyClick(&s, Qt::Key_Escape);
    EXPECT_FALSE(s.tile(id(u'A'))->isDimmed());
    EXPECT_FALSE(s.draggedID());
    EXPECT_EQ(undo.undoTitle(), QStringLiteral("Undo Reorder Film"));

    QTest::keyClick(&s, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(film(), QStringLiteral("ABCD"));
    QTest::keyClick(&s, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(film(), QStringLiteral("BCAD"));

    // The redo left a step behind, so the stack is emptied to let canUndo() speak of the next drag
    // alone.
    undo.clear();
    s.beginDrag(id(u'B'));
    s.dragEntered(id(u'B'));
    s.commitDrag();
    EXPECT_FALSE(undo.canUndo()) << "a drag that changed nothing";

    // The film still reads BCAD, so C is shot 1: from boundary 0 the intro goes behind it, to 2.
    s.beginDrag(FilmMarkers::introMarkerID());
    s.dragEntered(id(u'C'));
    s.commitDrag();
    EXPECT_EQ(current().horizontalStyle.introAfterShot, 2);
    EXPECT_EQ(undo.undoTitle(), QStringLiteral("Undo Reorder Film")) << "a marker drag is undone the same way";
    undo.undo();
    EXPECT_EQ(current().horizontalStyle.introAfterShot, 0);
}

TEST_F(FilmStripViewTest, tilesTakeDropsWithoutReadingThemAndAnOutsideDragMovesNothing)
{
    for (const QChar letter : QStringLiteral("AB"))
        add(letter);
    FilmStripView& s = strip();
    QMimeData foreign;
    foreign.setText(id(u'B').toString());  // names a shot, yet is never read
    // sendEvent delivers straight to the tile and returns once the event is handled, so the film
    // can be read on the next line without running an event loop.
    auto enter = [&](QChar letter) {
        QDragEnterEvent event(QPoint(5, 5), Qt::MoveAction, &foreign, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(s.tile(id(letter)), &event);
        return event.isAccepted();
    };
    auto drop = [&](QChar letter) {
        QDropEvent event(QPointF(5, 5), Qt::MoveAction, &foreign, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(s.tile(id(letter)), &event);
    };
    EXPECT_TRUE(enter(u'A'));
    drop(u'A');
    EXPECT_EQ(film(), QStringLiteral("AB")) << "an outside drag moves nothing";
    EXPECT_FALSE(undo.canUndo());

    // The same foreign data now accompanies a real move, because the strip goes by the id given to
    // beginDrag and not by what the event carries. Entering B makes the move; the drop ends the
    // drag and records the step.
    s.beginDrag(id(u'A'));
    enter(u'B');
    EXPECT_EQ(film(), QStringLiteral("BA"));
    drop(u'A');
    EXPECT_FALSE(s.draggedID());
    EXPECT_EQ(undo.undoTitle(), QStringLiteral("Undo Reorder Film"));
}

TEST_F(FilmStripViewTest, aShownStripPicturesItsShotsOffTheMainThread)
{
    QTemporaryDir dir;
    add(u'a', true, MediaFixtures::writeJpeg(dir.filePath(QStringLiteral("a.jpg")), QSize(400, 300)));
    add(u'b', true, dir.filePath(QStringLiteral("missing.jpg")));
    FilmStripView& s = strip();
    // Showing the strip starts the picture pass. The file of b was never written, so its tile
    // stays bare, and that must not keep a from getting its picture.
    QSignalSpy ended(&s.media(), &FilmMediaLoader::thumbPassEnded);
    s.show();
    ASSERT_TRUE(ended.wait(20000));
    EXPECT_TRUE(qobject_cast<ShotTile*>(s.tile(id(u'a')))->hasThumb());
    EXPECT_FALSE(qobject_cast<ShotTile*>(s.tile(id(u'b')))->hasThumb());
    s.hide();
    EXPECT_FALSE(s.media().isLoading()) << "the passes stop with the strip";
}

TEST_F(FilmStripViewTest, eachShotIsNamedAsTheLibraryNamesItsItemAndAMissingFileSaysSoToSightAndToAReader)
{
    QTemporaryDir dir;
    // Files made here are empty: they exist, so they do not count as missing, yet they have no
    // picture to show.
    auto made = [&](const QString& name) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return file.fileName();
    };
    add(u'a', true, MediaFixtures::writeJpeg(dir.filePath(QStringLiteral("IMG_0001.jpg")), QSize(40, 30)));
    add(u'b', true, made(QStringLiteral("IMG_0002.jpg")));
    add(u'C', true, made(QStringLiteral("IMG_021.MOV")));
    add(u'D', true, made(QStringLiteral("IMG_022.MOV")));
    FilmStripView& s = strip();
    QSignalSpy ended(&s.media(), &FilmMediaLoader::thumbPassEnded);
    s.show();
    ASSERT_TRUE(ended.wait(20000));
    auto names = [&] {
        QStringList heard;
        for (QChar letter : {u'a', u'b', u'C', u'D'})
            heard.append(qobject_cast<ShotTile*>(s.tile(id(letter)))->accessibleName());
        return heard;
    };
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Shot 1, photo IMG_0001.jpg"), QStringLiteral("Shot 2, photo IMG_0002.jpg"),
                                    QStringLiteral("Shot 3, video IMG_021.MOV"), QStringLiteral("Shot 4, video IMG_022.MOV")}));
    // The file of b holds no picture, so a later difference from this grab comes from the missing
    // mark and not from a lost picture.
    const QImage present = s.tile(id(u'b'))->grab().toImage();

    // Renamed and deleted in another program; the window coming forward looks again.
    ASSERT_TRUE(QFile::rename(dir.filePath(QStringLiteral("IMG_0002.jpg")), dir.filePath(QStringLiteral("kept.jpg"))));
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("IMG_022.MOV"))));
    // The signal is emitted by hand in place of a real window switch, and the strip answers with a
    // new pass whose end the spy sees.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    ASSERT_TRUE(ended.wait(20000));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Shot 1, photo IMG_0001.jpg"),
                                    QStringLiteral("Shot 2, photo IMG_0002.jpg, file missing"),
                                    QStringLiteral("Shot 3, video IMG_021.MOV"),
                                    QStringLiteral("Shot 4, video IMG_022.MOV, file missing")}));
    auto* gone = qobject_cast<ShotTile*>(s.tile(id(u'b')));
    EXPECT_TRUE(gone->fileMissing());
    EXPECT_NE(gone->grab().toImage(), present) << "the mark is drawn";
    EXPECT_TRUE(qobject_cast<ShotTile*>(s.tile(id(u'a')))->hasThumb()) << "a shot still there keeps its picture";

    // Put back while the window stays as it is: the strip sees the folder change.
    ASSERT_TRUE(QFile::rename(dir.filePath(QStringLiteral("kept.jpg")), dir.filePath(QStringLiteral("IMG_0002.jpg"))));
    // No activation is signalled this time, so the test polls until the strip has noticed the
    // folder and cleared the mark on the same tile.
    EXPECT_TRUE(StoreFixtures::waitUntil([&] { return !gone->fileMissing(); }));
    EXPECT_EQ(names()[1], QStringLiteral("Shot 2, photo IMG_0002.jpg"));
}

TEST_F(FilmStripViewTest, shotsAndTheMainVoiceChipOfferTheirMenusAndNeitherChangeIsAnUndoStep)
{
    add(u'A');
    add(u'b', false);
    change([&](Project& project) {
        project.horizontalCut->append(ids[u'b']);
        project.horizontalVoiceover.trackPath = QStringLiteral("/vo/main.m4a");
        project.horizontalVoiceover.startAtShot = 1;
    });
    FilmStripView& s = strip();
    // A is a clip and b a still: the line about trimming is offered for the clip alone.
    EXPECT_EQ(stripMenuTexts(s.contextMenuFor(id(u'A'))),
              (QStringList{QStringLiteral("Remove from Film"),
                           QStringLiteral("Trim, speed, and effects live on the tile's menu in the library.")}));
    EXPECT_EQ(stripMenuTexts(s.contextMenuFor(id(u'b'))), QStringList{QStringLiteral("Remove from Film")});
    EXPECT_FALSE(s.contextMenuFor(FilmMarkers::introMarkerID()));

    QMenu* voice = s.contextMenuFor(FilmMarkers::voMarkerID());
    ASSERT_EQ(stripMenuTexts(voice), QStringList{QStringLiteral("Follow the Intro (automatic)")});
    ASSERT_TRUE(voice->actions().first()->isEnabled());
    // Triggering clears the track's own start, so it follows the intro from then on. The menu made
    // afterwards shows the same action disabled, because nothing is left to clear.
    voice->actions().first()->trigger();
    EXPECT_FALSE(current().horizontalVoiceover.startAtShot);
    EXPECT_FALSE(s.contextMenuFor(FilmMarkers::voMarkerID())->actions().first()->isEnabled());

    s.contextMenuFor(id(u'A'))->actions().first()->trigger();
    EXPECT_EQ(film(), QStringLiteral("b"));
    qobject_cast<ShotTile*>(s.tile(id(u'b')))->removeButton()->click();
    EXPECT_EQ(film(), QString());
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(FilmStripViewTest, theBuildCommandRebuildsTheFilmFromTheCurrentBlueprintWhileTheStripIsShown)
{
    add(u'A', false);
    add(u'B');
    change([&](Project& project) { project.horizontalExcluded = {ids[u'A']}; });
    store.setBuildBlueprints({allVideosBlueprint()});
    // Switches on the style memory, whose recorded events are counted at the end.
    root.defaults().setBool(StyleMemory::settingKey(), true);
    FilmStripView& s = strip();
    // The bus is shared by the whole process, so a strip answers just while it is shown. The two
    // proposals counted at the end belong to the two later posts, so this one left no trace.
    CommandBus::shared().post(CommandName::buildBlueprint);
    EXPECT_EQ(film(), QStringLiteral("B")) << "a strip that is not shown does not answer";

    s.show();
    CommandBus::shared().post(CommandName::buildBlueprint);
    EXPECT_EQ(film(), QStringLiteral("AB")) << "an excluded clip comes back when the blueprint picks it";
    EXPECT_EQ(undo.undoTitle(), QStringLiteral("Undo Build Film"));
    // The second build gives AB again and adds no undo step, which a single undo proves: the film
    // returns to B and nothing more can be undone.
    CommandBus::shared().post(CommandName::buildBlueprint);
    EXPECT_EQ(undo.undoTitle(), QStringLiteral("Undo Build Film"));
    undo.undo();
    EXPECT_EQ(film(), QStringLiteral("B"));
    EXPECT_FALSE(undo.canUndo()) << "building the same film again was no second step";
    const QList<StyleMemoryEvent> proposals = StyleMemory::events(listing.id, StyleMemory::folder());
    ASSERT_EQ(proposals.size(), 2) << "each build is proposed, changed or not";
    EXPECT_EQ(proposals.last().kind, StyleMemoryEvent::Kind::proposal);
}

TEST_F(FilmStripViewTest, buildAndPreviewTrimsUntouchedClipsCaptionsAndAsksForTheLanesDraftInOneStep)
{
    QTemporaryDir dir;
    MediaFixtures::ClipOptions longer;
    longer.seconds = 3;
    longer.audioSampleRate = 0;
    MediaFixtures::ClipOptions shorter = longer;
    shorter.seconds = 1.5;
    add(u'A', false, MediaFixtures::writeClip(dir.filePath(QStringLiteral("a.mp4")), longer));
    add(u'B', false, MediaFixtures::writeClip(dir.filePath(QStringLiteral("b.mp4")), shorter));
    // This path is never written, so the length of C cannot be read; C still has to stay in the
    // built film.
    add(u'C', true, dir.filePath(QStringLiteral("c.mp4")));
    FilmStripView& s = strip();
    QSignalSpy finished(&s, &FilmStripView::buildAndPreviewFinished);
    QSignalSpy posted(&CommandBus::shared(), &CommandBus::posted);

    // The lengths are read after the call has returned, so the film is unchanged here; cut and
    // trims are in place when the signal comes.
    s.buildAndPreview(allVideosBlueprint());
    EXPECT_EQ(film(), QStringLiteral("C")) << "nothing changes before the lengths are read";
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(film(), QStringLiteral("ABC"));
    const Project& built = current();
    // Of the 3 s clip, 0.5 s goes at the front and about 2.0 s are kept, which leaves 0.5 s off
    // the end. The tolerance covers a file whose real length is not exactly 3 s. B, at 1.5 s, is
    // too short to trim.
    EXPECT_EQ(built.photos[0].clip.trimStart, 0.5);
    ASSERT_TRUE(built.photos[0].clip.trimLength);
    EXPECT_NEAR(*built.photos[0].clip.trimLength, 2.0, 0.15);
    EXPECT_EQ(built.photos[1].clip.trimStart, 0) << "under two seconds";
    EXPECT_FALSE(built.photos[2].clip.trimLength) << "an unreadable clip stays untrimmed";
    ASSERT_EQ(posted.count(), 1);
    EXPECT_EQ(posted.first().at(0).toString(), CommandName::previewDraft);
    EXPECT_EQ(posted.first().at(1).toString(), QStringLiteral("auto:horizontal"));

    EXPECT_EQ(undo.undoTitle(), QStringLiteral("Undo Build & Preview"));
    undo.undo();
    EXPECT_EQ(film(), QStringLiteral("C"));
    EXPECT_EQ(current().photos[0].clip.trimStart, 0) << "cut and trims come back in one step";
}

TEST_F(FilmStripViewTest, refiningRoomsNotesItsOutcomeAndIsRefusedOnceTheBudgetIsSpent)
{
    add(u'A');
    SpendLedger ledger(root.defaults(), root.path(), Clock::system());
    FilmStripView& s = strip();
    QSignalSpy finished(&s, &FilmStripView::refineFinished);
    int calls = 0;
    // The analyser below captures this variable by reference, so assigning to it later changes the
    // next answer without installing a new analyser.
    std::expected<ClaudeTagger::RoomAnalysis, ClaudeError> answer = std::unexpected(ClaudeError::of(ClaudeError::Kind::missingKey));
    s.setRoomAnalyser([&](const Project&) {
        ++calls;
        return answer;
    });
    s.refineRooms();
    EXPECT_EQ(calls, 0) << "no ledger: nothing happens";

    s.setLedger(&ledger);
    // The call returns with the strip marked as refining and the outcome arrives later, so the
    // note is read after the wait.
    s.refineRooms();
    EXPECT_TRUE(s.isRefiningRooms());
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_FALSE(s.isRefiningRooms());
    EXPECT_EQ(s.refineNote(), QStringLiteral("Add an Anthropic API key in Settings to describe photos."));
    EXPECT_EQ(s.noteLabel()->textFormat(), Qt::PlainText);

    ClaudeTagger::RoomAnalysis analysis;
    analysis.projectID = listing.id;
    analysis.verdicts.insert(id(u'A'), ClaudeTagger::Verdict{QStringLiteral("K"), std::nullopt, QStringLiteral("Kitchen")});
    analysis.answered = true;
    answer = analysis;
    s.refineRooms();
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(s.refineNote(), QStringLiteral("Rooms refined \u2014 1 shot. Build now uses them."));
    // One entry after two runs: the run that failed for want of a key booked nothing.
    EXPECT_EQ(ledger.entries().size(), 1) << "the analysis is booked";
    EXPECT_TRUE(current().photos[0].tag);

    QTest::mouseClick(s.noteLabel(), Qt::LeftButton);
    EXPECT_FALSE(s.refineNote());

    // The refusal comes before the analyser is called, so the count stays at 2 and the note is
    // there at once, without a wait.
    ledger.setMonthlyBudget(0.15);
    s.refineRooms();
    EXPECT_EQ(calls, 2) << "refused before anything is sent";
    ASSERT_TRUE(s.refineNote());
    EXPECT_TRUE(s.refineNote()->contains(QStringLiteral("budget")));
}

TEST_F(FilmStripViewTest, refiningRoomsSendsNothingWhileTheRoomsSwitchIsOff)
{
    add(u'A');
    SpendLedger ledger(root.defaults(), root.path(), Clock::system());
    FilmStripView& s = strip();
    s.setLedger(&ledger);
    int calls = 0;
    s.setRoomAnalyser([&](const Project&) -> std::expected<ClaudeTagger::RoomAnalysis, ClaudeError> {
        ++calls;
        return std::unexpected(ClaudeError::of(ClaudeError::Kind::missingKey));
    });
    // A ledger and an analyser are in place, so the switch alone explains why nothing is sent. It
    // is turned off after the strip was made, which means the strip has to read it when refining
    // is asked for.
    root.defaults().setBool(AIControls::featureKey(AIControls::Feature::rooms), false);
    s.refineRooms();
    EXPECT_FALSE(s.isRefiningRooms());
    EXPECT_EQ(calls, 0);
}

TEST_F(FilmStripViewTest, theBlueprintMenuShowsNamesAsWrittenAndDisablesRefineWhileRoomsAreOff)
{
    add(u'A');
    BuildBlueprint current = allVideosBlueprint();
    current.name = QStringLiteral("Sun & Sea");
    store.setBuildBlueprints({current});
    FilmStripView& s = strip();
    ASSERT_TRUE(s.blueprintButton()->isVisibleTo(&s));
    QMenu* menu = s.blueprintMenu();
    EXPECT_EQ(stripMenuTexts(menu).mid(0, 2),
              (QStringList{QStringLiteral("Build && Preview with \u201CSun && Sea\u201D"),
                           QStringLiteral("Build with \u201CSun && Sea\u201D")}));
    // The switch changes after the first menu was made, so the next call to blueprintMenu() has to
    // read it anew. The title looked up doubles its ampersands, as the menu text does.
    root.defaults().setBool(AIControls::featureKey(AIControls::Feature::rooms), false);
    QAction* refine = stripAction(s.blueprintMenu(), FilmBuild::refineTitle(false).replace(u'&', QStringLiteral("&&")));
    ASSERT_TRUE(refine);
    EXPECT_FALSE(refine->isEnabled());
    stripAction(s.blueprintMenu(), QStringLiteral("Manage Blueprints\u2026"))->trigger();
    EXPECT_FALSE(s.isManagingBlueprints()) << "without a manager nothing opens";
}
