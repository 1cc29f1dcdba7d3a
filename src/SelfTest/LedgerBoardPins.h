#pragma once

#include <QDateTime>

// The ledger board's roll-up pinned on spending held in memory: one row per listing plus the
// app-wide bucket, the listing-name ladder and the board's figures. Prints one "OK: " line, or
// its first failed fact after "FAILED: "; answers the exit status. Touches no file.
namespace SelfTest {

// Dated from the system clock's one reading.
int runLedgerBoardPins();
// Every entry dated from the given moment, the board summed at it.
int runLedgerBoardPinsAt(const QDateTime& now);

}  // namespace SelfTest
