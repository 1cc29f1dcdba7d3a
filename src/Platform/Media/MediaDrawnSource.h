#pragma once

#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaWriter.h"

#include <QImage>
#include <QSize>

#include <expected>
#include <optional>

class MediaCompositionPlanes;

// A picture a drawn source made for one frame: on the encoder's planes where it could be made
// there, else as an opaque image (premultiplied ARGB32 or RGB32) of the source's frame size.
struct MediaDrawnPicture {
    std::optional<MediaVideoFrame> planes;
    QImage image;
};

// The pictures of a composition segment drawn for each frame by the caller instead of decoded
// from a file: a still's camera move or a card is then encoded once, in the film, rather than
// written as a clip of its own and read back. Its frames are on its own grid from its start:
// a time between two frames shows the nearer, a time past the end shows the last.
class MediaDrawnSource {
public:
    virtual ~MediaDrawnSource() = default;

    // The pixel size of every picture, the stored frame its segment's transforms address.
    virtual QSize frameSize() const = 0;
    // How long it lasts.
    virtual double seconds() const = 0;
    // The picture at `seconds` from its start. With `planes`, made on planes of that set's size
    // where the picture allows it (their buffers come from its pool); without, an image, for a
    // frame that is drawn in RGB anyway. Any thread, several at once.
    virtual std::expected<MediaDrawnPicture, MediaError> picture(double seconds,
                                                                 const MediaCompositionPlanes* planes) const = 0;
    // What its first picture needs, made on a worker ahead of it (a still decoded), so that the
    // frame's worker does not wait for it.
    virtual void prepare() const {}
    // What preparing it holds until it is released, as the frame budget counts it, known before it
    // is prepared: by default its picture as an image and on planes.
    virtual qint64 preparedBytes() const
    {
        const QSize size = frameSize();
        return qint64(size.width()) * size.height() * 4 + qint64(size.width()) * size.height() * 3 / 2;
    }
    // Lets go of what drawing keeps, once the film has had its last picture; a later picture
    // makes it again.
    virtual void release() const {}
};
