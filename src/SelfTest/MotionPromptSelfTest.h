#pragma once

// The AI motion prompt's wording rules, read off the prompts built for a few file names: the
// camera alone moves, nothing is invented, fans stay frozen and furniture static, an exterior
// keeps its street empty, no ambient motion or energy word is invited, and a water element is the
// one exception to the static rule. Touches no file and no service. Main thread.
namespace SelfTest {

// Answers 0 after "AI motion-prompt self-test passed.", else 1 after its "FAILED: " line.
int runMotionPrompt();

}  // namespace SelfTest
