#pragma once

#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaMetadata.h"

#include <QString>

#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>

// Sound to lay under a copied picture, handed over block by block as interleaved float samples.
struct MediaRemuxAudio {
    // The next block, of any length; it stays valid until the next call. An empty block ends
    // the sound.
    using NextBlock = std::function<std::expected<std::span<const float>, MediaError>()>;

    int sampleRate = 48000;
    int channels = 2;
    int bitRate = 192000;
    NextBlock nextBlock;
};

namespace Media {

// Writes `destination` as an MP4 holding the first video stream of `videoPath`, copied packet
// for packet (never decoded, so its encoding and colour tags stay as they were), and, when
// `audio` is given, one AAC track encoded from its blocks. Everything else of the source, its
// own sound included, is left out. Sound is pulled as far as the picture has been copied, so
// only a little of either is held at any time. `tags` are the film's container tags (with any,
// the file is marked Apple M4V). The index goes at the front. `destination` is replaced only on
// success: after an error or a stop (a cancelled error) nothing is left.
std::expected<void, MediaError> remuxWithAudio(const QString& videoPath, const QString& destination,
                                               const std::optional<MediaRemuxAudio>& audio, std::stop_token stop = {},
                                               const QList<ContainerTag>& tags = {});

}  // namespace Media
