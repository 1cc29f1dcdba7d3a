#pragma once

#include "Platform/Media/MediaError.h"

#include <QSize>
#include <QString>

#include <expected>
#include <stop_token>

// What a re-encoding makes of a film: its first video track as H.264 High (yuv420p, BT.709
// tags) at an average bitrate, and its first audio track, when it has one, as AAC.
struct MediaTranscodeSettings {
    QSize videoSize;           // even width and height; every picture is scaled to it
    qint64 videoBitRate = 0;   // average bits per second
    int audioSampleRate = 44100;
    int audioChannels = 2;
    int audioBitRate = 96000;

    bool operator==(const MediaTranscodeSettings&) const = default;
};

namespace Media {

// Re-encodes `source` into a new MP4 at `destination`, frame for frame at the source's frame
// rate and picture times. Packets are decoded and encoded as they are read, so memory stays
// small whatever the film's length. Ends at the end of the source, at the first read, decode or
// write error, or when `stop` is requested (a cancelled error); after any error nothing is
// left at `destination`. A film without audio stays without; the source's descriptive tags
// (title, comment, artist, copyright, tool, date) are written again.
std::expected<void, MediaError> transcode(const QString& source, const QString& destination,
                                          const MediaTranscodeSettings& settings, std::stop_token stop = {});

}  // namespace Media
