#pragma once

// The third group of the migration self-test: per-format music, the split of the legacy
// combined branding profiles into brokerages and agents, and the branding defaults a listing
// takes from its brokerage's and agent's presets. In memory only. Main thread; answers 0 after
// its "OK: " lines, 1 after its one "FAILED: " line.
namespace SelfTest::Migration {

int runMusicAndBranding();

}  // namespace SelfTest::Migration
