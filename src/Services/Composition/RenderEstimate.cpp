/*
 * Works out what the AI clips of a render would cost before any is generated, and which cache keys
 * a listing's films use. estimate() counts planned clips, while the tally goes through walkthrough
 * scenes film by film and keeps file bytes, billed keys and seconds from one add() to the next.
 * Both leave out clips already in the render cache and charge a repeated key once.
 */
#include "Services/Composition/RenderEstimate.h"

#include "Models/Listing/Project.h"
#include "Platform/Defaults.h"
#include "Platform/Files/RegularFile.h"
#include "Services/Composition/ClipPlanning/ClipProvision.h"
#include "Services/Composition/ClipPlanning/ClipUnits.h"
#include "Services/Composition/ClipPlanning/SceneUnit.h"
#include "Services/Composition/RenderJobFactory.h"
#include "Services/VideoGenerator/KlingQualities.h"
#include "Services/VideoGenerator/KlingVideoGenerator.h"
#include "Support/AppPaths.h"

namespace {

// A cache that cannot be opened is no error: the estimates then treat no clip as cached and come
// out at the full price.
std::optional<ClipCache> renderCache()
{
    auto opened = ClipCache::open(AppPaths::renderCache());
    if (!opened)
        return std::nullopt;
    return std::move(*opened);
}

}  // namespace

std::expected<RenderEstimate, RenderPipelineError> RenderEstimate::estimate(
    const QList<RenderFormat>& formats, const VideoGenerator& generator, double costPerSecond,
    const std::function<RenderJob(RenderFormat)>& jobFor)
{
    const std::optional<ClipCache> cache = renderCache();
    QSet<QString> billed;
    RenderEstimate result;
    for (const RenderFormat format : formats) {
        const auto plans = ClipProvision::clipPlans(jobFor(format), format, generator);
        // One format that cannot be planned ends the whole estimate, as a partial sum would look
        // like a full price.
        if (!plans)
            return std::unexpected(plans.error());
        result.totalClips += int(plans->size());
        for (const ClipPlan& plan : *plans) {
            // A key met earlier in this estimate counts as cached too, since its clip is paid for
            // once. Two formats sharing one new 5-second clip give 2 total clips, 1 cached and 5
            // billed seconds.
            if ((cache && cache->cachedClipPath(plan.cacheKey)) || billed.contains(plan.cacheKey)) {
                ++result.cachedClips;
                continue;
            }
            billed.insert(plan.cacheKey);
            result.billedSeconds += plan.requestDuration;
        }
    }
    result.estimatedCost = double(result.billedSeconds) * costPerSecond;
    return result;
}

RenderEstimate::WalkthroughTally::WalkthroughTally(const VideoGenerator& generator)
    : WalkthroughTally(generator, renderCache())
{
}

RenderEstimate::WalkthroughTally::WalkthroughTally(const VideoGenerator& generator, std::optional<ClipCache> cache)
    : m_generator(generator), m_cache(std::move(cache))
{
}

std::optional<QByteArray> RenderEstimate::WalkthroughTally::bytesOf(const QString& path)
{
    // Each file is read once for all films of the tally. A failed read is not remembered, so the
    // next film tries again.
    if (const auto known = m_bytes.constFind(path); known != m_bytes.cend())
        return known.value();
    auto bytes = RegularFile::readAll(path);
    if (!bytes)
        return std::nullopt;
    m_bytes.insert(path, *bytes);
    return *bytes;
}

bool RenderEstimate::WalkthroughTally::cached(const QString& key) const
{
    return m_cache && m_cache->cachedClipPath(key).has_value();
}

double RenderEstimate::WalkthroughTally::add(const RenderJob& job, RenderFormat format)
{
    // The key knows portrait or not, but not the format: a scene of equal length in 9:16 and 4:5
    // has one key and is billed once.
    const bool portrait = format != RenderFormat::horizontal16x9;
    double sum = 0;
    for (const SceneUnit& scene : SceneUnit::sceneUnits(SceneUnit::walkthroughStills(job.photos)).units) {
        const int length = SceneUnit::clipLength(scene.seconds(job));
        std::optional<QByteArray> bytes = bytesOf(scene.lead().path);
        // Without the bytes there is no key to look up, so the scene is charged in full, and again
        // for each further film.
        if (!bytes) {
            sum += length;
            continue;
        }
        // The key covers both stills, lead first. The bytes are a copy, so appending leaves the
        // remembered ones alone.
        if (const RenderJob::Photo* partner = scene.partner()) {
            if (const auto partnerBytes = bytesOf(partner->path))
                bytes->append(*partnerBytes);
        }
        const QString key = scene.clipKey(*bytes, portrait, length, m_generator);

        // A portrait film may reframe the scene's cached 16:9 clip instead of paying for its own.
        if (portrait) {
            const QString companion =
                scene.clipKey(*bytes, false, SceneUnit::clipLength(scene.companionSeconds(job)), m_generator);
            const std::optional<bool> reframe = scene.lead().reframeFromHorizontal;
            // An explicit true reframes even when the portrait clip is cached, and an explicit
            // false never does. Left unset, the scene reframes only if it has no portrait clip of
            // its own; with one, the check below skips it at no cost.
            if (cached(companion) && (reframe ? *reframe : !cached(key)))
                continue;
        }
        if (cached(key) || m_billedKeys.contains(key))
            continue;
        m_billedKeys.insert(key);
        sum += length;
    }
    // The member runs on over all films while the return value is this film's share: after 10 and
    // then 5 seconds, the second call returns 5 and the total is 15.
    m_seconds += sum;
    return sum;
}

double RenderEstimate::walkthroughCost(const QList<RenderFormat>& formats, const VideoGenerator& generator,
                                       const std::function<RenderJob(RenderFormat)>& jobFor)
{
    // One tally for all formats, so that a clip they share is not charged twice.
    WalkthroughTally tally(generator);
    for (const RenderFormat format : formats)
        tally.add(jobFor(format), format);
    return tally.seconds() * KlingQualities::dollarsPerSecond(KlingQualities::current(Defaults::standard()));
}

QSet<QString> RenderEstimate::cacheKeys(const Project& listing, const ProjectStore& store)
{
    // Only the back end's identity enters the keys: nothing is sent, so no key is needed.
    const Defaults& defaults = Defaults::standard();
    const KlingVideoGenerator generator(QString(), KlingQualities::current(defaults), QStringLiteral("kling"),
                                        KlingVideoGenerator::configuredHosts(defaults));
    QSet<QString> keys;
    for (const RenderFormat format : listing.renderFormats) {
        RenderJobFactory::Request request;
        request.variant = RenderVariant::branded;
        request.format = format;
        request.includeMusic = true;
        request.factoryPool = false;
        const RenderJob job = RenderJobFactory::make(listing, store, request);
        // Formats that use the same clip yield the same key, which the set keeps once.
        for (const ClipUnit& unit : ClipUnits::units(job, format, generator, AppPaths::renderCache()))
            keys.insert(unit.cacheKey);
    }
    return keys;
}
