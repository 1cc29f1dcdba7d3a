#pragma once

// Internal to the media layer: what the frame readers share.

#include "Platform/MediaFFmpeg.h"

#include <optional>
#include <stop_token>

// A decoded frame of a clip with its time from the start of the clip.
struct MediaTimedFrame {
    MediaFFmpeg::FramePtr frame;
    double seconds = 0;
};

// Decodes the first video track of a file frame after frame in presentation order, skipping
// damaged packets. One decoder belongs to one thread at a time.
class MediaVideoDecoder {
public:
    // `threads` 0 lets the decoder use every core (see MediaFFmpeg::openDecoder).
    static std::expected<MediaVideoDecoder, MediaError> open(const QString& path, int threads,
                                                            std::stop_token stop = {});
    // The same over an input opened already: for the reader program, which opens its file itself.
    static std::expected<MediaVideoDecoder, MediaError> open(MediaFFmpeg::InputPtr input, const QString& path,
                                                            int threads);
    // The stop token later reads and seeks answer to.
    void watchStop(std::stop_token stop);

    // Moves to `seconds`: the next frame lies at or before it (or is the clip's first frame), so
    // decoding on passes every frame from that time. The key frame the index names may show
    // after the time asked for when frames are reordered; the seek then goes back further until
    // it lands early enough, so no frame just before a key frame is skipped.
    std::expected<void, MediaError> seek(double seconds);
    // The next frame, or none at the end of the track.
    std::expected<std::optional<MediaTimedFrame>, MediaError> next();

    const QString& path() const { return m_path; }
    const AVFormatContext* input() const { return m_input.get(); }
    const AVStream* stream() const { return m_stream; }
    // The track's frame rate (MediaFFmpeg::frameRate).
    AVRational frameRate() const { return m_rate; }

private:
    std::expected<void, MediaError> seekTo(double seconds);
    std::expected<std::optional<MediaTimedFrame>, MediaError> decode();

    QString m_path;
    MediaFFmpeg::InputPtr m_input;
    MediaFFmpeg::CodecPtr m_decoder;
    MediaFFmpeg::PacketPtr m_packet;
    AVStream* m_stream = nullptr;
    int m_streamIndex = -1;
    double m_startSeconds = 0;
    AVRational m_rate{30, 1};
    bool m_draining = false;                  // the file has given its last packet
    std::optional<double> m_lastSeconds;      // for a frame without a time of its own
    std::optional<MediaTimedFrame> m_pending;  // decoded while seeking, not yet handed out
    // Samples sent since the decoder last gave a picture: far more than any decoder holds back
    // (its reordering and threads), and a bad patch of minutes at most frame rates; in bytes, a
    // few of the largest pictures any decoder holds back.
    MediaFFmpeg::BarrenRunWatch m_barren{3000, qint64(512) << 20};
    MediaFFmpeg::PictureSizeWatch m_sizes;     // pictures no larger than the track was opened at
    MediaFFmpeg::SampleWatch m_samples;        // samples no larger or denser than any clip's
};
