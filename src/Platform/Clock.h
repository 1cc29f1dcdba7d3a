#pragma once

#include <QDateTime>

#include <chrono>
#include <memory>
#include <stop_token>

// Time as the application sees it. Everything that waits, debounces, retries or polls takes a
// Clock, so tests replace it and run in milliseconds instead of real seconds.
class Clock {
public:
    using Duration = std::chrono::milliseconds;
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;
    virtual TimePoint monotonic() const = 0;

    // Waits for the duration; answers false when the stop token cut the wait short.
    virtual bool sleepFor(Duration duration, std::stop_token stop) = 0;
    // Waits until the monotonic time reaches the deadline, which may already have passed by the
    // time the caller gets here; answers false when the stop token cut the wait short.
    virtual bool sleepUntil(TimePoint deadline, std::stop_token stop) = 0;

    // The real clock, shared by the whole process.
    static std::shared_ptr<Clock> system();
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    TimePoint monotonic() const override;
    bool sleepFor(Duration duration, std::stop_token stop) override;
    bool sleepUntil(TimePoint deadline, std::stop_token stop) override;
};
