#include "Platform/OrderedFrameQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// A gate a job waits at until another job opens it. Not for ever: with a single core the queue
// has a single worker, which cannot run the job that opens it while it waits here.
struct Gate {
    std::mutex lock;
    std::condition_variable changed;
    bool open = false;

    void pass()
    {
        std::unique_lock guard(lock);
        changed.wait_for(guard, std::chrono::seconds(2), [&] { return open; });
    }
    void openIt()
    {
        {
            std::lock_guard guard(lock);
            open = true;
        }
        changed.notify_all();
    }
};

// Jobs of a millisecond each that count how many are asked for and the most made at once.
struct MadeAtOnce {
    std::atomic<int> making = 0;
    std::atomic<int> most = 0;
    qint64 asked = 0;

    std::function<qint64()> jobFor(qint64 index)
    {
        ++asked;
        return [this, index] {
            const int now = ++making;
            for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            --making;
            return index;
        };
    }
};

TEST(OrderedFrameQueueTest, framesComeBackInOrderWithNoMoreThanTheWindowAhead)
{
    constexpr qint64 kFrames = 40;
    constexpr int kWindow = 4;
    Gate firstWaitsForThird;
    OrderedFrameQueue<qint64> queue(kFrames, kWindow, {});
    qint64 taken = 0;
    qint64 asked = 0;
    const auto jobFor = [&](qint64 index) {
        // Asked for on the taking thread, in order, never more than the window ahead.
        EXPECT_EQ(index, asked++);
        EXPECT_LT(index - taken, kWindow);
        return [&, index] {
            // The first frame finishes after a later one.
            if (index == 0)
                firstWaitsForThird.pass();
            if (index == 2)
                firstWaitsForThird.openIt();
            return index * 10;
        };
    };
    for (; taken < kFrames; ++taken) {
        const std::optional<qint64> frame = queue.next(jobFor);
        ASSERT_TRUE(frame);
        EXPECT_EQ(*frame, taken * 10);
    }
    EXPECT_FALSE(queue.next(jobFor));
    EXPECT_EQ(asked, kFrames);
}

// What frames hold decides how many run ahead: cheap ones fill the window, costly ones only the
// byte limit, and one too costly for the limit on its own is still made, alone.
TEST(OrderedFrameQueueTest, framesRunAheadByWhatTheyHoldWithinTheWindow)
{
    constexpr int kWindow = 6;
    constexpr qint64 kLimit = 100;
    const auto bytesOf = [](qint64 index) -> qint64 {
        if (index < 20)
            return 10;  // six fit: the window holds them back
        if (index < 40)
            return 40;  // two fit
        return index == 40 ? 500 : 10;
    };
    OrderedFrameQueue<qint64> queue(50, kWindow, {}, kLimit);
    std::deque<qint64> inFlight;
    std::vector<int> aheadAt(50, 0);
    const auto jobFor = [&](qint64 index) {
        inFlight.push_back(index);
        qint64 held = 0;
        for (const qint64 queued : inFlight)
            held += bytesOf(queued);
        EXPECT_TRUE(inFlight.size() == 1 || (held <= kLimit && int(inFlight.size()) <= kWindow)) << index;
        aheadAt[size_t(index)] = int(inFlight.size());
        return [index] { return index; };
    };
    for (qint64 taken = 0; taken < 50; ++taken) {
        ASSERT_EQ(queue.next(jobFor, bytesOf), taken);
        inFlight.pop_front();
    }
    EXPECT_EQ(*std::max_element(aheadAt.begin(), aheadAt.begin() + 20), kWindow);
    EXPECT_EQ(*std::max_element(aheadAt.begin() + 22, aheadAt.begin() + 40), 2);
    EXPECT_EQ(aheadAt[40], 1);
}

// A frame already made counts at what its result holds: costly frames run ahead as far as the
// window once made, while no more than the limit allows are being made at once.
TEST(OrderedFrameQueueTest, framesMadeCountAtWhatTheirResultsHold)
{
    constexpr int kWindow = 6;
    constexpr qint64 kLimit = 100;
    const auto bytesOf = [](qint64) -> qint64 { return 40; };
    OrderedFrameQueue<qint64> queue(30, kWindow, {}, kLimit, 5);
    MadeAtOnce made;
    int mostAhead = 0;
    const auto jobFor = [&](qint64 index) { return made.jobFor(index); };
    for (qint64 taken = 0; taken < 30; ++taken) {
        // The frames asked for are made before the next is taken.
        OrderedFrames::waitForJobs();
        ASSERT_EQ(queue.next(jobFor, bytesOf), taken);
        mostAhead = std::max(mostAhead, int(made.asked - taken));
    }
    EXPECT_EQ(mostAhead, kWindow);
    EXPECT_LE(made.most.load(), 2);
}

// Frames made that count for nothing run ahead as far as the window, no more made at once than
// the limit holds; from a frame on, a narrower window and frames made counted again hold the
// frames after it.
TEST(OrderedFrameQueueTest, limitsChangedPartWayHoldTheFramesAskedForAfterThem)
{
    constexpr qint64 kFrames = 40;
    constexpr qint64 kChangeAt = 20;
    constexpr qint64 kLimit = 50;
    const auto bytesOf = [](qint64) -> qint64 { return 20; };  // two fit the limit
    OrderedFrameQueue<qint64> queue(kFrames, 8, {}, kLimit, 0);
    MadeAtOnce made;
    int mostAheadBefore = 0;
    int mostAheadAfter = 0;
    const auto jobFor = [&](qint64 index) { return made.jobFor(index); };
    qint64 askedBeforeChange = kFrames;
    for (qint64 taken = 0; taken < kFrames; ++taken) {
        if (taken == kChangeAt) {
            queue.setLimits(3, kLimit, 5);
            askedBeforeChange = made.asked;
        }
        OrderedFrames::waitForJobs();
        ASSERT_EQ(queue.next(jobFor, bytesOf), taken);
        // Those asked for before the change are taken as they were.
        if (taken < kChangeAt)
            mostAheadBefore = std::max(mostAheadBefore, int(made.asked - taken));
        else if (taken >= askedBeforeChange)
            mostAheadAfter = std::max(mostAheadAfter, int(made.asked - taken));
    }
    EXPECT_EQ(mostAheadBefore, 8);
    EXPECT_EQ(mostAheadAfter, 3);
    EXPECT_LE(made.most.load(), 2);
}

TEST(OrderedFrameQueueTest, aStopEndsTheTakingAndNoJobOutlivesTheQueue)
{
    std::stop_source stop;
    std::atomic<int> finished = 0;
    qint64 asked = 0;
    {
        Gate held;  // before the queue: its jobs use it until the queue is gone
        OrderedFrameQueue<int> queue(100, 3, stop.get_token());
        const auto jobFor = [&](qint64 index) {
            ++asked;
            return [&, index] {
                // Frames after the first wait until the stop is asked for.
                if (index > 0)
                    held.pass();
                ++finished;
                return int(index);
            };
        };
        ASSERT_EQ(queue.next(jobFor), 0);
        stop.request_stop();
        held.openIt();
        EXPECT_FALSE(queue.next(jobFor));
    }
    // Only the window was ever queued, and every queued job ran to its end before the queue went.
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(finished, 3);
}

TEST(OrderedFrameQueueTest, framesAreMadeBelowTheTakersPriorityAndTheTakerKeepsItsOwn)
{
    const auto niceness = [] { return ::getpriority(PRIO_PROCESS, int(::gettid())); };
    const int taker = niceness();
    OrderedFrameQueue<int> queue(4, 2, std::stop_token());
    const auto jobFor = [&](qint64) { return [&] { return niceness(); }; };
    for (int i = 0; i < 4; ++i) {
        const std::optional<int> worker = queue.next(jobFor);
        ASSERT_TRUE(worker);
        EXPECT_EQ(*worker, std::min(19, taker + 4));
    }
    EXPECT_EQ(niceness(), taker);
}

// A clock that moves only when a job moves it, and that tells when the taking thread has first
// read it: the taker reads it right after its look at the first frame, so a frame held until then
// is one the taker had to wait for, however busy the machine.
class TakerWatchClock final : public Clock {
public:
    explicit TakerWatchClock(std::thread::id taker)
        : m_taker(taker)
    {
    }
    QDateTime now() const override { return {}; }
    TimePoint monotonic() const override
    {
        const TimePoint read(std::chrono::nanoseconds(m_elapsedNanos.load()));
        if (std::this_thread::get_id() == m_taker) {
            {
                const std::lock_guard guard(m_lock);
                m_looked = true;
            }
            m_changed.notify_all();
        }
        return read;
    }
    bool sleepFor(Duration, std::stop_token) override { return true; }
    bool sleepUntil(TimePoint, std::stop_token) override { return true; }

    void advance(std::chrono::nanoseconds by) { m_elapsedNanos += by.count(); }
    // With no time limit: the taker reads the clock at every take, even one it had no wait for.
    void waitForTheTakersLook() const
    {
        std::unique_lock guard(m_lock);
        m_changed.wait(guard, [&] { return m_looked; });
    }

private:
    const std::thread::id m_taker;
    std::atomic<qint64> m_elapsedNanos{0};
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    mutable bool m_looked = false;
};

// The tally is what a profile of a film reads: the taker's wait for a frame not yet made, and how
// full the window was at each take.
TEST(OrderedFrameQueueTest, theTallyCountsTheTakersWaitAndTheFramesInFlight)
{
    OrderedFrames::waitForJobs();
    const OrderedFrames::Tally before = OrderedFrames::tally();
    const auto clock = std::make_shared<TakerWatchClock>(std::this_thread::get_id());
    {
        OrderedFrameQueue<int> queue(3, 3, std::stop_token(), 0, -1, clock);
        const auto jobFor = [&](qint64 index) {
            return [index, &clock] {
                // The first frame is made only once the taker has looked at it, and takes 40 ms.
                if (index == 0) {
                    clock->waitForTheTakersLook();
                    clock->advance(std::chrono::milliseconds(40));
                }
                return int(index);
            };
        };
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(queue.next(jobFor), i);
    }
    OrderedFrames::waitForJobs();
    const OrderedFrames::Tally after = OrderedFrames::tally();
    EXPECT_EQ(after.framesTaken - before.framesTaken, 3);
    EXPECT_GE(after.framesWaitedFor - before.framesWaitedFor, 1);
    // Seconds summed since the process started: the difference of two sums is 40 ms but for a
    // rounding.
    constexpr double kFortyMilliseconds = 0.04 - 1e-9;
    EXPECT_GE(after.takerWaitSeconds - before.takerWaitSeconds, kFortyMilliseconds);
    // Three queued at the first take, then two, then one.
    EXPECT_EQ(after.inFlightAtTake - before.inFlightAtTake, 6);
    EXPECT_LE(after.readyAtTake - before.readyAtTake, 6);
    EXPECT_EQ(after.jobs - before.jobs, 3);
    EXPECT_GE(after.workerWallSeconds - before.workerWallSeconds, kFortyMilliseconds);
}

}  // namespace
