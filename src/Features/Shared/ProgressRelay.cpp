#include "Features/Shared/ProgressRelay.h"

#include "Platform/Tasks.h"

ProgressRelay::ProgressRelay(QObject* receiver, std::function<void(int done, int total)> show)
    : m_receiver(receiver)
    , m_show(std::move(show))
{
}

void ProgressRelay::operator()(int done, int total) const
{
    m_state->total = total;
    m_state->done = done;
    if (m_state->waiting.exchange(true))
        return;
    // Carried by the application object and asked after there: the receiver may go first.
    Tasks::postTo(nullptr, [receiver = m_receiver, show = m_show, state = m_state] {
        state->waiting = false;
        if (receiver)
            show(state->done, state->total);
    });
}
