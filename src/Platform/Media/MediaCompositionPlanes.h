#pragma once

// Frames made on Y'CbCr planes: the composed films' on their decoded pictures (media layer
// only), the stills films' on their stills converted once.

#include "Platform/Media/MediaFramePool.h"
#include "Platform/Media/MediaPlanePicture.h"
#include "Platform/Media/MediaWriter.h"

#include <QSize>
#include <QTransform>

#include <optional>
#include <vector>

struct AVFrame;

// One layer of a frame: a decoded picture, where it goes and how opaque it is.
struct MediaPlaneLayer {
    const AVFrame* picture = nullptr;
    QTransform toFrame;  // the picture's pixels into the frame's
    double opacity = 1;
};

// Frames whose layers only move, enlarge and fade, composed without a round trip through RGB:
// Y'CbCr is an affine map of R'G'B', so a blend of the planes is the planes of the blend, and a
// picture enlarged plane by plane (chroma sited in the middle of its 2 × 2 block, as the frames'
// conversion takes it) is the picture enlarged, up to rounding. Buffers come from a pool of the
// film's own, so frames do not fault in fresh memory one after another.
class MediaCompositionPlanes {
public:
    explicit MediaCompositionPlanes(QSize size);

    // Whether `layers` (bottom first) can be composed here: every picture planar 4:2:0 BT.709 at
    // studio range, each only moved and enlarged (never shrunk, never turned) so that it covers
    // the whole frame. Others are drawn, edges, shrinking and all.
    bool suits(const std::vector<MediaPlaneLayer>& layers) const;
    // The frame `layers` make (bottom first, as suits() allows); none when memory ran out. Any
    // thread, several at once.
    std::optional<MediaVideoFrame> compose(const std::vector<MediaPlaneLayer>& layers) const;
    // The frame `shots` make (bottom first, over black), each window scaled either way to the
    // whole frame by the same bilinear sampling that drawing with smooth transforms does; none
    // when a window leaves its picture or memory ran out. Any thread, several at once.
    std::optional<MediaVideoFrame> composeShots(const std::vector<MediaPlaneShot>& shots) const;
    // Where the frames' buffers come from, for the frames of the film that are drawn instead.
    const MediaFramePool& pool() const { return m_pool; }

private:
    MediaFramePool m_pool;
};
