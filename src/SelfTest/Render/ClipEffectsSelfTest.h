#pragma once

// The per-clip look tools: the speed-blur envelope, the motion kinds and direction of the blur,
// the white-balance dropper, light and lens on images in memory and their stored forms; then real
// bakes of a synthesized clip (timing, colour, shutter blur only in fast sections, light kept)
// and the shutter's frame counts. Works in "QuintaraClipEffectsTest" in the private temporary
// base, removed after a pass. Runs on the calling thread; answers 0, or 1 after its "FAILED: "
// line.
namespace SelfTest {

int runClipEffects();

// The two halves, in the order runClipEffects runs them: pictures in memory, then baked clips.
int runClipEffectLooks();
int runClipEffectBakes();

}  // namespace SelfTest
