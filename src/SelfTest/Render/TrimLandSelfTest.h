#pragma once

// The trim window's clip tools reach the rendered film: a trim, a constant speed, a freeze, a
// speed ramp and speed sections give a film of the edited length; a ramp survives the effects
// pre-pass and cutting on the beat; the job factory carries every clip tool of a media item into
// its shot. Works in "QuintaraTrimLandTest" and "QuintaraRampLandTest" in the private temporary
// base, removed as it goes. Runs on the calling thread; answers 0, or 1 after its "FAILED: " line.
namespace SelfTest {

int runTrimLand();

}  // namespace SelfTest
