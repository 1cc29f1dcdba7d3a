#pragma once

// The camera moves of stills held to fixed numbers: keyframes and easings, the 9:16 crop window
// of a landscape still, how stored moves resolve per format and their stored form, the presets
// and their scaling by energy, and three real films of stills (with moves, automatic, 16:9).
// Leaves its stills and films in "QuintaraMotionTest" in the private temporary base. Runs on the
// calling thread; answers 0, or 1 after its "FAILED: " line.
namespace SelfTest {

int runMotion();

}  // namespace SelfTest
