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

// ClipToolsAdmission.cpp; the folder walk writes a short-lived fixture in a private scratch
// folder and removes it once its checks have passed.
int folderWalk();
// The build-room add (one "OK: " line), then films and stills (another).
int filmAdmission();
int fourKGate();

// ClipToolsFactory.cpp
int qualityLadder();
int fabricationPool();

// ClipToolsCutMigration.cpp
int optOutLanesMigrateOnce();

// ClipToolsTagReading.cpp; the carriers write a short-lived folder in private scratch.
int tagFromFileNames();
int tagCarriers();
int zoneTier();

// ClipToolsVisionMapping.cpp
int visionIdentifierMapping();

// ClipToolsPairs.cpp
int duplicateDropsPairPointer();
int pairWithNextMigratesOnce();

}  // namespace SelfTest::ClipTools
