#pragma once

// Proofs of the AI-disclosure badge for a person to look at: the open badge on grey at the
// landscape and portrait render sizes, and one frame each of the animated badge composed over a
// sample clip in its standard, prominent and static presentations. Everything goes into the
// private temporary base ("quintara-badge-<name>.png" and the folder "badgeAnim") and stays
// there. Prints the path of every file written; answers 0 whatever it finds. Calling thread.
namespace SelfTest {

int runBadge();

}  // namespace SelfTest
