#pragma once

#include <QString>

#include <expected>
#include <stop_token>

// Writes a window of a video backwards, so that a film can play it in reverse or ping-pong it
// with an ordinary forward reader.
namespace ClipReverser {

struct ReverseError {
    enum class Kind { noVideoTrack, readFailed, writeFailed, emptyWindow, cancelled };
    Kind kind = Kind::readFailed;
    QString detail;  // noVideoTrack: the source's file name; readFailed, writeFailed: the reason

    QString description() const;
    bool operator==(const ReverseError&) const = default;
};

// The window start … start + length of `source` (held inside the clip), video only, last frame
// first, as an MPEG-4 file at `destination` whose first frame lies at 0, with the frames' spacing
// and the clip's rotation kept. Any file at the destination is replaced; nothing is left there
// after a failure or a stop (checked between frames). At most half a second of decoded frames
// is held at a time.
std::expected<void, ReverseError> reverse(const QString& source, double start, double length,
                                          const QString& destination, std::stop_token stop = {});

}  // namespace ClipReverser
