#pragma once

// The disclosure level and caption self-test: how kinds of edit classify into the levels A to D,
// that no chain launders a level away, what generative motion does to a film's level and motion
// code, which disclaimer wording a film carries, when animated stills are disclosed, and that
// the disclaimer caption stays on the frame and clear of both caption kinds at every render
// size. In memory only. Main thread, under a QGuiApplication (the captions are drawn).
namespace SelfTest {

// Answers 0 after "Provenmark classifier self-test passed.", else 1 after its "FAILED: " line.
int runSeal();

}  // namespace SelfTest
