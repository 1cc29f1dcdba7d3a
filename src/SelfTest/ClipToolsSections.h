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

// ClipToolsBlueprints.cpp; the style-memory recorder writes a short-lived folder in private
// scratch, removed once its checks have passed.
int blueprints();
int rungOne();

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

// ClipToolsTagWriting.cpp: copy verification, the vision mapping above and the tag write side,
// one unit with one report of a harness error. Each of its two private scratch folders lives
// until the write side has passed; a failed check leaves them for a look.
int copiesVisionAndTagWriting();

// ClipToolsPairs.cpp
int duplicateDropsPairPointer();
int pairWithNextMigratesOnce();

// ClipToolsRenders.cpp: real renders of a synthesized clip in the private scratch folder
// "QuintaraClipToolsTest", and the frame grab, whose still lands in the imported-media folder
// and is removed again. Prints the run's closing line after its last check.
int clipRenders();

}  // namespace SelfTest::ClipTools
