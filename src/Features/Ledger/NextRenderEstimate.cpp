/*
 * Picks the formats that need AI clips, builds one job for each and prices the seconds a tally
 * finds in them. cost reads only the members that prepare filled, never the store, so it can run
 * later on another thread.
 */
#include "Features/Ledger/NextRenderEstimate.h"

#include "Services/Composition/RenderEstimate.h"
#include "Services/Composition/RenderJobFactory.h"
#include "Services/VideoGenerator/KlingQualities.h"
#include "Services/VideoGenerator/KlingVideoGenerator.h"

std::optional<QList<RenderFormat>> NextRenderEstimate::formats(const Project& listing)
{
    if (!listing.canWalkthrough())
        return std::nullopt;
    const QList<RenderFormat> stored =
        listing.renderFormats.isEmpty() ? QList<RenderFormat>{RenderFormat::horizontal16x9} : listing.renderFormats;
    QList<RenderFormat> kept;
    for (const RenderFormat format : stored)
        if (listing.cutUsesAI(format))
            kept.append(format);
    // An empty result becomes nullopt, so a list that is returned holds at least one format.
    if (kept.isEmpty())
        return std::nullopt;
    return kept;
}

NextRenderEstimate NextRenderEstimate::prepare(const Project& listing, const ProjectStore& store, KlingQuality quality)
{
    NextRenderEstimate estimate;
    estimate.quality = quality;
    // Without formats the loop does not run and the estimate carries no jobs.
    for (const RenderFormat format : formats(listing).value_or(QList<RenderFormat>{})) {
        RenderJobFactory::Request request;
        request.variant = RenderVariant::branded;
        request.format = format;
        request.includeMusic = true;
        estimate.jobs.append({format, RenderJobFactory::make(listing, store, request)});
    }
    return estimate;
}

double NextRenderEstimate::cost() const
{
    // Only its provider id and model version count: they enter the clip keys. It never sends.
    const KlingVideoGenerator generator(QString(), quality, QStringLiteral("kling"), {});
    // One tally takes all the jobs, and the rate is applied once at the end: 10 seconds at 0.05
    // dollars would give 0.50.
    RenderEstimate::WalkthroughTally tally(generator);
    for (const auto& [format, job] : jobs)
        tally.add(job, format);
    return tally.seconds() * KlingQualities::dollarsPerSecond(quality);
}
