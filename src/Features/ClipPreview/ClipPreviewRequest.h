#pragma once

#include "Models/Listing/MotionEnergy.h"
#include "Platform/FileRef.h"
#include "Services/Composition/Job/RenderJob.h"
#include "Services/Composition/Job/RenderPipelineError.h"

#include <QList>
#include <QUuid>

#include <expected>
#include <optional>
#include <stop_token>

struct Project;

// What the local motion preview of one still renders, copied from the listing when it starts:
// the still as a Cinema shot with its stored Cinema move (none: the automatic move of its place
// in the listing's whole media list, around its crop centre) and never parallax, the Cinema
// lane's energy and clip length, and the folders to hold access to. Pure.
struct ClipPreviewRequest {
    RenderJob::Photo photo;
    MotionEnergy energy = MotionEnergy::calm;
    double duration = 0;
    int index = 0;
    QList<FileRef> folders;

    // None when the item is not in the listing.
    static std::optional<ClipPreviewRequest> of(const Project& project, const QUuid& photoID);

    // Renders the film, holding access to the folders meanwhile, into the preview folder; its
    // path. Blocking: call it on a worker.
    std::expected<QString, RenderPipelineError> render(std::stop_token stop = {}) const;
};
