/*
 * Drives a RenderCoordinator with a fake film renderer whose films can be held, released or made
 * to fail, so tests decide the order of events. A request goes in through start, launch or
 * RenderLaunch; progress, status, telemetry, recorded failures and spending come out and are
 * compared. Work finishes away from the calling code, so tests wait for a state before checking
 * it, and process pending events before claiming that nothing happened. Later fixtures add the
 * budget question, pricing before a launch, and cover pictures.
 */
#include "Services/Composition/RenderCoordinator.h"

#include "Services/Composition/RenderLaunch.h"

#include "Models/Presets/SharePreset.h"
#include "Platform/Defaults.h"
#include "Store/ProjectStore.h"
#include "Support/SpendLedger.h"
#include "Support/StyleMemory.h"
#include "support/FakeClock.h"
#include "support/FakeFilmRenderer.h"
#include "support/FakeVideoGenerator.h"
#include "support/StoreFixtures.h"
#include "support/TempAppRoot.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace RenderCoordinatorTesting {

using Status = RenderCoordinator::Status;
using Line = RenderCoordinator::TargetProgress;

// Counts a signal's emissions from now on.
template <class Sender, class Signal>
std::shared_ptr<int> counter(Sender* sender, Signal signal)
{
    // The count is shared with the connection, which lives as long as the sender, so a signal sent
    // after the test drops its pointer still has somewhere to count.
    auto count = std::make_shared<int>(0);
    QObject::connect(sender, signal, [count] { ++*count; });
    return count;
}

// The tag doubles as the file tag, so with the folder used by request() the film becomes
// /out/<tag>.mp4.
SharePreset preset(const QString& tag, RenderFormat format)
{
    return SharePreset{tag, tag, QString(), format, RenderVariant::branded, true, tag};
}

// The names run against the order in which the tests ask for them, so a sorted list of films can
// be told from one in order of request or completion.
const SharePreset wideB = preset(QStringLiteral("b-wide"), RenderFormat::horizontal16x9);
const SharePreset wideA = preset(QStringLiteral("a-wide"), RenderFormat::horizontal16x9);
const SharePreset tall = preset(QStringLiteral("c-tall"), RenderFormat::vertical9x16);

// One telemetry signal as it was handed over, kept for comparison.
struct Sent {
    QString type;
    QMap<QString, QString> payload;
    std::optional<double> value;
};

// Members are destroyed in reverse order, so the coordinator goes first, while the ledger, the
// renderer and the lists its callbacks write to still exist. Keep it last when adding members.
class RenderCoordinatorTest : public ::testing::Test {
protected:
    RenderCoordinatorTest()
    {
        listing = Project::make(QStringLiteral("Elm Street"), QStringLiteral("1 Elm Street"));
        listing.price = QStringLiteral("$1,250,000");
        ledger = std::make_unique<SpendLedger>(root.defaults(), QString(), clock);
        coordinator = make();
    }

    // The callbacks append to this fixture's lists, so a coordinator made here must not outlive
    // the fixture. With countsSuccess off, a finished render leaves the stored success count
    // alone.
    std::unique_ptr<RenderCoordinator> make(bool countsSuccess = true)
    {
        RenderCoordinator::Services services;
        services.countsSuccess = countsSuccess;
        services.pipeline = films.pipeline();
        services.clock = clock;
        services.telemetry = [this](const QString& type, const QMap<QString, QString>& payload,
                                    std::optional<double> value) { sent.append({type, payload, value}); };
        services.recordFailure = [this](const RenderFailure& failure, const QString& format) {
            failures.append({failure, format});
        };
        return std::make_unique<RenderCoordinator>(*ledger, std::move(services));
    }

    // Builds one job with a single still for each preset. Jobs are keyed by preset, so naming a
    // preset twice would leave a single job for both.
    RenderRequest request(const QList<SharePreset>& presets)
    {
        RenderRequest request;
        request.project = listing;
        request.presets = presets;
        for (const SharePreset& each : presets) {
            RenderJob job;
            job.photos = {RenderJob::Photo::make(QUuid::createUuid(), QStringLiteral("/m/a.jpg"), MediaKind::still,
                                                 QString())};
            job.fileTag = each.fileTag;
            job.outputFolder = QStringLiteral("/out");
            request.jobsByPreset.insert(each, job);
        }
        return request;
    }

    // True once the coordinator no longer reports a render, however it ended; tests then look at
    // the status to tell success, failure and cancelling apart.
    bool settles()
    {
        return StoreFixtures::waitUntil([this] { return !coordinator->isRendering(); });
    }

    QList<QString> signalTypes() const
    {
        QList<QString> types;
        for (const Sent& each : sent)
            types.append(each.type);
        return types;
    }

    // The setting does not exist before the first counted render, which reads as 0.
    qint64 successCount() const { return Defaults::standard().intValue(QStringLiteral("successfulRenderCount")).value_or(0); }

    TempAppRoot root;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::unique_ptr<SpendLedger> ledger;
    FakeFilmRenderer films;
    Project listing;
    std::mutex mutex;
    QList<Sent> sent;
    QList<std::pair<RenderFailure, QString>> failures;
    std::unique_ptr<RenderCoordinator> coordinator;
};

TEST_F(RenderCoordinatorTest, aNewCoordinatorIsIdleAndEmpty)
{
    EXPECT_EQ(coordinator->status(), Status::idle());
    EXPECT_TRUE(coordinator->presets().isEmpty());
    EXPECT_TRUE(coordinator->progressByTarget().isEmpty());
    EXPECT_EQ(coordinator->overallFraction(), 0);
    EXPECT_FALSE(coordinator->projectID().has_value());
    EXPECT_FALSE(coordinator->lastRequest().has_value());
}

TEST_F(RenderCoordinatorTest, rendersSixteenByNinePresetsInTurnBesideTheOthersAndSortsTheFilms)
{
    // Held films stay running until they are released by tag, which lets the test look at the
    // state in between.
    for (const SharePreset& each : {wideB, wideA, tall})
        films.script(each.fileTag, {.stages = {RenderStage::renderingVideo(0.5), RenderStage::done(QString())}, .held = true});
    // Connected before the start, so the change that the start itself announces is counted.
    const auto changed = counter(coordinator.get(), &RenderCoordinator::changed);

    coordinator->start(request({wideB, wideA, tall}));

    // Before any work: every preset waits at 0.
    EXPECT_EQ(coordinator->status(), Status::rendering());
    EXPECT_EQ(coordinator->projectName(), QStringLiteral("Elm Street"));
    EXPECT_EQ(coordinator->projectID(), listing.id);
    EXPECT_EQ(coordinator->presets(), (QList<SharePreset>{wideB, wideA, tall}));
    ASSERT_EQ(coordinator->progressByTarget().size(), 3);
    for (const Line& line : coordinator->progressByTarget())
        EXPECT_EQ(line, (Line{QStringLiteral("Waiting…"), 0}));
    EXPECT_GE(*changed, 1);

    // A second start while rendering changes nothing.
    coordinator->start(request({tall}));
    EXPECT_EQ(coordinator->presets(), (QList<SharePreset>{wideB, wideA, tall}));
    EXPECT_EQ(coordinator->lastRequest()->presets.size(), 3);

    // The two wide presets share a format and form one group that runs in turn; the tall one runs
    // beside them. While b-wide is held, a-wide must not have begun.
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return films.isRunning(QStringLiteral("b-wide")) && films.isRunning(QStringLiteral("c-tall")); }));
    EXPECT_FALSE(films.started().contains(QStringLiteral("a-wide")));
    films.release(QStringLiteral("b-wide"));
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return films.isRunning(QStringLiteral("a-wide")); }));
    films.release(QStringLiteral("a-wide"));
    films.release(QStringLiteral("c-tall"));
    ASSERT_TRUE(settles());

    // Two groups, so two films at most ran at once although three were asked for.
    EXPECT_EQ(films.maxRunning(), 2);
    // b-wide was released before a-wide, yet the films are listed by name.
    EXPECT_EQ(coordinator->status(),
              Status::finished({QStringLiteral("/out/a-wide.mp4"), QStringLiteral("/out/b-wide.mp4"), QStringLiteral("/out/c-tall.mp4")}));
    EXPECT_EQ(coordinator->overallFraction(), 1);
    EXPECT_EQ(coordinator->progressByTarget().value(tall), (Line{QStringLiteral("Done"), 1}));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].type, QStringLiteral("Render.completed"));
    EXPECT_TRUE(sent[0].payload.isEmpty());
    // The signal carries the number of films, while the success count goes up by one for the whole
    // render.
    EXPECT_EQ(sent[0].value, 3);
    EXPECT_EQ(successCount(), 1);
    EXPECT_TRUE(failures.isEmpty());
    // Every film is written with its tags (the job's, by the user's settings); the presets stay
    // listed with their lines.
    for (const SharePreset& each : {wideB, wideA, tall}) {
        const RenderJob job = films.jobOf(each.fileTag);
        // request() sets no tags, so the ones found on the job the renderer received were added by
        // the coordinator.
        EXPECT_EQ(job.filmTags, MetadataStamper::tags(MetadataStamper::items(job, *clock))) << each.fileTag.toStdString();
        EXPECT_TRUE(job.filmTags.contains(ContainerTag{QStringLiteral("encoding_tool"), QStringLiteral("Quintara")}));
    }
    EXPECT_EQ(coordinator->presets().size(), 3);
}

TEST_F(RenderCoordinatorTest, eachStageBecomesThePresetsLine)
{
    // The stages and the lines users see for them. One clip of four gives 0.2125, which is 0.05
    // plus a quarter of 0.65; with no clips to make, the fraction stays at 0.05 instead of
    // dividing by zero.
    const struct {
        RenderStage stage;
        Line line;
    } cases[] = {
        {RenderStage::preparingImages(), {QStringLiteral("Loading photos…"), 0.02}},
        {RenderStage::generatingClips(0, 0), {QStringLiteral("Generating AI clips (0/0)…"), 0.05}},
        {RenderStage::generatingClips(1, 4), {QStringLiteral("Generating AI clips (1/4)…"), 0.2125}},
        {RenderStage::compositing(), {QStringLiteral("Compositing clips…"), 0.8}},
        {RenderStage::renderingVideo(0.5), {QStringLiteral("Rendering video…"), 0.45}},
        {RenderStage::mixingAudio(), {QStringLiteral("Adding music…"), 0.95}},
        {RenderStage::done(QStringLiteral("/out/x.mp4")), {QStringLiteral("Done"), 1}},
        {RenderStage::cleanCopyFailed(QStringLiteral("Disk full")),
         {QStringLiteral("Done, but the clean copy failed: Disk full"), 1}},
        {RenderStage::musicLeftOut(QStringLiteral("The music \u201cx.m4a\u201d could not be read, so the film has no music.")),
         {QStringLiteral("Done. The music \u201cx.m4a\u201d could not be read, so the film has no music."), 1}},
    };
    for (const auto& c : cases) {
        // A later, smaller report lowers the line: fractions are shown as reported.
        films.script(tall.fileTag, {.stages = {RenderStage::done(QString()), c.stage}});
        // The same coordinator serves all the cases, which also shows that a finished render can
        // be followed by a new start without dismissing it.
        coordinator->start(request({tall}));
        ASSERT_TRUE(settles());
        EXPECT_EQ(coordinator->progressByTarget().value(tall).description, c.line.description);
        // Fractions are worked out in floating point, so they are compared with a small tolerance.
        EXPECT_DOUBLE_EQ(coordinator->progressByTarget().value(tall).fraction, c.line.fraction) << c.line.description.toStdString();
    }
    // A clean copy that failed leaves the film delivered.
    EXPECT_EQ(coordinator->status().kind, Status::Kind::finished);
}

TEST_F(RenderCoordinatorTest, everyStageIsRelayedAsReportedWithItsPresetEvenWhenTheLineStaysTheSame)
{
    QList<std::pair<SharePreset, RenderStage>> relayed;
    QObject::connect(coordinator.get(), &RenderCoordinator::stageReported,
                     [&](const SharePreset& preset, const RenderStage& stage) { relayed.append({preset, stage}); });
    // The first two reports are equal on purpose: they give the same progress line, but a listener
    // must still receive both.
    const QList<RenderStage> stages{RenderStage::generatingClips(1, 2), RenderStage::generatingClips(1, 2),
                                    RenderStage::renderingVideo(0.25), RenderStage::done(QStringLiteral("/out/x.mp4"))};
    films.script(tall.fileTag, {.stages = stages});
    coordinator->start(request({tall}));
    ASSERT_TRUE(settles());
    QList<std::pair<SharePreset, RenderStage>> expected;
    for (const RenderStage& stage : stages)
        expected.append({tall, stage});
    // Compares order, content and number together, so a merged or repeated report would show up.
    EXPECT_EQ(relayed, expected);
}

TEST_F(RenderCoordinatorTest, aFailingGroupCancelsTheOtherAndIsRecordedOnceWithEveryFormat)
{
    // b-wide is held so that it is still running when the tall film fails; this is the render that
    // has to be stopped.
    films.script(wideB.fileTag, {.stages = {RenderStage::compositing()}, .held = true});
    films.script(tall.fileTag, {.stages = {RenderStage::preparingImages()},
                                .held = true,
                                .error = RenderPipelineError::failed(QStringLiteral("The encoder stopped."))});
    coordinator->start(request({wideB, wideA, tall}));
    // Without this wait the failure could come before b-wide had started, and there would be
    // nothing to stop.
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return films.isRunning(QStringLiteral("b-wide")); }));
    films.release(tall.fileTag);
    ASSERT_TRUE(settles());

    EXPECT_EQ(coordinator->status(), Status::failed(QStringLiteral("The encoder stopped.")));
    // a-wide was still waiting behind b-wide, so it is neither stopped nor started.
    EXPECT_EQ(films.stopped(), QList<QString>{QStringLiteral("b-wide")});
    EXPECT_FALSE(films.started().contains(QStringLiteral("a-wide")));
    ASSERT_EQ(failures.size(), 1);
    // One failure is recorded for the whole request, with each preset's format in the order asked
    // for, repeats included.
    EXPECT_EQ(failures[0].second, QStringLiteral("16x9+16x9+9x16"));
    EXPECT_EQ(failures[0].first.category, QStringLiteral("other"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].type, QStringLiteral("Render.failed"));
    // Telemetry carries a general reason rather than the error's text, which users see in the
    // status.
    EXPECT_EQ(sent[0].payload, (QMap<QString, QString>{{QStringLiteral("App.Render.reason"), QStringLiteral("renderError")}}));
    EXPECT_FALSE(sent[0].value.has_value());
    EXPECT_EQ(successCount(), 0);
    // Each preset keeps its last line.
    EXPECT_EQ(coordinator->progressByTarget().value(wideB).description, QStringLiteral("Compositing clips…"));
    EXPECT_EQ(coordinator->progressByTarget().value(tall).description, QStringLiteral("Loading photos…"));
    EXPECT_EQ(coordinator->progressByTarget().value(wideA).description, QStringLiteral("Waiting…"));
}

TEST_F(RenderCoordinatorTest, cancellingEndsIdleWithNothingRecordedWhateverThePipelineReports)
{
    // A stopped renderer may report no error of its own or a failure caused by the interruption.
    // Either way a cancel must not look like a failed render.
    const std::optional<RenderPipelineError> stops[] = {std::nullopt, RenderPipelineError::failed(QStringLiteral("Interrupted"))};
    for (const auto& stop : stops) {
        films.script(wideA.fileTag, {.held = true, .stopError = stop});
        films.script(tall.fileTag, {.held = true, .stopError = stop});
        coordinator->start(request({wideA, tall}));
        // Cancelling has to hit a render under way, so the test waits until a film is running.
        ASSERT_TRUE(StoreFixtures::waitUntil([&] { return films.isRunning(QStringLiteral("c-tall")); }));
        coordinator->cancel();
        ASSERT_TRUE(settles());

        EXPECT_EQ(coordinator->status(), Status::idle());
        // Cancelling clears the progress lines but keeps the presets and the name; dismissing
        // later clears the presets and still keeps the name.
        EXPECT_TRUE(coordinator->progressByTarget().isEmpty());
        EXPECT_EQ(coordinator->presets(), (QList<SharePreset>{wideA, tall}));
        EXPECT_EQ(coordinator->projectName(), QStringLiteral("Elm Street"));
        EXPECT_TRUE(failures.isEmpty());
        EXPECT_TRUE(sent.isEmpty());
    }
    coordinator->dismissResult();
    EXPECT_TRUE(coordinator->presets().isEmpty());
    EXPECT_EQ(coordinator->projectName(), QStringLiteral("Elm Street"));
}

TEST_F(RenderCoordinatorTest, retryRunsTheRememberedRequestAgainAndDismissWaitsForTheEnd)
{
    // Turns on the style memory, whose events are counted at the end of the test.
    Defaults::standard().setBool(StyleMemory::settingKey(), true);
    // With no request remembered, a retry does nothing.
    coordinator->retry();
    EXPECT_EQ(coordinator->status(), Status::idle());

    films.script(tall.fileTag, {.held = true, .error = RenderPipelineError::noPhotos()});
    coordinator->start(request({tall}));
    // While a render is running, neither a dismissal nor a retry has any effect; the held film
    // keeps that state in place for both calls.
    coordinator->dismissResult();
    EXPECT_EQ(coordinator->status(), Status::rendering());
    coordinator->retry();
    films.release(tall.fileTag);
    ASSERT_TRUE(settles());
    EXPECT_EQ(coordinator->status(), Status::failed(QStringLiteral("The project has no photos to render.")));
    EXPECT_EQ(failures.at(0).first.category, RenderFailure::noPhotos().category);

    // An empty script replaces the failing one, so the same request now succeeds.
    films.script(tall.fileTag, {});
    coordinator->retry();
    ASSERT_TRUE(settles());
    EXPECT_EQ(coordinator->status(), Status::finished({QStringLiteral("/out/c-tall.mp4")}));
    // Two renders ran, the failed one and its retry, and there are two events. The retries that
    // did nothing added none.
    EXPECT_EQ(StyleMemory::events(listing.id, StyleMemory::folder()).size(), 2);

    coordinator->dismissResult();
    EXPECT_EQ(coordinator->status(), Status::idle());
    EXPECT_TRUE(coordinator->presets().isEmpty());
    EXPECT_TRUE(coordinator->progressByTarget().isEmpty());
    // The request outlives the dismissal, so it stays available to a retry.
    EXPECT_TRUE(coordinator->lastRequest().has_value());
}

TEST_F(RenderCoordinatorTest, aRequestWithoutPresetsStillCountsAsASuccessfulRender)
{
    coordinator->start(request({}));
    // Even with nothing to do the end is not reported from within start(), so callers see the
    // rendering state first.
    EXPECT_EQ(coordinator->status(), Status::rendering());
    ASSERT_TRUE(settles());
    EXPECT_EQ(coordinator->status(), Status::finished({}));
    ASSERT_EQ(sent.size(), 1);
    // The value is the number of films, here none, and is sent all the same.
    EXPECT_EQ(sent[0].value, 0);
    EXPECT_EQ(successCount(), 1);

    // Sample films are rendered alike but never counted as the user's.
    coordinator = make(false);
    coordinator->start(request({}));
    ASSERT_TRUE(settles());
    EXPECT_EQ(coordinator->status(), Status::finished({}));
    // Still 1 from the first coordinator: the second one finished without adding to it.
    EXPECT_EQ(successCount(), 1);
}

TEST_F(RenderCoordinatorTest, aRequestItsSheetNeverBuildsFailsWithAMessage)
{
    RenderRequest twice = request({tall});
    // The same preset twice, although the request holds a single job for it.
    twice.presets = {tall, tall};
    RenderRequest jobless = request({tall});
    // A preset without any job to render it from.
    jobless.jobsByPreset.clear();
    for (const RenderRequest* broken : {&twice, &jobless}) {
        coordinator->start(*broken);
        ASSERT_TRUE(settles());
        EXPECT_EQ(coordinator->status().kind, Status::Kind::failed);
        EXPECT_FALSE(coordinator->status().error.isEmpty());
    }
    // Both requests are refused before a film is started, so no half-finished set of films is left
    // behind.
    EXPECT_TRUE(films.started().isEmpty());
}

TEST_F(RenderCoordinatorTest, onlyFormatsWhoseCutUsesAIGetTheGenerator)
{
    // The AI photo is placed in the horizontal cut alone; the two assertions below make sure of
    // that before the coordinator is involved.
    ProjectPhoto still = ProjectPhoto::make(QStringLiteral("/m/a.jpg"), MediaKind::still);
    still.clipEngine = MotionEngine::aiCinematic;
    listing.photos = {still};
    listing.horizontalCut = QList<QUuid>{still.id};
    ASSERT_TRUE(listing.cutUsesAI(RenderFormat::horizontal16x9));
    ASSERT_FALSE(listing.cutUsesAI(RenderFormat::vertical9x16));

    RenderRequest both = request({wideA, tall});
    both.klingGenerator = std::make_shared<FakeVideoGenerator>();
    EXPECT_TRUE(both.mayGenerateAI());
    coordinator->start(both);
    ASSERT_TRUE(settles());
    EXPECT_EQ(films.generatorOf(wideA.fileTag), both.klingGenerator.get());
    // The generator is handed out by format and not by request, so the tall film can't make paid
    // clips although the request carries a generator.
    EXPECT_EQ(films.generatorOf(tall.fileTag), nullptr);

    RenderRequest verticalOnly = request({tall});
    verticalOnly.klingGenerator = both.klingGenerator;
    // Holding a generator is not enough: a format whose cut uses AI must be among the presets too.
    EXPECT_FALSE(verticalOnly.mayGenerateAI());
}

TEST_F(RenderCoordinatorTest, everyPricedClipIsEnteredAndSavedEvenAfterTheRenderEnded)
{
    // Only the amount above zero should become an entry; 0 and -1 are ignored. The render also
    // fails, because clips that were paid for count even when no film comes of them.
    films.script(tall.fileTag, {.meters = {0, 0.42, -1}, .error = RenderPipelineError::failed(QStringLiteral("Broke"))});
    coordinator->start(request({tall}));
    ASSERT_TRUE(settles());
    // The entry is waited for separately, since it may arrive after the render has settled.
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return ledger->entries().size() == 1; }));

    const SpendEntry entry = ledger->entries().first();
    EXPECT_EQ(entry.projectID, listing.id);
    EXPECT_EQ(entry.provider, SpendProvider::fal);
    EXPECT_EQ(entry.detail, QStringLiteral("AI Cinematic clip"));
    EXPECT_DOUBLE_EQ(entry.amountUSD, 0.42);
    EXPECT_FALSE(entry.isEstimate);
    EXPECT_EQ(entry.listingName, QStringLiteral("Elm Street"));
    EXPECT_EQ(entry.date, clock->now());
    EXPECT_FALSE(entry.id.isNull());
    // The entry is on disk already, without a separate call to save.
    EXPECT_TRUE(QFile::exists(ledger->filePath()));

    // A renderer may report a clip late, from its own thread, even once the coordinator is gone.
    const std::function<void(double)> meter = films.meterOf(tall.fileTag);
    ASSERT_TRUE(meter);
    // join() shows that the report was made, not that it was entered; hence the wait that follows.
    std::thread([&] { meter(0.5); }).join();
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return ledger->entries().size() == 2; }));
    // From here the meter must work without its coordinator. The ledger belongs to the fixture and
    // is still there.
    coordinator.reset();
    std::thread([&] { meter(0.25); }).join();
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return ledger->entries().size() == 3; }));
    // A second ledger over the same settings reads the entries back, which shows that the late
    // ones were saved too.
    EXPECT_EQ(SpendLedger(root.defaults(), QString(), clock).entries().size(), 3);
}

TEST_F(RenderCoordinatorTest, aProgressReportAfterTheRenderEndedChangesNoLine)
{
    films.script(tall.fileTag, {.held = true});
    coordinator->start(request({tall}));
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return films.isRunning(tall.fileTag); }));
    coordinator->cancel();
    ASSERT_TRUE(settles());

    // A renderer's helper thread may still report once the render is over.
    const RenderPipeline::Progress progress = films.progressOf(tall.fileTag);
    ASSERT_TRUE(progress);
    // Attached after the cancel, so the signals of the render itself are not counted.
    const auto changed = counter(coordinator.get(), &RenderCoordinator::changed);
    const auto relayed = counter(coordinator.get(), &RenderCoordinator::stageReported);
    std::thread([&] { progress(RenderStage::compositing()); }).join();
    // Runs whatever the other thread queued for this one. Without it the checks would pass simply
    // because the report had not arrived yet.
    QCoreApplication::processEvents();
    EXPECT_TRUE(coordinator->progressByTarget().isEmpty());
    EXPECT_EQ(*changed, 0);
    EXPECT_EQ(*relayed, 0);
}

TEST_F(RenderCoordinatorTest, destroyingTheCoordinatorMidRenderStopsTheRender)
{
    films.script(tall.fileTag, {.held = true});
    coordinator->start(request({tall}));
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return films.isRunning(tall.fileTag); }));
    // No cancel() comes first: destruction alone has to stop the held film.
    coordinator.reset();
    QCoreApplication::processEvents();
    // The renderer saw a stop for this film, so destruction did not just abandon it.
    EXPECT_EQ(films.stopped(), QList<QString>{tall.fileTag});
}

// --- The budget question ---

class RenderCoordinatorBudgetTest : public RenderCoordinatorTest {
protected:
    // Puts an AI photo in the horizontal cut, so a wide preset with a generator may cost money.
    // The budget check records what it was asked and keeps the go-ahead without calling it; a test
    // answers yes by calling waiting().
    RenderCoordinatorBudgetTest()
    {
        ProjectPhoto still = ProjectPhoto::make(QStringLiteral("/m/a.jpg"), MediaKind::still);
        still.clipEngine = MotionEngine::aiCinematic;
        listing.photos = {still};
        listing.horizontalCut = QList<QUuid>{still.id};
        coordinator->setBudgetCheck([this](const RenderRequest& asked, std::function<void()> proceed) {
            askedAbout.append(asked.presets);
            waiting = std::move(proceed);
        });
    }

    // Adds a generator. Together with a wide preset that makes mayGenerateAI() true, which is what
    // leads to the question.
    RenderRequest paid(const QList<SharePreset>& presets)
    {
        RenderRequest asked = request(presets);
        asked.klingGenerator = std::make_shared<FakeVideoGenerator>();
        return asked;
    }

    QList<QList<SharePreset>> askedAbout;
    // The go-ahead from the latest question; a newer question replaces it.
    std::function<void()> waiting;
};

TEST_F(RenderCoordinatorBudgetTest, launchesAndRetriesThatMayGenerateAIClipsAskFirst)
{
    // Nothing paid: no question.
    coordinator->launch(request({wideA}));
    ASSERT_TRUE(settles());
    EXPECT_TRUE(askedAbout.isEmpty());

    coordinator->launch(paid({wideA}));
    EXPECT_EQ(askedAbout, QList<QList<SharePreset>>{{wideA}});
    // The previous render's result may still be showing, so the check is that no render is running
    // rather than that the status is idle.
    EXPECT_NE(coordinator->status(), Status::rendering());
    // The answer starts the render within the call, so the status can be read on the next line.
    waiting();
    EXPECT_EQ(coordinator->status(), Status::rendering());
    ASSERT_TRUE(settles());

    // Answered once, the same render is not asked about again when it is retried.
    coordinator->retry();
    EXPECT_EQ(askedAbout.size(), 1);
    EXPECT_EQ(coordinator->status(), Status::rendering());
    ASSERT_TRUE(settles());
    // The free launch, the paid one and its retry.
    EXPECT_EQ(films.started().size(), 3);

    // A new launch asks again; left unanswered, nothing starts.
    coordinator->launch(paid({wideA}));
    EXPECT_EQ(askedAbout.size(), 2);
    EXPECT_NE(coordinator->status(), Status::rendering());
    EXPECT_EQ(films.started().size(), 3);

    // A start of its own is never asked about: the coordinator's own self-test uses it.
    coordinator->start(paid({wideA}));
    EXPECT_EQ(askedAbout.size(), 2);
    ASSERT_TRUE(settles());
}

TEST_F(RenderCoordinatorBudgetTest, aRenderTheUserAlreadyAllowedOverTheBudgetIsNotAskedAboutAgain)
{
    RenderRequest allowed = paid({wideA});
    // The answer travels with the request, so a retry of the remembered request has it as well.
    allowed.overBudgetAllowed = true;
    coordinator->launch(allowed);
    EXPECT_TRUE(askedAbout.isEmpty());
    EXPECT_EQ(coordinator->status(), Status::rendering());
    ASSERT_TRUE(settles());
    coordinator->retry();
    EXPECT_TRUE(askedAbout.isEmpty());
    ASSERT_TRUE(settles());
    EXPECT_EQ(films.started().size(), 2);

    // Through the launch the render sheet uses: allowed by the editor's alert, nothing is asked;
    // a launch without that answer (the library's road) is asked once.
    RenderLaunch sheet(*coordinator);
    const auto launched = counter(&sheet, &RenderLaunch::launched);
    // Has to be set before begin(), which takes the answer along into the request.
    sheet.allowOverBudget(true);
    sheet.begin(paid({wideA}));
    // begin() returns before the request reaches the coordinator, so the test waits for the signal
    // before looking for a question.
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return *launched == 1; }));
    EXPECT_TRUE(askedAbout.isEmpty());
    ASSERT_TRUE(settles());
    RenderLaunch library(*coordinator);
    const auto libraryLaunched = counter(&library, &RenderLaunch::launched);
    library.begin(paid({wideA}));
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return *libraryLaunched == 1; }));
    // No question was put before this one, so it comes from the launch that had no answer of its
    // own.
    EXPECT_EQ(askedAbout.size(), 1);
    waiting();
    ASSERT_TRUE(settles());
    coordinator->retry();
    EXPECT_EQ(askedAbout.size(), 1) << "and its retry is not asked again";
    ASSERT_TRUE(settles());
    // The direct launch and its retry, the sheet's launch, then the library's launch and its
    // retry.
    EXPECT_EQ(films.started().size(), 5);
}

TEST_F(RenderCoordinatorBudgetTest, aReadyRequestLaunchedWithoutAStoreTakesTheSameQuestion)
{
    RenderLaunch storeless(*coordinator);
    const auto launched = counter(&storeless, &RenderLaunch::launched);
    RenderChoices choices;
    choices.ticked = {wideA};
    // Starting from a listing's id needs a store to look it up in, so this form reports false and
    // launches nothing.
    EXPECT_FALSE(storeless.begin(listing.id, choices)) << "no store to find the listing in";

    // A request that is already built needs no lookup and goes on to the coordinator, which asks
    // its budget question as for any other paid launch.
    storeless.begin(paid({wideA}));
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return *launched == 1; }));
    EXPECT_EQ(askedAbout, QList<QList<SharePreset>>{{wideA}});
    EXPECT_NE(coordinator->status(), Status::rendering());
    waiting();
    ASSERT_TRUE(settles());
    // A single film, from the answered question; the refused begin() above added none.
    EXPECT_EQ(films.started(), QList<QString>{wideA.fileTag});
    EXPECT_EQ(coordinator->status().kind, Status::Kind::finished);
}

TEST_F(RenderCoordinatorBudgetTest, anAnswerThatComesWhileAnotherRenderRunsIsDropped)
{
    // Held, so the tall render is certain to be running when the answer arrives.
    films.script(tall.fileTag, {.held = true});
    coordinator->launch(paid({wideA}));
    // The unanswered question does not block the coordinator, so another render can start in the
    // meantime.
    coordinator->start(request({tall}));
    waiting();
    EXPECT_EQ(coordinator->presets(), QList<SharePreset>{tall});
    films.release(tall.fileTag);
    ASSERT_TRUE(settles());
    // Checked after the tall render has ended: the late request is dropped, not queued behind it.
    EXPECT_FALSE(films.started().contains(wideA.fileTag));
}

// --- Launching after the price is known ---

class RenderLaunchTest : public RenderCoordinatorTest {
protected:
    // The launch refers to both the store and the coordinator. The store is declared before it and
    // the coordinator belongs to the base class, so both outlive it.
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.path()};
    RenderLaunch launch{store, *coordinator, {}};
    std::atomic<bool> pricingStopped = false;

    // Prices until stopped, then answers nothing.
    RenderLaunch::Estimate endless()
    {
        return [this](std::stop_token stop) -> std::optional<double> {
            std::mutex waitMutex;
            std::condition_variable_any never;
            std::unique_lock lock(waitMutex);
            // The condition is never true, so only a stop request ends the wait. This gives the
            // tests a price lookup that is certainly still going when they cancel it.
            never.wait(lock, stop, [] { return false; });
            pricingStopped = true;
            return std::nullopt;
        };
    }
};

TEST_F(RenderLaunchTest, theRequestIsBuiltWithThePriceAndStarted)
{
    std::optional<double> priced;
    const auto launched = counter(&launch, &RenderLaunch::launched);
    // The first function finds the price in the background; the second receives it and builds the
    // request to start.
    launch.begin([](std::stop_token) { return std::optional<double>(1.68); },
                 [&](std::optional<double> cost) {
                     priced = cost;
                     RenderRequest built = request({tall});
                     built.estimatedCost = cost;
                     return std::optional<RenderRequest>(built);
                 });
    // The price is still being fetched when begin() returns.
    EXPECT_TRUE(launch.isPricing());
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return *launched == 1; }));
    EXPECT_EQ(priced, 1.68);
    EXPECT_FALSE(launch.isPricing());
    // The price reaches the coordinator because the builder put it into the request.
    EXPECT_EQ(coordinator->lastRequest()->estimatedCost, 1.68);
    ASSERT_TRUE(settles());
    EXPECT_EQ(coordinator->status().kind, Status::Kind::finished);
}

TEST_F(RenderLaunchTest, cancellingWhilePricingStartsNothing)
{
    bool built = false;
    const auto launched = counter(&launch, &RenderLaunch::launched);
    launch.begin(endless(), [&](std::optional<double>) {
        built = true;
        return std::optional<RenderRequest>(request({tall}));
    });
    launch.cancel();
    // The launch counts as no longer pricing at once, before the background task has noticed the
    // stop.
    EXPECT_FALSE(launch.isPricing());
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return pricingStopped.load(); }));
    // First the task has to end, then anything it queued for this thread has to run; only then do
    // the checks below show that the result was discarded and not merely late.
    Tasks::shared().waitForAll();
    QCoreApplication::processEvents();
    EXPECT_FALSE(built);
    EXPECT_EQ(*launched, 0);
    EXPECT_EQ(coordinator->status(), Status::idle());
}

TEST_F(RenderLaunchTest, aSheetThatGoesAwayWhilePricingStartsNothing)
{
    bool built = false;
    {
        // Destroyed at the end of this block while the price is still being looked up. That must
        // stop the lookup, or the wait below would never succeed.
        RenderLaunch gone(store, *coordinator, {});
        gone.begin(endless(), [&](std::optional<double>) {
            built = true;
            return std::optional<RenderRequest>(request({tall}));
        });
    }
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return pricingStopped.load(); }));
    Tasks::shared().waitForAll();
    QCoreApplication::processEvents();
    // The builder refers to this test's variables, and a sheet that is gone must not call it.
    EXPECT_FALSE(built);
    EXPECT_EQ(coordinator->status(), Status::idle());
}

// --- Covers ---

class RenderCoordinatorCoversTest : public RenderCoordinatorTest {
protected:
    // A request with two covers' worth of material: a still with its own 0.3 and a video frame
    // without such a value. The config names an unknown pattern and leaves the agent's photo off
    // although a path is given, so the tests can see what the coordinator makes of each.
    RenderRequest withCovers()
    {
        RenderRequest asked = request({tall});
        ThumbnailHero still{QUuid::createUuid(), ThumbnailHero::Still{QStringLiteral("/m/hero.jpg")}, 0.3};
        ThumbnailHero frame{QUuid::createUuid(), ThumbnailHero::VideoFrame{QStringLiteral("/m/tour.mov"), 2.5}, std::nullopt};
        asked.includeThumbnails = true;
        asked.thumbnailConfig = ThumbnailConfig{{still, frame}, QString(), false, QStringLiteral("bogus")};
        asked.thumbnailFormats = {RenderFormat::vertical9x16};
        asked.thumbnailFolder = QStringLiteral("/out");
        asked.thumbnailLogoPath = QStringLiteral("/brand/logo.png");
        asked.thumbnailAgentPhotoPath = QStringLiteral("/brand/agent.jpg");
        return asked;
    }

    // Replaces the cover renderer with one that reports a progress text, keeps the request it was
    // given and returns the prepared answer. Calling it again swaps the answer.
    void plugIn(std::expected<QList<QString>, RenderPipelineError> answer)
    {
        coordinator->setCoverRenderer([this, answer](const CoverRequest& cover, const std::function<void(const QString&)>& progress,
                                                     std::stop_token) {
            progress(QStringLiteral("Rendering 9x16 cover…"));
            // The renderer may be called away from the test's thread, so adding to the list is
            // guarded; tests read it once the render has settled.
            std::lock_guard lock(mutex);
            asked.append(cover);
            return answer;
        });
    }

    QList<CoverRequest> asked;
};

TEST_F(RenderCoordinatorCoversTest, coversFollowTheSortedFilmsWithTheRequestsSettings)
{
    plugIn(QList<QString>{QStringLiteral("/out/Thumbnail-9x16.png"), QStringLiteral("/out/Thumbnail-9x16-mls.png")});
    coordinator->start(withCovers());
    ASSERT_TRUE(settles());

    // The covers come after the films, in the order the cover renderer returned them.
    EXPECT_EQ(coordinator->status(),
              Status::finished({QStringLiteral("/out/c-tall.mp4"), QStringLiteral("/out/Thumbnail-9x16.png"),
                                QStringLiteral("/out/Thumbnail-9x16-mls.png")}));
    ASSERT_EQ(asked.size(), 1);
    const CoverRequest& cover = asked.first();
    ASSERT_EQ(cover.candidates.size(), 2);
    EXPECT_EQ(cover.candidates[0], (CoverCandidate{{}, 0.3, ThumbnailHero::Still{QStringLiteral("/m/hero.jpg")}}));
    EXPECT_EQ(cover.candidates[1].kind, (ThumbnailHero::Source{ThumbnailHero::VideoFrame{QStringLiteral("/m/tour.mov"), 2.5}}));
    // The config sets no headline, so the listing's own label is used.
    EXPECT_EQ(cover.headline, listing.headlineLabel);
    // An unknown pattern name falls back to the price banner instead of failing the cover.
    EXPECT_EQ(cover.pattern, CoverPattern::priceBanner);
    EXPECT_EQ(cover.logoPath, QStringLiteral("/brand/logo.png"));
    // The request has a path for the agent's photo, but the config does not ask for it to be
    // shown.
    EXPECT_FALSE(cover.agentPhotoPath.has_value());
    EXPECT_EQ(cover.formats, QList<RenderFormat>{RenderFormat::vertical9x16});
    EXPECT_EQ(cover.outputFolder, QStringLiteral("/out"));
    EXPECT_FALSE(cover.testSet);
    EXPECT_EQ(cover.project.id, listing.id);
    // The cover texts move no progress line.
    EXPECT_EQ(coordinator->progressByTarget().size(), 1);
}

TEST_F(RenderCoordinatorCoversTest, theSettingsOwnHeadlineAndPatternWin)
{
    plugIn(QList<QString>{});
    RenderRequest asking = withCovers();
    // Blanks count as a headline of the user's own and are passed on untouched, not trimmed and
    // not replaced by the listing's label.
    asking.thumbnailConfig->headline = QStringLiteral("  ");
    asking.thumbnailConfig->pattern = QStringLiteral("minimal");
    asking.thumbnailConfig->showAgentPhoto = true;
    coordinator->start(asking);
    ASSERT_TRUE(settles());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].headline, QStringLiteral("  "));
    EXPECT_EQ(asked[0].pattern, CoverPattern::minimal);
    // The same path as in the test before, now passed on because the config asks for it.
    EXPECT_EQ(asked[0].agentPhotoPath, QStringLiteral("/brand/agent.jpg"));
}

TEST_F(RenderCoordinatorCoversTest, coversAreSkippedWhenNotAskedForOrNothingToDraw)
{
    plugIn(QList<QString>{QStringLiteral("/out/Thumbnail-9x16.png")});
    // Each change takes away one thing that covers need and leaves the rest in place, so each
    // condition is tested by itself.
    const std::function<void(RenderRequest&)> skips[] = {
        [](RenderRequest& r) { r.includeThumbnails = false; },
        [](RenderRequest& r) { r.thumbnailConfig->heroes.clear(); },
        [](RenderRequest& r) { r.thumbnailConfig.reset(); },
        [](RenderRequest& r) { r.thumbnailFormats.clear(); },
    };
    for (const auto& skip : skips) {
        RenderRequest asking = withCovers();
        skip(asking);
        coordinator->start(asking);
        ASSERT_TRUE(settles());
        EXPECT_EQ(coordinator->status(), Status::finished({QStringLiteral("/out/c-tall.mp4")}));
    }
    // Looked at after the four renders, so one stray call in any of them would fail here.
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(RenderCoordinatorCoversTest, aCoverFailureKeepsTheFilmsAndIsLoggedUnlessItWasAStop)
{
    const struct {
        RenderPipelineError error;
        bool logged;
    } cases[] = {
        {RenderPipelineError::failed(QStringLiteral("No hero picture could be read.")), true},
        {RenderPipelineError::cancelled(), false},
    };
    for (const auto& c : cases) {
        // Emptied for each round, so the counts below belong to one render only.
        failures.clear();
        sent.clear();
        // A cancelled cover is a stop and not a fault, so it is the one that leaves no record.
        plugIn(std::unexpected(c.error));
        coordinator->start(withCovers());
        ASSERT_TRUE(settles());
        EXPECT_EQ(coordinator->status(), Status::finished({QStringLiteral("/out/c-tall.mp4")}));
        // The films exist, so the render counts as completed and no failure signal is sent.
        EXPECT_EQ(signalTypes(), QList<QString>{QStringLiteral("Render.completed")});
        ASSERT_EQ(failures.size(), c.logged ? 1 : 0);
        if (c.logged) {
            // Recorded under its own name in place of a film format, which tells it from a failed
            // film.
            EXPECT_EQ(failures[0].second, QStringLiteral("cover"));
        }
    }
}

}  // namespace RenderCoordinatorTesting
