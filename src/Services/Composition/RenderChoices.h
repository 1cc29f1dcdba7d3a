#pragma once

#include "Models/Listing/KlingQuality.h"
#include "Models/Listing/Project.h"
#include "Models/Listing/RenderFormat.h"
#include "Models/Presets/SharePreset.h"
#include "Services/Composition/Job/RenderJob.h"

#include <QList>
#include <QString>

#include <optional>

class ProjectStore;

// What the user has chosen for one lane's render, and the jobs and lengths that follow from it for
// a listing. A plain value below the UI: the render sheet keeps one and changes it, the command
// line and the self-tests make one to launch a render the way the sheet does.
struct RenderChoices {
    RenderFormatLane lane = RenderFormatLane::horizontal;
    QList<SharePreset> ticked;  // in the order they were ticked
    bool render4K = false;
    bool alsoCleanCopy = false;
    bool includeThumbnails = true;
    KlingQuality quality = KlingQuality::standard;
    // Developer runs only (the start-up smoke test): every film at this scale of its base size.
    std::optional<double> scaleOverride;

    bool isTicked(const SharePreset& preset) const { return ticked.contains(preset); }
    void setTicked(const SharePreset& preset, bool on);
    QList<RenderFormat> selectedFormats() const;

    // Of 16:9, 9:16 and 4:5, in that order, those a ticked preset has.
    static QList<RenderFormat> formatsOf(const QList<SharePreset>& ticked);
    // The format of the lane's covers and of its 4K check; the Ririv lane has none.
    static std::optional<RenderFormat> laneFormat(RenderFormatLane lane);

    // A 4K film of the selected formats would hold footage below 4K.
    bool fourKBlocked(const Project& listing) const;
    // The format of the first ticked film that has no shots to render (its cut, or its
    // deliverable's own selection, is empty); none when every ticked film has some.
    std::optional<RenderFormat> emptyCut(const Project& listing) const;
    // The switch is on and nothing blocks it.
    bool fourKApplies(const Project& listing) const;

    // The job of one ticked preset with the options applied: clean copy, and with 4K the "-4k"
    // tag and twice the base size.
    RenderJob makeJob(const Project& listing, const ProjectStore& store, const SharePreset& preset) const;

    // "m:ss" of the preset's film for this listing; none without media.
    static std::optional<QString> estimatedLength(const Project& listing, const SharePreset& preset);
    // The estimated lengths of the ticked films in seconds, in ticking order.
    QList<double> filmSeconds(const Project& listing) const;
};
