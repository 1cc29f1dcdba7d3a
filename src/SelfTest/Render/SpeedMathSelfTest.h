#pragma once

// The speed-section arithmetic held to fixed numbers: legacy ramps against their derived
// sections, constant rates, eased transitions, the blur shoulder, the slow middle, the cover of
// pieces, mirroring, the media item's stored form, the trim preview and the speed blur. Uses no
// files. Runs on the calling thread; answers 0, or 1 after its "FAILED: " line.
namespace SelfTest {

int runSpeedMath();

}  // namespace SelfTest
