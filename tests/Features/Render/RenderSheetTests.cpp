/*
 * Exercises the render sheet with scripted films, a fake clock and a temporary root, and checks
 * both what the sheet shows and what request reaches the coordinator. The fixture wires a ledger,
 * a coordinator and a set of services; open() builds a sheet over them, and a test then clicks,
 * types or calls the sheet directly. Launches and drafts finish in later turns of the event loop,
 * so tests wait for a condition before they read the outcome. A gate in the fixture can hold back
 * the request for a live generator, which makes the moment between launch and pricing observable.
 * Two screenshots pin the look at the end.
 */
#include "Features/Render/RenderSheet.h"

#include "Features/Shell/AppStyle.h"
#include "Features/Render/DraftPlayerDialog.h"
#include "Features/Render/PresetRow.h"
#include "Features/Render/RenderSheetRules.h"
#include "Platform/Defaults.h"
#include "Platform/StandardFolders.h"
#include "Services/Composition/RenderCoordinator.h"
#include "Support/OutputSettings.h"
#include "Support/SpendLedger.h"
#include "support/FakeClock.h"
#include "support/FakeFilmRenderer.h"
#include "support/FakeVideoGenerator.h"
#include "support/HolidayScope.h"
#include "support/ScreenshotMatch.h"
#include "support/StoreFixtures.h"
#include "support/TestFixtures.h"
#include "support/WidgetShot.h"

#include "QuietCoordinator.h"
#include "support/RenderFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace RenderSheetTesting {

// A wrapped note as laid out on the sheet has the height its text needs at the width it was given.
::testing::AssertionResult showsEveryLine(const QLabel& label)
{
    // The question is put with the width the layout really gave, not the hinted one: a note
    // squeezed to fewer pixels wraps to more lines. If 48 pixels are needed and the label has 32,
    // the last line is cut and the check fails.
    const int needed = label.heightForWidth(label.width());
    if (label.height() >= needed)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << label.width() << " wide, " << label.height() << " high, needs " << needed << ": \""
                                         << label.text().toStdString() << '"';
}

// Owns what a sheet is built from, next to the store, root and listing inherited from
// RenderFixture. Member order matters: what is built on something else is declared after it, so it
// is destroyed first.
class RenderSheetTest : public RenderFixture {
protected:
    RenderSheetTest()
    {
        // The style comes before the first widget, since sizes and colours checked by the tests
        // depend on it.
        AppStyle::apply();
        // The ledger is made before the coordinator, which receives a reference to it.
        ledger = std::make_unique<SpendLedger>(root.defaults(), root.path(), clock);
        coordinator = quietCoordinator(*ledger, films.pipeline(), clock);
        services.draft = {films.pipeline(), root.filePath(QStringLiteral("RenderCache")),
                          root.filePath(QStringLiteral("caches/Quintara/QuintaraPreview"))};
        services.thumbnails = [](const ProjectPhoto& item, const std::optional<FileRef>&,
                                 std::stop_token) -> std::optional<QImage> {
            // A new QImage has uninitialised pixels; the fill makes the picture the same on each
            // run. A path ending in s0.jpg gets the orange tone and other paths the blue one, so a
            // changed shot order can be seen in a screenshot.
            QImage image(64, 40, QImage::Format_RGB32);
            image.fill(item.path.endsWith(QStringLiteral("s0.jpg")) ? QColor(200, 120, 60) : QColor(60, 120, 200));
            return image;
        };
        services.liveGenerator = [this]() -> std::unique_ptr<VideoGenerator> {
            std::unique_lock lock(gateMutex);
            // Counted before the wait, so a test can see that the generator was asked for while
            // the gate is still shut.
            ++generatorAsks;
            // Waiting gives up the mutex, which lets openGate() take it. With the gate already
            // open the predicate holds and the call returns at once; a spurious wake-up goes back
            // to waiting.
            gateChanged.wait(lock, [this] { return gateOpen; });
            return std::make_unique<FakeVideoGenerator>();
        };
        // Clips and drafts share this one cache folder, as the same path is given to the draft
        // service above.
        services.clipCache = root.filePath(QStringLiteral("RenderCache"));
        services.chooseFolder = [this](QWidget*) { return chosenFolder; };
    }

    ~RenderSheetTest() override
    {
        // The gate must open before the wait below: a task still held at it would never end, and
        // waitForAll() would block for good. The sheet goes next, while the coordinator and ledger
        // it works with still exist.
        openGate();
        sheet.reset();
        Tasks::shared().waitForAll();
    }

    // Replaces the sheet of an earlier call, so a reference returned before is dangling
    // afterwards. An edit made in the sheet comes back through the callback and becomes the
    // store's only project, which is how stored() sees it.
    RenderSheet& open(RenderFormatLane lane = RenderFormatLane::horizontal, bool autoPreview = false)
    {
        sheet = std::make_unique<RenderSheet>(store, *coordinator, listing.id, lane, autoPreview,
                                              [this](const Project& changed) { store.setProjects({changed}); }, services);
        sheet->show();
        // Lets the show and layout events run, so visibility and sizes can be read as soon as this
        // returns.
        QCoreApplication::processEvents();
        return *sheet;
    }

    // The gate stays open once this has run; a later launch in the same test passes it without
    // waiting.
    void openGate()
    {
        {
            // The flag changes under the mutex, so a waiter cannot test it, miss the change and
            // then sleep through the notification. The lock ends before the notify, so a woken
            // thread can take the mutex straight away.
            std::lock_guard lock(gateMutex);
            gateOpen = true;
        }
        gateChanged.notify_all();
    }

    // Reads the ids from the sheet's choices, not from the check boxes, so a test that clicks a
    // box also proves the click reached the sheet's own state.
    QStringList ticked() const
    {
        QStringList ids;
        for (const SharePreset& preset : sheet->choices().ticked)
            ids.append(preset.id);
        return ids;
    }

    HolidayScope plainDay{std::nullopt};
    // One clock is shared by the ledger and the coordinator, so both agree on the time.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::unique_ptr<SpendLedger> ledger;
    FakeFilmRenderer films;
    std::unique_ptr<RenderCoordinator> coordinator;
    RenderSheet::Services services;
    std::optional<QString> chosenFolder;
    std::mutex gateMutex;
    std::condition_variable gateChanged;
    // Open by default, so only a test that shuts it is held up. It must be shut before the sheet
    // is launched, while no task reads it.
    bool gateOpen = true;
    // Atomic because it is raised inside a task and polled by the test without taking the gate's
    // mutex.
    std::atomic<int> generatorAsks = 0;
    // Declared last so that it is destroyed before the coordinator and the services it was given.
    std::unique_ptr<RenderSheet> sheet;
};

TEST_F(RenderSheetTest, aListingWithoutMediaOpensWithItsDefaultTicksAndNoLengths)
{
    RenderSheet& shown = open();
    EXPECT_EQ(shown.windowTitle(), QStringLiteral("Render Cinema — Harbor View"));
    EXPECT_TRUE(shown.isModal() || shown.windowModality() == Qt::WindowModal);
    EXPECT_EQ(ticked(), QStringList{QStringLiteral("youtube")});
    ASSERT_NE(shown.row(QStringLiteral("mls")), nullptr);
    EXPECT_FALSE(shown.row(QStringLiteral("mls"))->checkBox()->isChecked());
    EXPECT_EQ(shown.row(QStringLiteral("youtube"))->checkBox()->accessibleName(), QStringLiteral("Include Cinematic Tour in render"));
    // With no media there is nothing to measure, so the row shows an empty length instead of a
    // zero.
    EXPECT_TRUE(shown.row(QStringLiteral("youtube"))->lengthText().isEmpty());
    EXPECT_FALSE(shown.previewButton()->isEnabled());
    EXPECT_FALSE(shown.reorderButton()->isVisible());
    EXPECT_TRUE(shown.renderTimeLabel()->isVisible());
    EXPECT_EQ(shown.renderTimeLabel()->text(), QStringLiteral("Estimated time: under a minute"));
    EXPECT_TRUE(shown.estimateNote()->isVisible());
    EXPECT_FALSE(shown.startButton()->isEnabled()) << "nothing to render";
    EXPECT_EQ(shown.outputPath(), StandardFolders::shownPath(OutputSettings::baseURL()));
}

TEST_F(RenderSheetTest, aFilmWhoseCutIsEmptyCannotBeStartedAndTheSheetSaysHowToFillIt)
{
    // Loose stills make a listing whose Cinema and Reel cuts hold its clips only: none here.
    addStills(3);
    // Both cuts are emptied although only the Cinema one is ticked; the photos stay in the
    // listing, so it is the cut and not the media that blocks the render.
    listing.horizontalCut = QList<QUuid>{};
    listing.verticalCut = QList<QUuid>{};
    store.setProjects({listing});
    RenderSheet& shown = open();
    ASSERT_EQ(ticked(), QStringList{QStringLiteral("youtube")});
    const QString why = QStringLiteral("The Cinema cut has no shots yet, so there is nothing to render. Add photos or "
                                       "clips to it in the Cinema tab, then render.");
    EXPECT_FALSE(shown.startButton()->isEnabled());
    EXPECT_EQ(shown.startButton()->toolTip(), why);
    EXPECT_TRUE(shown.emptyCutLabel()->isVisible());
    EXPECT_EQ(shown.emptyCutLabel()->text(), why);
    EXPECT_TRUE(showsEveryLine(*shown.emptyCutLabel()));
    // Return is a second way to start, apart from the disabled button, and has to be refused on
    // its own. The empty last request shows that nothing got through to the coordinator.
    QTest::keyClick(&shown, Qt::Key_Return);
    EXPECT_TRUE(shown.isVisible()) << "Return starts nothing either";
    EXPECT_FALSE(coordinator->lastRequest().has_value());

    // One shot is enough to unblock the start. The open sheet picks the change up from the store,
    // without being built again.
    listing.horizontalCut = QList<QUuid>{listing.photos.first().id};
    store.setProjects({listing});
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.startButton()->isEnabled());
    EXPECT_TRUE(shown.startButton()->toolTip().isEmpty());
    EXPECT_FALSE(shown.emptyCutLabel()->isVisible());
}

TEST_F(RenderSheetTest, aClickAnywhereOnARowTogglesItAndClearsTheWarning)
{
    addStills(2);
    RenderSheet& shown = open();
    PresetRow* youtube = shown.row(QStringLiteral("youtube"));
    EXPECT_TRUE(youtube->lengthText().startsWith(QLatin1Char('~')));

    // The point lies 20 pixels from the right edge at half height, away from the check box, so it
    // is the row itself that takes the click.
    QTest::mouseClick(youtube, Qt::LeftButton, {}, QPoint(youtube->width() - 20, youtube->height() / 2));
    EXPECT_TRUE(ticked().isEmpty());
    EXPECT_FALSE(shown.startButton()->isEnabled());
    EXPECT_FALSE(shown.renderTimeLabel()->isVisible());

    // This click lands on the box instead. It must toggle once: if box and row both acted on it,
    // the tick would be set and cleared again.
    QTest::mouseClick(shown.row(QStringLiteral("mls"))->checkBox(), Qt::LeftButton);
    EXPECT_EQ(ticked(), QStringList{QStringLiteral("mls")});
    EXPECT_TRUE(shown.startButton()->isEnabled());
    EXPECT_TRUE(shown.reorderButton()->isVisible());
}

TEST_F(RenderSheetTest, escapeCancelsAndReturnStartsTheRender)
{
    addStills(2);
    RenderSheet& first = open();
    QTest::keyClick(&first, Qt::Key_Escape);
    EXPECT_EQ(first.result(), QDialog::Rejected);
    EXPECT_FALSE(first.isVisible());

    films.script(QStringLiteral("youtube"), {.stages = {RenderStage::renderingVideo(0.5)}});
    // Opening again destroys the first sheet, so first must not be used from here on.
    RenderSheet& second = open();
    // The spy is attached before the key press, so a launch that happened at once would be counted
    // too.
    QSignalSpy launched(&second, &RenderSheet::launched);
    QTest::keyClick(&second, Qt::Key_Return);
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return launched.count() == 1; }));
    EXPECT_EQ(second.result(), QDialog::Accepted);
    ASSERT_TRUE(coordinator->lastRequest().has_value());
    const RenderRequest& request = *coordinator->lastRequest();
    EXPECT_EQ(request.presets.size(), 1);
    // These stills need no AI clips, so the request carries neither a generator nor a price, and
    // the zero count shows the service was not even asked.
    EXPECT_EQ(request.klingGenerator, nullptr);
    EXPECT_FALSE(request.estimatedCost.has_value());
    EXPECT_EQ(generatorAsks, 0);
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return !coordinator->isRendering(); }));
    EXPECT_EQ(films.started(), QList<QString>{QStringLiteral("youtube")});
}

TEST_F(RenderSheetTest, anAIRenderIsPricedOffTheMainThreadAndCancellingMeanwhileStartsNothing)
{
    addStills(2, true);
    // Shut before the sheet exists, so the pricing task is sure to stop at the gate.
    gateOpen = false;
    RenderSheet& shown = open();
    shown.launchRender();
    EXPECT_TRUE(shown.isLaunching());
    EXPECT_FALSE(shown.startButton()->isEnabled());
    // Cancelling is only a real test once the task is inside the generator call. Without this wait
    // the cancel could come before pricing had begun.
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return generatorAsks == 1; }));
    shown.cancelButton()->click();
    // The order below matters: the gate lets the task go on, waitForAll() sees it end, and drain()
    // delivers what it posted to this thread. Only then does an empty last request prove that the
    // late price was dropped.
    openGate();
    Tasks::shared().waitForAll();
    StoreFixtures::drain();
    EXPECT_FALSE(coordinator->lastRequest().has_value());
    EXPECT_TRUE(films.started().isEmpty());

    RenderSheet& again = open();
    QSignalSpy launched(&again, &RenderSheet::launched);
    // Held, so that the render is still running while its request is examined.
    films.script(QStringLiteral("youtube"), {.held = true});
    again.launchRender();
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return launched.count() == 1; }));
    ASSERT_TRUE(coordinator->lastRequest().has_value());
    EXPECT_NE(coordinator->lastRequest()->klingGenerator, nullptr);
    ASSERT_TRUE(coordinator->lastRequest()->estimatedCost.has_value());
    // Only the sign is checked, so a change of tariff does not break this test.
    EXPECT_GT(*coordinator->lastRequest()->estimatedCost, 0);
    // Cancelled before the release, so the film cannot run on to a finished result in between.
    coordinator->cancel();
    films.release(QStringLiteral("youtube"));
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return !coordinator->isRendering(); }));
}

TEST_F(RenderSheetTest, anUnwritableOutputFolderAsksAndItsDefaultStartsTheRender)
{
    addStills(2);
    // Neither folder of this path has been created under the temporary root, which stands for a
    // drive that is not there.
    OutputSettings::setCustomFolderRef(FileRef::make(root.filePath(QStringLiteral("unplugged/drive"))));
    RenderSheet& shown = open();
    shown.launchRender();
    // The alert is there as soon as launchRender() returns, so it is shown without blocking; a
    // nested event loop would leave this test hanging.
    QMessageBox* alert = shown.outputAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->windowTitle(), QStringLiteral("Your output folder needs re-selecting"));
    // Plain text keeps a folder name that contains markup readable as it is.
    EXPECT_EQ(alert->textFormat(), Qt::PlainText);
    EXPECT_FALSE(coordinator->lastRequest().has_value());
    QAbstractButton* useDefault = nullptr;
    // The label holds the default folder's path, which varies with the home, so the button is
    // found by its fixed beginning.
    for (QAbstractButton* button : alert->buttons())
        if (button->text().startsWith(QStringLiteral("Use Default (")))
            useDefault = button;
    ASSERT_NE(useDefault, nullptr);
    EXPECT_TRUE(useDefault->text().endsWith(QStringLiteral("/Quintara)")));

    QSignalSpy launched(&shown, &RenderSheet::launched);
    useDefault->click();
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return launched.count() == 1; }));
    // Choosing the default is lasting: the custom folder setting is cleared, not just passed over
    // for this render.
    EXPECT_FALSE(OutputSettings::isCustom());
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return !coordinator->isRendering(); }));
}

TEST_F(RenderSheetTest, aBusyCoordinatorLeavesTheSheetOpenButNothingStarts)
{
    addStills(2);
    films.script(QStringLiteral("elsewhere"), {.held = true});
    RenderRequest other;
    other.project = stored();
    // The last field is the file tag. It must equal the job's tag and the name scripted above, or
    // the film would not be held and the coordinator would not stay busy.
    const SharePreset busy{QStringLiteral("x"), QStringLiteral("X"), QString(), RenderFormat::horizontal16x9,
                           RenderVariant::branded, true, QStringLiteral("elsewhere")};
    RenderJob job;
    job.photos = {RenderJob::Photo::make(QUuid::createUuid(), QStringLiteral("/m/a.jpg"), MediaKind::still, QString())};
    job.fileTag = QStringLiteral("elsewhere");
    other.presets = {busy};
    // Jobs are looked up by the whole preset, so the same value is used as key and in the presets
    // list.
    other.jobsByPreset.insert(busy, job);
    coordinator->start(other);

    // Opened after the other render began, so the sheet has to read the busy state as it is built
    // and not just follow changes.
    RenderSheet& shown = open();
    EXPECT_TRUE(shown.busyLabel()->isVisible());
    EXPECT_TRUE(showsEveryLine(*shown.busyLabel()));
    EXPECT_FALSE(shown.startButton()->isEnabled());
    EXPECT_FALSE(shown.previewButton()->isEnabled());
    films.release(QStringLiteral("elsewhere"));
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return !coordinator->isRendering(); }));
    EXPECT_FALSE(shown.busyLabel()->isVisible());
    EXPECT_TRUE(shown.startButton()->isEnabled());
}

TEST_F(RenderSheetTest, aDraftOfMissingAIClipsWarnsInRedUntilTheSelectionChanges)
{
    addStills(2, true);
    // Automatic preview is on, so the draft starts without a click and its failure is what the
    // next line waits for.
    RenderSheet& shown = open(RenderFormatLane::vertical, true);
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return shown.configError().has_value(); }));
    EXPECT_TRUE(shown.configError()->startsWith(QStringLiteral("Preview plays cached AI clips only — ")));
    EXPECT_FALSE(shown.stageLabel()->isVisible());
    EXPECT_TRUE(shown.previewButton()->isEnabled());
    // The warning must go within this call, as no events are run before the check.
    shown.setTicked(shown.presets().first(), true);
    EXPECT_FALSE(shown.configError().has_value());
}

TEST_F(RenderSheetTest, aFinishedDraftPlaysAndClosingThePlayerRemovesTheDraftFolder)
{
    addStills(2);
    const QString folder = services.draft.folder;
    films.script(QStringLiteral("shorts"), {.stages = {RenderStage::renderingVideo(0.45)}});
    RenderSheet& shown = open(RenderFormatLane::vertical);
    // The first stage shows before the film has reported anything, and the button is off from the
    // same moment, so a second draft cannot be started on top.
    shown.startPreview(RenderVariant::branded);
    EXPECT_EQ(shown.stageLabel()->text(), QStringLiteral("Preparing…"));
    EXPECT_FALSE(shown.previewButton()->isEnabled());
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return shown.player() != nullptr; }));
    // Drafts are rendered at half scale, which the player's title tells the user as well.
    EXPECT_EQ(films.jobOf(films.started().first()).renderScale, 0.5);
    EXPECT_EQ(shown.player()->windowTitle(), QStringLiteral("Draft preview — half resolution"));
    // The folder has to outlast the render for as long as the player is open; closing the player
    // removes it before click() returns.
    EXPECT_TRUE(QFileInfo::exists(folder));
    shown.player()->doneButton()->click();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(RenderSheetTest, closingTheSheetStopsTheDraftSilently)
{
    addStills(2);
    films.script(QStringLiteral("shorts"), {.held = true});
    RenderSheet& shown = open(RenderFormatLane::vertical);
    shown.startPreview(RenderVariant::branded);
    // The film must really be running: a sheet closed earlier would leave nothing to stop, and the
    // wait on stopped() below would fail.
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return films.isRunning(QStringLiteral("shorts")); }));
    shown.reject();
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return films.stopped().contains(QStringLiteral("shorts")); }));
    // Gives a late report of the stopped film time to arrive, so the missing error is not just an
    // error still on its way.
    StoreFixtures::drain();
    EXPECT_FALSE(shown.configError().has_value());
    EXPECT_FALSE(shown.draft().isRunning());
}

TEST_F(RenderSheetTest, reorderingShowsTheShotsAndADragSetsTheMasterOrder)
{
    addStills(3);
    RenderSheet& shown = open();
    shown.reorderButton()->click();
    EXPECT_TRUE(shown.isReordering());
    EXPECT_EQ(shown.reorderButton()->text(), QStringLiteral("Done"));
    ClipReorderList* list = shown.reorderList();
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->rowCount(), 3);
    // The id is noted before the move, since the index means another photo afterwards.
    const QUuid third = stored().photos[2].id;
    // Row 2 goes to the front, so shots 0, 1, 2 become 2, 0, 1. The store has the new order at
    // once, through the callback given in open().
    list->moveRows({2}, 0);
    EXPECT_EQ(stored().photos[0].id, third);
    QCoreApplication::processEvents();
    // Labels follow the position and not the photo: the moved shot was third and now reads as the
    // first.
    EXPECT_EQ(list->rowText(0), QStringLiteral("Shot 1"));
    shown.reorderButton()->click();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(ticked(), QStringList{QStringLiteral("youtube")});
}

// The widgets Tab reaches in the sheet, in the order it reaches them from the first one.
QList<QWidget*> tabChain(QWidget& sheet)
{
    QList<QWidget*> chain;
    QWidget* first = sheet.nextInFocusChain();
    // The focus chain is a ring, so the walk is over when it is back at the sheet.
    for (QWidget* at = first; at && at != &sheet; at = at->nextInFocusChain()) {
        // Being in the chain does not make a widget a stop. Hidden, disabled and click-only
        // widgets are passed over, as are those in another window, and a widget with a focus proxy
        // hands its focus on.
        if (at->window() == &sheet && at->isVisibleTo(&sheet) && at->isEnabled() && (at->focusPolicy() & Qt::TabFocus)
            && !at->focusProxy())
            chain.append(at);
    }
    return chain;
}

TEST_F(RenderSheetTest, tabRunsFromTheTopOfTheSheetToItsBottomAndAlongEachRow)
{
    RenderSheet& shown = open();
    shown.resize(shown.sizeHint());
    QCoreApplication::processEvents();
    const QList<QWidget*> chain = tabChain(shown);
    // The comparison below works on pairs, so an empty or single-item chain would pass without
    // testing anything.
    ASSERT_GE(chain.size(), 3);
    // Gathered only for the failure messages, which then show the whole order with each stop's
    // height in the sheet.
    QString order;
    for (QWidget* widget : chain)
        order += QStringLiteral("%1 \"%2\" at %3\n").arg(QString::fromLatin1(widget->metaObject()->className()),
                                                         widget->accessibleName().isEmpty()
                                                             ? widget->property("text").toString() : widget->accessibleName())
                     .arg(widget->mapTo(&shown, QPoint(0, 0)).y());
    // The rows' scrolling frame is no stop of its own: it would hold the focus and show none.
    for (QWidget* widget : chain)
        EXPECT_EQ(qobject_cast<QScrollArea*>(widget), nullptr) << order.toStdString();
    // Positions are mapped to the sheet, as neighbours in the chain may have different parents.
    for (qsizetype i = 1; i < chain.size(); ++i) {
        const QRect before(chain[i - 1]->mapTo(&shown, QPoint(0, 0)), chain[i - 1]->size());
        const QRect after(chain[i]->mapTo(&shown, QPoint(0, 0)), chain[i]->size());
        // One row: left to right; else the next row down.
        const bool sameRow = std::abs(before.center().y() - after.center().y()) < std::min(before.height(), after.height()) / 2 + 2;
        EXPECT_TRUE(sameRow ? after.left() > before.left() : after.top() >= before.bottom() - 2)
            << "stop " << i << " goes back up or left\n" << order.toStdString();
    }
}

TEST_F(RenderSheetTest, theSheetAndItsShotListLookAsCommitted)
{
    addStills(3);
    // Pinned so the picture does not depend on a value left in the shared defaults.
    Defaults::standard().setBool(QStringLiteral("render4K"), false);
    RenderSheet& shown = open();
    shown.resize(720, 760);
    QCoreApplication::processEvents();
    const QString folder = TestFixtures::path(QStringLiteral("/../Features/screenshots/"));
    // The output path depends on the temporary home; the picture shows a fixed one.
    shown.findChild<QLabel*>(QStringLiteral("outputPath"))->setText(QStringLiteral("~/Videos/Quintara"));
    EXPECT_TRUE(matchesScreenshot(widgetShot(shown, QColor(30, 30, 30)), QDir::cleanPath(folder + QStringLiteral("RenderSheet.png")), 64));
    shown.reorderButton()->click();
    // Thumbnails arrive one by one after the list opens; a picture taken sooner could lack some of
    // them.
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return shown.thumbnails()->images().size() == 3; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(matchesScreenshot(widgetShot(*shown.reorderList(), QColor(30, 30, 30)),
                                  QDir::cleanPath(folder + QStringLiteral("RenderSheetShots.png")), 64));
}

}  // namespace RenderSheetTesting
