#pragma once

// The assistant chat and onboarding interview self-test: how the assistant's system prompt is
// put together (persona, the user, connected and missing services, the open listing, the help
// grounding and its two fallbacks), the AI explainer that feeds the help, and how the interview
// builds its transcript and reads a model's reply back into a producer profile, merged over an
// existing one. In memory only; no request is made. Main thread.
namespace SelfTest {

// Answers 0 after "Agent Veyla chat self-test passed." and "Onboarding interview self-test
// passed.", else 1 after its "FAILED: " line.
int runAgentChat();

}  // namespace SelfTest
