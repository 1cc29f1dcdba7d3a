/*
 * Turns a listing and the user's choices into render jobs, a price for their AI clips and the
 * request that is finally rendered. make() has to come first: it fills the fields that price() and
 * request() then read without changing them, so both work from the same jobs. request() takes
 * branding, cover settings and folders from the listing passed to it, so those can be newer than
 * the jobs beside them.
 */
#include "Services/Composition/RenderLaunchPlan.h"

#include "Platform/Defaults.h"
#include "Services/Branding/BrandResolver.h"
#include "Services/Composition/RenderEstimate.h"
#include "Services/Composition/RenderJobFactory.h"
#include "Services/VideoGenerator/KlingQualities.h"
#include "Services/VideoGenerator/KlingVideoGenerator.h"
#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"
#include "Support/OutputSettings.h"

#include <algorithm>

RenderLaunchPlan RenderLaunchPlan::make(const Project& listing, const ProjectStore& store, const RenderChoices& choices)
{
    RenderLaunchPlan plan;
    plan.presets = choices.ticked;
    // The order also decides which preset lends its job to an AI format below; presets with equal
    // ids stay in the order they were ticked.
    std::ranges::stable_sort(plan.presets, [](const SharePreset& a, const SharePreset& b) { return a.id < b.id; });
    for (const SharePreset& preset : plan.presets)
        plan.jobsByPreset.insert(preset, choices.makeJob(listing, store, preset));
    for (const RenderFormat format : choices.selectedFormats()) {
        if (!listing.cutUsesAI(format))
            continue;
        // Several presets may share a format, but its clips are priced from one job: with presets
        // 3 and 5 both of this format, the job of preset 3 is taken.
        const auto first = std::ranges::find(plan.presets, format, &SharePreset::format);
        if (first != plan.presets.end()) {
            plan.aiJobs.append({format, plan.jobsByPreset.value(*first)});
        } else {
            // A format with no ticked preset still needs a job for pricing. It goes into aiJobs
            // alone, not into jobsByPreset.
            RenderJobFactory::Request request;
            request.format = format;
            plan.aiJobs.append({format, RenderJobFactory::make(listing, store, request)});
        }
    }
    plan.hasStills = listing.canWalkthrough();
    return plan;
}

std::optional<double> RenderLaunchPlan::price(KlingQuality quality, const QString& cacheDirectory, std::stop_token stop) const
{
    if (!isPriced())
        return std::nullopt;
    // Never asked to generate: it only lends the provider and model that every cache key names.
    const KlingVideoGenerator pricing(QString(), quality, QStringLiteral("kling"),
                                      KlingVideoGenerator::configuredHosts(Defaults::standard()));
    // A cache that cannot be opened does not stop the pricing; the tally then runs without one.
    std::optional<ClipCache> cache;
    if (auto opened = ClipCache::open(cacheDirectory))
        cache = *opened;
    RenderEstimate::WalkthroughTally tally(pricing, cache);
    for (const auto& [format, job] : aiJobs) {
        // Looked at between jobs, so a stop gives no price instead of the sum so far.
        if (stop.stop_requested())
            return std::nullopt;
        tally.add(job, format);
    }
    return tally.seconds() * KlingQualities::dollarsPerSecond(quality);
}

RenderRequest RenderLaunchPlan::request(const Project& listing, const ProjectStore& store, const RenderChoices& choices,
                                        std::shared_ptr<VideoGenerator> generator, std::optional<double> estimatedCost) const
{
    RenderRequest request;
    request.project = listing;
    request.presets = presets;
    request.jobsByPreset = jobsByPreset;
    // Dropped when no format uses AI clips, because in RenderPipeline::route a generator's mere
    // presence rules out the kenBurns route.
    request.klingGenerator = needsGenerator() ? std::move(generator) : nullptr;
    request.estimatedCost = estimatedCost;

    const std::optional<BrokerageProfile> brokerage = BrandResolver(store).resolvedBrokerage(listing);
    const std::optional<AgentProfile> agent = store.agent(listing.agentProfileID);
    QList<FileRef> scopes = listing.allFolderRefs();
    if (brokerage && brokerage->logoRef)
        scopes.append(*brokerage->logoRef);
    if (agent && agent->agentPhotoRef)
        scopes.append(*agent->agentPhotoRef);
    if (const std::optional<FileRef> custom = OutputSettings::customFolderRef())
        scopes.append(*custom);

    // Without a lane format these three fields keep the defaults of RenderRequest.
    if (const std::optional<RenderFormat> format = RenderChoices::laneFormat(choices.lane)) {
        request.includeThumbnails = choices.includeThumbnails;
        request.thumbnailConfig = listing.thumbnailConfigFor(*format);
        request.thumbnailFormats = {*format};
    }
    request.thumbnailTheme = brokerage ? brokerage->theme : BrandingTheme();
    if (brokerage && brokerage->logoRef)
        request.thumbnailLogoPath = brokerage->logoRef->url();
    if (agent && agent->agentPhotoRef)
        request.thumbnailAgentPhotoPath = agent->agentPhotoRef->url();
    request.thumbnailScopes = scopes;
    request.thumbnailFolder = AppPaths::outputFolder(listing.address);
    return request;
}
