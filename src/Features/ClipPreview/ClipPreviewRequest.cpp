/*
 * Copies what one still's preview needs out of the listing, so that the render can run on a worker
 * without reaching back into the Project. The copy is made first, then rendered as one film, and
 * the film's path is the one the preview folder gives back.
 */
#include "Features/ClipPreview/ClipPreviewRequest.h"

#include "Features/Shared/ClipPreviewFolder.h"
#include "Models/Listing/Project.h"
#include "Platform/AccessSession.h"
#include "Services/Composition/Stills/StillClips.h"

std::optional<ClipPreviewRequest> ClipPreviewRequest::of(const Project& project, const QUuid& photoID)
{
    for (qsizetype i = 0; i < project.photos.size(); ++i) {
        const ProjectPhoto& item = project.photos[i];
        if (item.id != photoID)
            continue;
        ClipPreviewRequest request;
        request.photo = RenderJob::Photo::fromItem(item, RenderFormat::horizontal16x9);
        // The Reel move never shows here; without a Cinema move the renderer takes the
        // automatic one of the index.
        request.photo.cameraMove = item.horizontalMove;
        request.photo.parallax = false;
        request.energy = project.horizontalStyle.motionEnergy;
        request.duration = project.horizontalStyle.clipDuration;
        // Counts from 0 over all of project.photos, whatever was skipped on the way: the third
        // item gives 2.
        request.index = int(i);
        request.folders = project.allFolderRefs();
        return request;
    }
    return std::nullopt;
}

std::expected<QString, RenderPipelineError> ClipPreviewRequest::render(std::stop_token stop) const
{
    // Named so that it lives until the function returns; a discarded temporary would end the
    // access before the render had begun.
    const auto access = AccessSession::make(folders);
    auto film = StillClips::previewStillClip(photo, RenderFormat::horizontal16x9, energy, duration, index, 1.0, stop);
    if (!film)
        return film;
    return ClipPreviewFolder::adopt(*film);
}
