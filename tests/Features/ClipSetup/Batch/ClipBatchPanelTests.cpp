/*
 * Drives a batch panel attached to a clip setup sheet through its own buttons and menu entries,
 * then reads the outcome back from labels, the store, the settings and the export folder. The
 * fixture gives the sheet and the panel the same queue, ledger, clock and cache directory, and a
 * fake generator stands behind the queue. What the panel changes reaches the sheet's units later,
 * by a rebuild. A test therefore opens the sheet, notes the unit keys where it needs them, acts,
 * and waits for the model to settle before it checks further.
 */
#include "Features/ClipSetup/Batch/ClipBatchPanel.h"

#include "Features/ClipSetup/Batch/ClipBatchFooterBar.h"
#include "Features/ClipSetup/Batch/ClipBatchHeaderBar.h"
#include "Features/ClipSetup/Batch/ClipCreditCheck.h"
#include "Features/ClipSetup/Batch/ClipCreditsBanner.h"
#include "Features/ClipSetup/ClipSetupSheet.h"
#include "Models/Listing/Project.h"
#include "Platform/Defaults.h"
#include "Services/Composition/ClipPlanning/ClipGenerationRegistry.h"
#include "Services/Composition/ClipPromotion/Promotion.h"
#include "Services/VideoGenerator/KlingQualities.h"
#include "Services/VideoGenerator/VideoGeneratorError.h"
#include "Store/ProjectStore.h"
#include "Support/SpendLedger.h"
#include "support/FakeClock.h"
#include "support/FakeVideoGenerator.h"
#include "support/MediaFixtures.h"
#include "support/SpendFixtures.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMediaPlayer>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A real clip setup sheet over a temporary store and render cache with the batch panel attached
// as the application attaches it; the tier is kept in the standard settings, as the sheet reads it.
class ClipBatchPanelTest : public ::testing::Test {
protected:
    ClipBatchPanelTest()
    {
        // This setting lives outside the temporary root, so a tier left by an earlier test would
        // decide the first unit keys. It is removed here and again in the destructor.
        Defaults::standard().remove(QString::fromLatin1(KlingQualities::settingsKey));
        project.horizontalStyle.clipDuration = 1.0;
        project.verticalStyle.clipDuration = 1.0;
        // With both flags on, the cut counts as having AI although no still has an engine of its
        // own. The studio lane test turns them off in the store to start from a cut without AI.
        project.walkthroughMode = true;
        project.verticalWalkthrough = true;
        // Stills of other pictures, so that their clips have keys of their own.
        const struct {
            const char* name;
            QColor left;
        } stills[] = {{"porch.jpg", Qt::red}, {"kitchen.jpg", Qt::darkGreen}, {"bath.jpg", Qt::darkCyan}};
        for (const auto& [name, left] : stills) {
            const QString path = MediaFixtures::writeJpeg(root.filePath(QString::fromUtf8(name)), QSize(320, 180), 0,
                                                          left, Qt::white);
            project.photos.append(ProjectPhoto::make(path, MediaKind::still));
        }
        const QList<QUuid> ids = ProjectPhoto::ids(project.photos);
        // The third still stays out of both cuts: the sheet has two units while the listing holds
        // three photos, and the tests rely on both numbers.
        project.horizontalCut = QList<QUuid>{ids[0], ids[1]};
        project.verticalCut = QList<QUuid>{ids[0], ids[1]};
        // The store receives a copy, so later edits made through the panel do not show in the
        // project member. Its id stays good for looking the listing up.
        store.setProjects({project});
        // The generator is shared with the fixture, which lets a test make it fail later, while
        // the queue is already in use.
        queue.setGeneratorOverride(generator);
        // QFile does not create missing directories, so the cache folder must exist before
        // plantClip writes into it.
        QDir().mkpath(cacheDir);
        QDir().mkpath(exportDir);
    }

    ~ClipBatchPanelTest() override { Defaults::standard().remove(QString::fromLatin1(KlingQualities::settingsKey)); }

    // The queue, ledger, clock and cache folder are the same objects and path the panel gets, so a
    // clip planted or a state set once is seen from both sides.
    ClipSetupSheet::Services sheetServices()
    {
        ClipSetupSheet::Services s;
        s.queue = &queue;
        s.ledger = &ledger;
        s.clock = clock;
        s.providerKeyStored = [] { return true; };
        s.openUrl = [](const QUrl&) {};
        s.cacheDirectory = cacheDir;
        s.player = [](const QUrl&, QObject* parent) { return new QMediaPlayer(parent); };
        return s;
    }

    // Replaces what would leave the test: the folder dialog answers at once with exportDir, reveal
    // records the folder instead of opening it, and prepareAll just counts. The lambdas hold this,
    // which works because each sheet is local to a test body and is gone before the fixture.
    ClipBatchPanel::Services panelServices()
    {
        ClipBatchPanel::Services s;
        s.defaults = &Defaults::standard();
        s.queue = &queue;
        s.ledger = &ledger;
        s.clock = clock;
        s.cacheDirectory = cacheDir;
        s.cameraMovesOn = [] { return false; };
        s.openUrl = [](const QUrl&) {};
        s.chooseFolder = [this](QWidget*) { return std::optional<QString>(exportDir); };
        s.reveal = [this](const QString& folder) { revealed.append(folder); };
        s.prepareAll = [this] { ++prepareRuns; };
        return s;
    }

    // The sheet with its panel, once its units are read.
    std::unique_ptr<ClipSetupSheet> open()
    {
        auto sheet =
            std::make_unique<ClipSetupSheet>(StoredListing(store, project.id), RenderFormat::horizontal16x9, sheetServices());
        // The fixture keeps a plain pointer and does not delete the panel; the tests use it while
        // the returned sheet is alive.
        panel = new ClipBatchPanel(*sheet, StoredListing(store, project.id), panelServices());
        sheet->show();
        // Both conditions are needed, since a model that is not building may still have no units.
        // This is an EXPECT because gtest's ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet->model().building() && !sheet->model().units().isEmpty(); }, 20000));
        return sheet;
    }

    // The keys come in unit order, so comparing two lists notices a changed order as well as a
    // changed key.
    QStringList unitKeys(const ClipSetupSheet& sheet) const
    {
        QStringList keys;
        for (const ClipUnit& unit : sheet.model().units())
            keys << unit.cacheKey;
        return keys;
    }

    // Waits until the sheet's units are rebuilt to keys other than these.
    bool rebuiltFrom(const ClipSetupSheet& sheet, const QStringList& before) const
    {
        // The caller must take the earlier keys before it clicks. If the rebuild ends with the
        // same keys, the wait runs out after 20 seconds and returns false.
        return QTest::qWaitFor([&] { return !sheet.model().building() && unitKeys(sheet) != before; }, 20000);
    }

    // The text of the footer's showing label that starts so, empty when none does.
    QString footerLine(const QString& start) const
    {
        // Visibility is asked relative to the footer, so a label hidden inside it is passed over
        // even if it still holds an old text.
        for (QLabel* label : panel->footer()->findChildren<QLabel*>())
            if (label->isVisibleTo(panel->footer()) && label->text().startsWith(start))
                return label->text();
        return {};
    }

    // Finds the first button at any depth with exactly this caption. Captions change with the
    // state, so a successful lookup also proves the caption, and null means that no button carries
    // it now.
    template<typename Button>
    static Button* buttonIn(QWidget* parent, const QString& text)
    {
        for (Button* button : parent->findChildren<Button*>())
            if (button->text() == text)
                return button;
        return nullptr;
    }

    // Looks through the button's own menu and not into submenus; the button must already have a
    // menu.
    static QAction* menuAction(QToolButton* button, const QString& text)
    {
        for (QAction* action : button->menu()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    // Makes a unit count as rendered without running the queue, by writing a file named after its
    // key. The file closes when the helper returns, so its bytes are on disk before the next
    // click. A failed ASSERT leaves just this helper and not the calling test.
    void plantClip(const QString& key) const
    {
        QFile clip(cacheDir + u'/' + key + QStringLiteral(".mp4"));
        ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
        clip.write(FakeVideoGenerator::clipBytes());
    }

    // Looks the listing up again at each call, so a check after a click sees what the panel wrote
    // and not the fixture's own copy.
    const Project& stored() { return *StoredListing(store, project.id).get(); }

    // The order of these members matters: the root comes before everything that takes a path or
    // settings from it, and the clock, registry and cache path come before the queue that is built
    // from them. Destruction runs the other way, so the registry outlives the queue that points to
    // it.
    TempAppRoot root;
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.filePath(QStringLiteral("store"))};
    Project project = Project::make(QStringLiteral("Oak"), QStringLiteral("1 Oak St"));
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(QDateTime::currentDateTimeUtc());
    ClipGenerationRegistry registry{clock};
    QString cacheDir = root.filePath(QStringLiteral("RenderCache"));
    QString exportDir = root.filePath(QStringLiteral("Exported Clips"));
    std::shared_ptr<FakeVideoGenerator> generator = std::make_shared<FakeVideoGenerator>();
    SpendLedger ledger{root.defaults(), QString(), clock};
    ClipRenderQueue queue{ClipRenderQueue::Environment{clock, &registry, cacheDir}};
    ClipBatchPanel* panel = nullptr;
    QStringList revealed;
    int prepareRuns = 0;
};

}  // namespace

TEST_F(ClipBatchPanelTest, aTierIsStoredAndRekeysTheUnitsAndTheFreeEngineTakesEveryStill)
{
    auto sheet = open();
    ASSERT_TRUE(sheet->model().cutHasAI());
    // Kept for two comparisons: the Pro keys must differ from these, and the keys after switching
    // back must equal them.
    const QStringList standard = unitKeys(*sheet);

    auto* pro = buttonIn<QToolButton>(panel->header(), QStringLiteral("Pro · 1080p"));
    ASSERT_NE(pro, nullptr);
    ASSERT_TRUE(pro->isVisibleTo(panel->header()));
    pro->click();
    EXPECT_EQ(Defaults::standard().stringValue(QString::fromLatin1(KlingQualities::settingsKey)),
              KlingQualities::rawValue(KlingQuality::pro));
    ASSERT_TRUE(rebuiltFrom(*sheet, standard)) << "a tier renders other clips";
    EXPECT_EQ(panel->header()->context().tier, KlingQuality::pro);

    // Back on the first tier its earlier renders are the same clips again.
    const QStringList proKeys = unitKeys(*sheet);
    buttonIn<QToolButton>(panel->header(), QStringLiteral("Standard · 720p"))->click();
    ASSERT_TRUE(rebuiltFrom(*sheet, proKeys));
    EXPECT_EQ(unitKeys(*sheet), standard);

    auto* engines = buttonIn<QToolButton>(panel->header(), QStringLiteral("Engines"));
    ASSERT_NE(engines, nullptr);
    QAction* free = menuAction(engines, QStringLiteral("All Zivado Veziva — free"));
    ASSERT_NE(free, nullptr);
    free->trigger();
    // The first two photos are the ones in the cut. The store already holds their new engine when
    // trigger returns, while the sheet's model has to be waited for below.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(stored().photos[i].clipEngine, MotionEngine::studioMotion) << i;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->model().building() && !sheet->model().cutHasAI(); }, 20000));
    EXPECT_FALSE(footerLine(QStringLiteral("Zivado Veziva previews are free")).isEmpty());
    EXPECT_FALSE(panel->header()->context().cutHasAI);
}

// The steps build on each other: an export with nothing rendered, an export with one of two clips,
// and then a promotion that uses the same planted clip.
TEST_F(ClipBatchPanelTest, exportWritesTheRenderedClipsIntoTheChosenFolderAndPromotionAddsADerivedListing)
{
    auto sheet = open();
    const QList<ClipUnit> units = sheet->model().units();
    ASSERT_EQ(units.size(), 2);
    auto* exportButton = buttonIn<QPushButton>(panel->footer(), QStringLiteral("Export Clips…"));
    ASSERT_NE(exportButton, nullptr);

    // Nothing rendered yet: nothing goes out and no folder opens.
    exportButton->click();
    EXPECT_EQ(footerLine(QStringLiteral("Nothing exported")),
              QStringLiteral("Nothing exported — no clips are rendered yet. Run Fabricate All first."));
    EXPECT_TRUE(revealed.isEmpty());
    EXPECT_TRUE(QDir(exportDir).isEmpty());

    // One of the two units gets a file, so the export must report one clip written and one not
    // rendered yet.
    plantClip(units[0].cacheKey);
    exportButton->click();
    const QString line = footerLine(QStringLiteral("Exported "));
    EXPECT_TRUE(line.startsWith(QStringLiteral("Exported 1 clip to “Exported Clips”"))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("1 not rendered yet"))) << line.toStdString();
    // Exactly one entry also proves that the empty export above revealed nothing.
    EXPECT_EQ(revealed, QStringList{exportDir});
    const QStringList written = QDir(exportDir).entryList({QStringLiteral("*.mp4")}, QDir::Files);
    ASSERT_EQ(written.size(), 1);
    QFile copy(QDir(exportDir).filePath(written.first()));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The bytes are compared because a file of the right type could still be empty or cut short.
    EXPECT_EQ(copy.readAll(), FakeVideoGenerator::clipBytes());

    auto* more = buttonIn<QToolButton>(panel->footer(), QStringLiteral("…"));
    ASSERT_NE(more, nullptr);
    QAction* promote = menuAction(more, QStringLiteral("Promote to Footage (separate listing)"));
    ASSERT_NE(promote, nullptr);
    promote->trigger();
    const QString derived = ClipPromoter::derivedName(QStringLiteral("Oak"));
    const Project* made = nullptr;
    for (const Project& listing : store.projects())
        if (listing.name == derived)
            made = &listing;
    ASSERT_NE(made, nullptr) << "the derived listing is in the store";
    EXPECT_EQ(made->photos.first().kind, MediaKind::video);
    EXPECT_FALSE(footerLine(QStringLiteral("Created “") + derived + QStringLiteral("” — ")).isEmpty())
        << footerLine(QString()).toStdString();
    // Three photos are the two of the cut and the one outside it, so promotion added its video to
    // the new listing and not to this one.
    EXPECT_EQ(stored().photos.size(), 3) << "the source listing is not changed";
}

TEST_F(ClipBatchPanelTest, prepareAllShowsItsProgressAndResultAndTheBannerShowsOnlyForCredits)
{
    auto sheet = open();
    const QList<ClipUnit> units = sheet->model().units();
    EXPECT_NE(buttonIn<QPushButton>(panel->footer(), QStringLiteral("Prepare All · $0")), nullptr);

    // The test sets the progress itself; the pair is the step and the total, shown as 1/3.
    panel->setPrepareState(true, std::pair{1, 3});
    QPushButton* running = buttonIn<QPushButton>(panel->footer(), QStringLiteral("Preparing 1/3…"));
    ASSERT_NE(running, nullptr);
    EXPECT_FALSE(running->isEnabled());
    EXPECT_FALSE(sheet->body()->isEnabled()) << "the units are not edited while they are prepared";
    const QStringList before = unitKeys(*sheet);
    panel->setPrepareState(false, std::nullopt, QStringLiteral("Prepared 2 clips."));
    EXPECT_TRUE(sheet->body()->isEnabled());
    EXPECT_EQ(footerLine(QStringLiteral("Prepared")), QStringLiteral("Prepared 2 clips."));
    QPushButton* idle = buttonIn<QPushButton>(panel->footer(), QStringLiteral("Prepare All · $0"));
    ASSERT_NE(idle, nullptr);
    EXPECT_TRUE(idle->isEnabled());
    // Enabling the sheet again may set off a rebuild, so the keys are compared once none is
    // running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->model().building(); }, 20000));
    EXPECT_EQ(unitKeys(*sheet), before);
    EXPECT_EQ(prepareRuns, 0) << "only a confirmed Prepare All runs";

    // A queue held by the monthly budget speaks with the budget's words, never with the banner.
    EXPECT_FALSE(panel->banner()->isVisibleTo(sheet.get()));
    // The budget of 0.5 is used up by an entry of 0.5 dated by the shared clock, so nothing is
    // left for the clip enqueued next and the queue pauses before rendering it.
    ledger.setMonthlyBudget(0.5);
    ledger.append(SpendFixtures::entry(project.id, 0.5, clock->now()));
    queue.enqueue(units[0]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return queue.pause() == ClipRenderQueue::Pause::budget; }, 20000));
    EXPECT_FALSE(panel->banner()->isVisibleTo(sheet.get()));
    EXPECT_EQ(footerLine(QStringLiteral("Monthly AI budget")), ClipRenderQueue::budgetText);

    // Out of credits the banner shows, counting the waiting clip.
    ledger.setMonthlyBudget(std::nullopt);
    // The budget is lifted and the failure set before the queue resumes. In another order the clip
    // could be held by the budget again or be rendered by the fake.
    generator->failWith(VideoGeneratorError::of(VideoGeneratorError::Kind::outOfCredits));
    queue.resumeAfterTopUp();
    // Waiting for the queue to stop draining as well lets the clip settle back among the waiting
    // ones before the banner's count is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return queue.outOfCredits() && !queue.isDraining(); }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->banner()->isVisibleTo(sheet.get()); }, 5000));
    QStringList bannerTexts;
    for (QLabel* label : panel->banner()->findChildren<QLabel*>())
        bannerTexts << label->text();
    EXPECT_TRUE(bannerTexts.contains(ClipCreditCheck::bannerText(std::nullopt, 1))) << bannerTexts.join(u'|').toStdString();
    EXPECT_NE(buttonIn<QPushButton>(panel->banner(), QStringLiteral("Check & Resume")), nullptr);

    // A cut without AI shows no banner even while the queue waits for credits.
    menuAction(buttonIn<QToolButton>(panel->header(), QStringLiteral("Engines")), QStringLiteral("All Zivado Veziva — free"))
        ->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->model().building() && !sheet->model().cutHasAI(); }, 20000));
    EXPECT_FALSE(panel->banner()->isVisibleTo(sheet.get()));
}

TEST_F(ClipBatchPanelTest, theAIEngineTakesEveryStillOfAStudioLane)
{
    // The flags are changed in the store before the sheet opens, because the sheet builds its
    // first units from the stored listing.
    StoredListing(store, project.id).set([](Project& p) {
        p.walkthroughMode = false;
        p.verticalWalkthrough = false;
    });
    auto sheet = open();
    ASSERT_FALSE(sheet->model().cutHasAI());
    menuAction(buttonIn<QToolButton>(panel->header(), QStringLiteral("Engines")), QStringLiteral("All AI Cinematic — Kling"))
        ->trigger();
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(stored().photos[i].clipEngine, MotionEngine::aiCinematic) << i;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->model().building() && sheet->model().cutHasAI(); }, 20000));
    EXPECT_TRUE(panel->header()->context().cutHasAI);
    QPushButton* fabricate = nullptr;
    // Matched by its beginning, since the amount after the dollar sign depends on prices this test
    // does not fix. The 2 counts both stills of the cut, neither of them rendered.
    for (QPushButton* button : panel->footer()->findChildren<QPushButton*>())
        if (button->text().startsWith(QStringLiteral("Fabricate All (2) ≈ $")))
            fabricate = button;
    ASSERT_NE(fabricate, nullptr);
    EXPECT_TRUE(fabricate->isEnabled());
}
