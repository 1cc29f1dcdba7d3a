#pragma once

#include "Platform/Media/MediaError.h"

#include <QString>

#include <expected>
#include <memory>
#include <stop_token>
#include <vector>

class MediaWriter;

// A picture as the decoder gave it, not converted, with its time in the clip.
class MediaDecodedFrame {
public:
    MediaDecodedFrame();
    ~MediaDecodedFrame();
    MediaDecodedFrame(MediaDecodedFrame&&) noexcept;
    MediaDecodedFrame& operator=(MediaDecodedFrame&&) noexcept;

    double seconds() const;
    // Hands the picture to `writer` as its frame at `at` seconds, scaled to its video size.
    std::expected<void, MediaError> writeTo(MediaWriter& writer, double at) const;

private:
    friend class MediaWindowReader;
    struct Data;
    std::unique_ptr<Data> d;
};

// Reads the frames of a stretch of one clip's first video track, stretch after stretch in any
// order, for tools that hold only part of a clip in memory at a time. One reader belongs to one
// thread at a time.
class MediaWindowReader {
public:
    static std::expected<std::unique_ptr<MediaWindowReader>, MediaError> open(const QString& path);
    ~MediaWindowReader();
    MediaWindowReader(const MediaWindowReader&) = delete;
    MediaWindowReader& operator=(const MediaWindowReader&) = delete;

    // Every frame whose time t lies in from ≤ t < to, in presentation order. Stretches that meet
    // at an edge never both return the frame on it. Stops with a cancelled error between frames.
    std::expected<std::vector<MediaDecodedFrame>, MediaError> read(double from, double to, std::stop_token stop = {});

private:
    MediaWindowReader();
    struct State;
    std::unique_ptr<State> m;
};
