#pragma once

#include "Platform/Clock.h"

// The texts a user sees when a call to one of the paid AI services fails, and the retry rules of
// generation calls: the key, the rate limit, a missing balance known by status or wording with
// the page to top up, the provider's own trouble, the provider's detail kept, the right provider
// named, offline and time-out texts, a generation failure re-rolled once only when asked, a
// rejected key never retried, and the render failure log keeping the category without the file
// name. Calls no outside service; appends one entry to the render failure log in the settings.
// Main thread; the retries wait on the clock between attempts.
namespace SelfTest {

// Answers 0 after "API error-help self-test passed.", else 1 after its "FAILED: " line.
int runErrorHelp(Clock& clock);

}  // namespace SelfTest
