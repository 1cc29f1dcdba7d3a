/*
 * Runs clip provisioning against a provider that blocks each clip until the test lets it go, which
 * makes the number running, the order of finishing and the moment of a failure or stop
 * controllable. Provisioning blocks its caller, so tests that steer it midway run it on a second
 * thread and read the cut, the result and the progress only after joining. The last test swaps the
 * gate for the cached provider with a fake generator and a cache on disk.
 */
#include "Services/Composition/Composited/ClipProvisioning.h"

#include "Services/Composition/ClipPlanning/ClipProvision.h"
#include "Services/VideoGenerator/ClipCache.h"
#include "support/FakeVideoGenerator.h"
#include "support/TempAppRoot.h"

#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QSet>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

using namespace std::chrono_literals;

// A provider whose clips finish only when the test releases them (or their stop comes), and
// that remembers how many ran at once.
class GatedProvide {
public:
    // The returned function keeps a pointer to this object, so the gate must outlive the
    // provisioning that calls it.
    ClipProvisioning::Provide provide()
    {
        return [this](const ClipPlan& plan, std::stop_token stop) -> std::expected<QString, RenderPipelineError> {
            const int shot = plan.seed.value_or(-1);
            std::unique_lock lock(m_mutex);
            m_started.append(shot);
            ++m_inFlight;
            m_peak = std::max(m_peak, m_inFlight);
            m_changed.notify_all();
            // Waiting gives up the mutex, so other clips can enter and the test can call release.
            // The result is the predicate's value, not whether a stop came: a shot that is already
            // released finishes normally even if a stop has been requested.
            const bool released = m_changed.wait(lock, stop, [&] { return m_released.contains(shot); });
            // The lock is held again here, and the count drops before either way out, so stopped
            // clips leave it as well.
            --m_inFlight;
            if (!released) {
                m_stopped.append(shot);
                return std::unexpected(RenderPipelineError::cancelled());
            }
            m_changed.notify_all();
            if (m_failing.contains(shot))
                return std::unexpected(RenderPipelineError::clipGenerationFailed(plan.photoPath, "out of clips"));
            return QStringLiteral("/cache/%1.mp4").arg(plan.cacheKey);
        };
    }

    // A shot may be released before it starts; its wait then returns at once. Both sets change
    // under one lock, so a waking clip can't see its release without its failure.
    void release(int shot, bool fails = false)
    {
        std::lock_guard lock(m_mutex);
        if (fails)
            m_failing.insert(shot);
        m_released.insert(shot);
        m_changed.notify_all();
    }

    bool waitForStarted(int count)
    {
        std::unique_lock lock(m_mutex);
        // Counts every start so far, not the clips still running: with six slots, waiting for 8
        // means two have been refilled. The time limit makes a missing start fail the test rather
        // than block it.
        return m_changed.wait_for(lock, 5s, [&] { return m_started.size() >= count; });
    }

    int inFlight() { std::lock_guard lock(m_mutex); return m_inFlight; }
    int peak() { std::lock_guard lock(m_mutex); return m_peak; }
    QList<int> started() { std::lock_guard lock(m_mutex); return m_started; }
    QList<int> stopped() { std::lock_guard lock(m_mutex); return m_stopped; }

private:
    std::mutex m_mutex;
    // The wait that takes a stop token exists only on the _any variant; a plain condition_variable
    // would not wake on a stop.
    std::condition_variable_any m_changed;
    QList<int> m_started;
    QList<int> m_stopped;
    QSet<int> m_released;
    QSet<int> m_failing;
    int m_inFlight = 0;
    int m_peak = 0;
};

// Plans for the given shots; each plan's seed names its shot so the fake can tell them apart.
CompositedCut provisionCut(const QList<int>& shots)
{
    CompositedCut cut;
    for (int shot : shots) {
        ClipPlan plan;
        plan.photoPath = QStringLiteral("/stills/shot-%1.jpg").arg(shot);
        plan.seed = shot;
        plan.cacheKey = QStringLiteral("key%1").arg(shot);
        cut.aiPlans.insert(shot, plan);
    }
    return cut;
}

struct ProvisionProgress {
    std::mutex mutex;
    QList<RenderStage> stages;
    // The lock lets reports arrive from any thread; the tests read stages without it, once
    // provisioning has returned.
    std::function<void(const RenderStage&)> callback()
    {
        return [this](const RenderStage& stage) {
            std::lock_guard lock(mutex);
            stages.append(stage);
        };
    }
};

// Includes the opening report of zero, so there is one stage more than upTo: countedStages(2, 10)
// gives 0, 1 and 2 of 10.
QList<RenderStage> countedStages(int upTo, int total)
{
    QList<RenderStage> stages;
    for (int i = 0; i <= upTo; ++i)
        stages.append(RenderStage::generatingClips(i, total));
    return stages;
}

TEST(ClipProvisioning, withNothingPlannedReportsZeroOfZeroAndProvidesNothing)
{
    CompositedCut cut;
    int calls = 0;
    ProvisionProgress progress;
    auto done = ClipProvisioning::provision(
        cut, [&](const ClipPlan&, std::stop_token) -> std::expected<QString, RenderPipelineError> {
            ++calls;
            return QString();
        },
        progress.callback());
    ASSERT_TRUE(done.has_value());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(progress.stages, countedStages(0, 0));
}

TEST(ClipProvisioning, keepsSixInFlightAndCountsInCompletionOrder)
{
    // The numbers have gaps, so a mix-up between a shot's number and its position in the list
    // would show.
    const QList<int> shots{0, 2, 3, 5, 6, 7, 9, 11, 12, 14};
    CompositedCut cut = provisionCut(shots);
    GatedProvide gate;
    ProvisionProgress progress;
    std::expected<void, RenderPipelineError> done;
    // The result is written on this thread, so it may be read only after the join.
    std::thread render([&] { done = ClipProvisioning::provision(cut, gate.provide(), progress.callback()); });

    ASSERT_TRUE(gate.waitForStarted(6));
    std::this_thread::sleep_for(20ms);  // room for a seventh to start, were it allowed
    QList<int> first = gate.started();
    // The six run concurrently and may register in any order; only which shots started matters.
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, shots.mid(0, 6)) << "the first six planned shots";
    EXPECT_EQ(gate.inFlight(), 6);

    // Finish them out of order; each finish lets the next planned shot in.
    for (int shot : {5, 0, 9, 14, 2, 3, 6, 12, 11, 7})
        gate.release(shot);
    render.join();

    ASSERT_TRUE(done.has_value());
    EXPECT_EQ(gate.peak(), 6);
    EXPECT_EQ(gate.started().size(), 10) << "each shot provided once";
    // Although shot 5 is released first and 7 last, the count rises one by one from 0 to 10.
    EXPECT_EQ(progress.stages, countedStages(10, 10));
    ASSERT_EQ(cut.clipFiles.size(), 10);
    for (int shot : shots)
        EXPECT_EQ(cut.clipFiles.value(shot), QStringLiteral("/cache/key%1.mp4").arg(shot));
}

TEST(ClipProvisioning, firstFailureStopsTheRestAndKeepsWhatFinished)
{
    const QList<int> shots{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    CompositedCut cut = provisionCut(shots);
    GatedProvide gate;
    ProvisionProgress progress;
    std::expected<void, RenderPipelineError> done;
    std::thread render([&] { done = ClipProvisioning::provision(cut, gate.provide(), progress.callback()); });

    ASSERT_TRUE(gate.waitForStarted(6));
    gate.release(0);
    gate.release(1);
    // Shots 0 and 1 finishing let 6 and 7 in. Waiting for the eighth start makes sure both slots
    // were refilled before shot 2 fails, which fixes the sets checked below.
    ASSERT_TRUE(gate.waitForStarted(8));
    gate.release(2, true);
    render.join();

    ASSERT_FALSE(done.has_value());
    EXPECT_EQ(done.error(), RenderPipelineError::clipGenerationFailed("/stills/shot-2.jpg", "out of clips"));
    EXPECT_EQ(progress.stages, countedStages(2, 10)) << "no report for the failing clip";
    EXPECT_EQ(cut.clipFiles.keys(), (QList<int>{0, 1}));
    EXPECT_EQ(gate.inFlight(), 0) << "every running clip was stopped and awaited";
    QList<int> stopped = gate.stopped();
    std::sort(stopped.begin(), stopped.end());
    // Of the eight started, 0 and 1 finished and 2 failed by itself, which leaves these five to be
    // stopped.
    EXPECT_EQ(stopped, (QList<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(gate.started().size(), 8) << "no shot starts after the failure";
}

TEST(ClipProvisioning, aStoppedRenderIsCancelledAndWaitsForItsClips)
{
    CompositedCut cut = provisionCut({0, 1, 2, 3, 4, 5, 6, 7});
    GatedProvide gate;
    std::stop_source render;
    std::expected<void, RenderPipelineError> done;
    std::thread worker([&] { done = ClipProvisioning::provision(cut, gate.provide(), {}, render.get_token()); });

    ASSERT_TRUE(gate.waitForStarted(6));
    gate.release(3);
    // Shot 3's slot has gone to a seventh clip, so the stop finds six clips waiting and one
    // finished.
    ASSERT_TRUE(gate.waitForStarted(7));
    render.request_stop();
    worker.join();

    ASSERT_FALSE(done.has_value());
    EXPECT_TRUE(done.error().isCancelled());
    EXPECT_EQ(gate.inFlight(), 0);
    EXPECT_EQ(gate.started().size(), 7);
    // The clip finished before the stop keeps its file in the cut, although the render as a whole
    // reports cancelled.
    EXPECT_EQ(cut.clipFiles.keys(), (QList<int>{3}));
}

TEST(ClipProvisioning, aRenderStoppedBeforeItStartsProvidesNothing)
{
    CompositedCut cut = provisionCut({0, 1});
    GatedProvide gate;
    std::stop_source render;
    // Requested before the call, so no clip may reach the gate; one that did would appear in the
    // started list.
    render.request_stop();
    auto done = ClipProvisioning::provision(cut, gate.provide(), {}, render.get_token());
    ASSERT_FALSE(done.has_value());
    EXPECT_TRUE(done.error().isCancelled());
    EXPECT_TRUE(gate.started().isEmpty());
}

TEST(ClipProvisioning, cachedProviderMakesEachClipOnceBooksItAndServesItAgainFromTheCache)
{
    TempAppRoot root;
    const ClipCache cache = ClipCache::open(root.filePath(QStringLiteral("cache"))).value();
    FakeVideoGenerator generator;
    CompositedCut cut;
    for (int shot : {1, 4, 6}) {
        // Stills of their own, so that no other test's clip is in the way.
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(QColor::fromRgb(QRandomGenerator::global()->generate()));
        const QString still = root.filePath(QStringLiteral("still-%1.jpg").arg(shot));
        ASSERT_TRUE(image.save(still, "JPG"));
        auto photo = RenderJob::Photo::make(QUuid::createUuid(), still, MediaKind::still, QStringLiteral("drift"));
        cut.aiPlans.insert(shot, ClipProvision::clipPlan(photo, 4, RenderFormat::horizontal16x9, generator).value());
    }
    // Clips are provided concurrently, so the booking callback guards the list itself.
    std::mutex meterMutex;
    QList<double> booked;
    const auto provide = ClipProvisioning::cachedProvider(generator, cache, [&](double dollars) {
        std::lock_guard lock(meterMutex);
        booked.append(dollars);
    });

    ProvisionProgress first;
    ASSERT_TRUE(ClipProvisioning::provision(cut, provide, first.callback()).has_value());
    EXPECT_EQ(generator.calls(), 3);
    EXPECT_EQ(booked.size(), 3);
    EXPECT_TRUE(std::ranges::all_of(booked, [](double d) { return d > 0; }));
    EXPECT_EQ(first.stages, countedStages(3, 3));
    for (int shot : {1, 4, 6}) {
        // The file's place follows from the plan's cache key alone, which is how a later render
        // finds it.
        EXPECT_EQ(cut.clipFiles.value(shot), cache.clipPath(cut.aiPlans[shot].cacheKey));
        EXPECT_TRUE(QFile::exists(cut.clipFiles.value(shot)));
    }

    CompositedCut again;
    // Only the plans are copied. The clip files start out empty, so their equality below shows
    // that the second run filled them in from the cache.
    again.aiPlans = cut.aiPlans;
    ProvisionProgress second;
    ASSERT_TRUE(ClipProvisioning::provision(again, provide, second.callback()).has_value());
    EXPECT_EQ(generator.calls(), 3) << "cached clips are not made again";
    EXPECT_EQ(booked.size(), 3) << "nor booked again";
    EXPECT_EQ(again.clipFiles, cut.clipFiles);
    // Clips served from the cache are counted in the progress just like newly made ones.
    EXPECT_EQ(second.stages, countedStages(3, 3));
}

}  // namespace
