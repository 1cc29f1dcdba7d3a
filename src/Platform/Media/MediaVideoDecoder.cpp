#include "Platform/Media/MediaVideoDecoder.h"

#include <algorithm>
#include <cmath>

using namespace MediaFFmpeg;

namespace {

// Times computed from different time bases disagree in their last bits.
constexpr double kSameTime = 1e-6;
// How many frames before the time a second seek starts, and how much further each next one goes.
constexpr double kFirstMargin = 4;
constexpr double kMarginGrowth = 4;
// Pictures a decoder may hold back past the sample it was last sent, beside one for each of its
// threads: its reordering.
constexpr int kReorderedPictures = 16;
constexpr size_t kMostPlacesKept = 1024;
// A stretch a clip's times skip is one the file lacks (a lost fragment), its pictures damage. Past
// this much it is no stretch a file lost but a jump in its times (a recording joined to another, a
// clock set part way), told as one, as its sound's are.
constexpr double kMostLackedSeconds = 60;

// A codec whose decoder, missing a reference after damage, makes one up (flat grey) and goes on
// predicting from it without marking what it makes; the others refuse such pictures, mark them,
// or hold them back until they recover.
bool makesUpReferences(AVCodecID codec)
{
    return codec == AV_CODEC_ID_HEVC;
}

}  // namespace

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
    result.m_damage = MediaDamage(av_q2d(av_inv_q(result.m_rate)));
    result.m_madeUpReferences = makesUpReferences(stream->codecpar->codec_id);
    result.m_sizes = PictureSizeWatch(stream, largest, largestBytes > 0 ? largestBytes + (qint64(1) << 20) : 0);
    result.m_samples = SampleWatch(stream->time_base);
    result.m_packet = makePacket();
    result.m_input = std::move(*input);
    result.m_decoder = std::move(*decoder);
    result.m_whole = MediaDeinterlacer(stream, threads, path);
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
    m_suspectAfter.reset();
    m_sentAt.clear();
    m_shownSinceSeek = false;
    m_firstSentPts.reset();
    m_sentEnd.reset();
    m_shownEnd.reset();
    m_damagedSinceShown = false;
    return {};
}

std::expected<void, MediaError> MediaVideoDecoder::seek(double target)
{
    m_whole.reset();
    const double step = av_q2d(av_inv_q(m_rate));
    for (double margin = 0;;) {
        const double from = target - margin;
        // A try that lands too late is let go with what it met: the next, from further back,
        // decodes the same samples again, from pictures that do not lack what a broken landing
        // lacks.
        const MediaDamage before = m_damage;
        if (auto sought = seekTo(from); !sought)
            return sought;
        // From the start, the first picture however late; from a later time, damage past the
        // time asked for is as late as a picture past it.
        auto first = decode(from > 0 ? std::optional<double>(target) : std::nullopt);
        if (!first)
            return std::unexpected(first.error());
        // Nothing from there to the end (a clip damaged to its end, or a time past its last
        // picture): the last good picture before the time is the one to hold.
        const bool late = from > 0 && (!*first || !(*first)->frame || (*first)->seconds > target + kSameTime);
        if (!late) {
            m_pending = std::move(*first);
            return {};
        }
        m_damage = before;
        // Going back less than to before the key picture it landed on lands there again: the
        // next try starts before it, so a damaged key picture costs one decoding from each key
        // picture before the time, not one for each margin.
        const double wider = margin > 0 ? margin * kMarginGrowth : kFirstMargin * step;
        margin = m_firstSentPts
            ? std::max(wider, target - (seconds(*m_firstSentPts, m_stream->time_base) - m_startSeconds) + step)
            : wider;
    }
}

std::expected<std::optional<MediaTimedFrame>, MediaError> MediaVideoDecoder::next(std::optional<double> enough)
{
    return m_whole.next([&] { return decoded(enough); });
}

std::expected<std::optional<MediaTimedFrame>, MediaError> MediaVideoDecoder::decoded(std::optional<double> enough)
{
    if (m_pending) {
        std::optional<MediaTimedFrame> pending = std::move(m_pending);
        m_pending.reset();
        return pending;
    }
    return decode(enough);
}

void MediaVideoDecoder::damaged(std::optional<double> at)
{
    m_damagedSinceShown = true;
    // An error of no known sample is of one sent and not yet shown: a decoder's threads report it
    // samples later. From the earliest of those on, what is shown may be made from what it lost.
    if (m_madeUpReferences) {
        qint64 earliest = m_sent;
        if (!at)
            for (const auto& [time, place] : m_sentAt)
                earliest = std::min(earliest, place);
        // Later errors of the same stretch (pictures that lack what it lost) leave the key
        // picture that clears it where it was.
        if (!m_suspectAfter)
            m_clearedAfter = m_sent;
        m_suspectAfter = std::min(m_suspectAfter.value_or(earliest), earliest);
    }
    // A decoder's error may be of an earlier sample than the last sent (its threads, its
    // reordering): once a picture is shown, the sample that made none is found by its time as a
    // later picture passes it, or as the track ends.
    if (!at && m_shownSinceSeek)
        return;
    m_damage.add(at.value_or(m_sentSeconds.value_or(m_lastSeconds.value_or(0))));
}

void MediaVideoDecoder::lostBefore(std::map<int64_t, qint64>::iterator end, std::optional<QSize> passing)
{
    // A decoder that starts a sequence of another size lets go of the pictures it still held of
    // the last one (MPEG-2's does): they are lost to the join, not to damage.
    const bool resized = passing && m_shownSize && *passing != *m_shownSize;
    if (passing)
        m_shownSize = passing;
    // Before the first picture, those shown before the key picture decoding began at are ones a
    // decoder leaves out after a seek, not damage.
    for (auto lost = m_sentAt.begin(); lost != end; ++lost)
        if (!resized && (m_shownSinceSeek || (m_firstSentPts && lost->first >= *m_firstSentPts)))
            m_damage.add(seconds(lost->first, m_stream->time_base) - m_startSeconds);
    m_sentAt.erase(m_sentAt.begin(), end);
}

bool MediaVideoDecoder::heldOver(const AVFrame* frame, double seconds)
{
    bool held = frame->decode_error_flags != 0 || (frame->flags & AV_FRAME_FLAG_CORRUPT);
    // Made from the sample of the picture's own time; one of unknown place counts as late.
    const auto sent = frame->pts != AV_NOPTS_VALUE ? m_sentAt.find(frame->pts) : m_sentAt.end();
    const qint64 place = sent != m_sentAt.end() ? sent->second : m_sent;
    if (sent != m_sentAt.end()) {
        lostBefore(sent, QSize(frame->width, frame->height));
        m_sentAt.erase(m_sentAt.begin());
    }
    m_shownSinceSeek = true;
    if (m_madeUpReferences) {
        // A key picture predicts from nothing before it; one decoded after the damage, nor do
        // the pictures shown after it.
        if (!held && m_suspectAfter && place >= *m_suspectAfter) {
            if (!frame->key_frame)
                held = true;
            else if (place > m_clearedAfter)
                m_suspectAfter.reset();
        }
    }
    if (held)
        damaged(seconds);
    return held;
}

void MediaVideoDecoder::lackedBefore(const AVPacket* packet)
{
    const auto clipSeconds = [&](int64_t at) { return seconds(at, m_stream->time_base) - m_startSeconds; };
    if (packet->flags & AV_PKT_FLAG_CORRUPT)
        damaged(clipSeconds(packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts));
    if (packet->dts == AV_NOPTS_VALUE || packet->duration <= 0) {
        m_sentEnd.reset();
        m_sentDts.reset();
        return;
    }
    // Samples follow each other end to end in a file's own times: past twice a sample's length,
    // the stretch between is not in the file. Decoding times lag showing times by the reordering.
    const int64_t lag = packet->pts != AV_NOPTS_VALUE ? packet->pts - packet->dts : 0;
    // Where the times would go on, a sample of this one's length after the last sent (whose own
    // length, in a file that keeps none, is the jump itself): times far past it, or before the
    // last, jump.
    // Both are cleared by a seek, whose first sample is no jump; m_sentDts only here.
    const bool sentBefore = m_sentEnd && m_sentDts;
    const double skip = sentBefore ? seconds(packet->dts - *m_sentDts - packet->duration, m_stream->time_base) : 0;
    if (sentBefore && (skip > kMostLackedSeconds || packet->dts < *m_sentDts)) {
        m_damage.addJump(clipSeconds(*m_sentDts + packet->duration + lag), skip);
        // The samples still waiting to be shown are of the times before the jump: a later one of
        // the times after it passing them is no sign they made no picture.
        m_sentAt.clear();
    } else if (m_sentEnd && packet->dts > *m_sentEnd + 2 * packet->duration) {
        m_damage.addMissing(clipSeconds(*m_sentEnd + lag), clipSeconds(packet->dts + lag));
        m_damagedSinceShown = true;
    }
    m_sentDts = packet->dts;
    m_sentEnd = packet->dts + packet->duration;
    m_sentPos = std::max(m_sentPos, packet->pos);
    if (packet->pts != AV_NOPTS_VALUE)
        m_shownEnd = std::max(m_shownEnd.value_or(packet->pts + packet->duration), packet->pts + packet->duration);
}

void MediaVideoDecoder::lackedAtEnd()
{
    if (!m_shownEnd || m_stream->duration <= 0 || m_stream->duration == AV_NOPTS_VALUE)
        return;
    // Read to the last sample the index places in the file, nothing is lacked, whatever time the
    // index ends at: one whose times step back ends its times before its latest.
    if (m_sentPos >= 0) {
        int64_t lastPlaced = -1;
        const int entries = avformat_index_get_entries_count(m_stream);
        for (int i = 0; i < entries; ++i)
            if (const AVIndexEntry* entry = avformat_index_get_entry(m_stream, i))
                lastPlaced = std::max(lastPlaced, entry->pos);
        if (lastPlaced >= 0 && lastPlaced <= m_sentPos) {
            m_shownEnd.reset();
            return;
        }
    }
    const int64_t start = m_stream->start_time != AV_NOPTS_VALUE ? m_stream->start_time : 0;
    const double end = seconds(start + m_stream->duration, m_stream->time_base);
    const double read = seconds(*m_shownEnd, m_stream->time_base);
    if (end - read > 2 * av_q2d(av_inv_q(m_rate)))
        m_damage.addMissing(read - m_startSeconds, end - m_startSeconds);
    m_shownEnd.reset();
}

std::expected<std::optional<MediaTimedFrame>, MediaError> MediaVideoDecoder::decode(std::optional<double> enough)
{
    const auto failed = [&](int rc) {
        // A picture of a form its bound does not take says so, not "out of memory".
        if (auto refused = pictureBoundRefusal(m_decoder.get()))
            return std::unexpected(MediaError{MediaError::Code::decodeFailed, m_path, *refused});
        return std::unexpected(failure(m_input.get(), MediaError::Code::decodeFailed, m_path, rc));
    };
    const int heldBack = std::max(1, m_decoder->thread_count) + kReorderedPictures;
    int sentPastEnough = 0;
    FramePtr frame = makeFrame();
    MediaTimedFrame timed;
    for (;;) {
        int rc = avcodec_receive_frame(m_decoder.get(), frame.get());
        if (rc == 0) {
            const int64_t pts = frame->best_effort_timestamp;
            if (pts != AV_NOPTS_VALUE)
                timed.seconds = seconds(pts, m_stream->time_base) - m_startSeconds;
            else
                timed.seconds = m_lastSeconds ? *m_lastSeconds + av_q2d(av_inv_q(m_rate)) : 0;
            m_lastSeconds = timed.seconds;
            if (!heldOver(frame.get(), timed.seconds))
                break;
            av_frame_unref(frame.get());
            continue;
        }
        if (rc == AVERROR_EOF) {
            lostBefore(m_sentAt.end());
            return std::optional<MediaTimedFrame>();
        }
        if (rc != AVERROR(EAGAIN)) {
            if (!MediaFFmpeg::isDamage(rc) || pictureBoundRefusal(m_decoder.get()))
                return failed(rc);
            damaged(std::nullopt);
            continue;
        }
        if (m_draining)
            return std::optional<MediaTimedFrame>();
        // Damage reaching well past the time wanted: the last picture is the one for it, and
        // the decoding goes on from here at the next ask.
        if (enough && m_damagedSinceShown && sentPastEnough > heldBack) {
            m_barren.reset();
            return std::optional<MediaTimedFrame>(MediaTimedFrame{nullptr, m_sentSeconds.value_or(*enough)});
        }
        if (!startStep(m_input.get()))
            return failed(AVERROR_EXIT);
        rc = av_read_frame(m_input.get(), m_packet.get());
        if (rc == AVERROR_EOF) {
            m_draining = true;
            lackedAtEnd();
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
            lackedBefore(m_packet.get());
            const int64_t at = m_packet->pts != AV_NOPTS_VALUE ? m_packet->pts : m_packet->dts;
            if (at != AV_NOPTS_VALUE)
                m_sentSeconds = seconds(at, m_stream->time_base) - m_startSeconds;
            if (enough && m_sentSeconds && *m_sentSeconds > *enough)
                ++sentPastEnough;
            ++m_sent;
            if (m_packet->pts != AV_NOPTS_VALUE && !(m_packet->flags & AV_PKT_FLAG_DISCARD)) {
                if (!m_firstSentPts)
                    m_firstSentPts = m_packet->pts;
                m_sentAt[m_packet->pts] = m_sent;
                // Far more than any decoder holds back; a time no picture took is let go.
                if (m_sentAt.size() > kMostPlacesKept)
                    m_sentAt.erase(m_sentAt.begin());
            }
            rc = avcodec_send_packet(m_decoder.get(), m_packet.get());
            // A damaged sample is skipped rather than ending the clip.
            if (rc < 0 && rc != AVERROR(EAGAIN)) {
                av_packet_unref(m_packet.get());
                if (!MediaFFmpeg::isDamage(rc) || pictureBoundRefusal(m_decoder.get()))
                    return failed(rc);
                damaged(std::nullopt);
                continue;
            }
        }
        av_packet_unref(m_packet.get());
    }
    m_barren.reset();
    m_damagedSinceShown = false;
    if (!pictureFits(QSize(frame->width, frame->height), m_sizes.stored()))
        return std::unexpected(MediaError{MediaError::Code::decodeFailed, m_path, m_sizes.refusal()});
    timed.frame = std::move(frame);
    return std::optional<MediaTimedFrame>(std::move(timed));
}
