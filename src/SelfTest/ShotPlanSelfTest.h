#pragma once

// The shot plan and motion prompt self-test, on a small listing held in memory: which shots
// render locally and free, the parallax switch's default and stored forms, the old shared
// caption read into both lanes, and the motion prompt as the editor composes it from a camera
// clause and the locked safe base. Touches no file, store or service. Main thread.
namespace SelfTest {

// Answers 0 after "Shot plan self-test passed." and "Motion prompt editor self-test passed.",
// else 1 after its "FAILED: " line.
int runShotPlan();

}  // namespace SelfTest
