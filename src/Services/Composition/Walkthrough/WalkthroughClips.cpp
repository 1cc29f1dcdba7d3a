/*
 * Decides which scenes of a portrait cut can crop an existing horizontal clip, then obtains a clip
 * file for every scene. Provisioning looks in the cut's own reuse table first, so that table has
 * to be filled in before provisioning starts. Units, lengths, reuse entries and clips are all
 * matched by the unit's index, which must not shift between the two steps.
 */
#include "Services/Composition/Walkthrough/WalkthroughClips.h"

#include "Services/Composition/ClipPlanning/ClipProvision.h"
#include "Services/Composition/Composited/ClipProvisioning.h"
#include "Services/VideoGenerator/ClipCache.h"

namespace WalkthroughClips {

QMap<int, WalkthroughCut::Reuse> reuseTable(const WalkthroughCut& cut, const RenderJob& job,
                                            const VideoGenerator& generator, const ClipCache& cache)
{
    QMap<int, WalkthroughCut::Reuse> table;
    if (!cut.portrait)
        return table;
    for (qsizetype i = 0; i < cut.unitCount(); ++i) {
        const SceneUnit& scene = cut.scenes.units[i];
        const auto bytes = scene.imageBytes();
        if (!bytes)
            continue;
        // The key is built for the 16:9 clip, with the length the scene has in the companion film,
        // which may differ from this cut's own length for the unit.
        const QString companion =
            scene.clipKey(*bytes, false, SceneUnit::clipLength(scene.companionSeconds(job)), generator);
        const std::optional<QString> horizontal = cache.cachedClipPath(companion);
        if (!horizontal)
            continue;
        const std::optional<bool> reframe = scene.lead().reframeFromHorizontal;
        // An explicit choice on the lead still wins either way. Left unset, the horizontal clip is
        // used only if no vertical clip of this cut's length is cached.
        const bool reuse =
            reframe ? *reframe
                    : !cache.cachedClipPath(scene.clipKey(*bytes, true, cut.lengths[i], generator)).has_value();
        if (!reuse)
            continue;
        // An unset centre becomes 0.5 and an unset end repeats the start, so a start of 0.3 alone
        // gives 0.3 to 0.3 and the crop does not move.
        const double start = scene.lead().clip.verticalCropCenterX.value_or(0.5);
        table.insert(int(i), {*horizontal, start, scene.lead().clip.verticalCropEndX.value_or(start)});
    }
    return table;
}

std::expected<void, RenderPipelineError> provision(WalkthroughCut& cut, const RenderJob& job,
                                                   const VideoGenerator& generator, const ClipCache& cache,
                                                   const std::function<void(const RenderStage&)>& progress,
                                                   std::stop_token stop)
{
    // The workers read only what stays unchanged while they run; the clip table is filled on
    // this thread.
    const WalkthroughCut& scenes = cut;
    const ClipProvision::Meter meter = job.meterAIClip;
    const ClipProvisioning::Task task = [&](int i, std::stop_token token) -> ClipProvision::Result {
        if (const auto reused = scenes.reuse.constFind(i); reused != scenes.reuse.cend())
            return reused->path;
        const SceneUnit& scene = scenes.scenes.units.at(i);
        const RenderJob::Photo& lead = scene.lead();
        const QList<double> centers = scene.centers();
        const int length = scenes.lengths.at(i);
        // A scene with a partner is made from both stills and needs a centre for each; a single
        // still uses the lead's own move and the first centre.
        if (const RenderJob::Photo* partner = scene.partner())
            return ClipProvision::provideWalkthroughClip(lead.path, partner->path, length, scenes.portrait,
                                                         centers.at(0), centers.at(1), generator, cache, meter,
                                                         token);
        return ClipProvision::provideBRollClip(lead.path, lead.bRollMove, length, scenes.portrait, centers.at(0),
                                               generator, cache, meter, token);
    };
    // Paths gather in a local map and move into the cut only after every unit succeeded, so a
    // failure leaves the cut's earlier clips as they were.
    QMap<int, QString> clips;
    auto done = ClipProvisioning::provisionEach(
        int(cut.unitCount()), task, [&clips](int i, const QString& path) { clips.insert(i, path); }, progress, stop);
    if (!done)
        return done;
    cut.clips = std::move(clips);
    return {};
}

}  // namespace WalkthroughClips
