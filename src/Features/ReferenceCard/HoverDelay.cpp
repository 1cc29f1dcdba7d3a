#include "Features/ReferenceCard/HoverDelay.h"

HoverDelay::HoverDelay(std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent)
    , m_clock(std::move(clock))
{
}

HoverDelay::~HoverDelay() { m_pending.cancel(); }

void HoverDelay::entered(int panel) { setHover(panel); }

void HoverDelay::left(int panel)
{
    if (m_hovered == panel)
        setHover(std::nullopt);
    else
        cancelPending();
}

void HoverDelay::cancelPending()
{
    m_pending.cancel();
    ++m_generation;
}

void HoverDelay::setHover(std::optional<int> target)
{
    cancelPending();
    const quint64 generation = m_generation;
    // The deadline is set now, whenever the worker gets to its wait.
    const Clock::TimePoint deadline = m_clock->monotonic() + (target ? restDelay : clearDelay);
    std::shared_ptr<Clock> clock = m_clock;
    m_pending = m_waits.run(
        [clock, deadline](std::stop_token stop) {
            // A cut-short wait ends like an elapsed one; the generation below tells them apart.
            clock->sleepUntil(deadline, stop);
            return !stop.stop_requested();
        },
        this, [this, generation, target](bool elapsed) {
            if (!elapsed || generation != m_generation || m_hovered == target)
                return;
            m_hovered = target;
            emit hoveredChanged(m_hovered);
        });
}
