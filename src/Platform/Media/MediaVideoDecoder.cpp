#include "Platform/Media/MediaVideoDecoder.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

// The longest the last good picture is held over pictures the decoder gives: past it, a clip that
// recovers by no signal its decoder gives shows what the decoder makes rather than one picture.
constexpr double kLongestHold = 1.0;
// Samples lost in a row, making no picture, past which no picture to the next key or recovery one
// is whole in a codec that makes up what it lacks (MediaVideoDecoder::suspectLost).
constexpr int kLostStretchToKeySamples = 2;

// A codec whose decoder, missing a reference after damage, makes one up and goes on predicting
// from it without marking what it makes: HEVC's a flat grey, H.264's a copy of an earlier picture
// or the concealment of a damaged one, so a picture after the damage smears until the next key
// picture. The others refuse such pictures, mark them, or hold them back until they recover.
bool makesUpReferences(AVCodecID codec)
{
    return codec == AV_CODEC_ID_HEVC || codec == AV_CODEC_ID_H264;
}

// Of an H.264 sample's headers, what tells how its decoder recovers from damage: whether its
// picture is one others predict from, and the recovery point its encoder wrote (a refresh a
// column at a time, an open group of pictures): decoded from this sample on, the pictures are
// whole from the one `recoveryFrames` pictures others predict from later.
struct RecoveryMarks {
    bool reference = true;  // unread, as one
    std::optional<int> recoveryFrames;
};

// The few bits of a header's payload read, its emulation bytes left out.
class HeaderBits {
public:
    HeaderBits(const uint8_t* data, size_t size)
    {
        for (size_t i = 0; i < size && m_bytes.size() < kMostBytes; ++i) {
            if (i >= 2 && data[i] == 3 && data[i - 1] == 0 && data[i - 2] == 0)
                continue;
            m_bytes.push_back(data[i]);
        }
    }
    std::optional<uint32_t> bit()
    {
        if (m_at >= m_bytes.size() * 8)
            return std::nullopt;
        const uint32_t value = (m_bytes[m_at / 8] >> (7 - m_at % 8)) & 1;
        ++m_at;
        return value;
    }
    // An unsigned Exp-Golomb number, none past the payload or beyond 2^16.
    std::optional<uint32_t> number()
    {
        int zeros = 0;
        for (auto b = bit(); b && !*b; b = bit())
            if (++zeros > 16)
                return std::nullopt;
        uint32_t value = 1;
        for (int i = 0; i < zeros; ++i) {
            const auto b = bit();
            if (!b)
                return std::nullopt;
            value = value << 1 | *b;
        }
        return value - 1;
    }
    std::optional<uint32_t> byte()
    {
        if (m_at % 8 || m_at / 8 >= m_bytes.size())
            return std::nullopt;
        return m_bytes[(m_at += 8) / 8 - 1];
    }

private:
    static constexpr size_t kMostBytes = 4096;  // far more than the messages before a recovery point
    std::vector<uint8_t> m_bytes;
    size_t m_at = 0;
};

// The recovery point among an SEI unit's messages (type 6), whose first field counts the frames.
std::optional<int> recoveryPoint(const uint8_t* unit, size_t size)
{
    HeaderBits bits(unit + 1, size - 1);
    for (;;) {
        uint32_t type = 0, length = 0;
        auto b = bits.byte();
        for (; b && *b == 0xff; b = bits.byte())
            type += 255;
        if (!b || *b == 0x80)  // the payload's closing bit
            return std::nullopt;
        type += *b;
        for (b = bits.byte(); b && *b == 0xff; b = bits.byte())
            length += 255;
        if (!b)
            return std::nullopt;
        length += *b;
        if (type == 6) {
            const auto frames = bits.number();
            return frames ? std::optional<int>(int(*frames)) : std::nullopt;
        }
        for (uint32_t i = 0; i < length; ++i)
            if (!bits.byte())
                return std::nullopt;
    }
}

// Reads the units of a sample up to its first picture's: length-prefixed as MP4 stores them
// (`lengthBytes` 1 to 4), or after start codes; what is not whole reads as nothing.
RecoveryMarks recoveryMarks(const AVPacket* packet, int lengthBytes)
{
    RecoveryMarks marks;
    const uint8_t* data = packet->data;
    const size_t size = packet->data ? size_t(packet->size) : 0;
    size_t at = 0;
    for (int units = 0; at < size && units < 32; ++units) {
        size_t begin = 0, end = 0;
        if (lengthBytes > 0) {
            if (size - at < size_t(lengthBytes))
                break;
            size_t length = 0;
            for (int i = 0; i < lengthBytes; ++i)
                length = length << 8 | data[at + i];
            begin = at + lengthBytes;
            if (length == 0 || length > size - begin)
                break;
            end = begin + length;
        } else {
            const auto startAfter = [&](size_t from) {
                for (size_t i = from; i + 3 <= size; ++i)
                    if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1)
                        return i + 3;
                return size;
            };
            begin = at == 0 ? startAfter(0) : at;
            const size_t next = startAfter(begin);
            end = next == size ? size : next - 3;
            while (end > begin && data[end - 1] == 0)
                --end;
            at = next;
            if (begin >= end) {
                if (next >= size)
                    break;
                continue;
            }
        }
        const int type = data[begin] & 0x1f;
        if (type >= 1 && type <= 5) {
            marks.reference = (data[begin] >> 5) & 3;
            break;
        }
        if (type == 6 && !marks.recoveryFrames)
            marks.recoveryFrames = recoveryPoint(data + begin, end - begin);
        if (lengthBytes > 0)
            at = end;
    }
    return marks;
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
    m_lastGiven.reset();
    m_holdSpent = false;
    m_keysSent.clear();
    m_keyLost = false;
    m_recoveriesToCome.clear();
    m_recoveryAt.clear();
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

std::optional<MediaError> MediaVideoDecoder::sampleRefusal(const AVPacket* packet)
{
    if (m_samples.admits(packet) && m_sizes.admits(packet))
        return std::nullopt;
    const QString why = m_samples.refusal().isEmpty() ? m_sizes.refusal() : m_samples.refusal();
    return MediaError{MediaError::Code::decodeFailed, m_path, why};
}

std::expected<std::optional<MediaTimedFrame>, MediaError> MediaVideoDecoder::keyPictureAlone(double target)
{
    m_whole.reset();
    if (auto sought = seekTo(target); !sought)
        return std::unexpected(sought.error());
    const auto letGo = [&] { av_packet_unref(m_packet.get()); };
    for (;;) {
        if (!startStep(m_input.get()))
            return std::unexpected(failure(m_input.get(), MediaError::Code::decodeFailed, m_path, AVERROR_EXIT));
        if (av_read_frame(m_input.get(), m_packet.get()) < 0)
            return std::optional<MediaTimedFrame>();
        if (m_packet->stream_index == m_streamIndex)
            break;
        letGo();
    }
    const AVPacket* key = m_packet.get();
    const double at = key->pts != AV_NOPTS_VALUE ? seconds(key->pts, m_stream->time_base) - m_startSeconds : -1;
    if (!(key->flags & AV_PKT_FLAG_KEY) || (key->flags & AV_PKT_FLAG_DISCARD) || key->pts == AV_NOPTS_VALUE
        || std::abs(at - std::max(target, 0.0)) > kSameTime) {
        letGo();
        return std::optional<MediaTimedFrame>();
    }
    if (auto refused = sampleRefusal(key)) {
        letGo();
        return std::unexpected(*refused);
    }
    const int64_t pts = key->pts;
    const int sent = avcodec_send_packet(m_decoder.get(), key);
    letGo();
    m_draining = true;
    if (sent < 0 || avcodec_send_packet(m_decoder.get(), nullptr) < 0)
        return std::optional<MediaTimedFrame>();
    FramePtr frame = makeFrame();
    if (avcodec_receive_frame(m_decoder.get(), frame.get()) != 0 || frame->best_effort_timestamp != pts
        || frame->decode_error_flags != 0 || (frame->flags & AV_FRAME_FLAG_CORRUPT)
        || MediaDeinterlacer::interlaced(frame.get(), m_stream->codecpar->field_order))
        return std::optional<MediaTimedFrame>();
    if (!pictureFits(QSize(frame->width, frame->height), m_sizes.stored()))
        return std::unexpected(MediaError{MediaError::Code::decodeFailed, m_path, m_sizes.refusal()});
    m_lastGiven = at;
    return std::optional<MediaTimedFrame>(MediaTimedFrame{std::move(frame), at});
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
    // samples later. From the earliest of those on, what is shown may be made from what it lost;
    // only a key picture sent after the error was said is sure to predict from none of it.
    qint64 earliest = m_sent;
    bool ofKey = keySampleAt(m_sent);
    if (!at && m_madeUpReferences)
        for (const auto& [time, place] : m_sentAt) {
            earliest = std::min(earliest, place);
            ofKey = ofKey || keySampleAt(place);
        }
    suspectFrom(earliest, std::nullopt, ofKey);
    counted(at);
}

void MediaVideoDecoder::counted(std::optional<double> at)
{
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

double MediaVideoDecoder::heldThrough(int heldBack, double enough) const
{
    // The last sample sent, but for a picture still to come of one sent a moment ago: a decoder
    // holds back a few (its threads, its reordering), which a hold that ends gives whole. A sample
    // sent longer ago than that made no picture.
    double through = m_sentSeconds.value_or(enough);
    for (const auto& [time, place] : m_sentAt)
        if (place > m_sent - heldBack) {
            through = std::min(through, seconds(time, m_stream->time_base) - m_startSeconds - kSameTime);
            break;
        }
    return std::max(through, m_lastSeconds.value_or(through));
}

bool MediaVideoDecoder::heldOver(const AVFrame* frame, double seconds)
{
    const bool flagged = frame->decode_error_flags != 0 || (frame->flags & AV_FRAME_FLAG_CORRUPT);
    // Made from the sample of the picture's own time; one of unknown place counts as late.
    const auto sent = frame->pts != AV_NOPTS_VALUE ? m_sentAt.find(frame->pts) : m_sentAt.end();
    const qint64 place = sent != m_sentAt.end() ? sent->second : m_sent;
    // Decoding from a recovery point, its decoder shows nothing before the recovery picture: what
    // it left out is none of the clip's damage.
    const auto recovery = m_recoveryAt.find(place);
    const bool recoveredFromStart = !m_shownSinceSeek && recovery != m_recoveryAt.end()
                                 && recovery->second == m_firstSentPlace;
    if (sent != m_sentAt.end() && recoveredFromStart)
        m_sentAt.erase(m_sentAt.begin(), sent);
    if (sent != m_sentAt.end())
        suspectLost(sent, frame->key_frame ? std::optional<qint64>(place) : std::nullopt);
    if (sent != m_sentAt.end()) {
        lostBefore(sent, QSize(frame->width, frame->height));
        m_sentAt.erase(m_sentAt.begin());
    }
    m_shownSinceSeek = true;
    // A key picture predicts from nothing before it; one decoded after the damage, nor do the
    // pictures shown after it.
    // Nor does the recovery picture of a recovery point decoded after it, nor those after it.
    bool suspect = false;
    if (m_suspectAfter && place >= *m_suspectAfter) {
        const bool recovers = recovery != m_recoveryAt.end() && recovery->second > m_clearedAfter;
        if (!frame->key_frame && !recovers)
            suspect = true;
        else if (place > m_clearedAfter) {
            m_suspectAfter.reset();
            m_keyLost = false;
        }
    }
    if (!flagged && !suspect) {
        m_holdSpent = false;
        return false;
    }
    // The last good picture is held a second of the clip at most. Past that the decoder's own
    // pictures are shown, the marked ones too until one is not, and what the rest still lack is no
    // new damage; a decoding with no good picture yet has none to hold, and shows none until a key
    // picture.
    if (m_holdSpent || (m_lastGiven && !m_keyLost && seconds > *m_lastGiven + kLongestHold + kSameTime)) {
        m_suspectAfter.reset();
        m_holdSpent = flagged;
        if (flagged)
            counted(seconds);
        return false;
    }
    // What the decoder concealed in a picture, those decoded after it predict from.
    if (flagged)
        suspectFrom(place + 1, place, keySampleAt(place));
    m_damagedSinceShown = true;
    counted(seconds);
    return true;
}

void MediaVideoDecoder::suspectFrom(qint64 place, std::optional<qint64> damagedPlace, bool ofKey)
{
    if (!m_madeUpReferences)
        return;
    // HEVC's decoder makes a lost key picture up as a flat grey, and every picture to the next one
    // predicts from it: none of them is ever whole, and none is shown however long the hold.
    m_keyLost = m_keyLost || (ofKey && m_stream->codecpar->codec_id == AV_CODEC_ID_HEVC);
    // Later errors of no known sample (pictures that lack what the first lost) leave the key
    // picture that clears the stretch where it was; a damaged sample known by its place moves it
    // past that sample, which a key picture decoded before it cannot mend.
    if (!m_suspectAfter)
        m_clearedAfter = damagedPlace.value_or(m_sent);
    else if (damagedPlace)
        m_clearedAfter = std::max(m_clearedAfter, *damagedPlace);
    m_suspectAfter = std::min(m_suspectAfter.value_or(place), place);
}

void MediaVideoDecoder::markRecovery(const AVPacket* packet)
{
    if (m_stream->codecpar->codec_id != AV_CODEC_ID_H264)
        return;
    const AVCodecParameters* par = m_stream->codecpar;
    const int lengthBytes = par->extradata_size >= 7 && par->extradata[0] == 1 ? (par->extradata[4] & 3) + 1 : 0;
    const RecoveryMarks marks = recoveryMarks(packet, lengthBytes);
    // The recovery picture is the picture others predict from that comes as many of them after
    // the point as it counts, as its decoder finds it: the first it shows decoding from there.
    if (marks.reference)
        for (auto pending = m_recoveriesToCome.begin(); pending != m_recoveriesToCome.end();) {
            if (pending->second == 0) {
                m_recoveryAt[m_sent] = pending->first;
                pending = m_recoveriesToCome.erase(pending);
            } else {
                --pending->second;
                ++pending;
            }
        }
    if (marks.recoveryFrames) {
        if (*marks.recoveryFrames == 0 && marks.reference)
            m_recoveryAt[m_sent] = m_sent;
        else
            m_recoveriesToCome.emplace_back(m_sent, *marks.recoveryFrames - (marks.reference ? 1 : 0));
    }
    while (m_recoveryAt.size() > kMostPlacesKept)
        m_recoveryAt.erase(m_recoveryAt.begin());
    if (m_recoveriesToCome.size() > kMostPlacesKept)
        m_recoveriesToCome.erase(m_recoveriesToCome.begin());
}

bool MediaVideoDecoder::keySampleAt(qint64 place) const
{
    // A table that marks the sample before as key too (every sample, as some writers mark them)
    // tells no key picture.
    return m_keysSent.contains(place) && !m_keysSent.contains(place - 1);
}

void MediaVideoDecoder::suspectLost(std::map<int64_t, qint64>::iterator end, std::optional<qint64> key)
{
    // A sample that made no picture may be a reference of those decoded after it, but for one
    // that leads the key picture `key` passing it (decoded after it, shown before it), from which
    // nothing shown after that key picture predicts. Those lostBefore() counts as damage.
    // A stretch of them lost whole (a card's bad block, a lost fragment) takes with it pictures
    // that all later ones lean on, which smear what their decoder made up for them (HEVC's grey,
    // H.264's copies) until a key or recovery picture: held to it, as for a lost key picture of
    // HEVC. A sample alone may be one that only a few lean on.
    int lostHere = 0;
    for (auto lost = m_sentAt.begin(); lost != end; ++lost)
        if ((m_shownSinceSeek || (m_firstSentPts && lost->first >= *m_firstSentPts)) && (!key || lost->second < *key)) {
            suspectFrom(lost->second + 1, lost->second, keySampleAt(lost->second));
            if (m_madeUpReferences && ++lostHere >= kLostStretchToKeySamples)
                m_keyLost = true;
        }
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
            return std::optional<MediaTimedFrame>(MediaTimedFrame{nullptr, heldThrough(heldBack, *enough)});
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
            if (auto refused = sampleRefusal(m_packet.get())) {
                av_packet_unref(m_packet.get());
                return std::unexpected(*refused);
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
                if (!m_firstSentPts) {
                    m_firstSentPts = m_packet->pts;
                    m_firstSentPlace = m_sent;
                }
                m_sentAt[m_packet->pts] = m_sent;
                // Far more than any decoder holds back; a time no picture took is let go.
                if (m_sentAt.size() > kMostPlacesKept)
                    m_sentAt.erase(m_sentAt.begin());
                if (m_packet->flags & AV_PKT_FLAG_KEY)
                    m_keysSent.insert(m_sent);
                if (m_keysSent.size() > kMostPlacesKept)
                    m_keysSent.erase(m_keysSent.begin());
            }
            markRecovery(m_packet.get());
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
    m_lastGiven = timed.seconds;
    if (!pictureFits(QSize(frame->width, frame->height), m_sizes.stored()))
        return std::unexpected(MediaError{MediaError::Code::decodeFailed, m_path, m_sizes.refusal()});
    timed.frame = std::move(frame);
    return std::optional<MediaTimedFrame>(std::move(timed));
}
