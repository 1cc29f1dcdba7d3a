#pragma once

#include "Platform/Media/MediaError.h"

#include <QString>

#include <expected>
#include <optional>
#include <stop_token>
#include <vector>

// Interleaved 32-bit float samples.
struct MediaAudioBuffer {
    int sampleRate = 48000;
    int channels = 2;
    std::vector<float> samples;
    // Of the file's own samples decoded (every channel, before resampling), the ones that were no
    // number or infinite, which the samples hold as silence.
    qint64 decodedSamples = 0;
    qint64 silencedSamples = 0;

    qsizetype frameCount() const { return channels > 0 ? qsizetype(samples.size()) / channels : 0; }
    double durationSeconds() const { return sampleRate > 0 ? double(frameCount()) / sampleRate : 0; }
    bool operator==(const MediaAudioBuffer&) const = default;
};

struct MediaAudioRequest {
    int sampleRate = 48000;
    int channels = 2;
    double startSeconds = 0;
    std::optional<double> lengthSeconds;  // none: to the end

    bool operator==(const MediaAudioRequest&) const = default;
};

namespace Media {

// Decodes the first audio track, resampled and remixed to the requested rate and channel count.
std::expected<MediaAudioBuffer, MediaError> decodeAudio(const QString& path, const MediaAudioRequest& request,
                                                        std::stop_token stop = {});

}  // namespace Media
