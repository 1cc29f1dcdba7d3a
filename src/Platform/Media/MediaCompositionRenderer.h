#pragma once

#include "Platform/Media/MediaComposition.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaMetadata.h"
#include "Platform/Media/MediaRemuxer.h"

#include <QImage>
#include <QString>

#include <expected>
#include <functional>
#include <optional>
#include <stop_token>

// Renders a composition into an H.264 film (BT.709, the composition's frame rate),
// frame by frame: each source is decoded in film order by a decoder of its own per track, which
// opens ahead of the source's first frame and seeks only where the film jumps within it; each frame starts black, its layers are drawn from
// the instruction's last to its first, and then whatever the caller draws over it. Frames are
// drawn and converted on several workers at once while one encoder takes them in order, and
// only a few frames are held at any time, however long the film. A clip frame that needs no
// drawing is composed on the encoder's planes, its pictures scaled and turned there in one pass;
// clips whose decoders are too large to be open together take turns with them. Sound and tags, when given,
// go into the same file in the same pass.
struct MediaCompositionRenderer {
    // Draws over a composed frame (premultiplied ARGB32 of the render size, origin top left) at
    // its film time in seconds. Called from several workers at once.
    using DrawOver = std::function<void(QImage& frame, double seconds)>;
    // The share of frames written, 0…1: at the first frame, every 30 frames and 1 at the end.
    using Progress = std::function<void(double)>;

    DrawOver drawOver;
    qint64 videoBitRate = 0;  // 0: the writer's constant quality
    int framesInFlight = 0;   // 0: by the frame size and the cores
    // The most two clips' decoders may hold together, as the frame budget counts them, before the
    // later clip's decoder waits for the earlier's to go; 0: the budget's share, two 1080p clips'.
    qint64 decodersBytes = 0;
    // Encoded beside the picture, pulled as far as the picture has got; none: no sound track.
    std::optional<MediaRemuxAudio> sound;
    QList<ContainerTag> tags;  // the film's container tags

    // Replaces any file at `path` on success; after a failure or a stop (a cancelled error)
    // nothing is left there.
    std::expected<void, MediaError> write(const MediaComposition& composition, const QString& path,
                                          const Progress& progress = {}, std::stop_token stop = {}) const;
};
