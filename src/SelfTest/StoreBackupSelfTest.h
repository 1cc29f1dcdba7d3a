#pragma once

#include <memory>

class Clock;

// The conventions the listing store's recovery rests on, pinned on files in a private scratch
// folder: the backup rotation copies the live listings file beside it, the backup decodes to the
// good listings, a damaged live file does not decode while the backup still does, and the
// damaged bytes can be set aside under a dated name. Never touches the user's store. Main
// thread; answers the exit status after its closing line or its first "FAILED: " line.
namespace SelfTest {

int runBackup(const std::shared_ptr<Clock>& clock);

}  // namespace SelfTest
