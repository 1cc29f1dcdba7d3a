#pragma once

// The ledger board's roll-up pinned on spending held in memory: one row per listing plus the
// app-wide bucket, the listing-name ladder and the board's figures. Prints one "OK: " line, or
// its first failed fact after "FAILED: "; answers the exit status. Touches no file.
namespace SelfTest {

int runLedgerBoardPins();

}  // namespace SelfTest
