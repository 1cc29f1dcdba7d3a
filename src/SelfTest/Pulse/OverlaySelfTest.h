#pragma once

// The overlay self-test ("--selftest-overlays"): caption label spans, spoken-caption timing and
// its sidecar, the voice cache, the clip-effects bake gate, the stub voice, the spoken-caption
// image and the pipeline's caption spans. Answers 0 after "Overlay-span self-test passed.", else
// 1 after its "FAILED: " line. Main thread; the stub voice runs on the worker pool.
namespace SelfTest {

int runOverlaySpans();

}  // namespace SelfTest
