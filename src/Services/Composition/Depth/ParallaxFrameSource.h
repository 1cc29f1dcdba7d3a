#pragma once

#include "Services/Composition/Depth/ParallaxRenderer.h"
#include "Services/Composition/Job/FrameSource.h"
#include "Services/Composition/Job/FrameSourcePool.h"
#include "Services/Composition/Job/RenderJob.h"
#include "Services/Composition/Job/StillPicture.h"

#include <QImage>
#include <QSize>

#include <memory>
#include <optional>

// A still marked for parallax, animated locally: near and far parts of the picture move apart as
// the camera drifts in. Every place that turns a single still into a clip asks here first and
// falls back to the still's ordinary camera move when nothing comes back.
namespace ParallaxFrameSource {

// How the film pipeline animates a still.
inline constexpr double kPushAmp = 0.05;
inline constexpr double kParallaxAmp = 0.1;
inline constexpr double kOverscan = 1.06;

// The renderer of `still` (the photo's picture, already loaded by the caller) for frames of
// `renderSize`: none unless the photo is a still marked for parallax, `still` holds its picture
// and the shared estimator can give its depth. No error leaves here; the estimator is not asked
// for any other photo.
std::optional<ParallaxRenderer> prepare(const RenderJob::Photo& photo, const QImage& still, QSize renderSize);

// The frames of the photo's segment of `duration` seconds: seconds since the segment's start →
// the frame at that share of the push (0 before the start, 1 from the end on; always 0 for a
// segment without length). Empty when `prepare` gives nothing. The source keeps its own copy
// of the picture and the depth, and may be called from several threads at once.
FrameSource make(const RenderJob::Photo& photo, const QImage& still, QSize renderSize, double duration);

// The same frames for a film, which holds many stills: the working image is drawn from `still`
// when a frame first needs it, and `release` lets it go once the segment is over, so only the
// stills on screen keep one. Only the depth map is held from the start. Empty when `make`
// would be, `still` not decoding included.
std::optional<PooledFrameSource> makeReleasable(const RenderJob::Photo& photo,
                                                const std::shared_ptr<const StillPicture>& still, QSize renderSize,
                                                double duration);

}  // namespace ParallaxFrameSource
