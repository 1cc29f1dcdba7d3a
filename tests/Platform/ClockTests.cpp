#include "Platform/Clock.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace std::chrono_literals;

TEST(ClockTest, systemSleepEndsEarlyWhenStopped)
{
    std::stop_source stop;
    std::thread stopper([&] {
        std::this_thread::sleep_for(20ms);
        stop.request_stop();
    });
    // A sleep the stop did not end would last its five minutes and say it slept them.
    EXPECT_FALSE(Clock::system()->sleepFor(std::chrono::minutes(5), stop.get_token()));
    stopper.join();
    EXPECT_TRUE(Clock::system()->sleepFor(1ms, std::stop_token()));
}

TEST(FakeClockTest, sleepersWakeOnlyWhenTimeIsAdvancedPastTheirDeadline)
{
    FakeClock clock;
    const QDateTime start = clock.now();
    std::atomic<bool> woke{false};
    std::thread sleeper([&] { woke = clock.sleepFor(500ms, std::stop_token()); });
    while (clock.sleepers() == 0)
        std::this_thread::yield();
    clock.advance(499ms);
    EXPECT_FALSE(woke);
    clock.advance(1ms);
    sleeper.join();
    EXPECT_TRUE(woke);
    EXPECT_EQ(start.msecsTo(clock.now()), 500);
}

TEST(FakeClockTest, autoAdvanceAndCancellation)
{
    FakeClock clock;
    clock.setAutoAdvance(true);
    EXPECT_TRUE(clock.sleepFor(2s, std::stop_token()));
    EXPECT_TRUE(clock.sleepFor(3s, std::stop_token()));
    EXPECT_EQ(clock.totalSlept(), 5s);

    FakeClock manual;
    std::stop_source stop;
    bool result = true;
    std::thread sleeper([&] { result = manual.sleepFor(1h, stop.get_token()); });
    while (manual.sleepers() == 0)
        std::this_thread::yield();
    stop.request_stop();
    sleeper.join();
    EXPECT_FALSE(result);
}

// A deadline is fixed when it is taken: time that passes before the sleeper gets to wait counts
// towards it, and a deadline already past returns at once, on either clock.
TEST(ClockTest, sleepingUntilADeadlineCountsTheTimeBeforeTheWait)
{
    FakeClock clock;
    const Clock::TimePoint deadline = clock.monotonic() + 500ms;
    clock.advance(499ms);
    std::atomic<bool> woke{false};
    std::thread sleeper([&] { woke = clock.sleepUntil(deadline, std::stop_token()); });
    while (clock.sleepers() == 0)
        std::this_thread::yield();
    clock.advance(1ms);
    sleeper.join();
    EXPECT_TRUE(woke);
    EXPECT_TRUE(clock.sleepUntil(deadline - 1s, std::stop_token()));
    EXPECT_TRUE(Clock::system()->sleepUntil(Clock::system()->monotonic() - 1s, std::stop_token()));
}
