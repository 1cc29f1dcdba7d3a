#pragma once

#include "Models/Listing/CameraMove.h"
#include "Models/Listing/KlingQuality.h"
#include "Models/Listing/MotionEnergy.h"
#include "Models/Listing/Project.h"
#include "Services/Composition/ClipPlanning/ClipUnit.h"
#include "Services/Composition/ClipPromotion/ConformOutcome.h"
#include "Services/Composition/ClipPromotion/ConformSwaps.h"
#include "Services/Composition/Job/RenderJob.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <stop_token>

// The first phase of bringing clips into the cut: plan the horizontal cut's clip work, bake the
// locally drawn stills into clips, claim every clip file into the listing's own folders and
// hand back the swaps. The listing and the store are not changed; the caller applies the swaps
// to the listing as it then stands, or discards them.
namespace ClipPromoter {

// What the preparation needs of the main thread, taken there once.
struct ConformPlan {
    Project project;
    RenderJob horizontalJob;
    RenderJob verticalJob;
    MotionEnergy energy = MotionEnergy::calm;
    KlingQuality quality = KlingQuality::standard;
    QString cacheDirectory;        // the render cache
    QSize bakeSize{1920, 1080};
};

// Main thread: reads the quality tier. The jobs are both lanes' branded jobs over the whole clip
// pool, made by the caller.
ConformPlan planConform(const Project& project, RenderJob horizontalJob, RenderJob verticalJob);

// One locally drawn still to bake, with the move it is baked with (none: its depth, or a push).
struct BakeItem {
    QString cacheKey;
    RenderJob::Photo photo;
    double seconds = 0;
    QUuid stillID;
    std::optional<CameraMove> move;
};

// The stills of locally drawn units not conformed yet; moves rotate by the unit's place.
QList<BakeItem> bakeItems(const QList<ClipUnit>& units, const QList<ProjectPhoto>& photos, MotionEnergy energy);

// The crop centres of the vertical cut's portrait AI clips and reframes, by still; a later unit
// of the same still wins.
VerticalCrops verticalCrops(const QList<ClipUnit>& units);

// A new "QuintaraPreview-<UUID>.mp4" in the temporary folder, owned by the caller; none when the
// still cannot be read or the write fails.
std::optional<QString> bakeStill(const BakeItem& item, MotionEnergy energy, QSize size, std::stop_token stop = {});

struct PreparedConform {
    ConformOutcome outcome;
    QList<ConformSwap> swaps;
    ResolvedMoves resolvedMoves;
    bool cancelled = false;  // stopped during the bakes: nothing was claimed
};

// Told after each bake: bakes done, bakes in all. Never before the first.
using BakeProgress = std::function<void(int done, int total)>;

// Off the main thread. Bake temporaries are gone when it returns.
PreparedConform prepareConform(const ConformPlan& plan, const BakeProgress& progress = {}, std::stop_token stop = {});

}  // namespace ClipPromoter
