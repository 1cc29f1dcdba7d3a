/*
 * Keeps one render queue per project id, creates it on first request and relays its changes
 * through a single signal. Additions and removals also raise a revision number, on a later turn of
 * the event loop.
 */
#include "Services/Composition/ClipRenderQueues.h"

#include "Services/Composition/ClipPlanning/ClipGenerationRegistry.h"

ClipRenderQueues& ClipRenderQueues::shared()
{
    // The generation registry is made first so that it goes last: the queues' workers wait on it
    // until they are stopped.
    static ClipGenerationRegistry& generations = ClipGenerationRegistry::shared();
    static ClipRenderQueues registry(ClipRenderQueue::Environment{Clock::system(), &generations, {}});
    return registry;
}

ClipRenderQueues::ClipRenderQueues(ClipRenderQueue::Environment environment, QObject* parent)
    : QObject(parent), m_environment(std::move(environment))
{
}

ClipRenderQueue& ClipRenderQueues::queue(const QUuid& projectID)
{
    if (ClipRenderQueue* found = m_queues.value(projectID))
        return *found;
    auto* made = new ClipRenderQueue(m_environment, this);
    // Signals are chained directly, so a change within a queue is relayed at once and leaves the
    // revision alone.
    connect(made, &ClipRenderQueue::changed, this, &ClipRenderQueues::changed);
    m_queues.insert(projectID, made);
    bump();
    return *made;
}

ClipRenderQueue* ClipRenderQueues::existing(const QUuid& projectID) const
{
    return m_queues.value(projectID);
}

void ClipRenderQueues::cancelAndRemove(const QUuid& projectID)
{
    // Taken out of the map before it is cancelled: cancelAll() may emit changed(), still relayed
    // at that point, and listeners then no longer find the queue through existing().
    if (ClipRenderQueue* queue = m_queues.take(projectID)) {
        queue->cancelAll();
        disconnect(queue, nullptr, this, nullptr);
        // A caller up the stack may still hold it.
        queue->deleteLater();
    }
    bump();
}

int ClipRenderQueues::totalInFlight() const
{
    int total = 0;
    for (const ClipRenderQueue* queue : m_queues)
        total += queue->inFlightCount();
    return total;
}

void ClipRenderQueues::bump()
{
    // Queued so that listeners never run inside queue() or cancelAndRemove(), whose callers may be
    // in the middle of their own work.
    QMetaObject::invokeMethod(
        this,
        [this] {
            ++m_revision;
            emit changed();
        },
        Qt::QueuedConnection);
}
