#pragma once

#include "Models/Listing/ProjectPhoto.h"

#include <QString>

#include <optional>

// The sections of the clip-promotion self-test built so far, in the order the run takes them.
// Each answers 0 after its "OK: " lines, else 1 after its "FAILED: " line, and runs nothing more
// after a failure. Main thread; every service they drive is synchronous.
namespace SelfTest::Promote {

// What the early sections share: the scratch folder, the sample listing's name and the first
// clip the promotion made (the coding section reads it again).
struct PromoteRun {
    QString folder;  // the private scratch folder "QuintaraPromoteTest"
    QString listingName;
    QString slashedName;  // the same address with a slash for its blank, as a user may type it
    std::optional<ProjectPhoto> firstPromoted;

    QString file(const char* name) const;
    // The slashed name as every exported file starts.
    QString fileSafeName() const;
};

// A fresh scratch folder holding the stand-in cached clip and still; none when the folder cannot
// be made, for a run that cannot write must not pass.
std::optional<PromoteRun> preparePromoteRun();

// PromoteExports.cpp
int derivedNames();
int promotionOfCachedUnits(PromoteRun& run);
int clipExport(const PromoteRun& run);
int stillsExport(const PromoteRun& run);

// PromoteMerge.cpp
int provenanceCoding(const PromoteRun& run);
int mergeWithCarriedVideos();
int laneExclusionCarry();

// PromoteRehome.cpp: writes into the application's imported-media folder and removes what it
// wrote once its checks have passed.
int rehomeCarriedVideos();
int heroPairResolution();

// PromoteConform.cpp
int conformAndBackToStill();
int cameraMoves();
int conformAutoFillAndExclusion();

// PromoteConformBuild.cpp: `currentTier` is the stored text of the quality tier in use.
int conformBuild(const QString& currentTier);
int walkthroughRouting();

// Every section above, in order, with the scratch folder made first (after the name checks)
// and removed once the last has passed. No closing line: the run has later sections still.
int builtSections(const QString& currentTier);

}  // namespace SelfTest::Promote
