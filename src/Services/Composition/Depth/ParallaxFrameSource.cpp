#include "Services/Composition/Depth/ParallaxFrameSource.h"

#include "Services/Composition/Depth/DepthEstimator.h"

#include <algorithm>

namespace ParallaxFrameSource {

std::optional<ParallaxRenderer> prepare(const RenderJob::Photo& photo, const QImage& still, QSize renderSize)
{
    // A still that could not be decoded has nothing to animate: a blank working image would
    // show a black shot where the film ought to fail naming the still.
    if (!photo.parallax || photo.kind != MediaKind::still || still.isNull())
        return std::nullopt;
    auto depth = DepthEstimator::shared().cachedDepth(photo.path);
    if (!depth)
        return std::nullopt;
    const QSize working = ParallaxRenderer::workingSize(still.size());
    return ParallaxRenderer{
        .work = ParallaxRenderer::workingImage(still, working),
        .workW = working.width(),
        .workH = working.height(),
        .depth = std::move(*depth),
        .renderSize = QSizeF(renderSize),
        .pushAmp = kPushAmp,
        .parallaxAmp = kParallaxAmp,
        .overscan = kOverscan,
    };
}

FrameSource make(const RenderJob::Photo& photo, const QImage& still, QSize renderSize, double duration)
{
    auto renderer = prepare(photo, still, renderSize);
    if (!renderer)
        return {};
    return [renderer = std::move(*renderer), duration](double seconds) {
        const double progress = duration > 0 ? seconds / duration : 0.0;
        return renderer.frame(progress > 0 ? std::min(progress, 1.0) : 0.0);
    };
}

}  // namespace ParallaxFrameSource
