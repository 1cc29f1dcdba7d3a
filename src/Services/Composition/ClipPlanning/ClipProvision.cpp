#include "Services/Composition/ClipPlanning/ClipProvision.h"

#include "Platform/Files/AtomicFile.h"
#include "Platform/Stills/ImageFile.h"
#include "Platform/Files/RegularFile.h"
#include "Services/Composition/ClipPlanning/ClipKeys.h"
#include "Services/Composition/ClipPlanning/ClipMetering.h"
#include "Services/Composition/ClipPlanning/VerticalCrop.h"
#include "Services/Reframer/Reframer.h"
#include "Services/VideoGenerator/ClipCache.h"
#include "Services/VideoGenerator/ClipRequest.h"
#include "Services/VideoGenerator/VideoGenerator.h"

#include <QFileInfo>
#include <QList>
#include <QPointF>

#include <cerrno>
#include <variant>

namespace {

// Longest side of a still as it is sent: planned shots keep more detail than walkthrough
// stills and b-roll, which the service downsizes anyway.
constexpr int kPlannedStillPixels = 1920;
constexpr int kKlingStillPixels = 1280;
constexpr int kJpegQuality = 88;
constexpr double kShortRequestSeconds = 5.0;

using ClipProvision::Meter;
using ClipProvision::Result;

QString fileNameOf(const QString& path) { return QFileInfo(path).fileName(); }

// The stored bytes the key hashes; a still that cannot be read fails as the file system said.
std::expected<QByteArray, RenderPipelineError> readStill(const QString& path)
{
    auto bytes = RegularFile::readAll(path);
    if (!bytes)
        return std::unexpected(RenderPipelineError::failed(bytes.error().description()));
    return *bytes;
}

std::expected<QImage, RenderPipelineError> loadStill(const QString& path, int maxPixelSize)
{
    auto image = ImageFile::load(path, maxPixelSize);
    if (!image)
        return std::unexpected(RenderPipelineError::imageLoadFailed(fileNameOf(path), image.error().reason()));
    if (image->isNull())
        return std::unexpected(RenderPipelineError::imageLoadFailed(fileNameOf(path), {}));
    return *image;
}

std::expected<QByteArray, RenderPipelineError> encodeStill(const QImage& image, const QString& path)
{
    auto jpeg = ImageFile::encodeJpeg(image, kJpegQuality);
    if (!jpeg)
        return std::unexpected(RenderPipelineError::imageLoadFailed(fileNameOf(path), jpeg.error().reason()));
    return *jpeg;
}

// A walkthrough or b-roll still as it is sent: downsized, cut to 9:16 around its centre for a
// portrait clip.
std::expected<QByteArray, RenderPipelineError> klingJpeg(const QString& path, bool portrait, double centerX)
{
    auto image = loadStill(path, kKlingStillPixels);
    if (!image)
        return std::unexpected(image.error());
    return encodeStill(portrait ? VerticalCrop::apply(*image, QPointF(centerX, 0.5)) : *image, path);
}

// What the registry runs, once per key whoever asks: it looks into the cache again (another
// generation may have finished the clip meanwhile), has the clip made, books its price and
// keeps it. Everything is held by value, the generator too, since a generation can outlive a
// request that stopped waiting for it.
ClipGenerationRegistry::Generate generationStep(const ClipCache& cache, const QString& key, const ClipRequest& request,
                                                const VideoGenerator& generator, const Meter& meter)
{
    return [cache, key, request, generator = std::shared_ptr<const VideoGenerator>(generator.clone()),
            meter](std::stop_token stop) -> ClipGenerationRegistry::Outcome {
        if (auto cached = cache.cachedClipPath(key))
            return *cached;
        auto bytes = generator->generate(request, stop);
        if (!bytes)
            return std::unexpected(bytes.error());
        // Booked before it is written: the clip is paid for even when it cannot be kept.
        if (meter)
            meter(ClipMetering::price(request.duration));
        const QString path = cache.clipPath(key);
        if (auto written = AtomicFile::write(path, *bytes); !written)
            return std::unexpected(VideoGeneratorError::localFailure(written.error().description()));
        return path;
    };
}

// Out of credits stays its own error for b-roll and pair clips, on which a clip queue pauses; a
// planned clip's render just fails with it like with any other failure.
enum class Credits { asFailure, asOwnKind };

RenderPipelineError generationError(const VideoGeneratorError& error, const QString& photoName, Credits credits)
{
    if (error.isCancelled())
        return RenderPipelineError::cancelled();
    if (credits == Credits::asOwnKind && error.kind == VideoGeneratorError::Kind::outOfCredits)
        return RenderPipelineError::outOfCredits(error.description());
    return RenderPipelineError::clipGenerationFailed(photoName, error.description());
}

// Has the clip made through the registry, once per key in the whole process whoever asks, and
// says what went wrong in the caller's terms.
Result makeClip(const QString& key, const ClipRequest& request, const QString& photoName, Credits credits,
                const VideoGenerator& generator, const ClipCache& cache, const Meter& meter, std::stop_token stop,
                ClipGenerationRegistry& registry)
{
    auto outcome = registry.url(key, generationStep(cache, key, request, generator, meter), stop);
    // A request nobody stopped still hears "cancelled" when it joined a generation that the
    // requests before it had stopped and left. That generation has ended by now, so asking once
    // more starts a fresh one rather than failing a render as if its user had cancelled it.
    if (!outcome && outcome.error().isCancelled() && !stop.stop_requested())
        outcome = registry.url(key, generationStep(cache, key, request, generator, meter), stop);
    if (!outcome)
        return std::unexpected(generationError(outcome.error(), photoName, credits));
    return *outcome;
}

struct KlingStill {
    QString path;
    double centerX = 0.5;
};

// A b-roll clip (one still) or a walkthrough clip (two) under its key: a cached clip is
// reported as reused, a missing one made from the stills as sent.
Result provideKlingClip(const QString& key, const QList<KlingStill>& stills, const QString& prompt, int duration,
                        bool portrait, const VideoGenerator& generator, const ClipCache& cache, const Meter& meter,
                        std::stop_token stop, ClipGenerationRegistry& registry)
{
    if (auto cached = cache.cachedClipPath(key)) {
        ClipMetering::noteCacheReuse(key, duration);
        return *cached;
    }
    if (stop.stop_requested())
        return std::unexpected(RenderPipelineError::cancelled());
    QList<QByteArray> jpegs;
    for (const KlingStill& still : stills) {
        auto jpeg = klingJpeg(still.path, portrait, still.centerX);
        if (!jpeg)
            return std::unexpected(jpeg.error());
        jpegs.append(*jpeg);
    }
    ClipRequest request;
    request.imageJPEGData = jpegs.value(0);
    request.prompt = prompt;
    request.duration = duration;
    request.ratio = portrait ? QStringLiteral("9:16") : QStringLiteral("16:9");
    if (jpegs.size() > 1)
        request.endImageJPEGData = jpegs[1];
    return makeClip(key, request, fileNameOf(stills.value(0).path), Credits::asOwnKind, generator, cache, meter, stop,
                    registry);
}

}  // namespace

namespace ClipProvision {

std::expected<ClipPlan, RenderPipelineError> clipPlan(const RenderJob::Photo& photo, double clipDuration,
                                                      RenderFormat format, const VideoGenerator& generator)
{
    auto bytes = readStill(photo.path);
    if (!bytes)
        return std::unexpected(bytes.error());
    ClipPlan plan;
    plan.photoPath = photo.path;
    plan.prompt = photo.prompt;
    plan.requestDuration = clipDuration <= kShortRequestSeconds ? 5 : 10;
    // A shot that pans to a second vertical window is cut from a horizontal clip later, so its
    // clip is asked for whole.
    const bool pans = photo.clip.verticalCropEndX.has_value();
    const RenderFormat asked = pans ? RenderFormat::horizontal16x9 : format;
    plan.applyVerticalCrop = asked != RenderFormat::horizontal16x9;
    plan.ratio = aiRatio(asked);
    plan.seed = photo.clip.seed;
    if (plan.applyVerticalCrop)
        plan.verticalCropCenterX = photo.clip.verticalCropCenterX;
    const QString descriptor = ClipKeys::stillDescriptor(plan.prompt, plan.seed, plan.verticalCropCenterX);
    plan.cacheKey = ClipCache::key(*bytes, descriptor, generator.providerID(), generator.modelVersion(),
                                   plan.requestDuration, plan.ratio);
    return plan;
}

std::expected<QList<ClipPlan>, RenderPipelineError> clipPlans(const RenderJob& job, RenderFormat format,
                                                              const VideoGenerator& generator)
{
    QList<ClipPlan> plans;
    for (const RenderJob::Photo& photo : job.photos) {
        if (photo.kind != MediaKind::still || !photo.useGenerator)
            continue;
        auto plan = clipPlan(photo, job.clipDuration, format, generator);
        if (!plan)
            return std::unexpected(plan.error());
        plans.append(std::move(*plan));
    }
    return plans;
}

Result provideClip(const ClipPlan& plan, const VideoGenerator& generator, const ClipCache& cache, const Meter& meter,
                   std::stop_token stop, ClipGenerationRegistry& registry)
{
    if (auto cached = cache.cachedClipPath(plan.cacheKey))
        return *cached;
    const QString name = fileNameOf(plan.photoPath);
    // A key the cache cannot name a file by would only be found out after the clip was paid for.
    if (cache.clipPath(plan.cacheKey).isEmpty())
        return std::unexpected(
            RenderPipelineError::clipGenerationFailed(name, QStringLiteral("The clip plan has no cache key.")));
    if (stop.stop_requested())
        return std::unexpected(RenderPipelineError::cancelled());
    auto still = loadStill(plan.photoPath, kPlannedStillPixels);
    if (!still)
        return std::unexpected(still.error());
    QImage image = *still;
    if (plan.applyVerticalCrop) {
        const QPointF center = plan.verticalCropCenterX ? QPointF(*plan.verticalCropCenterX, 0.5)
                                                        : Reframer::interestCenter(image).value_or(QPointF(0.5, 0.5));
        image = VerticalCrop::apply(image, center);
    }
    auto jpeg = encodeStill(image, plan.photoPath);
    if (!jpeg)
        return std::unexpected(jpeg.error());
    ClipRequest request;
    request.imageJPEGData = *jpeg;
    request.prompt = plan.prompt;
    request.duration = plan.requestDuration;
    request.ratio = plan.ratio;
    request.seed = plan.seed;
    return makeClip(plan.cacheKey, request, name, Credits::asFailure, generator, cache, meter, stop, registry);
}

Result provideBRollClip(const QString& photoPath, BRollMove move, int duration, bool portrait, double centerX,
                        const VideoGenerator& generator, const ClipCache& cache, const Meter& meter,
                        std::stop_token stop, ClipGenerationRegistry& registry)
{
    auto bytes = readStill(photoPath);
    if (!bytes)
        return std::unexpected(bytes.error());
    const QString prompt = BRollMoves::prompt(move);
    const QString key = ClipKeys::klingClipKey(*bytes, false, prompt, portrait, {centerX}, duration, generator);
    return provideKlingClip(key, {{photoPath, centerX}}, prompt, duration, portrait, generator, cache, meter, stop,
                            registry);
}

Result provideWalkthroughClip(const QString& photoA, const QString& photoB, int duration, bool portrait,
                              double centerA, double centerB, const VideoGenerator& generator,
                              const ClipCache& cache, const Meter& meter, std::stop_token stop,
                              ClipGenerationRegistry& registry)
{
    auto bytesA = readStill(photoA);
    if (!bytesA)
        return std::unexpected(bytesA.error());
    auto bytesB = readStill(photoB);
    if (!bytesB)
        return std::unexpected(bytesB.error());
    const QString key = ClipKeys::klingClipKey(*bytesA + *bytesB, true, std::nullopt, portrait, {centerA, centerB},
                                               duration, generator);
    // An empty prompt lets the back end send its own pair prompt, the one the key names.
    return provideKlingClip(key, {{photoA, centerA}, {photoB, centerB}}, QString(), duration, portrait, generator,
                            cache, meter, stop, registry);
}

Result generate(const ClipUnit& unit, const VideoGenerator& generator, const ClipCache& cache, bool force,
                const Meter& meter, std::stop_token stop, ClipGenerationRegistry& registry)
{
    // Only an AI clip is made again; a reframe unit's key names the horizontal clip it is cut
    // from, which forcing must not throw away.
    const bool madeByGenerator = std::holds_alternative<ClipUnit::KlingPair>(unit.kind) ||
                                 std::holds_alternative<ClipUnit::KlingBRoll>(unit.kind);
    if (force && madeByGenerator) {
        if (auto removed = cache.removeClip(unit.cacheKey); !removed && removed.error().code != ENOENT)
            return std::unexpected(RenderPipelineError::failed(removed.error().description()));
    }
    if (const auto* pair = std::get_if<ClipUnit::KlingPair>(&unit.kind))
        return provideWalkthroughClip(pair->a, pair->b, pair->duration, pair->portrait, pair->centerA, pair->centerB,
                                      generator, cache, meter, stop, registry);
    if (const auto* bRoll = std::get_if<ClipUnit::KlingBRoll>(&unit.kind))
        return provideBRollClip(bRoll->path, bRoll->move, bRoll->duration, bRoll->portrait, bRoll->centerX, generator,
                                cache, meter, stop, registry);
    if (const auto* reframe = std::get_if<ClipUnit::Reframe>(&unit.kind)) {
        if (auto source = cache.cachedClipPath(reframe->sourceKey))
            return *source;
        return std::unexpected(RenderPipelineError::clipGenerationFailed(
            unit.label, QStringLiteral("Reframe source clip not found — render the horizontal cut first.")));
    }
    return std::unexpected(RenderPipelineError::clipGenerationFailed(
        unit.label, QStringLiteral("Zivado Veziva clips render locally, not via generate().")));
}

}  // namespace ClipProvision
