#include "Platform/Media/MediaVideoDecoder.h"

#include <cmath>

using namespace MediaFFmpeg;

namespace {

// Times computed from different time bases disagree in their last bits.
constexpr double kSameTime = 1e-6;
// How many frames before the time a second seek starts, and how much further each next one goes.
constexpr double kFirstMargin = 4;
constexpr double kMarginGrowth = 4;

}  // namespace

QString MediaDamage::span() const
{
    return QStringLiteral("from %1 s to %2 s (%3 pictures)")
        .arg(QString::number(fromSeconds, 'f', 1), QString::number(toSeconds, 'f', 1))
        .arg(pictures);
}

std::expected<MediaVideoDecoder, MediaError> MediaVideoDecoder::open(InputPtr opened, const QString& path, int threads,
                                                                     QSize largest, qint64 largestBytes)
{
    auto input = &opened;
    const int index = firstVideoStream(input->get());
    if (index < 0)
        return std::unexpected(MediaError{MediaError::Code::noVideoTrack, path, {}});
    AVStream* stream = (*input)->streams[index];
    auto decoder = openDecoder(stream, path, threads, largest, largestBytes);
    if (!decoder)
        return std::unexpected(decoder.error());
    // Packets of other streams are never read into memory.
    for (unsigned i = 0; i < (*input)->nb_streams; ++i)
        if (int(i) != index)
            (*input)->streams[i]->discard = AVDISCARD_ALL;

    MediaVideoDecoder result;
    result.m_path = path;
    result.m_stream = stream;
    result.m_streamIndex = index;
    if (stream->start_time != AV_NOPTS_VALUE)
        result.m_startSeconds = seconds(stream->start_time, stream->time_base);
    result.m_rate = MediaFFmpeg::frameRate(stream);
    result.m_sizes = PictureSizeWatch(stream, largest, largestBytes > 0 ? largestBytes + (qint64(1) << 20) : 0);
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

std::expected<void, MediaError> MediaVideoDecoder::seekTo(double target)
{
    // A time that is not a number counts as the start.
    const int64_t ts = !(target > 0) ? (m_stream->start_time != AV_NOPTS_VALUE ? m_stream->start_time : 0)
                                      : int64_t(std::floor((target + m_startSeconds) / av_q2d(m_stream->time_base)));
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
        // Nothing from there to the end (a clip damaged to its end, or a time past its last
        // picture): the last good picture before the time is the one to hold.
        const bool late = from > 0 && (!*first || (*first)->seconds > target + kSameTime);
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
        m_pending.reset();
        return pending;
    }
    return decode();
}

namespace {

// What a decoder says of a sample or picture it cannot make: damage, gone past as players go past
// it, not a failure of the machine (memory) or of the reading (a stop).
bool isDamage(int averror)
{
    return averror != AVERROR(ENOMEM) && averror != AVERROR_EXIT && averror != AVERROR(EAGAIN) && averror != AVERROR_EOF;
}

}  // namespace

std::expected<void, MediaError> MediaVideoDecoder::damaged(std::optional<double> at)
{
    const double seconds = at.value_or(m_sentSeconds.value_or(m_lastSeconds.value_or(0)));
    if (!m_damage.any() || seconds < m_damage.fromSeconds)
        m_damage.fromSeconds = seconds;
    m_damage.toSeconds = std::max(m_damage.toSeconds, seconds);
    if (++m_damage.pictures <= kMostDamagedPictures)
        return {};
    return std::unexpected(MediaError{MediaError::Code::decodeFailed, m_path,
                                      QStringLiteral("its pictures are damaged past reading: %1 of them, %2 s to %3 s")
                                          .arg(m_damage.pictures)
                                          .arg(QString::number(m_damage.fromSeconds, 'f', 1),
                                               QString::number(m_damage.toSeconds, 'f', 1))});
}

std::expected<std::optional<MediaTimedFrame>, MediaError> MediaVideoDecoder::decode()
{
    const auto failed = [&](int rc) {
        // A picture of a form its bound does not take says so, not "out of memory".
        if (auto refused = pictureBoundRefusal(m_decoder.get()))
            return std::unexpected(MediaError{MediaError::Code::decodeFailed, m_path, *refused});
        return std::unexpected(failure(m_input.get(), MediaError::Code::decodeFailed, m_path, rc));
    };
    FramePtr frame = makeFrame();
    for (;;) {
        int rc = avcodec_receive_frame(m_decoder.get(), frame.get());
        if (rc == 0)
            break;
        if (rc == AVERROR_EOF)
            return std::optional<MediaTimedFrame>();
        if (rc != AVERROR(EAGAIN)) {
            if (!isDamage(rc) || pictureBoundRefusal(m_decoder.get()))
                return failed(rc);
            if (auto counted = damaged(std::nullopt); !counted)
                return std::unexpected(counted.error());
            continue;
        }
        if (m_draining)
            return std::optional<MediaTimedFrame>();
        if (!startStep(m_input.get()))
            return failed(AVERROR_EXIT);
        rc = av_read_frame(m_input.get(), m_packet.get());
        if (rc == AVERROR_EOF) {
            m_draining = true;
            avcodec_send_packet(m_decoder.get(), nullptr);
            continue;
        }
        if (rc < 0)
            return failed(rc);
        if (m_packet->stream_index == m_streamIndex) {
            if (!m_samples.admits(m_packet.get()) || !m_sizes.admits(m_packet.get())) {
                av_packet_unref(m_packet.get());
                const QString why = m_samples.refusal().isEmpty() ? m_sizes.refusal() : m_samples.refusal();
                return std::unexpected(MediaError{MediaError::Code::decodeFailed, m_path, why});
            }
            if (!m_barren.admits(m_packet.get())) {
                av_packet_unref(m_packet.get());
                return std::unexpected(MediaError{MediaError::Code::decodeFailed, m_path,
                                                  m_barren.refusal(QStringLiteral("its pictures are damaged"))});
            }
            const int64_t at = m_packet->pts != AV_NOPTS_VALUE ? m_packet->pts : m_packet->dts;
            if (at != AV_NOPTS_VALUE)
                m_sentSeconds = seconds(at, m_stream->time_base) - m_startSeconds;
            rc = avcodec_send_packet(m_decoder.get(), m_packet.get());
            // A damaged sample is skipped rather than ending the clip.
            if (rc < 0 && rc != AVERROR(EAGAIN)) {
                av_packet_unref(m_packet.get());
                if (!isDamage(rc) || pictureBoundRefusal(m_decoder.get()))
                    return failed(rc);
                if (auto counted = damaged(m_sentSeconds); !counted)
                    return std::unexpected(counted.error());
                continue;
            }
        }
        av_packet_unref(m_packet.get());
    }
    m_barren.reset();
    if (!pictureFits(QSize(frame->width, frame->height), m_sizes.stored()))
        return std::unexpected(MediaError{MediaError::Code::decodeFailed, m_path, m_sizes.refusal()});
    MediaTimedFrame timed;
    const int64_t pts = frame->best_effort_timestamp;
    if (pts != AV_NOPTS_VALUE)
        timed.seconds = seconds(pts, m_stream->time_base) - m_startSeconds;
    else
        timed.seconds = m_lastSeconds ? *m_lastSeconds + av_q2d(av_inv_q(m_rate)) : 0;
    m_lastSeconds = timed.seconds;
    // A picture made with its damage concealed is shown, and counted.
    if (frame->decode_error_flags != 0 || (frame->flags & AV_FRAME_FLAG_CORRUPT))
        if (auto counted = damaged(timed.seconds); !counted)
            return std::unexpected(counted.error());
    timed.frame = std::move(frame);
    return std::optional<MediaTimedFrame>(std::move(timed));
}
