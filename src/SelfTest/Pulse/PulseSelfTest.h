#pragma once

// The beat-cut montage self-test ("--selftest-pulse"): the beat grid, the montage lane's rules and
// stored fields, the built-in styles and style packs, frame sampling, grading, text hits and
// kinetic captions, real films of the montage, Estate and Rush styles, then the Teaser, Website
// Loop, Ping and Tour packages, a 4K film and the studio re-render. Answers 0 after "Ririv
// self-test passed.", else 1 after its "FAILED: " line. Runs on the calling (main) thread; media
// work runs on the worker pool and is waited for.
namespace SelfTest {

int runPulse();

}  // namespace SelfTest
