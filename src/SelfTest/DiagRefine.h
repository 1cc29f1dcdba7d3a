#pragma once

#include "Services/LanguageModel/ClaudeConnection.h"
#include "Services/LanguageModel/ClaudeTagger.h"

#include <QString>

// The vision classification diagnostic: sends the media of one listing of the user's store to
// the language model's room classifier, as the vision pass does, and prints the verdicts, or the
// error in full. A real call costs money, so it is for running by hand: it needs the provider
// switched on, a key and room in the monthly budget, and books the call in the spend ledger as
// the vision pass does. The store is read only, its listing's tags are left as they are, and
// since the ledger is written it refuses while the application runs. Main thread; the keyring
// and the provider are waited for on the worker pool.
namespace SelfTest {

struct DiagRefineServices {
    ClaudeConnection connection;
    ClaudeTagger::SwitchCheck providerEnabled = ClaudeTagger::anthropicSwitchedOn;
};

// Answers 1 after its "FAILED: " line when it refuses; otherwise 0, also when the call failed.
int runDiagRefine(const QString& listingText, const DiagRefineServices& services);

}  // namespace SelfTest
