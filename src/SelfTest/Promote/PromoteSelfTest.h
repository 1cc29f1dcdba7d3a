#pragma once

#include <QString>

// The clip-promotion self-test: the promoter, its exports and their disclosure note, the merge
// and re-homing of carried videos, hero pairs, the conform into a cut and back, the listing,
// branding and card rules around them, film names and the metadata stamp. Works in the private
// scratch folder "QuintaraPromoteTest", removed after a passed run; the re-homing section writes
// into the application's imported media and removes what it wrote. Main thread, under a
// QGuiApplication (cards are drawn).
namespace SelfTest {

// Answers 0 after "Clip-promote self-test passed.", else 1 after its "FAILED: " line.
int runPromote();

// The same with the quality tier's stored text given, as a test gives it.
int runPromote(const QString& currentTier);

}  // namespace SelfTest
