#pragma once

// The stored forms of the document and branding model: JSON written by older versions still
// decodes into the current fields, the current fields survive a round trip, fresh records carry
// their defaults, and a few store rules behave as the rest of the system expects. Synthetic
// data only: it never reads or writes the user's store or settings; its settings files and
// fixture lie in a private scratch folder that a passed run removes. Main thread; answers 0
// after "Migration self-test passed.", 1 after its one "FAILED: " line.
namespace SelfTest {

int runMigration();

}  // namespace SelfTest
