#pragma once

// Internal to the media layer: what the frame readers share.

#include "Platform/Media/MediaFFmpeg.h"

#include <optional>
#include <stop_token>

// A decoded frame of a clip with its time from the start of the clip.
struct MediaTimedFrame {
    MediaFFmpeg::FramePtr frame;
    double seconds = 0;
};

// Where a clip's pictures are damaged: the samples and pictures its decoder refused, or made with
// the damage concealed, and the times of the first and the last of them.
struct MediaDamage {
    int pictures = 0;
    double fromSeconds = 0;
    double toSeconds = 0;

    bool any() const { return pictures > 0; }
    // "from 1.5 s to 2.9 s (45 pictures)".
    QString span() const;
};

// Decodes the first video track of a file frame after frame in presentation order, going on past
// damaged samples and pictures as players do: the pictures either side of the damage are given,
// so a reader asking for a time within it gets the last good one before it. One decoder belongs
// to one thread at a time.
class MediaVideoDecoder {
public:
    // The damaged samples and pictures a clip may hold before its reading ends: a camera's bad
    // patch, or a clip with a third of its bytes lost, is a few hundred; a file of nothing but
    // damage costs a decoder's try for each. A run of damage with no picture between ends the
    // reading sooner (its barren run, below).
    static constexpr int kMostDamagedPictures = 5000;

    // `threads` 0 lets the decoder use every core (see MediaFFmpeg::openDecoder). The file is
    // admitted first, and its decoder held to the largest picture its first open found.
    static std::expected<MediaVideoDecoder, MediaError> open(const QString& path, int threads,
                                                            std::stop_token stop = {});
    // The same over an input opened already: for the reader program, which opens its file itself.
    // `largest` and `largestBytes` are the largest picture its samples may declare (MediaFFmpeg::
    // openDecoder); none holds it to its declared size.
    static std::expected<MediaVideoDecoder, MediaError> open(MediaFFmpeg::InputPtr input, const QString& path,
                                                            int threads, QSize largest = {}, qint64 largestBytes = 0);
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
    // The damage met so far.
    const MediaDamage& damage() const { return m_damage; }

private:
    std::expected<void, MediaError> seekTo(double seconds);
    // Counts a damaged sample or picture at `seconds` (none: the time of the last one); an error
    // once there are more than the clip may hold.
    std::expected<void, MediaError> damaged(std::optional<double> seconds);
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
    std::optional<double> m_sentSeconds;      // the time of the last sample sent
    MediaDamage m_damage;
    // Samples sent since the decoder last gave a picture: far more than any decoder holds back
    // (its reordering and threads), and a bad patch of minutes at most frame rates; in bytes, a
    // few of the largest pictures any decoder holds back.
    MediaFFmpeg::BarrenRunWatch m_barren{3000, qint64(512) << 20};
    MediaFFmpeg::PictureSizeWatch m_sizes;     // pictures no larger than the track was opened at
    MediaFFmpeg::SampleWatch m_samples;        // samples no larger or denser than any clip's
};
