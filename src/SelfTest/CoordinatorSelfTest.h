#pragma once

#include <QString>

// The render coordinator self-test: one real request of a two-still film through the
// application's coordinator over the user's spend ledger (nothing is generated, so nothing is
// spent), checking its life cycle from idle to rendering, finished with one film, and idle again,
// then the AI clip render queue's reconcile and credit-pause rules over the same stills. Runs on the main thread's event loop, which it drives itself until the test ends. Leaves its
// folder "QuintaraCoordTest" with the stills and the film in the temporary directory.
namespace SelfTest {

struct CoordinatorRun {
    // The film's scale: the test's own film is full size; a test may ask for a small one.
    double renderScale = 1;
    // Polls of 100 ms while the render runs before the test gives up.
    int maxPolls = 600;
};

// Answers 0 after "Render-coordinator self-test passed.", else 1 after its "FAILED: " line.
int runCoordinator(const CoordinatorRun& run = {});

}  // namespace SelfTest
