/*
 * Collapses bursts of changes into one signal by a deadline that each poke() may push back. At
 * most one wait runs; when it ends it compares the clock with the current deadline and either
 * sleeps again or emits.
 */
#include "Features/Shared/ChangeSettle.h"

#include <algorithm>

ChangeSettle::ChangeSettle(Clock::Duration quiet, Clock::Duration longest, Tasks& tasks, std::shared_ptr<Clock> clock,
                           QObject* parent)
    : QObject(parent)
    , m_quiet(quiet)
    , m_longest(longest)
    , m_tasks(tasks)
    , m_clock(std::move(clock))
{
}

ChangeSettle::~ChangeSettle()
{
    m_wait.cancel();
}

void ChangeSettle::poke()
{
    m_last = m_clock->monotonic();
    if (!m_first)
        m_first = m_last;
    // One wait at a time: a change only moves the deadline, and the wait ending looks at it anew.
    if (!m_waiting)
        waitUntil(deadline());
}

Clock::TimePoint ChangeSettle::deadline() const
{
    // With quiet 1 s and longest 5 s, changes at 0 and 4.5 s settle at 5 s, not 5.5. Needs m_first
    // set.
    return std::min(m_last + m_quiet, *m_first + m_longest);
}

void ChangeSettle::waitUntil(Clock::TimePoint at)
{
    m_waiting = true;
    m_wait = m_tasks.run([clock = m_clock, at](std::stop_token stop) { return clock->sleepUntil(at, stop); }, this,
                         [this](bool reached) {
                             m_waiting = false;
                             if (!reached || !m_first)
                                 return;
                             if (const Clock::TimePoint at = deadline(); m_clock->monotonic() < at) {
                                 waitUntil(at);
                                 return;
                             }
                             // Cleared before the signal, so a poke() from a slot starts a new
                             // run.
                             m_first.reset();
                             emit settled();
                         });
}
