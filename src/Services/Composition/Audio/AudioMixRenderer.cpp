#include "Services/Composition/Audio/AudioMixRenderer.h"

#include "Platform/MediaAudio.h"

#include <algorithm>
#include <cmath>

namespace {

qint64 frameAt(double seconds)
{
    return qint64(std::llround(seconds * AudioMixRenderer::kSampleRate));
}

// The track's level at each of `count` frames from `from`, walking its ramps once.
void fillGains(const AudioMix::Track& track, qint64 from, qsizetype count, std::vector<float>& gains)
{
    gains.resize(size_t(count));
    const QList<AudioMix::Ramp>& ramps = track.ramps;
    qsizetype next = 0;  // the first ramp that has not started yet
    float current = 1;
    for (qsizetype i = 0; i < count; ++i) {
        const double t = double(from + i) / AudioMixRenderer::kSampleRate;
        while (next < ramps.size() && ramps.at(next).start <= t)
            ++next;
        if (next > 0)
            current = ramps.at(next - 1).at(t);
        gains[size_t(i)] = current;
    }
}

}  // namespace

AudioMixRenderer::AudioMixRenderer(AudioMix mix, qsizetype blockFrames)
    : m_mix(std::move(mix))
    , m_blockFrames(std::max<qsizetype>(1, blockFrames))
    , m_frameCount(std::max<qint64>(0, frameAt(m_mix.duration)))
{
    for (const AudioMix::Track& track : std::as_const(m_mix.tracks)) {
        for (const AudioMix::Range& range : track.ranges) {
            const qint64 start = frameAt(range.filmStart);
            const qint64 end = frameAt(range.filmEnd());
            if (end <= start)
                continue;
            const bool known = m_sources.contains(track.path);
            Source& source = m_sources[track.path];
            source.framesUsed = std::max(source.framesUsed, frameAt(range.fileStart + range.length));
            source.firstUse = known ? std::min(source.firstUse, start) : start;
            source.lastUse = std::max(source.lastUse, end);
        }
    }
}

std::expected<void, MediaError> AudioMixRenderer::prepareSources(qint64 from, qint64 to, std::stop_token stop)
{
    for (auto it = m_sources.begin(); it != m_sources.end(); ++it) {
        Source& source = it.value();
        if (source.lastUse <= from) {
            source.samples = {};
            continue;
        }
        if (source.decoded || source.firstUse >= to)
            continue;
        MediaAudioRequest request;
        request.sampleRate = kSampleRate;
        request.channels = kChannels;
        request.lengthSeconds = double(source.framesUsed) / kSampleRate;
        auto decoded = Media::decodeAudio(it.key(), request, stop);
        if (!decoded)
            return std::unexpected(decoded.error());
        source.samples = std::move(decoded->samples);
        source.decoded = true;
    }
    return {};
}

void AudioMixRenderer::mixTrack(const AudioMix::Track& track, const Source& source, qint64 from, qsizetype count)
{
    const qint64 to = from + count;
    const auto available = qint64(source.samples.size() / kChannels);
    bool gainsMade = false;
    for (const AudioMix::Range& range : track.ranges) {
        const qint64 start = frameAt(range.filmStart);
        const qint64 end = frameAt(range.filmEnd());
        const qint64 first = std::max(from, start);
        const qint64 last = std::min(to, end);
        if (first >= last)
            continue;
        if (!gainsMade) {
            fillGains(track, from, count, m_gains);
            gainsMade = true;
        }
        // A file shorter than its stated length is silent past its end.
        const qint64 offset = frameAt(range.fileStart) - start;
        const qint64 heardTo = std::min(last, available - offset);
        for (qint64 n = first; n < heardTo; ++n) {
            const float gain = m_gains[size_t(n - from)];
            const float* in = source.samples.data() + size_t(n + offset) * kChannels;
            float* out = m_block.data() + size_t(n - from) * kChannels;
            for (int c = 0; c < kChannels; ++c)
                out[c] += gain * in[c];
        }
    }
}

std::expected<std::span<const float>, MediaError> AudioMixRenderer::next(std::stop_token stop)
{
    if (stop.stop_requested())
        return std::unexpected(MediaError{MediaError::Code::cancelled, {}, {}});
    const qint64 from = m_position;
    const auto count = qsizetype(std::min<qint64>(m_blockFrames, m_frameCount - from));
    if (count <= 0)
        return std::span<const float>();
    if (auto prepared = prepareSources(from, from + count, stop); !prepared)
        return std::unexpected(prepared.error());
    m_block.assign(size_t(count) * kChannels, 0.0f);
    for (const AudioMix::Track& track : std::as_const(m_mix.tracks))
        if (const auto it = m_sources.constFind(track.path); it != m_sources.cend())
            mixTrack(track, it.value(), from, count);
    for (float& sample : m_block)
        sample = std::clamp(sample, -1.0f, 1.0f);
    m_position += count;
    return std::span<const float>(m_block);
}
