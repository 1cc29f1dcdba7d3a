#pragma once

#include "SelfTest/ClipToolsSelfTest.h"

// The sections of the clip-tools self-test, grouped by the files that hold them. Each answers 0
// after its "OK: " line, else 1 after its "FAILED: " line. Main thread.
namespace SelfTest::ClipTools {

// ClipToolsTiming.cpp
int clipTiming();
int mediaItemRoundTrip(const ClipToolsInputs& inputs);

// ClipToolsCuts.cpp
int duplicateAsSecondShot();
int cutListsPerLane();

}  // namespace SelfTest::ClipTools
