#pragma once

// The disclosure record and validator self-test: a worked record of a composite film made of
// three sources validates and survives its JSON form unchanged with snake_case keys, and small
// changes to it and to two further records are rejected or accepted as the disclosure rules
// demand. In memory only. Main thread.
namespace SelfTest {

// Answers 0 after "Provenmark record/validator self-test passed.", else 1 after its "FAILED: "
// line.
int runSealRecord();

}  // namespace SelfTest
