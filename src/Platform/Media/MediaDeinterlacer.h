#pragma once

// Internal to the media layer: the pictures of an interlaced clip made whole as they leave its
// decoder (MediaVideoDecoder), so that a progressive film shows no comb lines where things move.

#include "Platform/Media/MediaError.h"

#include <QString>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

extern "C" {
#include <libavutil/avutil.h>
}

struct AVFrame;
struct AVStream;
struct MediaTimedFrame;

// A clip is interlaced when its set-up gives it a field order other than progressive, or from
// the first picture its decoder flags as interlaced on: its pictures are then deinterlaced with
// FFmpeg's bwdif, one whole picture for each picture at the clip's own rate, each at the time and
// with the flags of the picture it was made from. A progressive clip's pictures pass as they are,
// and nothing is set up for them.
//
// bwdif looks at the picture after the one it makes whole: each picture leaves one decoded
// picture later, and the last at the end of the clip, or before damage the decoder reports
// without a picture, or before an error, which follow it. A seek forgets the picture held.
class MediaDeinterlacer {
public:
    using Decoded = std::expected<std::optional<MediaTimedFrame>, MediaError>;

    // For a decoder that passes every picture as it is.
    MediaDeinterlacer();
    // `threads` as the decoder's (0: every core), for the filter's slices; `path` names the clip
    // in errors.
    MediaDeinterlacer(const AVStream* stream, int threads, const QString& path);
    ~MediaDeinterlacer();
    MediaDeinterlacer(MediaDeinterlacer&&) noexcept;
    MediaDeinterlacer& operator=(MediaDeinterlacer&&) noexcept;

    // Whether a picture of a stream of `fieldOrder` is one to make whole.
    static bool interlaced(const AVFrame* picture, int fieldOrder);

    // The next picture to hand out, taking from `decoded` (the decoder's next) as many as that
    // needs.
    Decoded next(const std::function<Decoded()>& decoded);
    // After a seek: the pictures after it start afresh.
    void reset();
    // Whether the clip's pictures are being made whole.
    bool active() const;

private:
    struct State;
    std::unique_ptr<State> m;
};
