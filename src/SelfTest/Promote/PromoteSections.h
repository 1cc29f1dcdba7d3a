#pragma once

#include "Models/Branding/BrandingTheme.h"
#include "Models/Listing/ProjectPhoto.h"
#include "Services/Composition/Job/RenderJob.h"

#include <QImage>

#include <QString>

#include <optional>

// The sections of the clip-promotion self-test, in the order the run takes them.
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

// PromoteEngines.cpp
int tourRowRetired();
int perShotEngines();
// A media record written before the engine field, with the given kind text; none when it is
// refused.
std::optional<ProjectPhoto> decodeLegacyEngineRecord(const QString& kind);

// PromoteBranding.cpp: the team cascade and the equal-housing mark, whose outro proof goes to
// the file "QN_DUMP_EHO" names when it is set.
int teamCascade();
int equalHousingMark();
// The card theme and render job the card sections share.
BrandingTheme neutralCardTheme();
RenderJob pinCardJob();

// PromoteCards.cpp: type pairings, the signature look and card entrances; proofs of every
// pairing go to the folder "QN_DUMP_CARDS" names when it is set.
int cardChoreography();

// PromoteNames.cpp: the stamp section works in a private scratch folder of its own, removed
// when it passes unless "QN_KEEP_STAMP" is set (its film's path is printed then).
int filmFileNames();
int featureEstimateAndNameMigration();
int metadataStamp();

// PromoteProofs.cpp: a proof image for a designer, written whole or not at all; errors are
// ignored, for a proof never decides a run.
void writeProofAtomically(const QImage& image, const QString& path);

}  // namespace SelfTest::Promote
