#pragma once

// The closed-form length of a single speed ramp on five cases, then a synthesized clip with a 4×
// ramp composed into a film whose length must match the closed form. Works in
// "QuintaraRampTest" in the private temporary base, removed after a pass. Runs on the calling
// thread; answers 0, or 1 after its "FAILED: " line.
namespace SelfTest {

int runSpeedRamp();

}  // namespace SelfTest
