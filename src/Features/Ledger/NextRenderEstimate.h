#pragma once

#include "Models/Listing/KlingQuality.h"
#include "Models/Listing/Project.h"
#include "Models/Listing/RenderFormat.h"
#include "Services/Composition/Job/RenderJob.h"

#include <QList>

#include <optional>
#include <utility>

class ProjectStore;

// The AI video cost of a listing's next render, in two halves: the render jobs are made on the
// main thread, where the store lives, and handed as values to a worker, which reads and hashes
// the still files to find which clips the cache already holds.
struct NextRenderEstimate {
    QList<std::pair<RenderFormat, RenderJob>> jobs;
    KlingQuality quality = KlingQuality::standard;

    // The formats whose films would make AI clips, in stored order (16:9 alone when none is
    // stored); none when the listing has no still or no such format.
    static std::optional<QList<RenderFormat>> formats(const Project& listing);
    // Main thread: one branded job with music per format.
    static NextRenderEstimate prepare(const Project& listing, const ProjectStore& store, KlingQuality quality);

    // Worker: US dollars of the clips still to be made, each priced at the tier's rate per second.
    double cost() const;
};
