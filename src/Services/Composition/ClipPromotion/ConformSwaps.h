#pragma once

#include "Models/Listing/CameraMove.h"
#include "Models/Listing/Project.h"
#include "Models/Listing/ProjectPhoto.h"
#include "Services/Composition/ClipPlanning/ClipUnit.h"
#include "Services/Composition/ClipPromotion/ClipExport.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

// Rendered clips brought into a listing's own cut: each clip takes the slot of the still (or
// the pair of stills) it was made from, and those stills move to the shelf. The clip names its
// stills, so it is never brought in twice and can be taken back to them.
namespace ClipPromoter {

// A planned exchange: the new video item, and its still followed by the pair's partner.
struct ConformSwap {
    ProjectPhoto clip;
    QList<QUuid> stillIDs;

    bool operator==(const ConformSwap&) const = default;
};

// The vertical lane's crop centre across a still at the start and the end of its shot.
struct CropSeed {
    double a = 0.5;
    double b = 0.5;
};
using VerticalCrops = QHash<QUuid, CropSeed>;
using ResolvedMoves = QHash<QUuid, CameraMove>;

// Gives the clip file to the new clip item (a file of the listing's own): its path, or none.
using ClaimFunction = std::function<std::optional<QString>(const QString& source, const ProjectPhoto& clip)>;
// The local bake of a locally drawn unit, or none.
using BakeFunction = std::function<std::optional<QString>(const ClipUnit& unit)>;

struct SwapBuild {
    QList<ConformSwap> swaps;
    int missing = 0;
    int bakeFailed = 0;
    int already = 0;
    // A bake counts once: baked when its file was claimed into a swap, else failed.
    int baked = 0;
};

// Every still that some item of the list names as its source: already conformed.
QSet<QUuid> claimedStillIDs(const QList<ProjectPhoto>& photos);

// Units without a still in the listing, or made from a video, are passed over silently.
SwapBuild buildConformSwaps(const QList<ClipUnit>& units, const QList<ProjectPhoto>& photos,
                            const VerticalCrops& verticalCrops, const ClipLookup& lookup, const ClaimFunction& claim,
                            const BakeFunction& bake, const QString& aiTier);

// Applies the swaps whose first still is still in the listing and answers how many stills went
// newly to the shelf. A swap that no longer fits gives its claimed file up.
int applyConform(Project& project, const QList<ConformSwap>& swaps);

// The moves the bakes used become the stills' own, never over a move the user set.
void applyResolvedMoves(Project& project, const ResolvedMoves& moves);

// Takes a conformed clip out and puts its stills back in each lane the clip was in. The clip
// removed, or none when the id names no conformed clip.
std::optional<ProjectPhoto> restoreStill(Project& project, const QUuid& clipID);

// restoreStill, then the clip's own claimed folder goes; a file elsewhere stays on disk.
void backToStill(Project& project, const QUuid& clipID);

// A preparation not applied: the files it claimed into the listing's folders go again.
void discardConform(const QUuid& listingID, const QList<ConformSwap>& swaps);

}  // namespace ClipPromoter
