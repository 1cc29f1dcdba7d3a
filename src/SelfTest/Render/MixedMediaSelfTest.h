#pragma once

// The mixed-media self-test: a cut of stills and a native clip renders in 16:9 and 9:16 without
// a generator; a walkthrough of an AI pair, a native clip and a b-roll shot lasts the sum of its
// parts with the offline stub generator; a Ping cut shows its beat texts on both of its roads and
// carries no cards. Writes the mixed and walkthrough films into the output folders of their
// sample addresses and the Ping films into "QuintaraVideoTest". Runs on the calling thread;
// answers 0, or 1 after its "FAILED: " line.
namespace SelfTest {

int runVideo();

}  // namespace SelfTest
