/*
 * Reads the frames of a clip that fall within a stretch of time. Each read seeks to a point before
 * the stretch, decodes forward, drops what comes too early and stops at the first frame at or past
 * the end. If the first frame decoded is already late, it starts over from further back. The
 * demuxer, decoder and position live in State and are reused between reads, but since every read
 * begins with a seek, stretches may be asked for in any order. The frames handed back own their
 * pictures and can be passed to a writer under a new time.
 */
#include "Platform/MediaWindowReader.h"

#include "Platform/MediaFFmpeg.h"
#include "Platform/MediaWriter.h"

#include <cmath>
#include <optional>

using namespace MediaFFmpeg;

namespace {

// Times computed from different time bases disagree in their last bits; an edge this close
// to a frame still counts as on it, the same way for both stretches that share the edge.
constexpr double kEdgeTolerance = 1e-6;

}  // namespace

// A frame object without this data, as after default construction or a move, counts as empty: its
// time reads 0 and writing it is refused.
struct MediaDecodedFrame::Data {
    FramePtr frame;
    double seconds = 0;
};

MediaDecodedFrame::MediaDecodedFrame() = default;
MediaDecodedFrame::~MediaDecodedFrame() = default;
MediaDecodedFrame::MediaDecodedFrame(MediaDecodedFrame&&) noexcept = default;
MediaDecodedFrame& MediaDecodedFrame::operator=(MediaDecodedFrame&&) noexcept = default;

double MediaDecodedFrame::seconds() const
{
    return d ? d->seconds : 0;
}

// The picture goes out at the time given in `at`; its own time in the clip plays no part, so a
// stretch can be placed anywhere in the output.
std::expected<void, MediaError> MediaDecodedFrame::writeTo(MediaWriter& writer, double at) const
{
    if (!d)
        return std::unexpected(MediaError{MediaError::Code::invalidRequest, {}, QStringLiteral("no picture")});
    return writer.addFrame(*d->frame, at);
}

struct MediaWindowReader::State {
    QString path;
    InputPtr input;
    CodecPtr decoder;
    PacketPtr packet;
    // Points into the format context held by `input`, so it is good only as long as that is.
    AVStream* stream = nullptr;
    int streamIndex = -1;
    double startSeconds = 0;
    AVRational rate{30, 1};
    bool draining = false;
    std::optional<double> lastSeconds;

    // The length of one frame in seconds, the rate turned over: 30000/1001 gives 1001/30000, about
    // 0.0334 s.
    double frameStep() const { return av_q2d(av_inv_q(rate)); }

    MediaError failed(MediaError::Code code, const QString& detail) const { return MediaError{code, path, detail}; }

    // Moves the demuxer to a tick at or before the target and clears what belonged to the old
    // position. A target at or before zero goes to the track's own start, which need not be tick
    // zero.
    std::expected<void, MediaError> seekTo(double target)
    {
        const int64_t ts = target <= 0 ? (stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0)
                                       : int64_t(std::floor((target + startSeconds) / av_q2d(stream->time_base)));
        int rc = av_seek_frame(input.get(), streamIndex, ts, AVSEEK_FLAG_BACKWARD);
        if (rc < 0)  // some files only seek from the start
            rc = av_seek_frame(input.get(), streamIndex, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
        if (rc < 0)
            return std::unexpected(failed(MediaError::Code::decodeFailed, errorText(rc)));
        // Without the flush, frames held from the previous read could come out as the first frames
        // of this one and upset the check for a late start.
        avcodec_flush_buffers(decoder.get());
        draining = false;
        lastSeconds.reset();
        return {};
    }

    // The next frame in presentation order, or none at the end of the track.
    std::expected<std::optional<MediaDecodedFrame>, MediaError> decodeNext()
    {
        FramePtr frame = makeFrame();
        for (;;) {
            int rc = avcodec_receive_frame(decoder.get(), frame.get());
            if (rc == 0) {
                MediaDecodedFrame decoded;
                decoded.d = std::make_unique<MediaDecodedFrame::Data>();
                // The decoder's best guess at the display time, used because packets arrive in
                // decoding order, which differs from display order when frames are reordered.
                const int64_t pts = frame->best_effort_timestamp;
                if (pts != AV_NOPTS_VALUE)
                    decoded.d->seconds = seconds(pts, stream->time_base) - startSeconds;
                else
                    decoded.d->seconds = lastSeconds ? *lastSeconds + frameStep() : 0;
                // Kept for a following frame that has no timestamp: it is placed one frame length
                // later.
                lastSeconds = decoded.d->seconds;
                decoded.d->frame = std::move(frame);
                return std::optional<MediaDecodedFrame>(std::move(decoded));
            }
            if (rc == AVERROR_EOF)
                return std::optional<MediaDecodedFrame>();
            if (rc != AVERROR(EAGAIN))
                return std::unexpected(failed(MediaError::Code::decodeFailed, errorText(rc)));
            // The decoder wants more input but the file has given its last packet, so the track
            // ends here.
            if (draining)
                return std::optional<MediaDecodedFrame>();
            rc = av_read_frame(input.get(), packet.get());
            if (rc == AVERROR_EOF) {
                draining = true;
                // The empty packet makes the decoder release the frames it still holds; the loop
                // then collects them one call at a time.
                avcodec_send_packet(decoder.get(), nullptr);
                continue;
            }
            if (rc < 0)
                return std::unexpected(failed(MediaError::Code::decodeFailed, errorText(rc)));
            if (packet->stream_index == streamIndex) {
                rc = avcodec_send_packet(decoder.get(), packet.get());
                // A damaged packet is skipped rather than ending the clip.
                if (rc < 0 && rc != AVERROR(EAGAIN) && rc != AVERROR_INVALIDDATA) {
                    av_packet_unref(packet.get());
                    return std::unexpected(failed(MediaError::Code::decodeFailed, errorText(rc)));
                }
            }
            // Reached for packets of other streams and skipped ones too; the payload is let go
            // before the packet is filled again.
            av_packet_unref(packet.get());
        }
    }
};

MediaWindowReader::MediaWindowReader()
    : m(std::make_unique<State>())
{
}

// Stands here because State is a complete type at this point, which a unique_ptr needs in order to
// delete it.
MediaWindowReader::~MediaWindowReader() = default;

std::expected<std::unique_ptr<MediaWindowReader>, MediaError> MediaWindowReader::open(const QString& path)
{
    auto input = openInput(path);
    if (!input)
        return std::unexpected(input.error());
    const int index = firstVideoStream(input->get());
    if (index < 0)
        return std::unexpected(MediaError{MediaError::Code::noVideoTrack, path, {}});
    AVStream* stream = (*input)->streams[index];
    // A stretch is decoded in one pass, so the decoder may use every core.
    auto decoder = openDecoder(stream, path, 0);
    if (!decoder)
        return std::unexpected(decoder.error());
    // Lets the demuxer drop the packets of other streams, as decodeNext would pass over them
    // anyway.
    for (unsigned i = 0; i < (*input)->nb_streams; ++i)
        if (int(i) != index)
            (*input)->streams[i]->discard = AVDISCARD_ALL;

    std::unique_ptr<MediaWindowReader> reader(new MediaWindowReader());
    State& s = *reader->m;
    s.path = path;
    s.stream = stream;
    s.streamIndex = index;
    if (stream->start_time != AV_NOPTS_VALUE)
        s.startSeconds = seconds(stream->start_time, stream->time_base);
    s.rate = MediaFFmpeg::frameRate(stream);
    s.packet = makePacket();
    s.input = std::move(*input);
    s.decoder = std::move(*decoder);
    return reader;
}

// Only the upper part of the rate: for 30000/1001 this gives 30000, which means nothing without
// the denominator.
int MediaWindowReader::frameRate() const
{
    return m->rate.num;
}

int MediaWindowReader::frameRateDenominator() const
{
    return m->rate.den;
}

// The rate stated in the stream's parameters, not a measured one; 0 means it is unknown.
qint64 MediaWindowReader::bitRate() const
{
    return std::max<qint64>(m->stream->codecpar->bit_rate, 0);
}

// Takes frames from `from` up to but not including `to`, so neighbouring stretches neither share
// nor lose a frame. At 25 frames a second, 1.00 to 1.08 gives the frames at 1.00 and 1.04, and the
// one at 1.08 falls to the next stretch. If `to` is not after `from`, the result is empty.
std::expected<std::vector<MediaDecodedFrame>, MediaError> MediaWindowReader::read(double from, double to,
                                                                                   std::stop_token stop)
{
    State& s = *m;
    const double low = from - kEdgeTolerance;
    const double high = to - kEdgeTolerance;
    // A key frame found by seeking to `from` may still show after it (its decode time is what the
    // index holds), so the seek goes a little earlier, and further back whenever the first frame
    // decoded turns out to be late.
    double margin = 4 * s.frameStep();
    for (;;) {
        const double target = from - margin;
        if (auto sought = s.seekTo(target); !sought)
            return std::unexpected(sought.error());
        std::vector<MediaDecodedFrame> frames;
        bool first = true;
        bool late = false;
        for (;;) {
            // Looked at before each frame, so a stop takes effect between frames and drops those
            // gathered so far.
            if (stop.stop_requested())
                return std::unexpected(s.failed(MediaError::Code::cancelled, {}));
            auto next = s.decodeNext();
            if (!next)
                return std::unexpected(next.error());
            // The track may end before the stretch does; what was found is returned, possibly
            // nothing.
            if (!*next)
                break;
            const double t = (*next)->seconds();
            // Only a first frame before the stretch proves that none was missed, so one exactly at
            // `from` is late as well. Once the target is at or before zero there is nothing
            // earlier, and any first frame is accepted.
            if (first && target > 0 && t > low) {
                late = true;
                break;
            }
            first = false;
            if (t >= high)
                break;
            // Earlier frames had to be decoded because later ones may be built from them, but they
            // are not kept.
            if (t >= low)
                frames.push_back(std::move(**next));
        }
        if (!late)
            return frames;
        // At 25 frames a second the seek starts 0.16 s early, then 0.64 s, then 2.56 s, until it
        // lands early enough or reaches the start.
        margin *= 4;
    }
}
