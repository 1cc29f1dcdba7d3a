#pragma once

#include <QString>

// The spend ledger self-test: the prices the voice and music features bill, the stored form of a
// spend record and of records written by older versions, an AI clip's billed length, which clip
// work bills at all, and the app-wide spending bucket. Values in memory only: it reads and writes
// no file and touches neither the user's ledger nor the keychain. Main thread.
namespace SelfTest {

// The price rules live with the features that bill them; the command line hands them in.
struct LedgerPrices {
    double (*musicUSD)(int durationMs) = nullptr;
    double (*voiceUSD)(const QString& script) = nullptr;
};

// Answers 0 after "Spend-ledger self-test passed.", else 1 after its "FAILED: " line.
int runLedger(const LedgerPrices& prices);

}  // namespace SelfTest
