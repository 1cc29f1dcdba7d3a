#pragma once

#include <QUuid>

// The application-wide registry of AI-clip render queues, one per listing. Until the clip queue
// exists there is nothing to stop, so forgetting a listing's queue does nothing.
namespace ClipRenderQueues {

// Stops the listing's queued and running clip jobs and forgets its queue; other listings'
// queues are untouched, and an unknown id is harmless.
void cancelAndRemove(const QUuid& projectID);

}  // namespace ClipRenderQueues
