#pragma once

#include <memory>

class Clock;

// The healing of stored paths after the application folder moved, pinned in a private scratch
// folder that stands in for the current application folder: a dead path into an older copy is
// re-rooted when its file or folder is here, everything else is left alone; then a file
// reference, a whole listing after a JSON round trip, an agent's headshot, a brokerage's and a
// national brand's logos and a preset's music. Main thread; answers the exit status after its
// closing line or its first "FAILED: " line.
namespace SelfTest {

int runHeal(const std::shared_ptr<Clock>& clock);

}  // namespace SelfTest
