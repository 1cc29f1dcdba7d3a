#pragma once

#include "Services/Composition/RenderChoices.h"
#include "Models/Listing/KlingQuality.h"
#include "Models/Listing/Project.h"
#include "Models/Presets/SharePreset.h"
#include "Services/Composition/Job/RenderJob.h"
#include "Services/Composition/Job/RenderRequest.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <stop_token>
#include <utility>

class ProjectStore;
class VideoGenerator;

// What "Start Render" hands to the coordinator, made in two halves around the pricing of the AI
// clips: the jobs are fixed when the user starts, the cover settings are read once the price is
// known. The jobs are made from the listing as it is at the start.
struct RenderLaunchPlan {
    QList<SharePreset> presets;  // the ticked presets by id
    QHash<SharePreset, RenderJob> jobsByPreset;
    // The selected formats whose cut uses AI clips, each with the job its clips are priced from.
    QList<std::pair<RenderFormat, RenderJob>> aiJobs;
    bool hasStills = false;

    static RenderLaunchPlan make(const Project& listing, const ProjectStore& store, const RenderChoices& choices);

    // Whether the live image-to-video back end is wanted.
    bool needsGenerator() const { return !aiJobs.isEmpty(); }
    bool isPriced() const { return hasStills && !aiJobs.isEmpty(); }

    // US dollars of the AI clips not in the cache at `cacheDirectory`, each distinct clip once,
    // priced at `quality`: the tier whose model names the cache keys looked for. Reads and
    // hashes the stills: call it off the main thread. None when nothing is to be priced or when
    // stopped.
    std::optional<double> price(KlingQuality quality, const QString& cacheDirectory, std::stop_token stop) const;

    // The request, with the cover settings of the listing and choices as they are now.
    RenderRequest request(const Project& listing, const ProjectStore& store, const RenderChoices& choices,
                          std::shared_ptr<VideoGenerator> generator, std::optional<double> estimatedCost) const;
};
