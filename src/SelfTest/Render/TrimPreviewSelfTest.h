#pragma once

// The trim window's time mapping held to fixed numbers (plain window, ramp, freeze, constant
// speeds with the quarter-speed floor, reversal, loop and ping-pong), the eased-transition rule,
// and films of a synthesized clip composed from four preview specs whose lengths must equal the
// edited durations. Works in "QuintaraTrimPreviewTest" in the private temporary base, removed
// after a pass. Runs on the calling thread; answers 0, or 1 after its "FAILED: " line.
namespace SelfTest {

int runTrimPreview();

}  // namespace SelfTest
