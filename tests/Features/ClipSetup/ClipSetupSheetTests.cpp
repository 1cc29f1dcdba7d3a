/*
 * Drives the real sheet against a store, a render queue and a spend ledger that live in a
 * temporary folder, while the clock and the video generator are fakes the tests control. The
 * fixture builds a listing of three stills; a test adjusts the stored listing, opens a sheet,
 * waits for its first read and then clicks, types or drags. Results are read from the store, the
 * queue and the recorded links and film addresses. Edits reach the store at once, but rows and
 * panes follow after a rebuild, so tests wait and look widgets up again. Later tests compare
 * pictures of the sheet with committed screenshots.
 */
#include "Features/ClipSetup/ClipSetupSheet.h"

#include "Features/ClipSetup/ClipFramingStrip.h"
#include "Features/ClipSetup/ClipThumb.h"
#include "Features/Shared/GuideSheet.h"
#include "Platform/Defaults.h"
#include "Models/Listing/Project.h"
#include "Platform/StandardFolders.h"
#include "Services/Composition/ClipPlanning/ClipGenerationRegistry.h"
#include "Store/ProjectStore.h"
#include "Support/SpendLedger.h"
#include "support/FakeClock.h"
#include "support/FakeVideoGenerator.h"
#include "support/FilmProbe.h"
#include "support/MediaFixtures.h"
#include "support/ScreenshotMatch.h"
#include "support/SpendFixtures.h"
#include "support/TempAppRoot.h"
#include "support/TestFixtures.h"
#include "support/WidgetShot.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QLabel>
#include <QListWidget>
#include <QMediaPlayer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class ClipSetupSheetTest : public ::testing::Test {
protected:
    // Writes the three stills, puts the first two into both cuts and hands the listing to the
    // store. The lanes use one-second clips, which keeps the preview films short.
    ClipSetupSheetTest()
    {
        project.horizontalStyle.clipDuration = 1.0;
        project.verticalStyle.clipDuration = 1.0;
        // Each still has its own pair of colours, so the pictures differ from one another.
        const struct {
            const char* name;
            QColor left;
            QColor right;
        } stills[] = {{"porch.jpg", Qt::red, Qt::blue}, {"kitchen.jpg", Qt::darkGreen, Qt::yellow},
                      {"bath.jpg", Qt::darkCyan, Qt::white}};
        for (const auto& [name, left, right] : stills) {
            const QString path =
                MediaFixtures::writeJpeg(root.filePath(QString::fromUtf8(name)), QSize(320, 180), 0, left, right);
            project.photos.append(ProjectPhoto::make(path, MediaKind::still));
        }
        const QList<QUuid> ids = ProjectPhoto::ids(project.photos);
        // The bath sits in the lane but not in either cut.
        project.horizontalCut = QList<QUuid>{ids[0], ids[1]};
        project.verticalCut = QList<QUuid>{ids[0], ids[1]};
        store.setProjects({project});
        // The gate is shut before the queue gets the generator, so a render that starts stays in
        // progress until the test opens the gate.
        generator->closeGate();
        queue.setGeneratorOverride(generator);
    }

    // Builds a fresh set for each sheet. The callbacks hold the fixture and the set points at its
    // queue and ledger, so no sheet may outlive the fixture.
    ClipSetupSheet::Services services()
    {
        ClipSetupSheet::Services s;
        s.queue = &queue;
        s.ledger = &ledger;
        s.clock = clock;
        // Reads the flag at the moment of the call, so a test sets keyStored before it opens the
        // sheet that should have the key.
        s.providerKeyStored = [this] { return keyStored; };
        // Records the link instead of handing it to the system, so no mail program starts.
        s.openUrl = [this](const QUrl& url) { opened.append(url); };
        s.supportAddress = QStringLiteral("help@example.com");
        s.appVersion = QStringLiteral("2.1");
        s.cacheDirectory = cacheDir;
        // The films are never opened: the tests must not depend on playback.
        s.player = [this](const QUrl& film, QObject* parent) {
            // Records the address and returns a player without a source. The sheet gets a working
            // object, and the tests can still tell which film it asked for.
            loaded.append(film);
            return new QMediaPlayer(parent);
        };
        return s;
    }

    // Returns before the first read has ended. Callers wait for ready() before they touch the rows
    // or the detail pane.
    std::unique_ptr<ClipSetupSheet> open(RenderFormat format)
    {
        auto sheet = std::make_unique<ClipSetupSheet>(StoredListing(store, project.id), format, services());
        sheet->show();
        return sheet;
    }

    // The listing as the store holds it now. Tests that compare with an earlier state copy it
    // first, as the reference is no snapshot.
    const Project& stored() { return *StoredListing(store, project.id).get(); }

    static bool ready(const ClipSetupSheet& sheet) { return !sheet.model().building(); }

    // The shown shot's engine button of that text, if the detail pane has it.
    static QPushButton* engineButton(const ClipSetupSheet& sheet, const QString& text)
    {
        // Only a checkable button counts, so a plain button with the same text is not taken for
        // the engine choice.
        for (QPushButton* button : sheet.detailPane()->findChildren<QPushButton*>())
            if (button->text() == text && button->isCheckable())
                return button;
        return nullptr;
    }

    // Gives an empty text when the row has no widget or no such label, so a wait that runs during
    // a rebuild just tries again.
    static QString rowText(const ClipSetupSheet& sheet, int row, const char* name)
    {
        QWidget* widget = sheet.clipList()->itemWidget(sheet.clipList()->item(row));
        auto* label = widget ? widget->findChild<QLabel*>(QString::fromUtf8(name)) : nullptr;
        return label ? label->text() : QString();
    }

    void onlyTheCinemaCut()
    {
        // Empty lists say that these cuts hold nothing. Resetting them would mean something else:
        // without a cut list, the excluded list decides which shots are out.
        StoredListing(store, project.id).set([](Project& p) {
            p.verticalCut = QList<QUuid>();
            p.ririvCut = QList<QUuid>();
        });
    }

    void makeAI()
    {
        // Switches both lanes to AI. A shot without an engine of its own follows its lane; one
        // with its own engine keeps it, which the test with mixed rows uses.
        StoredListing(store, project.id).set([](Project& p) {
            p.walkthroughMode = true;
            p.verticalWalkthrough = true;
        });
    }

    // Declared first because the store, the ledger and the cache folder take their places from it
    // while they are constructed, and members are built in this order.
    TempAppRoot root;
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.filePath(QStringLiteral("store"))};
    // The listing as it was set up. Tests take ids and paths from here, but later edits reach only
    // the store's own copy, which stored() reads.
    Project project = Project::make(QStringLiteral("Oak"), QStringLiteral("1 Oak St"));
    // One clock serves the registry, the ledger, the queue and the sheet, so a single advance
    // moves them all together.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(QDateTime::currentDateTimeUtc());
    ClipGenerationRegistry registry{clock};
    QString cacheDir = root.filePath(QStringLiteral("RenderCache"));
    // Shared with the queue, so the test can open the gate or order a failure while a render is
    // under way.
    std::shared_ptr<FakeVideoGenerator> generator = std::make_shared<FakeVideoGenerator>();
    SpendLedger ledger{root.defaults(), QString(), clock};
    // Declared after the registry, whose address it keeps, so it is also destroyed before it.
    ClipRenderQueue queue{ClipRenderQueue::Environment{clock, &registry, cacheDir}};
    bool keyStored = false;
    QList<QUrl> opened;
    QList<QUrl> loaded;
};

}  // namespace

TEST_F(ClipSetupSheetTest, readsTheCutThenListsItsShotsInOrderAndTakesThemOutAndBack)
{
    // The sheet lists the factory's pool (what any lane holds): here only the 16:9 cut holds shots.
    onlyTheCinemaCut();
    auto sheet = open(RenderFormat::horizontal16x9);
    // The pages of the body are 0 while reading, 1 for the lists and 2 for the empty state.
    EXPECT_EQ(sheet->body()->currentIndex(), 0);  // "Reading clips…"
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready(*sheet); }, 20000));
    EXPECT_EQ(sheet->body()->currentIndex(), 1);
    ASSERT_EQ(sheet->clipList()->count(), 2);
    EXPECT_EQ(rowText(*sheet, 0, "unitLength"), QStringLiteral("1s"));
    EXPECT_NE(sheet->clipList()->itemWidget(sheet->clipList()->item(0))->findChild<QLabel*>(QStringLiteral("studioMark")),
              nullptr);
    // The bath is in no cut, so it appears below as a shot that can be added.
    ASSERT_EQ(sheet->excludedList()->count(), 1);
    EXPECT_FALSE(sheet->excludedList()->isHidden());
    const QString first = rowText(*sheet, 0, "unitLabel");

    // A reader hears which shot each row and each of its buttons is about.
    const QString left = QFileInfo(project.photos[2].path).fileName();
    // The left-out row is announced by its file name, and the button in it repeats that name, so
    // the button makes sense when it is reached on its own.
    EXPECT_EQ(sheet->excludedList()->item(0)->data(Qt::AccessibleTextRole).toString(), left);
    EXPECT_EQ(sheet->excludedList()->itemWidget(sheet->excludedList()->item(0))->findChild<QToolButton*>()->accessibleName(),
              QStringLiteral("Add %1 back to this cut").arg(left));
    for (int row = 0; row < sheet->clipList()->count(); ++row)
        EXPECT_EQ(sheet->clipList()->itemWidget(sheet->clipList()->item(row))->findChild<QToolButton*>()->accessibleName(),
                  QStringLiteral("Remove %1 from this cut").arg(rowText(*sheet, row, "unitLabel")));
    EXPECT_NE(rowText(*sheet, 0, "unitLabel"), rowText(*sheet, 1, "unitLabel"));

    // "+" puts the bath back into the cut; the check mark takes a shot out again.
    auto* plus = sheet->excludedList()->itemWidget(sheet->excludedList()->item(0))->findChild<QToolButton*>();
    plus->click();
    // The store has the change as soon as the click returns; the list of rows catches up only
    // after the rebuild, which the next line waits for.
    EXPECT_TRUE(stored().horizontalCut->contains(project.photos[2].id));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->clipList()->count() == 3; }, 20000));
    EXPECT_TRUE(sheet->excludedList()->isHidden());

    sheet->clipList()->itemWidget(sheet->clipList()->item(0))->findChild<QToolButton*>()->click();
    EXPECT_FALSE(stored().horizontalCut->contains(project.photos[0].id));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->clipList()->count() == 2; }, 20000));

    // A drag writes the cut's new order once and the rows follow it.
    sheet->moveUnits({1}, 0);
    // After the two clicks the cut holds kitchen and bath. Moving row 1 to place 0 gives bath,
    // kitchen.
    EXPECT_EQ(*stored().horizontalCut, (QList<QUuid>{project.photos[2].id, project.photos[1].id}));
    // Until the labels are there both texts are empty and therefore equal, so the wait goes on.
    // The model's first unit confirms that the rows show the new order.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowText(*sheet, 1, "unitLabel") != rowText(*sheet, 0, "unitLabel") &&
                                             sheet->model().units().first().photoID == project.photos[2].id; },
                                20000));
    EXPECT_NE(rowText(*sheet, 0, "unitLabel"), first);
}

TEST_F(ClipSetupSheetTest, anEmptyCutShowsItsEmptyState)
{
    onlyTheCinemaCut();
    // The cut is present but empty, which is different from having no cut list.
    StoredListing(store, project.id).set([](Project& p) { p.horizontalCut = QList<QUuid>(); });
    auto sheet = open(RenderFormat::horizontal16x9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready(*sheet); }, 20000));
    EXPECT_EQ(sheet->body()->currentIndex(), 2);
    // With no unit there is nothing to act on, so the detail pane has no buttons at all.
    EXPECT_EQ(sheet->detailPane()->findChildren<QPushButton*>().size(), 0);
}

TEST_F(ClipSetupSheetTest, aStudioStillPreviewsAsAShortFilmInThePrivatePreviewFolder)
{
    auto sheet = open(RenderFormat::horizontal16x9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready(*sheet); }, 20000));
    // The preview film is really rendered, hence the long limit. The player appears only when the
    // film is finished, which is why rendering must be over on the next line.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->studioPlayer() != nullptr; }, 60000));
    EXPECT_FALSE(sheet->studioRendering());
    const QFileInfo film(sheet->studioFilm());
    EXPECT_TRUE(film.fileName().startsWith(QStringLiteral("QuintaraPreview-")));
    EXPECT_EQ(film.absolutePath(), StandardFolders::caches() + QStringLiteral("/Quintara/QuintaraPreview"));
    // The word "struct" is needed because a function of the same name hides the type.
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(film.absolutePath()).constData(), &info), 0);
    // The mask drops the bits for the file type. What remains must let the owner read, write and
    // enter, and nobody else.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(loaded.last(), QUrl::fromLocalFile(film.filePath()));
    const FilmProbe::Facts facts = FilmProbe::read(film.filePath());
    // A horizontal preview is a full 1920 × 1080 film at 30 frames a second, and its length comes
    // from the one-second clip duration set in the fixture.
    EXPECT_EQ(facts.size, QSize(1920, 1080));
    EXPECT_NEAR(facts.frameRate, 30, 0.01);
    EXPECT_NEAR(facts.duration, 1.0, 0.1);

    // A studio shot steps on with "Next" only, never queued; the last one cannot step on.
    ASSERT_NE(sheet->actionButton(QStringLiteral("Next")), nullptr);
    EXPECT_EQ(sheet->actionButton(QStringLiteral("Fabricate & Next")), nullptr);
    // Called directly, this is the same step that the button takes: from unit 0 to unit 1, the
    // last of the two.
    sheet->primaryAction();
    EXPECT_EQ(sheet->model().selected(), 1);
    EXPECT_FALSE(sheet->actionButton(QStringLiteral("Next"))->isEnabled());
    EXPECT_TRUE(sheet->actionButton(QStringLiteral("Previous"))->isEnabled());
    EXPECT_EQ(queue.inFlightCount(), 0);
}

TEST_F(ClipSetupSheetTest, fabricatingPassesTheKeyAndTheBudgetThenQueuesAndFollowsTheRender)
{
    makeAI();
    {
        // Without a stored key nothing can be fabricated.
        auto sheet = open(RenderFormat::horizontal16x9);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ready(*sheet); }, 20000));
        ASSERT_TRUE(sheet->model().cutHasAI());
        QPushButton* fabricate = sheet->actionButton(QStringLiteral("Fabricate & Next"));
        ASSERT_NE(fabricate, nullptr);
        EXPECT_FALSE(fabricate->isEnabled());
        // The call goes around the disabled button, so the action itself has to check for the key
        // as well.
        sheet->primaryAction();
        EXPECT_EQ(queue.inFlightCount(), 0);
    }
    keyStored = true;
    auto sheet = open(RenderFormat::horizontal16x9);
    // Whether a key is stored becomes known separately from the cut, so the test waits for both
    // before it fabricates.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready(*sheet) && !sheet->keyMissing(); }, 20000));
    // A copy, so the key stays at hand while rebuilds replace the model's units.
    const ClipUnit first = sheet->model().units().first();

    // A month total equal to the budget refuses, with the budget text, and queues nothing.
    ledger.setMonthlyBudget(0.5);
    // The entry is dated by the fake clock, so it falls into the month that the ledger adds up. It
    // makes 0.5 spent against a budget of 0.5.
    ledger.append(SpendFixtures::entry(project.id, 0.5, clock->now()));
    sheet->primaryAction();
    // The queue never received the unit, and a key it does not know reads as pending. The
    // selection stays put too, so the message is about the shot still shown.
    EXPECT_EQ(queue.status(first.cacheKey), ClipRenderQueue::Status::pending);
    EXPECT_EQ(sheet->planError()->text(), ClipRenderQueue::budgetText);
    EXPECT_EQ(sheet->model().selected(), 0);

    ledger.setMonthlyBudget(std::nullopt);
    // With the budget cleared, the same call queues the unit and steps on to the next one.
    sheet->primaryAction();
    EXPECT_EQ(sheet->model().selected(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return queue.status(first.cacheKey) == ClipRenderQueue::Status::rendering; }, 20000));
    sheet->stepBack();
    // Back on the first unit the button is there but disabled, as this clip is already rendering.
    EXPECT_FALSE(sheet->actionButton(QStringLiteral("Fabricate & Next"))->isEnabled());
    QLabel* clock42 = nullptr;
    clock->advance(std::chrono::seconds(42));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The label is searched anew on each try, because the preview box may have replaced it
            // since the last one.
            clock42 = sheet->previewBox()->findChild<QLabel*>(QStringLiteral("badgeText"));
            return clock42 && clock42->text() == QStringLiteral("Rendering… 0:42");
        },
        5000));

    // The clip lands: re-roll and approve appear, the clip loads without playing. The fake back
    // end keys its clip by its own name, so the clip is also put where the unit's key points.
    QFile clip(cacheDir + u'/' + first.cacheKey + QStringLiteral(".mp4"));
    ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
    clip.write(FakeVideoGenerator::clipBytes());
    // The file is closed before the gate opens, so it is complete by the time the queue reports
    // the clip as ready.
    clip.close();
    generator->openGate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return queue.status(first.cacheKey) == ClipRenderQueue::Status::ready; }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->aiPlayer() != nullptr; }, 20000));
    EXPECT_NE(sheet->aiPlayer()->playbackState(), QMediaPlayer::PlayingState);
    EXPECT_EQ(loaded.last(), QUrl::fromLocalFile(clip.fileName()));
    ASSERT_NE(sheet->actionButton(QStringLiteral("Re-roll")), nullptr);
    ASSERT_NE(sheet->actionButton(QStringLiteral("Approve & Next")), nullptr);
    // Shut again so that the second render cannot finish before the checks. A re-roll stays on its
    // unit, unlike fabricating or approving, and queues the same key again.
    generator->closeGate();
    sheet->rerollCurrent();
    EXPECT_EQ(sheet->model().selected(), 0);
    EXPECT_EQ(queue.status(first.cacheKey), ClipRenderQueue::Status::queued);
    generator->openGate();
}

TEST_F(ClipSetupSheetTest, aVerticalStillsCropStripWritesOnceWhenTheDragEnds)
{
    auto sheet = open(RenderFormat::vertical9x16);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready(*sheet); }, 20000));
    // A single still has one picture to crop, hence one strip.
    QList<ClipFramingStrip*> strips = sheet->framingStrips();
    ASSERT_EQ(strips.size(), 1);
    ClipFramingStrip* strip = strips.first();
    // The positions below are computed from the strip's layout, so it needs its picture and a
    // width first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip->hasPicture() && strip->width() > 0; }, 10000));
    // The strip belongs to a unit, while the crop is stored with a photo; this finds the photo to
    // check.
    const int photo = *ClipSetup::photoIndex(stored().photos, sheet->model().units().first());
    int writes = 0;
    QObject::connect(&store, &ProjectStore::listingChanged, [&](const QUuid&) { ++writes; });
    // Taken once before the drag, so all points and the expected edge refer to the same layout.
    const ClipStripGeometry g = strip->geometryNow();
    const int y = strip->height() / 2;
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(int(g.pictureLeft + g.pictureWidth * 0.5), y));
    QTest::mouseMove(strip, QPoint(int(g.pictureLeft + g.pictureWidth * 0.6), y));
    // A centre at 0.99 would push the crop window over the right edge, so this move asks for more
    // than the strip may give.
    QTest::mouseMove(strip, QPoint(int(g.pictureLeft + g.pictureWidth * 0.99), y));
    // Moves only change what the strip shows. The store is written on release, so one drag makes
    // one change to the listing.
    EXPECT_EQ(writes, 0);
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(int(g.pictureLeft + g.pictureWidth * 0.99), y));
    EXPECT_EQ(writes, 1);
    ASSERT_TRUE(stored().photos[photo].clip.verticalCropCenterX.has_value());
    EXPECT_NEAR(*stored().photos[photo].clip.verticalCropCenterX, 1 - g.halfWindow, 1e-9);  // stops flush with the edge
    // The rebuilt pane shows the stored centre, and "Center" is offered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->actionButton(QStringLiteral("Center")) &&
                                             sheet->actionButton(QStringLiteral("Center"))->isEnabled(); },
                                20000));

    // The horizontal cut frames nothing.
    auto wide = open(RenderFormat::horizontal16x9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready(*wide); }, 20000));
    EXPECT_TRUE(wide->framingStrips().isEmpty());
}

TEST_F(ClipSetupSheetTest, reportingAPromptOpensAnEncodedMailDraftOrNothing)
{
    // The text holds the characters that matter in a link, a line break included, and it has to
    // arrive in the mail unchanged.
    StoredListing(store, project.id).set([](Project& p) { p.photos[0].customMotionPrompt = QStringLiteral("a & b = #1\nslow"); });
    makeAI();
    auto sheet = open(RenderFormat::horizontal16x9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready(*sheet); }, 20000));
    QPushButton* report = sheet->actionButton(QStringLiteral("Report this prompt…"));
    ASSERT_NE(report, nullptr);
    report->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("mailto"));
    const QString encoded = opened[0].toString(QUrl::FullyEncoded);
    // The space becomes %20, "&" %26, "=" %3D, "#" %23 and the line break %0A, so none of them can
    // end the body early.
    EXPECT_TRUE(encoded.contains(QStringLiteral("a%20%26%20b%20%3D%20%231%0Aslow"))) << encoded.toStdString();

    ClipSetupSheet::Services bad = services();
    // The address carries a query that would add a recipient. No link may be built from it, so the
    // count of opened links stays at one.
    bad.supportAddress = QStringLiteral("help@example.com?cc=everyone@example.com");
    ClipSetupSheet other(StoredListing(store, project.id), RenderFormat::horizontal16x9, bad);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready(other); }, 20000));
    other.reportPrompt(other.model().units().first());
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(ClipSetupSheetTest, theFirstHeroPairAndTheFirstMovePickOpenTheirGuidesOnceAndOnRequest)
{
    // The guides remember in the defaults that they have been shown. Both marks are removed so
    // that this test starts as a first use.
    Defaults::standard().remove(HeroPairGuide::shownKey);
    Defaults::standard().remove(BRollMoveGuide::shownKey);
    makeAI();
    auto sheet = open(RenderFormat::horizontal16x9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready(*sheet); }, 20000));
    // Looks the box up on each call, because a stored change rebuilds the pane and a pointer kept
    // from before may be gone.
    const auto pairBox = [&] {
        for (QCheckBox* box : sheet->detailPane()->findChildren<QCheckBox*>())
            if (box->text() == QStringLiteral("Hero pair with next shot"))
                return box;
        // The cast gives both returns of the lambda the same type; a bare nullptr would not match
        // the pointer returned above.
        return static_cast<QCheckBox*>(nullptr);
    };
    ASSERT_NE(pairBox(), nullptr);
    pairBox()->setChecked(true);
    EXPECT_TRUE(stored().photos[0].pairedWithID.has_value());
    ASSERT_NE(sheet->guide(), nullptr);
    EXPECT_TRUE(sheet->guide()->inherits("HeroPairGuideView"));
    QTest::keyClick(sheet->guide(), Qt::Key_Return);  // "Got It"
    // The guide leaves only after the event loop has run, so its absence is waited for and not
    // checked at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->guide() == nullptr; }, 5000));

    // Unpaired and paired again: the guide stays shut, but its help button still opens it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pairBox() && pairBox()->isChecked(); }, 20000));
    pairBox()->setChecked(false);
    EXPECT_FALSE(stored().photos[0].pairedWithID.has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return pairBox() && !pairBox()->isChecked(); }, 20000));
    pairBox()->setChecked(true);
    // The pairing is new, but the guide has been seen, so it does not open by itself.
    EXPECT_EQ(sheet->guide(), nullptr);
    QPushButton* help = nullptr;
    // The help button is found by its accessible name, which is also what a screen reader
    // announces.
    for (QPushButton* button : sheet->detailPane()->findChildren<QPushButton*>())
        if (button->accessibleName() == QStringLiteral("Choosing Hero Pairs"))
            help = button;
    ASSERT_NE(help, nullptr);
    help->click();
    ASSERT_NE(sheet->guide(), nullptr);
    sheet->guide()->accept();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->guide() == nullptr; }, 5000));

    // Unpaired again the still is a b-roll shot: its first move picked by hand opens the move guide.
    pairBox()->setChecked(false);
    // While paired, the first two stills were one unit. Two units again show that the pane was
    // rebuilt for the single shot.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->model().units().size() == 2 && pairBox() && !pairBox()->isChecked(); },
                                20000));
    QPushButton* move = sheet->detailPane()->findChild<QPushButton*>(QStringLiteral("moveMenu"));
    ASSERT_NE(move, nullptr);
    QAction* orbitRight = nullptr;
    // The moves sit in submenus, and the last entry under "Orbit" is the turn to the right.
    for (QAction* action : move->menu()->actions())
        if (action->menu() && action->text() == QStringLiteral("Orbit"))
            orbitRight = action->menu()->actions().last();
    ASSERT_NE(orbitRight, nullptr);
    orbitRight->trigger();
    EXPECT_EQ(stored().photos[0].bRollMove, BRollMove::orbitRight);
    ASSERT_NE(sheet->guide(), nullptr);
    EXPECT_TRUE(sheet->guide()->inherits("BRollMoveGuideView"));
}

TEST_F(ClipSetupSheetTest, arrowsStepAndReturnMovesOnFromAStudioShot)
{
    auto sheet = open(RenderFormat::horizontal16x9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready(*sheet); }, 20000));
    // At the first unit a step back stays where it is; the selection does not wrap round to the
    // end.
    QTest::keyClick(sheet.get(), Qt::Key_Left);
    EXPECT_EQ(sheet->model().selected(), 0);
    QTest::keyClick(sheet.get(), Qt::Key_Right);
    EXPECT_EQ(sheet->model().selected(), 1);
    QTest::keyClick(sheet.get(), Qt::Key_Right);
    EXPECT_EQ(sheet->model().selected(), 1);  // the last unit stays current
    QTest::keyClick(sheet.get(), Qt::Key_Left);
    EXPECT_EQ(sheet->model().selected(), 0);
    // For a studio shot Return acts like "Next" and moves on without queuing anything.
    QTest::keyClick(sheet.get(), Qt::Key_Return);
    EXPECT_EQ(sheet->model().selected(), 1);
    EXPECT_EQ(sheet->clipList()->currentRow(), 1);
    EXPECT_EQ(sheet->result(), 0);  // Return never closes the sheet
    EXPECT_TRUE(sheet->isVisible());
}

// The engine pair is exclusive and answers toggled, so an assistive tool's Toggle switches the
// shot as a click does, and a press on the engine already shown writes nothing; a lane without
// a clip engine shows no pair.
TEST_F(ClipSetupSheetTest, theEnginePairSwitchesTheShotByClickOrAssistiveToggle)
{
    auto sheet = open(RenderFormat::horizontal16x9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready(*sheet); }, 20000));
    // Hides the fixture's helper of the same name and searches again on each call, as the pane is
    // rebuilt after a change of engine.
    const auto engineButton = [&](const QString& text) { return ClipSetupSheetTest::engineButton(*sheet, text); };
    const QString studio = QStringLiteral("Zivado Veziva — free");
    const QString ai = QStringLiteral("AI Cinematic — Kling");
    ASSERT_TRUE(engineButton(studio) && engineButton(ai));
    EXPECT_TRUE(engineButton(studio)->isChecked());

    engineButton(studio)->click();
    // In an exclusive pair, a click on the checked button toggles nothing. The shot therefore
    // keeps no engine of its own and goes on following its lane.
    EXPECT_FALSE(stored().photos[0].clipEngine.has_value()) << "the engine shown already is not written";
    EXPECT_TRUE(engineButton(studio)->isChecked());

    // Reaches the button as an assistive tool would, through its accessible interface rather than
    // a mouse click.
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(engineButton(ai));
    ASSERT_TRUE(access && access->actionInterface());
    access->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(stored().photos[0].clipEngine, MotionEngine::aiCinematic);

    // The studio button reads unchecked only in the rebuilt pane, so the next click is a real
    // change and not a press on the engine shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready(*sheet) && engineButton(studio) && !engineButton(studio)->isChecked(); }, 20000));
    // Switching back stores the studio engine explicitly; it does not return the shot to having
    // none.
    engineButton(studio)->click();
    EXPECT_EQ(stored().photos[0].clipEngine, MotionEngine::studioMotion);
    sheet.reset();

    // The beat montage draws every still on the device: its sheet offers no engine to choose.
    auto ririv = open(RenderFormat::ririv9x16);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready(*ririv); }, 20000));
    ASSERT_FALSE(ririv->model().units().isEmpty());
    for (QPushButton* button : ririv->detailPane()->findChildren<QPushButton*>())
        EXPECT_NE(button->text(), ai);
}

// Escape cancels the sheet: the engine and the cut go back to what they were when it opened;
// Done keeps them.
TEST_F(ClipSetupSheetTest, escapePutsBackWhatTheSheetChangedAndDoneKeepsIt)
{
    // A copy of the whole listing, made before any sheet is open, to compare both outcomes with.
    const Project before = stored();
    // Escape comes first because it leaves the listing as it was, so the second round starts from
    // the same state. After Done the changes would remain in the store.
    for (const bool done : {false, true}) {
        SCOPED_TRACE(done ? "Done" : "Escape");
        auto sheet = open(RenderFormat::horizontal16x9);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ready(*sheet); }, 20000));
        QPushButton* ai = engineButton(*sheet, QStringLiteral("AI Cinematic — Kling"));
        ASSERT_NE(ai, nullptr);
        ai->click();
        // The new engine changes the units, so the last one is read from the model only after that
        // rebuild.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ready(*sheet); }, 20000));
        sheet->removeFromCut(sheet->model().units().last());
        ASSERT_EQ(stored().photos[0].clipEngine, MotionEngine::aiCinematic);
        ASSERT_NE(stored().horizontalCut, before.horizontalCut);
        if (done)
            sheet->accept();
        else
            QTest::keyClick(sheet.get(), Qt::Key_Escape);
        EXPECT_FALSE(sheet->isVisible());
        // The comparison must equal the flag: the change is there after Done and absent after
        // Escape. One line covers both rounds, and the cut is checked in the same way.
        EXPECT_EQ(stored().photos[0].clipEngine == MotionEngine::aiCinematic, done);
        EXPECT_EQ(stored().horizontalCut != before.horizontalCut, done);
    }
}

// What others write while the sheet is open (a clip promotion, an add ending in the background)
// stays through Escape, and a shot deleted meanwhile does not come back into a lane.
TEST_F(ClipSetupSheetTest, escapeLeavesWhatOthersWroteMeanwhileAndBringsNoDeletedShotBack)
{
    const QList<QUuid> ids = ProjectPhoto::ids(project.photos);
    auto sheet = open(RenderFormat::horizontal16x9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready(*sheet); }, 20000));
    QPushButton* ai = engineButton(*sheet, QStringLiteral("AI Cinematic — Kling"));
    ASSERT_NE(ai, nullptr);
    ai->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready(*sheet); }, 20000));
    // The last unit is the kitchen, the shot that is deleted below. Cancelling would normally put
    // it back into the cut.
    sheet->removeFromCut(sheet->model().units().last());
    ASSERT_EQ(stored().horizontalCut, QList<QUuid>{ids[0]});

    StoredListing(store, project.id).set([&](Project& p) {
        p.photos[0].clipSeconds = 4.0;
        // The bath gets its move while it still has index 2. The removal in the next statement
        // shifts it to index 1, where the check below looks for it.
        p.photos[2].horizontalMove = CameraMove{};
        p.photos.removeIf([&](const ProjectPhoto& shot) { return shot.id == ids[1]; });
        p.verticalCut->removeAll(ids[1]);
    });
    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(stored().photos[0].clipEngine, std::nullopt) << "the sheet's own edit is put back";
    // The engine and the length belong to the same photo. Only the field the sheet wrote goes
    // back, so the other writer's length survives.
    EXPECT_EQ(stored().photos[0].clipSeconds, 4.0);
    EXPECT_TRUE(stored().photos[1].horizontalMove.has_value());
    EXPECT_EQ(stored().horizontalCut, QList<QUuid>{ids[0]}) << "no id of a deleted shot";
    EXPECT_FALSE(stored().horizontalExcluded.contains(ids[1]));
}

TEST_F(ClipSetupSheetTest, mixedRowsAndARenderingBadgeLookAsCommitted)
{
    makeAI();
    // Three rows of two kinds: the first two follow the lane's AI engine, and the third has the
    // studio engine as its own.
    StoredListing(store, project.id).set([](Project& p) {
        p.horizontalCut->append(p.photos[2].id);
        p.photos[2].clipEngine = MotionEngine::studioMotion;
    });
    keyStored = true;
    auto sheet = open(RenderFormat::horizontal16x9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready(*sheet) && !sheet->keyMissing(); }, 20000));
    ASSERT_EQ(sheet->model().units().size(), 3);
    const ClipUnit first = sheet->model().units().first();
    // Put into the queue directly, so the selection stays on the first unit and its badge is in
    // the picture.
    queue.enqueue(first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return queue.status(first.cacheKey) == ClipRenderQueue::Status::rendering; }, 20000));
    clock->advance(std::chrono::seconds(42));
    // The picture is taken only when each thumbnail has loaded and the badge shows the advanced
    // time, as either could still change the image.
    const auto settled = [&] {
        for (const ClipThumb* thumb : sheet->findChildren<ClipThumb*>())
            if (!thumb->hasPicture())
                return false;
        QLabel* badge = sheet->previewBox()->findChild<QLabel*>(QStringLiteral("badgeText"));
        return badge && badge->text() == QStringLiteral("Rendering… 0:42");
    };
    ASSERT_TRUE(QTest::qWaitFor(settled, 10000));
    // Lets updates that are still waiting reach the widgets before they are drawn.
    QCoreApplication::processEvents();
    EXPECT_TRUE(matchesScreenshot(widgetShot(*sheet, QColor(30, 30, 30)),
                                  QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/ClipSetupRendering.png"))),
                                  64));
    generator->openGate();
}

namespace {

// The preview box alone, once its thumbnails have their pictures.
QImage previewShot(ClipSetupSheet& sheet)
{
    // Works off waiting events first, so the picture shows the state that the caller has just
    // waited for.
    QCoreApplication::processEvents();
    return widgetShot(*sheet.previewBox(), QColor(30, 30, 30));
}

QString badgeReference(const char* name)
{
    // The references lie beside the feature tests and not among the fixtures, so the path climbs
    // out of that folder and is cleaned.
    return QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/")) + QString::fromUtf8(name) +
                           QStringLiteral(".png"));
}

QString badgeText(const ClipSetupSheet& sheet)
{
    // With no preview box or no badge the text is empty, which matches none of the texts waited
    // for.
    QLabel* label = sheet.previewBox() ? sheet.previewBox()->findChild<QLabel*>(QStringLiteral("badgeText")) : nullptr;
    return label ? label->text() : QString();
}

bool previewPictured(const ClipSetupSheet& sheet)
{
    if (!sheet.previewBox())
        return false;
    const QList<ClipThumb*> thumbs = sheet.previewBox()->findChildren<ClipThumb*>();
    // The check for an empty list matters: all_of is true for no elements, and a box without
    // thumbnails would count as loaded.
    return !thumbs.isEmpty() && std::ranges::all_of(thumbs, [](const ClipThumb* t) { return t->hasPicture(); });
}

}  // namespace

TEST_F(ClipSetupSheetTest, eachQueueBadgeOfAnAIShotLooksAsCommitted)
{
    makeAI();
    keyStored = true;
    auto sheet = open(RenderFormat::horizontal16x9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready(*sheet) && !sheet->keyMissing(); }, 20000));
    const ClipUnit first = sheet->model().units().first();

    // A reached budget keeps the unit waiting in the queue.
    ledger.setMonthlyBudget(0.5);
    ledger.append(SpendFixtures::entry(project.id, 0.5, clock->now()));
    // The queue accepts the unit and holds it while the budget is reached. The sheet's own button
    // would have refused before this point, so the test bypasses it.
    queue.enqueue(first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return badgeText(*sheet) == QStringLiteral("Queued") && previewPictured(*sheet); },
                                10000));
    EXPECT_TRUE(matchesScreenshot(previewShot(*sheet), badgeReference("ClipSetupBadgeQueued"), 64));

    // Running: the time comes from the injected clock, at an hour and more in hours.
    ledger.setMonthlyBudget(std::nullopt);
    // Clearing the budget is followed by this call to set the waiting unit going again.
    queue.resumeAfterTopUp();
    ASSERT_TRUE(QTest::qWaitFor([&] { return queue.status(first.cacheKey) == ClipRenderQueue::Status::rendering; }, 20000));
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, which the badge writes as 1:02:05. Below
    // an hour it shows minutes and seconds only.
    clock->advance(std::chrono::seconds(3725));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return badgeText(*sheet) == QStringLiteral("Rendering… 1:02:05") && previewPictured(*sheet); }, 5000));
    EXPECT_TRUE(matchesScreenshot(previewShot(*sheet), badgeReference("ClipSetupBadgeRendering"), 64));

    // The back end fails the second shot: its badge offers another try.
    generator->openGate();
    generator->failWith(VideoGeneratorError::of(VideoGeneratorError::Kind::generationFailed));
    // The preview box shows the selected unit alone, so the second shot must be selected for its
    // badge to appear.
    sheet->select(1);
    const ClipUnit second = sheet->model().units().at(1);
    queue.enqueue(second);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return badgeText(*sheet) == QStringLiteral("Render failed — try again") && previewPictured(*sheet); }, 20000));
    EXPECT_EQ(queue.status(second.cacheKey), ClipRenderQueue::Status::failed);
    EXPECT_TRUE(matchesScreenshot(previewShot(*sheet), badgeReference("ClipSetupBadgeFailed"), 64));
}

TEST_F(ClipSetupSheetTest, aStudioStillBeingPreviewedShowsItsBadgeAsCommitted)
{
    // A long shot keeps its preview film rendering well past the thumbnail's load.
    StoredListing(store, project.id).set([](Project& p) { p.horizontalStyle.clipDuration = 8.0; });
    auto sheet = open(RenderFormat::horizontal16x9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready(*sheet); }, 20000));
    // Also ends when the film is finished, so a render that was too quick fails at the next line
    // and not after the full wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return previewPictured(*sheet) || !sheet->studioRendering(); }, 20000));
    ASSERT_TRUE(sheet->studioRendering());
    EXPECT_EQ(badgeText(*sheet), QStringLiteral("Previewing…"));
    const QImage shot = previewShot(*sheet);
    // Asked again after the picture was taken: if the film had ended in between, the badge might
    // already have been gone from it.
    ASSERT_TRUE(sheet->studioRendering());
    EXPECT_TRUE(matchesScreenshot(shot, badgeReference("ClipSetupBadgePreviewing"), 64));
}

// A vertical cut whose shots' horizontal clips are in the render cache, but are no films: the
// sheet offers to reuse them, and a reused one stays "Framing…".
class ClipSetupReuseTest : public ClipSetupSheetTest {
protected:
    // Opens a horizontal sheet only to learn the cache keys of its units, then writes a file under
    // each key. The content cannot be played, so a reused clip never gets past its framing state.
    void cacheHorizontalClips()
    {
        makeAI();
        keyStored = true;
        auto wide = open(RenderFormat::horizontal16x9);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ready(*wide); }, 20000));
        // Nothing has rendered yet, so the cache folder may not exist, and opening a file in it
        // would fail.
        QDir().mkpath(cacheDir);
        for (const ClipUnit& unit : wide->model().units()) {
            QFile clip(cacheDir + u'/' + unit.cacheKey + QStringLiteral(".mp4"));
            ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
            clip.write("not a film");
        }
    }

    static QPushButton* button(QWidget* inside, const QString& text)
    {
        // Hidden buttons are skipped, so a test finds a control only when the sheet offers it to
        // the user.
        for (QPushButton* b : inside->findChildren<QPushButton*>())
            if (b->text() == text && b->isVisibleTo(inside->window()))
                return b;
        return nullptr;
    }
};

TEST_F(ClipSetupReuseTest, reuseAllTurnsEveryEligibleShotIntoAFramingPanWithItsOwnControls)
{
    // The move decides which way "Auto" pans further down: an orbit to the left goes from 0.62 to
    // 0.38.
    StoredListing(store, project.id).set([](Project& p) { p.photos[1].bRollMove = BRollMove::orbitLeft; });
    // A failed assertion in a helper ends only the helper. This wrapper ends the test as well, so
    // it does not go on without the cached clips.
    ASSERT_NO_FATAL_FAILURE(cacheHorizontalClips());
    // Reuse is switched off explicitly for both shots, so they are offered as candidates and not
    // taken as reused already.
    StoredListing(store, project.id).set([](Project& p) {
        p.photos[0].reframeFromHorizontal = false;
        p.photos[1].reframeFromHorizontal = false;
    });
    auto sheet = open(RenderFormat::vertical9x16);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready(*sheet) && !sheet->keyMissing(); }, 20000));
    ASSERT_EQ(sheet->model().reframeCandidates().size(), 2);
    QPushButton* reuseAll = button(sheet.get(), QStringLiteral("Reuse all"));
    ASSERT_NE(reuseAll, nullptr);
    QLabel* line = nullptr;
    // The text is searched beside the button, so the line found belongs to this offer.
    for (QLabel* label : reuseAll->parentWidget()->findChildren<QLabel*>())
        if (label->text().contains(QStringLiteral("can reuse")))
            line = label;
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->text().startsWith(QStringLiteral("2 scenes can reuse the horizontal render"))) << line->text().toStdString();

    int reuseWrites = 0;
    const auto counting =
        QObject::connect(&store, &ProjectStore::listingChanged, [&](const QUuid&) { ++reuseWrites; });
    reuseAll->click();
    QObject::disconnect(counting);
    // Both shots change in one write, so listeners see a single change and never a listing with
    // only one of them reused.
    EXPECT_EQ(reuseWrites, 1);
    EXPECT_TRUE(stored().photos[0].reframeFromHorizontal.value_or(false));
    EXPECT_TRUE(stored().photos[1].reframeFromHorizontal.value_or(false));
    // Waits until the offer has run out of candidates and the first unit has really turned into a
    // reframe.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready(*sheet) && sheet->model().reframeCandidates().isEmpty() &&
                                             std::holds_alternative<ClipUnit::Reframe>(sheet->model().units().first().kind); },
                                20000));
    // The row with the offer is hidden and not deleted, so the button found earlier can still be
    // asked.
    EXPECT_FALSE(reuseAll->isVisibleTo(sheet.get()));
    EXPECT_EQ(queue.inFlightCount(), 0);  // reusing pays for nothing

    // The second shot: a static pan on a clip that cannot be played yet.
    sheet->select(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return badgeText(*sheet) == QStringLiteral("Framing…") && previewPictured(*sheet); },
                                10000));
    EXPECT_TRUE(matchesScreenshot(previewShot(*sheet), badgeReference("ClipSetupBadgeFraming"), 64));
    ASSERT_EQ(sheet->framingStrips().size(), 1);
    ASSERT_NE(button(sheet->detailPane(), QStringLiteral("Static")), nullptr);
    // The pan has no end point yet, so it is static already and the button has nothing to do.
    EXPECT_FALSE(button(sheet->detailPane(), QStringLiteral("Static"))->isEnabled());

    // "Auto" pans as the shot's orbit goes.
    button(sheet->detailPane(), QStringLiteral("Auto"))->click();
    // The pan is stored as two centres, A for the start and B for the end.
    EXPECT_EQ(stored().photos[1].clip.verticalCropCenterX, 0.62);
    EXPECT_EQ(stored().photos[1].clip.verticalCropEndX, 0.38);
    ClipFramingStrip* strip = nullptr;
    const auto staticButton = [&] { return button(sheet->detailPane(), QStringLiteral("Static")); };
    // The write rebuilds the pane, so the strip is fetched again on each try. The enabled "Static"
    // button shows that the new pane knows the end point.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QList<ClipFramingStrip*> strips = sheet->framingStrips();
        strip = strips.isEmpty() ? nullptr : strips.first();
        return ready(*sheet) && strip && strip->hasPicture() && strip->width() > 0 && staticButton() &&
               staticButton()->isEnabled();
    }, 20000));
    EXPECT_EQ(sheet->model().selected(), 1);

    // A drag that starts nearer B moves B alone, written once when it ends.
    int writes = 0;
    QObject::connect(&store, &ProjectStore::listingChanged, [&](const QUuid&) { ++writes; });
    const ClipStripGeometry g = strip->geometryNow();
    const int y = strip->height() / 2;
    const auto at = [&](double f) { return QPoint(int(g.pictureLeft + g.pictureWidth * f), y); };
    // Pressed where B is drawn. Its centre of 0.38 is clamped first, because the strip cannot show
    // a window past the picture's edge.
    QTest::mousePress(strip, Qt::LeftButton, {}, at(g.clamp(0.38)));
    QTest::mouseMove(strip, at(0.3));
    QTest::mouseMove(strip, at(0.25));
    EXPECT_EQ(writes, 0);
    QTest::mouseRelease(strip, Qt::LeftButton, {}, at(0.25));
    EXPECT_EQ(writes, 1);
    // A must be untouched, although the same strip carries both centres.
    EXPECT_EQ(stored().photos[1].clip.verticalCropCenterX, 0.62);
    ASSERT_TRUE(stored().photos[1].clip.verticalCropEndX.has_value());
    // Only the direction is checked: the points were rounded to whole pixels and the window may
    // stop at the edge, so B need not land on 0.25.
    EXPECT_LT(*stored().photos[1].clip.verticalCropEndX, 0.38);

    // "Static" holds A again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready(*sheet) && staticButton() && staticButton()->isEnabled() &&
                                             sheet->framingStrips().size() == 1 &&
                                             sheet->framingStrips().first()->centreB() < 0.38; },
                                20000));
    staticButton()->click();
    EXPECT_EQ(stored().photos[1].clip.verticalCropCenterX, 0.62);
    // Holding A means that the end point is removed, not set equal to the start. The button is
    // then disabled again, as it was before "Auto".
    EXPECT_FALSE(stored().photos[1].clip.verticalCropEndX.has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready(*sheet) && staticButton() && !staticButton()->isEnabled(); }, 20000));
}
