/*
 * Implements the real clock: UTC wall time, steady time for measuring, and waits that a stop token
 * can end early.
 */
#include "Platform/Clock.h"

#include <condition_variable>
#include <mutex>

std::shared_ptr<Clock> Clock::system()
{
    static const std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTimeUtc();
}

Clock::TimePoint SystemClock::monotonic() const
{
    return std::chrono::steady_clock::now();
}

bool SystemClock::sleepFor(Duration duration, std::stop_token stop)
{
    // Nothing else shares this mutex or condition; they exist only so that the stop token can wake
    // the wait.
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    // Returns true only when the stop was requested before the time ran out.
    const bool stopped = wake.wait_for(lock, stop, duration, [] { return false; });
    // The wait returns its predicate, which is constantly false, so stop_requested() decides the
    // answer, even for a stop that arrives just as time runs out.
    return !stopped && !stop.stop_requested();
}

bool SystemClock::sleepUntil(TimePoint deadline, std::stop_token stop)
{
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    const bool stopped = wake.wait_until(lock, stop, deadline, [] { return false; });
    return !stopped && !stop.stop_requested();
}
