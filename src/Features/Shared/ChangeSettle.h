#pragma once

#include "Platform/Clock.h"
#include "Platform/Tasks.h"

#include <QObject>

#include <chrono>
#include <memory>
#include <optional>

// Turns a run of changes into one word: `settled` once `quiet` has passed on the clock without
// another change, or at the latest `longest` after the first change of the run, so a source that
// never rests is still heard about that often. The waits run on the pool. Main thread.
class ChangeSettle : public QObject {
    Q_OBJECT
public:
    ChangeSettle(Clock::Duration quiet, Clock::Duration longest, Tasks& tasks, std::shared_ptr<Clock> clock,
                 QObject* parent = nullptr);
    ~ChangeSettle() override;

    // A change came: the run it belongs to settles later, by the rule above.
    void poke();

signals:
    void settled();

private:
    Clock::TimePoint deadline() const;
    void waitUntil(Clock::TimePoint at);

    Clock::Duration m_quiet;
    Clock::Duration m_longest;
    Tasks& m_tasks;
    std::shared_ptr<Clock> m_clock;
    std::optional<Clock::TimePoint> m_first;  // of the run not yet told
    Clock::TimePoint m_last{};
    bool m_waiting = false;
    TaskHandle m_wait;
};
