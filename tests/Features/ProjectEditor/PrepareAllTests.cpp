/*
 * Tests the controller that counts and prepares a listing's cut, mostly with the real work
 * replaced by a fake that can be held at a gate. A recount stores a tally under a token; a run
 * reports progress and then writes its clips to the listing in one go. The gates let a test change
 * the listing, cancel, or close the editor while work is under way, and then wait for the outcome.
 * The last test uses the real count with files on disk.
 */
#include "Features/ProjectEditor/PrepareAll.h"

#include "EditorViewFixture.h"
#include "Features/ProjectEditor/PrepareTallyRules.h"
#include "Platform/Tasks.h"
#include "Services/Composition/ClipPlanning/ClipUnits.h"
#include "Services/VideoGenerator/KlingQualities.h"
#include "Services/VideoGenerator/KlingVideoGenerator.h"
#include "support/MediaFixtures.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTest>

#include <atomic>
#include <future>
#include <mutex>

namespace {

using ClipPromoter::ConformPlan;
using ClipPromoter::PreparedConform;

// A promoter whose count says how many media the plan held and whose run brings in one clip per
// still of the horizontal cut, baking each; either can be held at a gate until the test lets go.
struct FakePromoter {
    // Atomic because the work runs off the test's thread: on that thread, a count held at its gate
    // would block the very test that is to open it.
    std::atomic<int> counts = 0;
    std::atomic<int> runs = 0;
    std::shared_future<void> countGate;
    std::shared_future<void> runGate;
    bool runHonoursStop = true;

    // The functions hold this object by address and read the gates when called. A test can
    // therefore set a gate after the controller has its promoter, and the fake must outlive every
    // run.
    PrepareAll::Promoter promoter()
    {
        PrepareAll::Promoter fake;
        fake.count = [this](const ConformPlan& plan, const QString&) {
            const int call = ++counts;
            // Only the first count waits, so one made after a change goes straight through.
            if (call == 1 && countGate.valid())
                countGate.wait();
            // Counts all media, clips too, so the first figure shows which state of the listing
            // the plan was made from.
            return PrepareTally{int(plan.project.photos.size()), 0, 0, 0};
        };
        fake.prepare = [this](const ConformPlan& plan, const ClipPromoter::BakeProgress& progress, std::stop_token stop) {
            ++runs;
            PreparedConform prepared;
            // Wakes every 2 ms so that a stop is noticed while the gate is still shut; a plain
            // wait would sleep through it.
            if (runGate.valid())
                while (runGate.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready)
                    if (runHonoursStop && stop.stop_requested()) {
                        prepared.cancelled = true;
                        return prepared;
                    }
            QList<QUuid> stills;
            for (const ProjectPhoto& item : plan.project.media(RenderFormat::horizontal16x9))
                if (item.kind == MediaKind::still)
                    stills.append(item.id);
            for (qsizetype i = 0; i < stills.size(); ++i) {
                // Each swap pairs a new clip with the still it replaces. For two stills the
                // progress goes 1 of 2, then 2 of 2.
                ProjectPhoto clip = ProjectPhoto::make(QStringLiteral("/clips/%1.mp4").arg(i), MediaKind::video);
                clip.sourceStillIDs = QList<QUuid>{stills[i]};
                prepared.swaps.append({clip, {stills[i]}});
                progress(int(i + 1), int(stills.size()));
            }
            prepared.outcome.conformed = int(stills.size());
            prepared.outcome.baked = int(stills.size());
            return prepared;
        };
        return fake;
    }
};

// Opens an editor on a listing with two stills and gives its controller the fake promoter. The
// progress values shown are gathered in seen without repeats, since the editor may refresh several
// times at one value.
class PrepareAllTest : public EditorViewFixture {
protected:
    PrepareAllTest()
    {
        addMedia(MediaKind::still, true);
        addMedia(MediaKind::still, true);
        open();
        prepare = new PrepareAll(*editor, fake.promoter());
        QObject::connect(editor.get(), &ListingEditor::refreshed, editor.get(), [this] {
            if (const auto& progress = editor->state().prepProgress; progress && !seen.contains(*progress))
                seen.append(*progress);
        });
    }

    const EditorState& state() const { return editor->state(); }

    // A timeout leaves this helper but not the test that called it, as a fatal gtest check returns
    // only from its own function.
    void settleCount()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !state().tallyLoading; }, 5000));
    }
    void settleRun()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !state().conformRunning; }, 5000));
    }

    // The question must be open, and the result is null when no button has that text.
    QAbstractButton* answer(const QString& text) const
    {
        for (QAbstractButton* button : prepare->confirmation()->buttons())
            if (button->text() == text)
                return button;
        return nullptr;
    }

    FakePromoter fake;
    PrepareAll* prepare = nullptr;
    QList<PrepProgress> seen;
};

}  // namespace

TEST_F(PrepareAllTest, countsOnceUnderAKeyAndAgainWhenTheKeyChanges)
{
    EXPECT_EQ(&PrepareAll::of(*editor), prepare) << "the editor's own controller is found again";
    prepare->recount();
    EXPECT_TRUE(state().tallyLoading);
    settleCount();
    ASSERT_TRUE(state().prepareTally);
    EXPECT_EQ(state().prepareTally->studioToBake, 2);
    EXPECT_EQ(state().lastTallyToken, prepare->currentToken());

    // Nothing has changed, so the token is the same and the promoter is not asked again: the count
    // stays at 1.
    prepare->recount();
    EXPECT_FALSE(state().tallyLoading) << "a stored tally under the same key is shown at once";
    EXPECT_EQ(fake.counts, 1);

    // One more still changes the token, so the next recount reaches the promoter, now with three
    // media.
    addMedia(MediaKind::still, false);
    prepare->recount();
    EXPECT_TRUE(state().prepareTally) << "the stored rows stay while the recount runs";
    settleCount();
    EXPECT_EQ(fake.counts, 2);
    EXPECT_EQ(state().prepareTally->studioToBake, 3);
}

TEST_F(PrepareAllTest, aCountUnderAnOlderKeyIsDroppedAndCountedAgain)
{
    std::promise<void> release;
    fake.countGate = release.get_future().share();
    prepare->recount();
    const QString older = prepare->currentToken();
    addMedia(MediaKind::video, false);  // the key moves on while the first count waits
    release.set_value();
    // Loading ends only when the second count is in. The held one was planned with two media, so
    // its tally of 2 belongs to the older token and must not be stored.
    settleCount();
    EXPECT_EQ(fake.counts, 2);
    EXPECT_NE(state().lastTallyToken, older);
    EXPECT_EQ(state().lastTallyToken, prepare->currentToken());
    EXPECT_EQ(state().prepareTally->studioToBake, 3) << "the tally is the newer listing's";
}

TEST_F(PrepareAllTest, aListingWithoutStillsCountsNothingAndDropsTheTally)
{
    prepare->recount();
    settleCount();
    // With no still left, the recount clears the tally without asking the promoter, which is why
    // the count stays at 1.
    host.write(listing.id, [](Project& project) {
        for (ProjectPhoto& item : project.photos)
            item.kind = MediaKind::video;
    });
    prepare->recount();
    EXPECT_FALSE(state().prepareTally);
    EXPECT_FALSE(state().tallyLoading);
    EXPECT_EQ(fake.counts, 1);
}

TEST_F(PrepareAllTest, cancellingTheQuestionChangesNothingAndPrepareAllRunsOnceAndWritesOnce)
{
    prepare->recount();
    settleCount();
    // A copy, so the comparison after Cancel covers the whole listing.
    const Project before = *host.listing();

    prepare->askToRun();
    ASSERT_TRUE(prepare->confirmation());
    EXPECT_TRUE(state().showConformConfirm);
    EXPECT_EQ(prepare->confirmation()->text(), QStringLiteral("Prepare the cut?"));
    EXPECT_EQ(prepare->confirmation()->informativeText(), PrepareTallyRules::confirmMessage(state().prepareTally));
    answer(QStringLiteral("Cancel"))->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(state().showConformConfirm);
    EXPECT_EQ(*host.listing(), before);
    EXPECT_EQ(state().prepareStamp, 0);
    EXPECT_FALSE(state().conformResult);
    EXPECT_EQ(fake.runs, 0);

    std::promise<void> release;
    // The gate is shut before the question is answered, so the run is sure to be still going
    // during the checks below.
    fake.runGate = release.get_future().share();
    prepare->askToRun();
    answer(QStringLiteral("Prepare All"))->click();
    EXPECT_TRUE(state().conformRunning);
    EXPECT_FALSE(state().prepProgress) << "\"Bringing clips in…\" until the first bake";
    prepare->run();  // a second run cannot start while one goes
    addMedia(MediaKind::still, false);  // added while the run prepares
    const QUuid added = host.listing()->photos.last().id;
    int writes = 0;
    // Connected after the late still was added, so that write is not counted; a change to another
    // listing adds 0.
    QObject::connect(&store, &ProjectStore::listingChanged, editor.get(), [&](const QUuid& id) { writes += id == listing.id; });
    release.set_value();
    settleRun();

    EXPECT_EQ(fake.runs, 1);
    EXPECT_EQ(writes, 1) << "the listing is written once";
    EXPECT_EQ(seen, (QList<PrepProgress>{{1, 2}, {2, 2}}));
    EXPECT_FALSE(state().prepProgress);
    EXPECT_EQ(state().prepareStamp, 1);
    EXPECT_EQ(state().conformResult,
              QStringLiteral("Brought 2 clips into the cut (2 baked from Zivado Veziva, free) \u00B7 2 stills moved to the shelf"));
    const Project& after = *host.listing();
    // Two stills, their two clips and the late still make 5: a replaced still stays among the
    // photos and is listed as shelved.
    EXPECT_EQ(after.photos.size(), 5);
    EXPECT_EQ(after.shelvedIDs.size(), 2);
    EXPECT_TRUE(std::ranges::any_of(after.photos, [&](const ProjectPhoto& item) { return item.id == added; }));
    EXPECT_NE(prepare->currentToken(), state().lastTallyToken) << "the new stamp asks for a recount";
}

TEST_F(PrepareAllTest, aStoppedRunLeavesTheListingAsItWas)
{
    const Project before = *host.listing();
    // With true the fake may return early as cancelled; with false it hands back finished clips,
    // and the controller has to discard them because of the stop.
    for (const bool honours : {true, false}) {
        // A promise can be fulfilled only once, so each round needs its own gate.
        std::promise<void> release;
        fake.runGate = release.get_future().share();
        fake.runHonoursStop = honours;  // false: stopped while the clips were being claimed
        prepare->run();
        ASSERT_TRUE(state().conformRunning);
        prepare->cancel();
        release.set_value();
        settleRun();
        EXPECT_EQ(*host.listing(), before) << honours;
        EXPECT_FALSE(state().conformResult) << honours;
        EXPECT_EQ(state().prepareStamp, 0) << honours;
    }
}

TEST_F(PrepareAllTest, aRunWritesItsListingByIdAfterItsEditorHasGone)
{
    std::promise<void> release;
    fake.runGate = release.get_future().share();
    prepare->run();
    editor.reset();
    release.set_value();
    // The editor's state is gone, so the test watches the stored listing instead: 2 stills + 2
    // clips = 4.
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.listing()->photos.size() == 4; }, 5000));
    EXPECT_EQ(host.listing()->shelvedIDs.size(), 2);
}

TEST_F(PrepareAllTest, nothingReadyKeepsTheQuestionClosedAndFabricateOpensTheHorizontalSetup)
{
    // The tally is put in by hand, with nothing ready, so no count has to run. Starting from the
    // vertical format makes the switch to horizontal visible.
    editor->editState([](EditorState& s) {
        s.prepareTally = PrepareTally{0, 0, 1, 0.25};
        s.editingFormat = RenderFormat::vertical9x16;
    });
    prepare->askToRun();
    EXPECT_FALSE(prepare->confirmation());
    EXPECT_FALSE(state().showConformConfirm);
    prepare->fabricateWaiting();
    EXPECT_EQ(state().editingFormat, RenderFormat::horizontal16x9);
    EXPECT_TRUE(state().showClipStudio);
}

TEST_F(PrepareAllTest, theOnDeviceCountFindsCachedClipsOfTheCurrentTierOnly)
{
    host.write(listing.id, [&](Project& project) {
        project.photos.clear();
        // Sets an empty list rather than none, because the loop appends through it.
        project.horizontalCut = QList<QUuid>();
        for (int i = 0; i < 2; ++i) {
            // Each picture gets its own colour, so the two files differ in content and not only in
            // name.
            ProjectPhoto still = ProjectPhoto::make(
                MediaFixtures::writeJpeg(root.filePath(QStringLiteral("shoot/%1.jpg").arg(i)), {32, 24}, 0,
                                         QColor(40 * i, 90, 200)),
                MediaKind::still);
            project.photos.append(still);
            project.horizontalCut->append(still.id);
        }
    });
    const ConformPlan studio = prepare->planFor(*host.listing());
    EXPECT_EQ(PrepareAll::countPlan(studio, {}), (PrepareTally{2, 0, 0, 0})) << "a lane on Zivado Veziva bakes";

    host.write(listing.id, [](Project& project) { project.walkthroughMode = true; });
    const ConformPlan ai = prepare->planFor(*host.listing());
    const PrepareTally waiting = PrepareAll::countPlan(ai, {});
    ASSERT_GE(waiting.aiWaiting, 1);
    EXPECT_EQ(waiting.aiCached, 0);
    EXPECT_GT(waiting.waitingCost, 0);

    // Built with the plan's own quality, because the cache key depends on it and must match the
    // one the count looks for.
    const KlingVideoGenerator generator(QString(), ai.quality, QStringLiteral("kling"),
                                        KlingVideoGenerator::configuredHosts(Defaults::standard()));
    QString key;
    // One clip of either kind will do, so the loop simply keeps the last key it meets.
    for (const ClipUnit& unit : ClipUnits::units(ai.horizontalJob, RenderFormat::horizontal16x9, generator, ai.cacheDirectory))
        if (std::holds_alternative<ClipUnit::KlingBRoll>(unit.kind) || std::holds_alternative<ClipUnit::KlingPair>(unit.kind))
            key = unit.cacheKey;
    ASSERT_FALSE(key.isEmpty());
    QDir().mkpath(ai.cacheDirectory);
    QFile clip(QDir(ai.cacheDirectory).filePath(key + QStringLiteral(".mp4")));
    ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
    // An empty file under the key's name is enough: that unit moves from waiting to cached, and
    // the others stay as they were.
    clip.close();
    const PrepareTally one = PrepareAll::countPlan(ai, {});
    EXPECT_EQ(one.aiCached, 1);
    EXPECT_EQ(one.aiWaiting, waiting.aiWaiting - 1);

    // The tier reaches the count twice, through the setting that the plan is made from and as an
    // argument.
    root.defaults().setString(QString::fromLatin1(KlingQualities::settingsKey), QStringLiteral("pro"));
    const PrepareTally pro = PrepareAll::countPlan(prepare->planFor(*host.listing()), QStringLiteral("pro"));
    EXPECT_EQ(pro.aiCached, 0) << "a clip of another tier has another key";
    // Compared with the tally taken before any clip was cached, since all units wait again under
    // the new tier. The cost grows by 0.112 / 0.084, a third: 0.84 would become 1.12.
    EXPECT_NEAR(pro.waitingCost, waiting.waitingCost / 0.084 * 0.112, 1e-9);
}
