#pragma once

#include "Platform/Clock.h"

#include <condition_variable>
#include <mutex>

// A clock that moves only when told. Sleepers wake when advance() carries the time past their
// deadline, or at once in auto-advance mode, where every sleep moves the clock by itself.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC));

    QDateTime now() const override;
    TimePoint monotonic() const override;
    bool sleepFor(Duration duration, std::stop_token stop) override;
    bool sleepUntil(TimePoint deadline, std::stop_token stop) override;

    void advance(Duration duration);
    void setAutoAdvance(bool on);

    // How long all sleeps asked for, in total, and how many are waiting now.
    Duration totalSlept() const;
    int sleepers() const;

private:
    // Waits, with the lock held, until the elapsed time reaches target.
    bool sleepToElapsed(std::unique_lock<std::mutex>& lock, Duration target, std::stop_token stop);

    mutable std::mutex m_mutex;
    std::condition_variable_any m_changed;
    QDateTime m_start;
    Duration m_elapsed{0};
    Duration m_slept{0};
    int m_sleepers = 0;
    bool m_autoAdvance = false;
};
