/*
 * Turns one video stream of an input into frames timed from that stream's start. Opening gathers
 * the demuxer, the decoder and the watches on what the samples declare into one object. A seek
 * moves the demuxer, decodes one frame to see where it landed, and goes further back while that
 * frame is late; the accepted frame waits in m_pending, which next() hands out before decoding on.
 * The draining flag, the last time and the barren run belong to the current position, so a
 * successful move clears them together.
 */
#include "Platform/MediaVideoDecoder.h"

#include <cmath>

using namespace MediaFFmpeg;

namespace {

// Times computed from different time bases disagree in their last bits.
constexpr double kSameTime = 1e-6;
// How many frames before the time a second seek starts, and how much further each next one goes.
constexpr double kFirstMargin = 4;
constexpr double kMarginGrowth = 4;

}  // namespace

std::expected<MediaVideoDecoder, MediaError> MediaVideoDecoder::open(const QString& path, int threads,
                                                                     std::stop_token stop)
{
    auto input = openInput(path, ReadWatch{std::move(stop), {}});
    if (!input)
        return std::unexpected(input.error());
    return open(std::move(*input), path, threads);
}

std::expected<MediaVideoDecoder, MediaError> MediaVideoDecoder::open(InputPtr opened, const QString& path, int threads)
{
    auto input = &opened;
    const int index = firstVideoStream(input->get());
    if (index < 0)
        return std::unexpected(MediaError{MediaError::Code::noVideoTrack, path, {}});
    AVStream* stream = (*input)->streams[index];
    auto decoder = openDecoder(stream, path, threads);
    if (!decoder)
        return std::unexpected(decoder.error());
    // Packets of other streams are never read into memory.
    for (unsigned i = 0; i < (*input)->nb_streams; ++i)
        if (int(i) != index)
            (*input)->streams[i]->discard = AVDISCARD_ALL;

    MediaVideoDecoder result;
    result.m_path = path;
    // The stream is owned by the format context, which stays where it is when its owning pointer
    // moves into the result below, so this plain pointer remains good.
    result.m_stream = stream;
    result.m_streamIndex = index;
    // Tracks need not begin at zero. A start of 500 in a time base of 1/1000 is 0.5 s, which is
    // taken off every timestamp and added back when seeking.
    if (stream->start_time != AV_NOPTS_VALUE)
        result.m_startSeconds = seconds(stream->start_time, stream->time_base);
    result.m_rate = MediaFFmpeg::frameRate(stream);
    result.m_sizes = PictureSizeWatch(stream);
    result.m_samples = SampleWatch(stream->time_base);
    result.m_packet = makePacket();
    result.m_input = std::move(*input);
    result.m_decoder = std::move(*decoder);
    return result;
}

void MediaVideoDecoder::watchStop(std::stop_token stop)
{
    MediaFFmpeg::watchStop(m_input.get(), std::move(stop));
}

// Turns clip time into stream ticks, rounding down so the request never lies after the target: 2 s
// in a track starting at 0.5 s, with a time base of 1/1000, asks for tick 2500.
std::expected<void, MediaError> MediaVideoDecoder::seekTo(double target)
{
    // A time that is not a number counts as the start.
    const int64_t ts = !(target > 0) ? (m_stream->start_time != AV_NOPTS_VALUE ? m_stream->start_time : 0)
                                      : int64_t(std::floor((target + m_startSeconds) / av_q2d(m_stream->time_base)));
    // A step refused here leaves before the demuxer moves, so the buffers and flags still match
    // the old position.
    if (!startStep(m_input.get()))
        return std::unexpected(failure(m_input.get(), MediaError::Code::decodeFailed, m_path, AVERROR_EXIT));
    int rc = av_seek_frame(m_input.get(), m_streamIndex, ts, AVSEEK_FLAG_BACKWARD);
    // Some files only seek from the start, some only to any frame there.
    if (rc < 0)
        rc = av_seek_frame(m_input.get(), m_streamIndex, 0, AVSEEK_FLAG_BACKWARD);
    if (rc < 0)
        rc = av_seek_frame(m_input.get(), m_streamIndex, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
    if (rc < 0)
        return std::unexpected(failure(m_input.get(), MediaError::Code::decodeFailed, m_path, rc));
    // Frames and references held from the old position would otherwise mix with the new one.
    // Flushing also lets a decoder that was drained at the end take packets again.
    avcodec_flush_buffers(m_decoder.get());
    m_draining = false;
    m_lastSeconds.reset();
    m_pending.reset();
    m_barren.reset();
    return {};
}

std::expected<void, MediaError> MediaVideoDecoder::seek(double target)
{
    const double step = av_q2d(av_inv_q(m_rate));
    for (double margin = 0;; margin = margin > 0 ? margin * kMarginGrowth : kFirstMargin * step) {
        const double from = target - margin;
        if (auto sought = seekTo(from); !sought)
            return sought;
        auto first = decode();
        if (!first)
            return std::unexpected(first.error());
        // No frame at all means the end of the track, and a start at or before zero leaves nothing
        // earlier to try; both end the loop, even if the first frame shows after the target.
        const bool late = *first && from > 0 && (*first)->seconds > target + kSameTime;
        if (!late) {
            m_pending = std::move(*first);
            return {};
        }
    }
}

std::expected<std::optional<MediaTimedFrame>, MediaError> MediaVideoDecoder::next()
{
    if (m_pending) {
        std::optional<MediaTimedFrame> pending = std::move(m_pending);
        // An optional that was moved from still counts as holding a value, so without this the
        // next call would hand out an emptied frame.
        m_pending.reset();
        return pending;
    }
    return decode();
}

// Asks the decoder for a frame first and reads a packet only when it wants more, since one packet
// may yield no frame or several.
std::expected<std::optional<MediaTimedFrame>, MediaError> MediaVideoDecoder::decode()
{
    const auto failed = [&](int rc) {
        return std::unexpected(failure(m_input.get(), MediaError::Code::decodeFailed, m_path, rc));
    };
    FramePtr frame = makeFrame();
    for (;;) {
        int rc = avcodec_receive_frame(m_decoder.get(), frame.get());
        if (rc == 0)
            break;
        if (rc == AVERROR_EOF)
            return std::optional<MediaTimedFrame>();
        if (rc != AVERROR(EAGAIN))
            return failed(rc);
        if (m_draining)
            return std::optional<MediaTimedFrame>();
        if (!startStep(m_input.get()))
            return failed(AVERROR_EXIT);
        rc = av_read_frame(m_input.get(), m_packet.get());
        if (rc == AVERROR_EOF) {
            m_draining = true;
            // An empty packet tells the decoder that no more will come, so it gives out the frames
            // it held back for reordering.
            avcodec_send_packet(m_decoder.get(), nullptr);
            continue;
        }
        if (rc < 0)
            return failed(rc);
        if (m_packet->stream_index == m_streamIndex) {
            // Both watches see the packet before the decoder does, so a refused one is never
            // decoded.
            if (!m_samples.admits(m_packet.get()) || !m_sizes.admits(m_packet.get())) {
                av_packet_unref(m_packet.get());
                const QString why = m_samples.refusal().isEmpty() ? m_sizes.refusal() : m_samples.refusal();
                return std::unexpected(MediaError{MediaError::Code::decodeFailed, m_path, why});
            }
            // Counted before sending, so packets the decoder rejects as damaged add to the run
            // too; a picture coming out ends it.
            if (!m_barren.admits(m_packet.get())) {
                av_packet_unref(m_packet.get());
                return std::unexpected(MediaError{MediaError::Code::decodeFailed, m_path,
                                                  m_barren.refusal(QStringLiteral("its pictures are damaged"))});
            }
            rc = avcodec_send_packet(m_decoder.get(), m_packet.get());
            // A damaged packet is skipped rather than ending the clip.
            if (rc < 0 && rc != AVERROR(EAGAIN) && rc != AVERROR_INVALIDDATA) {
                av_packet_unref(m_packet.get());
                return failed(rc);
            }
        }
        av_packet_unref(m_packet.get());
    }
    m_barren.reset();
    // The packets were checked before decoding; this checks the size the decoder really produced.
    if (!pictureFits(QSize(frame->width, frame->height), m_sizes.stored()))
        return std::unexpected(MediaError{MediaError::Code::decodeFailed, m_path, m_sizes.refusal()});
    MediaTimedFrame timed;
    const int64_t pts = frame->best_effort_timestamp;
    // A frame without a timestamp follows the last one by one frame length, so after 1.00 s at 25
    // a second it gets 1.04 s; with no frame before it, it gets 0.
    if (pts != AV_NOPTS_VALUE)
        timed.seconds = seconds(pts, m_stream->time_base) - m_startSeconds;
    else
        timed.seconds = m_lastSeconds ? *m_lastSeconds + av_q2d(av_inv_q(m_rate)) : 0;
    m_lastSeconds = timed.seconds;
    timed.frame = std::move(frame);
    return std::optional<MediaTimedFrame>(std::move(timed));
}
