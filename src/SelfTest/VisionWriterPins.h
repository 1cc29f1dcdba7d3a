#pragma once

// The vision writer pinned on listings held in memory: the smart-pick order of model verdicts,
// and the writing of verdicts into media tags (authored tags untouched, numbering per zone, the
// vision pass stamped and kept through the listing's JSON). Prints one "OK: " line, or its first
// failed fact after "FAILED: "; answers the exit status. Touches no file.
namespace SelfTest {

int runVisionT2Pins();

}  // namespace SelfTest
