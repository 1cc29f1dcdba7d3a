#pragma once

#include <QString>

// The property and licence lookup links self-test: the links the property lookup sheet opens for
// a listing address on the listing sites and in web search, the links the agent licence lookup
// opens for a name and a state, and how a new listing is named from its address. Builds links
// only: opens no page and reaches no network. Main thread.
namespace SelfTest {

// How a new listing is named from its address lives with the listing sheet; the command line
// hands it in.
struct LookupNaming {
    QString (*streetPart)(const QString& address) = nullptr;
};

// Answers 0 after "Property-lookup self-test passed.", else 1 after its "FAILED: " line.
int runLookup(const LookupNaming& naming);

}  // namespace SelfTest
