#pragma once

// The producer-profile self-test: an untouched profile, the producer credit and the mark that
// rides with it on the closing card, the responsible party of the disclosure record, the role
// labels, the stored form and the help topics the assistant recommends by role. In memory, but
// for the small mark picture the closing cards read, written to a private scratch folder that a
// passing run removes. Main thread, under a QGuiApplication (the cards lay out text).
namespace SelfTest {

// Answers 0 after "UserProfile self-test passed.", else 1 after its "FAILED: " line.
int runUserProfile();

}  // namespace SelfTest
