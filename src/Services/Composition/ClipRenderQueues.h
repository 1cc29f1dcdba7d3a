#pragma once

#include "Services/Composition/ClipQueue/ClipRenderQueue.h"

#include <QHash>
#include <QObject>
#include <QUuid>

// The application-wide registry of AI-clip render queues, one per listing, kept for the whole
// life of the process so that clips go on rendering when the sheet that started them closes and
// another listing opens. Nothing is persisted: a new process starts without queues. Main thread.
class ClipRenderQueues : public QObject {
    Q_OBJECT
public:
    static ClipRenderQueues& shared();

    // `environment`: what every queue made here works with (tests replace it).
    explicit ClipRenderQueues(ClipRenderQueue::Environment environment = {}, QObject* parent = nullptr);

    // The listing's queue, made empty and unconfigured on first use.
    ClipRenderQueue& queue(const QUuid& projectID);
    // The listing's queue, or null; never makes one.
    ClipRenderQueue* existing(const QUuid& projectID) const;
    // Stops the listing's queued and running clip jobs and forgets its queue; other listings'
    // queues are untouched, and an unknown id is harmless.
    void cancelAndRemove(const QUuid& projectID);
    // Clips queued or rendering over every listing.
    int totalInFlight() const;
    // Grows by one, after the call that made it, for every queue that came or went.
    int revision() const { return m_revision; }

signals:
    // Queues came or went, or a queue's state changed.
    void changed();

private:
    // Counts a change of the map once the current call has returned.
    void bump();

    ClipRenderQueue::Environment m_environment;
    QHash<QUuid, ClipRenderQueue*> m_queues;  // children of the registry until removed
    int m_revision = 0;
};
