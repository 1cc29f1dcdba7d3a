#pragma once

#include "Platform/Media/MediaDamage.h"
#include "Platform/Media/MediaError.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <expected>
#include <memory>
#include <optional>
#include <stop_token>

struct AVFrame;
struct MediaTimedFrame;

// Which frame to grab and how to hand it back.
struct MediaFrameRequest {
    double seconds = 0;                // from the start of the clip
    std::optional<double> tolerance;   // none: the nearest frame, however far
    QSize maxSize;                     // fit inside this box, aspect kept; invalid: display size
    bool allowUpscale = false;
    // The picture as stored, before the display rotation; `maxSize` then boxes the stored size.
    bool storedOrientation = false;
    // The latest frame at or before the time instead of the nearest one (the first frame when
    // none is that early).
    bool notAfter = false;
    // The earliest frame at or after the time; past the last frame, a noFrame error. Asking for
    // just after the time of the frame before walks a clip frame by frame.
    bool notBefore = false;

    bool operator==(const MediaFrameRequest&) const = default;
};

// A decoded frame taken from a reader and not yet converted, so that the reader can go on
// decoding while another thread converts it.
class MediaFramePicture {
public:
    MediaFramePicture();
    ~MediaFramePicture();
    MediaFramePicture(MediaFramePicture&&) noexcept;
    MediaFramePicture& operator=(MediaFramePicture&&) noexcept;

    // The picture as the request that picked it asks, as MediaFrameReader::frame gives it. Any
    // thread, one at a time.
    std::expected<QImage, MediaError> toImage() const;
    // Media layer only: the decoded frame itself, as stored, for handing on without converting…
    const AVFrame* decoded() const;
    // …and the part of the stored picture it holds, as fractions of its sides (MediaDecodingPlace::band).
    QRectF shows() const;

private:
    friend class MediaFrameReader;
    struct Data;
    std::unique_ptr<Data> d;
};

// Where a clip whose decoder would hold much is decoded: a clip whose decoder holds more than
// `mostDecoderBytes` at the reader's threads (FrameBudget::clipDecoderBytes) is decoded in the
// reader program, its pictures handed back no larger than `box` (as shown, upright), so that it
// costs this program those pictures only. An empty box decodes every clip here.
struct MediaDecodingPlace {
    QSize box;
    qint64 mostDecoderBytes = 0;
    // Pictures each of the reader's runs hands back: 0 for a run to the clip's end, for a walk
    // through the clip; a grab needs the two either side of its time.
    int picturesARun = 0;
    // The part of each stored picture the reader program hands back, as fractions of its sides, for
    // a clip only a band of which is ever shown (a portrait clip across a landscape film). It comes
    // back widened to whole blocks of samples, at the scale the box gives the whole picture, and
    // says the part it holds (MediaFramePicture::shows). Pictures decoded here are whole.
    QRectF band = QRectF(0, 0, 1, 1);
};


// Decodes frames of one clip's first video track. Frames come back upright (the display
// rotation applied, unless asked for as stored) as premultiplied ARGB32. Requests for later times in order continue
// decoding where the last one stopped, so walking through a clip does not seek every frame.
// One reader belongs to one thread at a time.
class MediaFrameReader {
public:
    // `decodeThreads` above 1 decodes several frames at once, for a reader that walks a whole clip
    // while little else decodes. The open, and every read after it until watchStop names another,
    // ends with a cancelled error once `stop` asks; as the reader ends, the damage and jumps it
    // met are noted to the work `stop` belongs to (MediaDamageNotes).
    static std::expected<std::unique_ptr<MediaFrameReader>, MediaError> open(const QString& path, int decodeThreads = 1,
                                                                            std::stop_token stop = {},
                                                                            MediaDecodingPlace place = {});
    ~MediaFrameReader();
    MediaFrameReader(const MediaFrameReader&) = delete;
    MediaFrameReader& operator=(const MediaFrameReader&) = delete;

    // The stop token later reads answer to, for a reader kept from one task to the next.
    void watchStop(std::stop_token stop);

    // The frame nearest the requested time.
    std::expected<QImage, MediaError> frame(const MediaFrameRequest& request);
    // The same frame, to be converted later, on any thread.
    std::expected<MediaFramePicture, MediaError> pick(const MediaFrameRequest& request);

    // Shown size of a full frame (pixel aspect and rotation applied).
    QSize displaySize() const;
    double durationSeconds() const;
    // The time of the frame that the last answered request picked, from the start of the clip.
    double pickedSeconds() const;
    // The damage its decoder, here or in the reader program, met so far.
    MediaDamage damage() const;

private:
    MediaFrameReader();
    std::expected<const MediaTimedFrame*, MediaError> select(const MediaFrameRequest& request);
    struct State;
    std::unique_ptr<State> m;
    // The state of a clip decoded in the reader program, when `place` asks for it; none otherwise.
    static std::unique_ptr<State> decodedElsewhere(const QString& path, int threads, const std::stop_token& stop,
                                                   const MediaDecodingPlace& place);
};

namespace Media {

// One frame of a clip; opens and closes the file around the grab, which ends with a cancelled
// error once `stop` asks. A grab into a box of a clip whose decoder would hold more than
// kMostGrabDecoderBytes is decoded in the reader program: an import grabs several frames of each
// clip at once (its tile, its tags, its cover), and 4K at 10 bits holds some 220 MB for each.
inline constexpr qint64 kMostGrabDecoderBytes = qint64(100) << 20;
std::expected<QImage, MediaError> grabFrame(const QString& path, const MediaFrameRequest& request,
                                            std::stop_token stop = {});

// The size that fits `source` inside `box` with its aspect kept, at least 1 by 1. An invalid or
// empty box keeps the source size.
QSize fitSize(QSize source, QSize box, bool allowUpscale);

}  // namespace Media
