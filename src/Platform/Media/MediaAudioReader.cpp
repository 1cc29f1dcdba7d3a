#include "Platform/Media/MediaAudioReader.h"

#include "Platform/Log.h"
#include "Platform/Media/MediaDamage.h"
#include "Platform/Media/MediaFFmpeg.h"
#include "Platform/Media/MediaFiniteSamples.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using namespace MediaFFmpeg;

namespace {

constexpr int kAudioReaderMaxChannels = 16;
constexpr int kAudioReaderMinRate = 1000;
constexpr int kAudioReaderMaxRate = 384000;
// Samples of the track sent in a row without sound coming back before the sound counts as damaged
// past reading: minutes of the shortest frames any codec uses, far past a bad patch of a real
// recording; a small file of millions of damaged frames cost a decoder's try for each otherwise.
constexpr int kMostSamplesWithoutSound = 5000;
// The same in bytes, for samples that are holes in a small file, each up to the largest a stream
// may hold.
constexpr qint64 kMostBytesWithoutSound = qint64(512) << 20;
// A stretch the sound's times skip is heard as silence, so a file lasts its times' span and its
// beats keep their places. Past this much it is no stretch a file lost but a jump in its times (a
// recording joined to another, a clock set part way): told as one, the sound after it heard
// straight on, and no hours of silence made of memory.
constexpr double kMostSilenceSeconds = 60;
// Decoded frames this far from the place their time gives are frames of a stretch the file lacks
// (a resampler's delay and a codec's priming are milliseconds).
constexpr double kSoundGapSeconds = 0.05;
// Times this far behind where the sound has reached step back: a jump backwards, the sound after
// it heard straight on.
constexpr double kSoundStepBackSeconds = 0.1;

}  // namespace

struct MediaAudioReader::State {
    QString path;
    int sampleRate = 0;
    int channels = 0;
    InputPtr input;
    int index = -1;
    AVStream* stream = nullptr;
    CodecPtr decoder;
    SwrPtr swr;
    PacketPtr packet;
    FramePtr frame;
    double streamStart = 0;

    // Output frames are counted from the file's start; the request keeps [wantedFrom, wantedTo).
    int64_t wantedFrom = 0;
    std::optional<int64_t> wantedTo;
    // Output position of the first converted frame, from the first decoded frame's time.
    std::optional<int64_t> firstFrameAt;
    int64_t produced = 0;  // frames converted since firstFrameAt
    double skippedSeconds = 0;  // of the file's times, those its jumps skip (less those they step back)
    std::vector<MediaDamage::Jump> jumps;
    std::stop_token stop;  // the work it serves: what it met is told to that work's notes
    qint64 decodedSamples = 0;   // of every channel, as decoded
    qint64 silencedSamples = 0;  // of those, the ones no number or infinite, made silence
    MediaFFmpeg::BarrenRunWatch barren{kMostSamplesWithoutSound, kMostBytesWithoutSound};
    bool draining = false;
    bool finished = false;
    std::optional<MediaError> failed;
    // Where the sound is damaged or lacking, from the start of the file: the first and last
    // times. `sentSeconds` is the time of the last packet sent.
    std::optional<std::pair<double, double>> damaged;
    double sentSeconds = 0;
    double sentEnd = 0;  // where the last packet sent ends: the end of the sound's times

    std::vector<float> converted;  // one decoded frame's worth, before trimming
    std::vector<float> ready;      // converted frames inside the request, not handed out yet
    size_t handedOut = 0;          // samples at the front of `ready` the last read gave

    // The form of the sound the resampler takes.
    int formRate = 0;
    int formChannels = 0;
    int formFormat = -1;

    bool done() const { return wantedTo && firstFrameAt && *firstFrameAt + produced >= *wantedTo; }
    bool sameForm(const AVFrame* f) const
    {
        return f->sample_rate == formRate && f->ch_layout.nb_channels == formChannels && f->format == formFormat;
    }
    void rememberForm(const AVFrame* f)
    {
        formRate = f->sample_rate;
        formChannels = f->ch_layout.nb_channels;
        formFormat = f->format;
    }
    qsizetype readyFrames() const { return qsizetype(ready.size()) / channels; }
    bool append(const uint8_t** data, int count);
    void keep(const float* frames, int64_t count);
    void damage(double from, double to)
    {
        damaged = damaged ? std::pair(std::min(damaged->first, from), std::max(damaged->second, to)) : std::pair(from, to);
    }
    // Silence over what the file lacks before a frame whose time is `at`.
    void fillTo(double at);
    std::expected<void, MediaError> step(std::stop_token stop);
};

// Converts `count` decoded frames (none: what the resampler still holds) and keeps those inside
// the request.
bool MediaAudioReader::State::append(const uint8_t** data, int count)
{
    const int capacity = swr_get_out_samples(swr.get(), count);
    if (capacity <= 0)
        return true;
    converted.resize(size_t(capacity) * size_t(channels));
    uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(converted.data())};
    const int made = swr_convert(swr.get(), dst, capacity, data, count);
    if (made < 0)
        return false;
    keep(converted.data(), made);
    return true;
}

// Keeps those of `count` converted frames (none: silence) inside the request.
void MediaAudioReader::State::keep(const float* frames, int64_t count)
{
    const int64_t from = *firstFrameAt + produced;
    produced += count;
    const int64_t first = std::clamp<int64_t>(wantedFrom - from, 0, count);
    const int64_t last = wantedTo ? std::clamp<int64_t>(*wantedTo - from, first, count) : count;
    if (frames)
        ready.insert(ready.end(), frames + size_t(first) * size_t(channels), frames + size_t(last) * size_t(channels));
    else
        ready.insert(ready.end(), size_t(last - first) * size_t(channels), 0.0f);
}

void MediaAudioReader::State::fillTo(double at)
{
    if (!firstFrameAt)
        return;
    // In the file's times: past a jump, what came after it is heard that much earlier (or later).
    const double reached = double(*firstFrameAt + produced) / sampleRate + skippedSeconds;
    if (at - reached > kMostSilenceSeconds || reached - at > kSoundStepBackSeconds) {
        MediaDamage::addJump(jumps, MediaDamage::Jump{std::max(0.0, reached), at - reached});
        skippedSeconds += at - reached;
        return;
    }
    if (at - reached <= kSoundGapSeconds)
        return;
    damage(reached, at);
    keep(nullptr, std::llround((at - reached) * sampleRate));
}

// One turn of the decoding loop: a decoded frame converted, or a packet sent, or the end found.
std::expected<void, MediaError> MediaAudioReader::State::step(std::stop_token stop)
{
    if (done()) {
        finished = true;
        return {};
    }
    if (stop.stop_requested())
        return std::unexpected(MediaError{MediaError::Code::cancelled, path, {}});
    AVCodecContext* dec = decoder.get();
    int rc = avcodec_receive_frame(dec, frame.get());
    if (rc == 0) {
        barren.reset();
        // A stream may change its form part way (mono to stereo, another rate): the resampler
        // reads as many planes as it was told of, so it is made anew for the new form.
        if (!sameForm(frame.get())) {
            if (firstFrameAt && !append(nullptr, 0))
                return std::unexpected(MediaError{MediaError::Code::decodeFailed, path, QStringLiteral("resampling failed")});
            auto resampler = openResampler(frame->ch_layout, AVSampleFormat(frame->format), frame->sample_rate, sampleRate,
                                           channels, path);
            if (!resampler) {
                av_frame_unref(frame.get());
                return std::unexpected(resampler.error());
            }
            swr = std::move(*resampler);
            rememberForm(frame.get());
        }
        decodedSamples += qint64(frame->nb_samples) * frame->ch_layout.nb_channels;
        silencedSamples += MediaFiniteSamples::silenceNonFinite(frame.get());
        const int64_t pts = frame->best_effort_timestamp;
        const double at = pts != AV_NOPTS_VALUE ? seconds(pts, stream->time_base) - streamStart : 0;
        if (!firstFrameAt) {
            // Sound the file lacks or holds damaged before its first frame is silence there too;
            // after a seek, a landing a little late is the seek's, not damage.
            const int64_t place = std::llround(std::max(0.0, at) * sampleRate);
            const bool late =
                place > wantedFrom + std::llround(kSoundGapSeconds * sampleRate) && (wantedFrom == 0 || damaged);
            firstFrameAt = late ? wantedFrom : place;
            if (late)
                fillTo(at);
        } else if (pts != AV_NOPTS_VALUE) {
            fillTo(at);
        }
        const bool ok = append(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
        av_frame_unref(frame.get());
        if (!ok)
            return std::unexpected(MediaError{MediaError::Code::decodeFailed, path, QStringLiteral("resampling failed")});
        return {};
    }
    if (rc == AVERROR_EOF || (rc == AVERROR(EAGAIN) && draining)) {
        finished = true;
        if (firstFrameAt && !append(nullptr, 0))
            return std::unexpected(MediaError{MediaError::Code::decodeFailed, path, QStringLiteral("resampling failed")});
        // Sound lost at the end is silence to where the sound's times end.
        if (firstFrameAt && damaged
            && damaged->second >= double(*firstFrameAt + produced) / sampleRate + skippedSeconds - kSoundGapSeconds)
            fillTo(sentEnd);
        return {};
    }
    // Decoders report a damaged packet when its frame is asked for: a recording cut off part way
    // through its last sample, or a garbled frame, loses that piece, not the whole sound.
    if (rc != AVERROR(EAGAIN)) {
        if (!MediaFFmpeg::isDamage(rc))
            return std::unexpected(MediaError{MediaError::Code::decodeFailed, path, errorText(rc)});
        damage(sentSeconds, sentSeconds);
        return {};
    }
    if (!startStep(input.get()))
        return std::unexpected(failure(input.get(), MediaError::Code::decodeFailed, path, AVERROR_EXIT));
    rc = av_read_frame(input.get(), packet.get());
    if (rc == AVERROR_EOF) {
        draining = true;
        avcodec_send_packet(dec, nullptr);
        return {};
    }
    if (rc < 0)
        return std::unexpected(failure(input.get(), MediaError::Code::decodeFailed, path, rc));
    // Formats without an index say how large a sample is only once it is read: none is kept
    // that is larger than any stream's.
    if (packet->size > kMostPacketBytes) {
        av_packet_unref(packet.get());
        return std::unexpected(MediaError{MediaError::Code::decodeFailed, path,
                                          QStringLiteral("it holds a sample larger than any sound file needs")});
    }
    if (packet->stream_index == index) {
        if (!barren.admits(packet.get())) {
            av_packet_unref(packet.get());
            return std::unexpected(MediaError{MediaError::Code::decodeFailed, path,
                                              barren.refusal(QStringLiteral("its sound is damaged"))});
        }
        const int64_t at = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        if (at != AV_NOPTS_VALUE) {
            sentSeconds = std::max(0.0, seconds(at, stream->time_base) - streamStart);
            sentEnd = sentSeconds + (packet->duration > 0 ? seconds(packet->duration, stream->time_base) : 0);
        }
        rc = avcodec_send_packet(dec, packet.get());
        if (rc < 0 && rc != AVERROR(EAGAIN)) {
            av_packet_unref(packet.get());
            if (!MediaFFmpeg::isDamage(rc))
                return std::unexpected(MediaError{MediaError::Code::decodeFailed, path, errorText(rc)});
            damage(sentSeconds, sentSeconds);
            return {};
        }
    }
    av_packet_unref(packet.get());
    return {};
}

MediaAudioReader::MediaAudioReader() = default;

MediaAudioReader::~MediaAudioReader()
{
    // Sound a film plays with silence over its damage says so, as pictures held over theirs do;
    // and so do jumps in its times.
    if (!m || !MediaDamageNotes::noteSound(m->stop, m->path, m->damaged, m->jumps))
        return;
    if (m->damaged)
        Log::warning(QStringLiteral("Quintara: the sound of “%1” is damaged from %2 s to %3 s; silence is heard over it")
                         .arg(m->path, QString::number(m->damaged->first, 'f', 1),
                              QString::number(m->damaged->second, 'f', 1)));
    if (!m->jumps.empty())
        Log::warning(QStringLiteral("Quintara: the sound of “%1” has its times %2; the sound after each is heard straight on")
                         .arg(m->path, MediaDamage::jumpsText(m->jumps)));
}

std::expected<std::unique_ptr<MediaAudioReader>, MediaError> MediaAudioReader::open(const QString& path,
                                                                                     const MediaAudioRequest& request,
                                                                                     std::stop_token stop)
{
    if (request.channels < 1 || request.channels > kAudioReaderMaxChannels || request.sampleRate < kAudioReaderMinRate ||
        request.sampleRate > kAudioReaderMaxRate || request.startSeconds < 0 ||
        (request.lengthSeconds && *request.lengthSeconds < 0))
        return std::unexpected(MediaError{MediaError::Code::invalidRequest, path, QStringLiteral("unsupported audio format")});

    auto state = std::make_unique<State>();
    state->path = path;
    state->stop = stop;
    state->sampleRate = request.sampleRate;
    state->channels = request.channels;
    auto input = openInput(path, ReadWatch{stop, {}});
    if (!input)
        return std::unexpected(input.error());
    state->input = std::move(*input);
    state->index = firstAudioStream(state->input.get());
    if (state->index < 0)
        return std::unexpected(MediaError{MediaError::Code::noAudioTrack, path, {}});
    state->stream = state->input->streams[state->index];
    auto decoder = openDecoder(state->stream, path);
    if (!decoder)
        return std::unexpected(decoder.error());
    state->decoder = std::move(*decoder);
    auto resampler = openResampler(state->decoder.get(), request.sampleRate, request.channels, path);
    if (!resampler)
        return std::unexpected(resampler.error());
    state->swr = std::move(*resampler);
    state->formRate = state->decoder->sample_rate;
    state->formChannels = state->decoder->ch_layout.nb_channels;
    state->formFormat = state->decoder->sample_fmt;
    // Pictures and other streams of a clip are never read into memory.
    for (unsigned i = 0; i < state->input->nb_streams; ++i)
        if (int(i) != state->index)
            state->input->streams[i]->discard = AVDISCARD_ALL;
    state->packet = makePacket();
    state->frame = makeFrame();

    AVStream* stream = state->stream;
    state->streamStart = stream->start_time != AV_NOPTS_VALUE ? seconds(stream->start_time, stream->time_base) : 0;
    if (request.startSeconds > 0) {
        const int64_t ts = int64_t(std::floor((request.startSeconds + state->streamStart) / av_q2d(stream->time_base)));
        startStep(state->input.get());
        if (av_seek_frame(state->input.get(), state->index, ts, AVSEEK_FLAG_BACKWARD) >= 0)
            avcodec_flush_buffers(state->decoder.get());
    }
    state->wantedFrom = int64_t(std::llround(request.startSeconds * request.sampleRate));
    if (request.lengthSeconds)
        state->wantedTo = state->wantedFrom + std::llround(*request.lengthSeconds * request.sampleRate);

    std::unique_ptr<MediaAudioReader> reader(new MediaAudioReader());
    reader->m = std::move(state);
    return reader;
}

int MediaAudioReader::sampleRate() const
{
    return m->sampleRate;
}

int MediaAudioReader::channels() const
{
    return m->channels;
}

qint64 MediaAudioReader::decodedSamples() const
{
    return m->decodedSamples;
}

qint64 MediaAudioReader::silencedSamples() const
{
    return m->silencedSamples;
}

std::expected<std::span<const float>, MediaError> MediaAudioReader::read(qsizetype maxFrames, std::stop_token stop)
{
    State& s = *m;
    if (s.failed)
        return std::unexpected(*s.failed);
    s.ready.erase(s.ready.begin(), s.ready.begin() + qsizetype(s.handedOut));
    s.handedOut = 0;
    maxFrames = std::max<qsizetype>(1, maxFrames);
    if (stop.stop_possible())
        s.stop = stop;
    watchStop(s.input.get(), stop);
    while (!s.finished && s.readyFrames() < maxFrames) {
        if (auto stepped = s.step(stop); !stepped) {
            s.failed = stepped.error();
            s.ready = {};
            return std::unexpected(stepped.error());
        }
    }
    s.handedOut = size_t(std::min(maxFrames, s.readyFrames())) * size_t(s.channels);
    return std::span<const float>(s.ready.data(), s.handedOut);
}
