#pragma once

#include "Models/Branding/BrandingTheme.h"
#include "Models/Listing/Project.h"
#include "Models/Listing/RenderFormat.h"
#include "Models/Listing/ThumbnailConfig.h"
#include "Models/Presets/SharePreset.h"
#include "Platform/FileRef.h"
#include "Services/Composition/Job/RenderJob.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class VideoGenerator;

// One render the user started: the listing as it was at launch, the chosen presets in the
// sheet's order with a prepared job for each, the image-to-video back end when AI clips are to
// be made, and the cover settings. A value the coordinator keeps after the render ends, so that
// it can be run again unchanged.
struct RenderRequest {
    Project project;
    QList<SharePreset> presets;
    QHash<SharePreset, RenderJob> jobsByPreset;
    // Shared: the request outlives a render and may be retried.
    std::shared_ptr<VideoGenerator> klingGenerator;
    // US dollars of AI clips still to be generated, as priced at launch; carried, not read here.
    std::optional<double> estimatedCost;
    bool includeThumbnails = false;
    std::optional<ThumbnailConfig> thumbnailConfig;
    QList<RenderFormat> thumbnailFormats;
    BrandingTheme thumbnailTheme;
    std::optional<QString> thumbnailLogoPath;
    std::optional<QString> thumbnailAgentPhotoPath;
    QList<FileRef> thumbnailScopes;
    QString thumbnailFolder;
    // The user has already said to go on over this month's budget for this render (the editor's
    // alert, or the coordinator's own): the budget question is not asked again, on a retry either.
    bool overBudgetAllowed = false;

    // Whether running it may generate paid AI clips: a generator is given and the cut of some
    // preset's format uses AI clips.
    bool mayGenerateAI() const;
};
