/*
 * Prepares the swaps that bring clips into a cut. planConform gathers a self-contained plan;
 * prepareConform derives the units of both jobs from it, bakes the local stills into temporary
 * files and then lets buildConformSwaps claim clips through the functions it is given. The
 * vertical units supply crop centres only, while the horizontal ones are the clips to bring in. A
 * bake finds its unit again by cacheKey, so BakeItem must carry the unit's key unchanged.
 */
#include "Services/Composition/ClipPromotion/ConformPreparation.h"

#include "Models/Listing/CameraMovePreset.h"
#include "Platform/AccessSession.h"
#include "Platform/Defaults.h"
#include "Services/Composition/ClipPlanning/ClipUnits.h"
#include "Services/Composition/ClipPromotion/FileClaim.h"
#include "Services/Composition/Depth/ParallaxFrameSource.h"
#include "Services/Composition/Stills/StillSegments.h"
#include "Services/VideoGenerator/ClipCache.h"
#include "Services/VideoGenerator/KlingQualities.h"
#include "Services/VideoGenerator/KlingVideoGenerator.h"
#include "Support/AppPaths.h"

#include <QFile>
#include <QHash>

#include <utility>

namespace ClipPromoter {

ConformPlan planConform(const Project& project, RenderJob horizontalJob, RenderJob verticalJob)
{
    // The plan owns copies of all it holds, so the later phase does not read the caller's listing
    // while that may be changing.
    ConformPlan plan;
    plan.project = project;
    plan.quality = KlingQualities::current(Defaults::standard());
    plan.verticalJob = std::move(verticalJob);
    plan.horizontalJob = std::move(horizontalJob);
    plan.energy = project.horizontalStyle.motionEnergy;
    plan.cacheDirectory = AppPaths::renderCache();
    return plan;
}

QList<BakeItem> bakeItems(const QList<ClipUnit>& units, const QList<ProjectPhoto>& photos, MotionEnergy energy)
{
    // Holds pointers into `photos`, which must stay unchanged while this runs. Of several photos
    // with one id, the first counts.
    QHash<QUuid, const ProjectPhoto*> index;
    for (const ProjectPhoto& item : photos)
        if (!index.contains(item.id))
            index.insert(item.id, &item);
    const QSet<QUuid> claimed = claimedStillIDs(photos);

    QList<BakeItem> items;
    for (qsizetype j = 0; j < units.size(); ++j) {
        const ClipUnit& unit = units[j];
        const auto* studio = std::get_if<ClipUnit::Studio>(&unit.kind);
        // Passes over AI units, videos, units whose still is not in the listing, and stills that
        // already have their clip.
        if (!studio || studio->isVideo || !unit.photoID || !index.contains(*unit.photoID) || claimed.contains(*unit.photoID))
            continue;
        const ProjectPhoto& still = *index.value(*unit.photoID);
        std::optional<CameraMove> move = still.horizontalMove;
        // A parallax still without a move of its own is left without one; bakeStill then tries
        // depth first and has its own fallback.
        if (!move && !still.parallax) {
            const auto& rotation = CameraMovePresets::autoRotation;
            // `j` counts all units, not just those baked, so conforming one still does not by
            // itself shift the moves of the others. With a rotation of four moves, the unit at
            // index 5 would take entry 1.
            move = CameraMovePresets::move(rotation[size_t(j) % rotation.size()],
                                           still.clip.verticalCropCenterX.value_or(0.5), energy);
        }
        // Built from the listing's still, not from the job's photo: only the fields set here reach
        // the bake.
        RenderJob::Photo photo;
        photo.id = still.id;
        photo.path = studio->path;
        photo.kind = MediaKind::still;
        photo.clip.verticalCropCenterX = still.clip.verticalCropCenterX;
        photo.parallax = still.parallax;
        photo.cameraMove = move;
        items.append({unit.cacheKey, photo, unit.onScreenSeconds, still.id, move});
    }
    return items;
}

VerticalCrops verticalCrops(const QList<ClipUnit>& units)
{
    VerticalCrops crops;
    for (const ClipUnit& unit : units) {
        if (!unit.photoID)
            continue;
        // Crops are filed under the lead still's id. A b-roll clip has a single centre, so its
        // start and end are equal; AI clips that are not portrait add nothing.
        if (const auto* pair = std::get_if<ClipUnit::KlingPair>(&unit.kind); pair && pair->portrait)
            crops.insert(*unit.photoID, {pair->centerA, pair->centerB});
        else if (const auto* bRoll = std::get_if<ClipUnit::KlingBRoll>(&unit.kind); bRoll && bRoll->portrait)
            crops.insert(*unit.photoID, {bRoll->centerX, bRoll->centerX});
        else if (const auto* reframe = std::get_if<ClipUnit::Reframe>(&unit.kind))
            crops.insert(*unit.photoID, {reframe->centerA, reframe->centerB});
    }
    return crops;
}

std::optional<QString> bakeStill(const BakeItem& item, MotionEnergy energy, QSize size, std::stop_token stop)
{
    auto still = StillSegments::openStill(item.photo.path);
    if (!still)
        return std::nullopt;
    RenderSegment segment;
    segment.duration = item.seconds;
    std::optional<PooledFrameSource> depth;
    // May yield nothing even for a parallax still, in which case the flat still is baked instead.
    if (item.photo.parallax)
        depth = ParallaxFrameSource::makeReleasable(item.photo, *still, size, item.seconds);
    // With depth the frames come from the source and the item's move is not set on the segment.
    // The source and its release function go in together.
    if (depth) {
        segment.frameSource = std::move(depth->frames);
        segment.releaseFrameSource = std::move(depth->release);
    } else {
        segment.still = *still;
        const double centre = item.photo.clip.verticalCropCenterX.value_or(0.5);
        // The push-in serves the still that has no move and got no depth source.
        segment.cameraMove = item.move ? *item.move : CameraMovePresets::move(CameraMovePreset::pushIn, centre, energy);
    }
    const QString path = AppPaths::temporaryFile(QStringLiteral("QuintaraPreview"), QStringLiteral("mp4"));
    // An empty path means no temporary name was to be had, and the write is then not tried.
    if (path.isEmpty() || !StillSegments::writeClip(std::move(segment), size, path, stop))
        return std::nullopt;
    return path;
}

PreparedConform prepareConform(const ConformPlan& plan, const BakeProgress& progress, std::stop_token stop)
{
    PreparedConform prepared;
    // Held in a local up to the return, so that one session spans the hashing, the baking and the
    // claiming below.
    const std::shared_ptr<AccessSession> access = AccessSession::make(plan.project.allFolderRefs());
    const Defaults& defaults = Defaults::standard();
    // Only the back end's identity enters the keys, so they name clips of the plan's tier.
    const KlingVideoGenerator generator(QString(), plan.quality, QStringLiteral("kling"),
                                        KlingVideoGenerator::configuredHosts(defaults));
    // Both lists are built with the same generator and cache folder, so their keys follow the same
    // tier and see the same cached clips.
    const VerticalCrops crops = verticalCrops(
        ClipUnits::units(plan.verticalJob, RenderFormat::vertical9x16, generator, plan.cacheDirectory));
    const QList<ClipUnit> units =
        ClipUnits::units(plan.horizontalJob, RenderFormat::horizontal16x9, generator, plan.cacheDirectory);

    const QList<BakeItem> items = bakeItems(units, plan.project.photos, plan.energy);
    QHash<QString, QString> bakes;  // cache key → temporary clip
    QHash<QUuid, CameraMove> movesTried;
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Checked before each bake, and the token also goes into the bake itself. A failed bake is
        // left out of `bakes` but still counts as progress.
        if (stop.stop_requested())
            break;
        const BakeItem& item = items[i];
        if (const std::optional<QString> baked = bakeStill(item, plan.energy, plan.bakeSize, stop)) {
            bakes.insert(item.cacheKey, *baked);
            // Only moves of successful bakes are kept. A still baked without an item move has no
            // entry, even where bakeStill fell back to its push-in.
            if (item.move)
                movesTried.insert(item.stillID, *item.move);
        }
        if (progress)
            progress(int(i + 1), int(items.size()));
    }
    // Must run on both ways out once baking has begun, as nothing else here deletes the temporary
    // clips.
    const auto removeBakes = [&bakes] {
        for (const QString& file : std::as_const(bakes))
            QFile::remove(file);
    };
    // Also catches a stop that came during the last bake. The token is not looked at after this
    // point, so once claiming starts it runs to its end.
    if (stop.stop_requested()) {
        removeBakes();
        prepared.cancelled = true;
        return prepared;
    }

    const auto cache = ClipCache::open(plan.cacheDirectory);
    // If the cache could not be opened every lookup finds nothing, which leaves AI clips without a
    // file while the bakes can still be used.
    const ClipLookup lookup = [&cache](const QString& key) -> std::optional<QString> {
        return cache ? cache->cachedClipPath(key) : std::nullopt;
    };
    const QUuid listingID = plan.project.id;
    const ClaimFunction claim = [listingID](const QString& source, const ProjectPhoto& clip) {
        return FileClaim::claim(source, listingID, clip.id);
    };
    // Gives none for a unit whose bake failed and also for one that bakeItems passed over.
    const BakeFunction bake = [&bakes](const ClipUnit& unit) -> std::optional<QString> {
        if (const auto found = bakes.constFind(unit.cacheKey); found != bakes.cend())
            return *found;
        return std::nullopt;
    };
    // The temporary clips must still exist during this call, because claiming a bake reads its
    // file; removing them any earlier would lose every bake.
    const SwapBuild build = buildConformSwaps(units, plan.project.photos, crops, lookup, claim, bake,
                                              KlingQualities::rawValue(plan.quality));
    // Claimed bakes live on as links or copies in the listing's folders; the temporaries go.
    removeBakes();

    prepared.swaps = build.swaps;
    // `shelved` is not set here, since it is known only once the caller applies the swaps.
    prepared.outcome.conformed = int(build.swaps.size());
    prepared.outcome.missing = build.missing;
    prepared.outcome.baked = build.baked;
    prepared.outcome.bakeFailed = build.bakeFailed;
    prepared.outcome.alreadyConformed = build.already;
    prepared.resolvedMoves = movesTried;
    return prepared;
}

}  // namespace ClipPromoter
