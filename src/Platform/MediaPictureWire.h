#pragma once

// Internal to the media layer and the reader program: a clip's pictures decoded in the reader
// program and handed back scaled, so that a clip whose decoder holds more than a film or a frame
// grab may spend in this program (8K, 4:2:2 at 10 bits) costs it only the small pictures.

#include "Platform/MediaFFmpeg.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSize>

#include <optional>
#include <vector>

namespace MediaPictureWire {

// A run of a clip's pictures in presentation order, with their times from the start of the clip.
struct Picture {
    MediaFFmpeg::FramePtr frame;  // planar 4:2:0, at 8 bits or, for deeper clips, 10
    double seconds = 0;
};
struct Run {
    std::vector<Picture> pictures;
    bool ended = false;  // the clip has no pictures after these
    // Where the run stopped before a key picture, its time: the next run starts there and decodes
    // nothing twice. Negative when it stopped elsewhere.
    double resume = -1;
};

// The size a picture stored at `stored` is handed back at to fit `box`: its aspect kept, never
// larger than stored, both sides even.
QSize fittedSize(QSize stored, QSize box);
// The bytes one such picture of `size` takes on the wire, for a clip at `bitDepth`.
qint64 pictureBytes(QSize size, int bitDepth);

// `frame` scaled to fit `box` as the wire carries it, its colour tags kept; none when it cannot be.
// The reader's scaler is kept between calls.
class Scaler {
public:
    ~Scaler();
    MediaFFmpeg::FramePtr scaled(const AVFrame* frame, QSize box);

private:
    SwsContext* m_context = nullptr;
};

QByteArray write(const std::vector<Picture>& pictures, bool ended, double resume);
// None unless `bytes` is a whole run of pictures no larger than `box` (fitted as above) and no more
// than `most` of them.
std::optional<Run> read(QByteArrayView bytes, QSize box, int most);

}  // namespace MediaPictureWire
