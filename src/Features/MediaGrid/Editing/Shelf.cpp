/*
 * Answers questions about a listing's set-aside stills and takes them off the shelf. The queries
 * match the project's photos against shelvedIDs, while the return functions edit the Project they
 * are handed and save nothing, so callers run them inside a listing write. swapBack does its own
 * write and registers its own undo.
 */
#include "Features/MediaGrid/Editing/Shelf.h"

#include "Features/MediaGrid/Editing/ClipFolderRelease.h"
#include "Features/MediaGrid/Editing/GridListing.h"
#include "Models/Listing/Project.h"
#include "Services/Composition/ClipPromotion/ConformSwaps.h"

#include <QSet>

#include <algorithm>

namespace Shelf {

QList<ProjectPhoto> shelvedPhotos(const Project& project)
{
    const QSet<QUuid> shelved(project.shelvedIDs.cbegin(), project.shelvedIDs.cend());
    QList<ProjectPhoto> items;
    for (const ProjectPhoto& item : project.photos)
        if (shelved.contains(item.id))
            items.append(item);
    return items;
}

std::optional<ProjectPhoto> conformedClip(const Project& project, const QUuid& stillID)
{
    const auto found = std::ranges::find_if(project.photos, [&](const ProjectPhoto& item) {
        return item.sourceStillIDs && item.sourceStillIDs->contains(stillID);
    });
    if (found == project.photos.end())
        return std::nullopt;
    return *found;
}

bool stripShown(const Project& project, const GridInputs& inputs)
{
    if (inputs.mode() != GridMode::curation)
        return false;
    // Dereferenced on the strength of the mode check above, so that check has to stay first.
    const RenderFormat format = *inputs.curatingFormat;
    if (format != RenderFormat::horizontal16x9 && format != RenderFormat::vertical9x16
        && format != RenderFormat::portrait4x5)
        return false;
    return !shelvedPhotos(project).isEmpty();
}

void returnToGrid(Project& project, const QUuid& stillID)
{
    project.shelvedIDs.removeAll(stillID);
}

void returnKeepingClip(Project& project, const QUuid& stillID)
{
    project.shelvedIDs.removeAll(stillID);
    project.setIncluded(stillID, RenderFormat::horizontal16x9, true);
    project.setIncluded(stillID, RenderFormat::vertical9x16, true);
}

void returnAll(Project& project)
{
    project.shelvedIDs.clear();
}

bool swapBack(GridListing& listing, const QUuid& clipID)
{
    const Project* current = listing.listing();
    if (!current)
        return false;
    // Two copies: one is altered by restoreStill, the other stays as it was for the undo step. If
    // restoreStill or the write fails, neither the undo step nor the folder release is registered.
    const Project before = *current;
    Project after = before;
    const std::optional<ProjectPhoto> clip = ClipPromoter::restoreStill(after, clipID);
    if (!clip || !listing.write([&](Project& project) { project = after; }))
        return false;
    listing.registerUndo(swapBackStep, before);
    ClipFolderRelease::of(listing.undoManager(), listing.store()).defer(before.id, clip->id, clip->path);
    return true;
}

}  // namespace Shelf
