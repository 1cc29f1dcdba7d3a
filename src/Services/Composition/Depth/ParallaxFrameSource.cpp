#include "Services/Composition/Depth/ParallaxFrameSource.h"

#include "Services/Composition/Depth/DepthEstimator.h"

#include <algorithm>
#include <mutex>

namespace ParallaxFrameSource {

namespace {

bool animatesByDepth(const RenderJob::Photo& photo)
{
    return photo.parallax && photo.kind == MediaKind::still;
}

ParallaxRenderer rendererOf(const QImage& still, DepthMap depth, QSize renderSize)
{
    return ParallaxRenderer::prepare(still, std::move(depth), QSizeF(renderSize), kPushAmp, kParallaxAmp, kOverscan);
}

// Seconds since the segment's start as the share of the push.
double shareOf(double seconds, double duration)
{
    const double progress = duration > 0 ? seconds / duration : 0.0;
    return progress > 0 ? std::min(progress, 1.0) : 0.0;
}

}  // namespace

std::optional<ParallaxRenderer> prepare(const RenderJob::Photo& photo, const QImage& still, QSize renderSize)
{
    // A still that could not be decoded has nothing to animate: a blank working image would
    // show a black shot where the film ought to fail naming the still.
    if (!animatesByDepth(photo) || still.isNull())
        return std::nullopt;
    auto depth = DepthEstimator::shared().cachedDepth(photo.path);
    if (!depth)
        return std::nullopt;
    return rendererOf(still, std::move(*depth), renderSize);
}

FrameSource make(const RenderJob::Photo& photo, const QImage& still, QSize renderSize, double duration)
{
    auto renderer = prepare(photo, still, renderSize);
    if (!renderer)
        return {};
    return [renderer = std::move(*renderer), duration](double seconds) {
        return renderer.frame(shareOf(seconds, duration));
    };
}

std::optional<PooledFrameSource> makeReleasable(const RenderJob::Photo& photo,
                                                const std::shared_ptr<const StillPicture>& still, QSize renderSize,
                                                double duration)
{
    if (!animatesByDepth(photo) || !still || still->image().isNull())
        return std::nullopt;
    auto depth = DepthEstimator::shared().cachedDepth(photo.path);
    if (!depth)
        return std::nullopt;

    struct Working {
        std::mutex lock;
        std::optional<ParallaxRenderer> renderer;
    };
    auto working = std::make_shared<Working>();
    PooledFrameSource source;
    source.frames = [working, still, depth = std::move(*depth), renderSize, duration](double seconds) {
        ParallaxRenderer renderer;
        {
            std::lock_guard guard(working->lock);
            if (!working->renderer) {
                working->renderer = rendererOf(still->image(), depth, renderSize);
                // The working image is all the frames need of the still.
                still->release();
            }
            renderer = *working->renderer;  // shares the bytes, copies none
        }
        return renderer.frame(shareOf(seconds, duration));
    };
    source.release = [working] {
        std::lock_guard guard(working->lock);
        working->renderer.reset();
    };
    return source;
}

}  // namespace ParallaxFrameSource
