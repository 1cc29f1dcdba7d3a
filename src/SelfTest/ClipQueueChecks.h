#pragma once

#include <QString>
#include <QStringList>

// The AI clip render queue's rules, checked on two queues of the coordinator self-test: how a
// rebuilt cut reconciles the queued work, and how a provider out of credits pauses the whole
// queue with its backlog kept until the top-up resumes it. No provider is reached: both queues
// get a generator that always answers out of credits, and the resumed backlog finds its clips
// seeded in the render cache, which are removed again when the checks pass. Main thread only;
// turns the event loop while it waits for the second queue.
namespace SelfTest {

struct ClipQueueRun {
    // The two sample stills of the coordinator test, whose bytes key the seeded clips.
    QStringList stills;
    // Waits of 50 ms for each of the three changes the checks wait for.
    int maxWaits = 200;
};

// Answers 0 after its last "OK: " line, else 1 after its "FAILED: " line.
int runClipQueueChecks(const ClipQueueRun& run);

}  // namespace SelfTest
