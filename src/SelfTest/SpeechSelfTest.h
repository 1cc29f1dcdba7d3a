#pragma once

// The speech text and narration language self-test: house numbers and street suffixes as the
// speech service is sent them, counts and prices left alone, the script writer's language clause
// beside its Fair Housing rules and the creator's own guidance, and the voice-over setting's
// language read from older and newer stored forms. In memory only; calls no service. Main thread.
namespace SelfTest {

// Answers 0 after "Speech self-test passed.", else 1 after its "FAILED: " line.
int runSpeech();

}  // namespace SelfTest
