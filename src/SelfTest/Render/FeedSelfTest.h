#pragma once

// The 4:5 feed format's self-test: it shares the vertical lane and the 9:16 AI clips, renders at
// 1080 × 1350, bills no extra seconds beside a 9:16 film; a shot forced local leaves the AI
// plans; a stills-only film that discloses animated stills renders through the compositor.
// Leaves its films in "QuintaraFeedTest" in the temporary directory. Runs on the calling
// thread; answers 0, or 1 after its "FAILED: " line.
namespace SelfTest {

int runFeed();

}  // namespace SelfTest
