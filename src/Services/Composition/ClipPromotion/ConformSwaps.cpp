/*
 * Plans, applies and undoes the exchange of stills for rendered clips. buildConformSwaps leaves
 * the media list alone and returns swaps whose files are already claimed; applyConform then brings
 * them into the project, or discardConform gives the files up. The clip's sourceStillIDs is the
 * link that holds this together: claimedStillIDs reads it to pass over stills already exchanged,
 * and restoreStill follows it back. A swap list goes to either applyConform or discardConform,
 * since discarding applied swaps would delete files the project's clips point to.
 */
#include "Services/Composition/ClipPromotion/ConformSwaps.h"

#include "Services/Composition/ClipPromotion/FileClaim.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace ClipPromoter {

namespace {

// The first item with an id wins and later duplicates are ignored, as in firstWithID. The pointers
// aim into the caller's list, which must outlive the index and stay unchanged while it is in use.
QHash<QUuid, const ProjectPhoto*> indexByID(const QList<ProjectPhoto>& photos)
{
    QHash<QUuid, const ProjectPhoto*> index;
    for (const ProjectPhoto& item : photos)
        if (!index.contains(item.id))
            index.insert(item.id, &item);
    return index;
}

const ProjectPhoto* firstWithID(const QList<ProjectPhoto>& photos, const QUuid& id)
{
    for (const ProjectPhoto& item : photos)
        if (item.id == id)
            return &item;
    return nullptr;
}

}  // namespace

// Both stills of a pair are collected, so a unit that starts from either one counts as already
// conformed.
QSet<QUuid> claimedStillIDs(const QList<ProjectPhoto>& photos)
{
    QSet<QUuid> claimed;
    for (const ProjectPhoto& item : photos)
        if (item.sourceStillIDs)
            for (const QUuid& id : *item.sourceStillIDs)
                claimed.insert(id);
    return claimed;
}

SwapBuild buildConformSwaps(const QList<ClipUnit>& units, const QList<ProjectPhoto>& photos,
                            const VerticalCrops& verticalCrops, const ClipLookup& lookup, const ClaimFunction& claim,
                            const BakeFunction& bake, const QString& aiTier)
{
    SwapBuild build;
    const QHash<QUuid, const ProjectPhoto*> index = indexByID(photos);
    const QSet<QUuid> claimed = claimedStillIDs(photos);
    for (const ClipUnit& unit : units) {
        if (!unit.photoID || !index.contains(*unit.photoID))
            continue;
        const ProjectPhoto& still = *index.value(*unit.photoID);
        if (still.kind == MediaKind::video)
            continue;
        if (claimed.contains(still.id)) {
            ++build.already;
            continue;
        }
        const bool studio = isStudio(unit);
        // A reference, so the two failure exits below share one counter: a failed bake or claim
        // counts as bakeFailed for a locally drawn unit, and as missing for the others.
        int& failures = studio ? build.bakeFailed : build.missing;
        const std::optional<QString> source = studio ? bake(unit) : lookup(lookupKey(unit));
        if (!source) {
            ++failures;
            continue;
        }
        // The item has to exist before its file is claimed, because claim takes both; the claimed
        // path then replaces the source's.
        ProjectPhoto clip = ProjectPhoto::make(*source, MediaKind::video);
        const std::optional<QString> owned = claim(*source, clip);
        if (!owned) {
            ++failures;
            continue;
        }
        clip.path = *owned;
        if (studio) {
            clip.isStudioProxy = true;
            ++build.baked;
        } else {
            clip.aiProvenance = QStringLiteral("kling");
            clip.fabricationTier = aiTier;
        }
        clip.clipSeconds = unit.onScreenSeconds;

        // The unit's own still goes first, because applyConform takes that id for the slot. A
        // partner no longer in the listing is left out and the swap goes on with one still.
        QList<QUuid> stillIDs{still.id};
        if (unit.partnerPhotoID && index.contains(*unit.partnerPhotoID))
            stillIDs.append(*unit.partnerPhotoID);
        clip.sourceStillIDs = stillIDs;
        clip.horizontalOverlayText = still.horizontalOverlayText;
        clip.horizontalOverlaySubtitle = still.horizontalOverlaySubtitle;
        clip.verticalOverlayText = still.verticalOverlayText;
        clip.verticalOverlaySubtitle = still.verticalOverlaySubtitle;
        clip.colorLabel = still.colorLabel;
        if (const auto crop = verticalCrops.constFind(still.id); crop != verticalCrops.cend()) {
            clip.clip.verticalCropCenterX = crop->a;
            // The end is set only when the crop really travels: 0.40 to 0.60 sets both values,
            // while 0.4000 to 0.4005 sets the centre alone.
            if (std::abs(crop->b - crop->a) > 0.001)
                clip.clip.verticalCropEndX = crop->b;
        }
        build.swaps.append({clip, stillIDs});
    }
    return build;
}

int applyConform(Project& project, const QList<ConformSwap>& swaps)
{
    int shelved = 0;
    for (const ConformSwap& swap : swaps) {
        if (swap.stillIDs.isEmpty() || !firstWithID(project.photos, swap.stillIDs.constFirst())) {
            // The still left the listing since the preparation: its clip has no slot to take.
            FileClaim::releaseIfOwned(swap.clip.path, project.id, swap.clip.id);
            continue;
        }
        project.insertMedia(swap.clip, swap.stillIDs.constFirst());
        project.setIncluded(swap.clip.id, RenderFormat::ririv9x16, false);
        // The stills leave both cuts but stay in photos, so restoreStill can bring them back. A
        // still already on the shelf is neither added nor counted again: a pair with one shelved
        // still adds 1, not 2.
        for (const QUuid& still : swap.stillIDs) {
            project.setIncluded(still, RenderFormat::horizontal16x9, false);
            project.setIncluded(still, RenderFormat::vertical9x16, false);
            if (!project.shelvedIDs.contains(still)) {
                project.shelvedIDs.append(still);
                ++shelved;
            }
        }
        project.autoFillFilms(swap.clip.id);
    }
    return shelved;
}

void applyResolvedMoves(Project& project, const ResolvedMoves& moves)
{
    for (auto entry = moves.cbegin(); entry != moves.cend(); ++entry) {
        for (ProjectPhoto& item : project.photos) {
            if (item.id != entry.key())
                continue;
            if (!item.horizontalMove)
                item.horizontalMove = entry.value();
            break;
        }
    }
}

std::optional<ProjectPhoto> restoreStill(Project& project, const QUuid& clipID)
{
    const auto found = std::ranges::find_if(project.photos, [&](const ProjectPhoto& item) { return item.id == clipID; });
    if (found == project.photos.end() || !found->sourceStillIDs || found->sourceStillIDs->isEmpty())
        return std::nullopt;
    // A copy, because the erase below invalidates the iterator while the clip's still ids and path
    // are needed afterwards.
    const ProjectPhoto clip = *found;
    // A clip found in the horizontal cut alone puts its stills back there and keeps them out of
    // the vertical one.
    const bool inHorizontal = project.isIncluded(clipID, RenderFormat::horizontal16x9);
    const bool inVertical = project.isIncluded(clipID, RenderFormat::vertical9x16);
    project.photos.erase(found);
    for (const QUuid& still : *clip.sourceStillIDs) {
        project.shelvedIDs.removeAll(still);
        project.setIncluded(still, RenderFormat::horizontal16x9, inHorizontal);
        project.setIncluded(still, RenderFormat::vertical9x16, inVertical);
    }
    return clip;
}

void backToStill(Project& project, const QUuid& clipID)
{
    if (const std::optional<ProjectPhoto> clip = restoreStill(project, clipID))
        FileClaim::releaseIfOwned(clip->path, project.id, clip->id);
}

void discardConform(const QUuid& listingID, const QList<ConformSwap>& swaps)
{
    // The listing id must be the one the files were claimed under, since each folder is worked out
    // from it and the clip's id.
    for (const ConformSwap& swap : swaps)
        FileClaim::releaseIfOwned(swap.clip.path, listingID, swap.clip.id);
}

}  // namespace ClipPromoter
