#include "support/FakeClock.h"

FakeClock::FakeClock(QDateTime start)
    : m_start(std::move(start))
{
}

QDateTime FakeClock::now() const
{
    std::lock_guard lock(m_mutex);
    return m_start.addMSecs(m_elapsed.count());
}

Clock::TimePoint FakeClock::monotonic() const
{
    std::lock_guard lock(m_mutex);
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(m_elapsed));
}

bool FakeClock::sleepFor(Duration duration, std::stop_token stop)
{
    std::unique_lock lock(m_mutex);
    return sleepToElapsed(lock, m_elapsed + duration, stop);
}

bool FakeClock::sleepUntil(TimePoint deadline, std::stop_token stop)
{
    std::unique_lock lock(m_mutex);
    return sleepToElapsed(lock, std::chrono::ceil<Duration>(deadline.time_since_epoch()), stop);
}

bool FakeClock::sleepToElapsed(std::unique_lock<std::mutex>& lock, Duration target, std::stop_token stop)
{
    const Duration duration = std::max(target - m_elapsed, Duration::zero());
    m_slept += duration;
    if (m_autoAdvance) {
        m_elapsed += duration;
        m_changed.notify_all();
        return !stop.stop_requested();
    }
    ++m_sleepers;
    m_changed.notify_all();
    const bool reached = m_changed.wait(lock, stop, [&] { return m_elapsed >= target; });
    --m_sleepers;
    return reached;
}

void FakeClock::advance(Duration duration)
{
    std::lock_guard lock(m_mutex);
    m_elapsed += duration;
    m_changed.notify_all();
}

void FakeClock::setAutoAdvance(bool on)
{
    std::lock_guard lock(m_mutex);
    m_autoAdvance = on;
}

Clock::Duration FakeClock::totalSlept() const
{
    std::lock_guard lock(m_mutex);
    return m_slept;
}

int FakeClock::sleepers() const
{
    std::lock_guard lock(m_mutex);
    return m_sleepers;
}
