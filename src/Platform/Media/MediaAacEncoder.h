#pragma once

// Internal to the media layer: the AAC track of an MP4 being written. Nothing outside
// src/Platform/Media* includes this header.

#include "Platform/Media/MediaFFmpeg.h"

#include <expected>
#include <memory>
#include <span>
#include <vector>

class MediaAacEncoder {
public:
    // Adds the track to `output`, whose header is not written yet. `path` names the file in errors.
    static std::expected<std::unique_ptr<MediaAacEncoder>, MediaError> create(AVFormatContext* output, int sampleRate,
                                                                              int channels, int bitRate,
                                                                              const QString& path);

    // Interleaved float samples, any amount at a time: every whole encoder frame is encoded and
    // its packets written at once, so only less than one frame is ever held back.
    std::expected<void, MediaError> add(std::span<const float> samples);
    // Encodes the last, partial frame and everything the encoder still holds.
    std::expected<void, MediaError> finish();

    // Seconds of sound handed in so far.
    double secondsAdded() const;

private:
    MediaAacEncoder() = default;
    std::expected<void, MediaError> encodeFrames(bool includePartial);
    std::expected<void, MediaError> send(const AVFrame* frame);
    MediaError error(const QString& detail) const;

    AVFormatContext* m_output = nullptr;
    AVStream* m_stream = nullptr;
    MediaFFmpeg::CodecPtr m_codec;
    MediaFFmpeg::PacketPtr m_packet = MediaFFmpeg::makePacket();
    QString m_path;
    std::vector<float> m_pending;  // interleaved
    int64_t m_pts = 0;
    qint64 m_framesAdded = 0;
};
