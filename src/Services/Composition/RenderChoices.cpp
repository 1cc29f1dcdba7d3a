/*
 * Turns the ticked share presets and the shared quality, 4K and scale settings into render jobs,
 * and answers questions about them beforehand: which formats are involved, whether 4K is possible,
 * which cut has no media and how long the films run. A preset is tied to a listing's own output by
 * id; where none matches, the preset's format stands in. 4K is decided once for the whole
 * selection, so ticking one preset can change the jobs of the others.
 */
#include "Services/Composition/RenderChoices.h"

#include "Services/Composition/Job/DurationEstimator.h"
#include "Services/Composition/RenderJobFactory.h"

#include <algorithm>

namespace {

// Returns a copy of the first output with this id, so the result does not depend on the listing
// staying alive.
std::optional<Output> deliverable(const Project& listing, const QString& id)
{
    const auto found = std::ranges::find_if(listing.outputs, [&id](const Output& output) { return output.id == id; });
    if (found == listing.outputs.end())
        return std::nullopt;
    return *found;
}

}  // namespace

// Ticking twice keeps one entry, and a new tick goes to the end; emptyCut and filmSeconds follow
// this order.
void RenderChoices::setTicked(const SharePreset& preset, bool on)
{
    if (on && !ticked.contains(preset))
        ticked.append(preset);
    else if (!on)
        ticked.removeAll(preset);
}

QList<RenderFormat> RenderChoices::selectedFormats() const
{
    return formatsOf(ticked);
}

// The order is fixed and each format appears once: ticks of vertical, horizontal, vertical give
// horizontal, vertical. Formats outside the three in the loop are left out.
QList<RenderFormat> RenderChoices::formatsOf(const QList<SharePreset>& ticked)
{
    QList<RenderFormat> formats;
    for (const RenderFormat format : {RenderFormat::horizontal16x9, RenderFormat::vertical9x16, RenderFormat::portrait4x5})
        if (std::ranges::any_of(ticked, [format](const SharePreset& preset) { return preset.format == format; }))
            formats.append(format);
    return formats;
}

std::optional<RenderFormat> RenderChoices::laneFormat(RenderFormatLane lane)
{
    switch (lane) {
    case RenderFormatLane::horizontal: return RenderFormat::horizontal16x9;
    case RenderFormatLane::vertical: return RenderFormat::vertical9x16;
    case RenderFormatLane::ping: return RenderFormat::ping9x16;
    case RenderFormatLane::ririv: return std::nullopt;
    }
    return std::nullopt;
}

bool RenderChoices::fourKBlocked(const Project& listing) const
{
    return listing.blocks4K(selectedFormats(), quality);
}

// Stops at the first ticked preset without media, so later ones go unreported. An output's
// effective media is asked for when the listing has that output, otherwise the media of the
// format. Nothing ticked also gives nullopt.
std::optional<RenderFormat> RenderChoices::emptyCut(const Project& listing) const
{
    for (const SharePreset& preset : ticked) {
        const std::optional<Output> output = deliverable(listing, preset.id);
        if ((output ? listing.effectiveMedia(*output) : listing.media(preset.format)).isEmpty())
            return preset.format;
    }
    return std::nullopt;
}

bool RenderChoices::fourKApplies(const Project& listing) const
{
    return render4K && !fourKBlocked(listing);
}

RenderJob RenderChoices::makeJob(const Project& listing, const ProjectStore& store, const SharePreset& preset) const
{
    // Judged on all ticked formats, not only this preset's, and used for both the file tag and the
    // scale so that the two agree.
    const bool fourK = fourKApplies(listing);
    RenderJobFactory::Request request;
    request.variant = preset.variant;
    request.format = preset.format;
    request.includeMusic = preset.includeMusic;
    request.fileTag = fourK ? preset.fileTag + QStringLiteral("-4k") : preset.fileTag;
    request.output = deliverable(listing, preset.id);
    request.factoryPool = false;
    RenderJob job = RenderJobFactory::make(listing, store, request);
    job.alsoCleanCopy = alsoCleanCopy;
    if (fourK)
        job.renderScale = 2;
    // Applied last, so an override wins over the 4K factor of 2.
    if (scaleOverride)
        job.renderScale = *scaleOverride;
    return job;
}

std::optional<QString> RenderChoices::estimatedLength(const Project& listing, const SharePreset& preset)
{
    // A listing without photos has no length to show, so the estimator is not asked.
    if (listing.photos.isEmpty())
        return std::nullopt;
    const double seconds = DurationEstimator::estimatedSeconds(listing, preset.format, preset.variant == RenderVariant::branded,
                                                               deliverable(listing, preset.id));
    return DurationEstimator::formatted(seconds);
}

// One entry per ticked preset in the same order, so index i here belongs to ticked[i].
QList<double> RenderChoices::filmSeconds(const Project& listing) const
{
    QList<double> films;
    for (const SharePreset& preset : ticked)
        films.append(DurationEstimator::estimatedSeconds(listing, preset.format, preset.variant == RenderVariant::branded));
    return films;
}
