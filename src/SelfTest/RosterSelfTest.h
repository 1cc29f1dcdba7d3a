#pragma once

// The roster spreadsheet self-test: CSV quoting, one agent exported and read back with its
// brokerage, columns found by header and by their aliases, nameless rows skipped with a report
// line, the brokerage flag columns, and how merging an imported record keeps what the import
// leaves blank. In memory only: no store, no file, no window. Main thread.
namespace SelfTest {

// Answers 0 after "Roster CSV self-test passed.", else 1 after its "FAILED: " line.
int runRoster();

}  // namespace SelfTest
