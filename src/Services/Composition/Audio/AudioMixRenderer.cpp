#include "Services/Composition/Audio/AudioMixRenderer.h"

#include <QHash>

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
    // Every track reads its file with the same request, so each hears the same samples at the
    // same place in it whichever part it plays.
    QHash<QString, qint64> reach;
    m_windows.resize(size_t(m_mix.tracks.size()));
    for (qsizetype i = 0; i < m_mix.tracks.size(); ++i) {
        const AudioMix::Track& track = m_mix.tracks.at(i);
        for (const AudioMix::Range& range : track.ranges) {
            const qint64 start = frameAt(range.filmStart);
            const qint64 end = frameAt(range.filmEnd());
            if (end <= start)
                continue;
            reach[track.path] = std::max(reach.value(track.path), frameAt(range.fileStart + range.length));
            m_windows[size_t(i)].lastUse = std::max(m_windows[size_t(i)].lastUse, end);
        }
    }
    for (qsizetype i = 0; i < m_mix.tracks.size(); ++i)
        m_windows[size_t(i)].framesUsed = reach.value(m_mix.tracks.at(i).path);
}

qint64 AudioMixRenderer::heldFrames() const
{
    qint64 held = 0;
    for (const Window& window : m_windows)
        held += qint64(window.samples.size() / kChannels);
    return held;
}

// Makes the window hold the file's frames [first, last) and nothing before them, reading on
// from where it is or, for frames behind it, again from the file's start. The end of what it
// holds: short of `last` only where the file ends.
std::expected<qint64, MediaError> AudioMixRenderer::hold(const QString& path, Window& window, qint64 first,
                                                         qint64 last, std::stop_token stop)
{
    if (!window.reader || first < window.from) {
        MediaAudioRequest request;
        request.sampleRate = kSampleRate;
        request.channels = kChannels;
        request.lengthSeconds = double(window.framesUsed) / kSampleRate;
        auto reader = MediaAudioReader::open(path, request, stop);
        if (!reader)
            return std::unexpected(reader.error());
        window.reader = std::move(*reader);
        window.ended = false;
        window.from = 0;
        window.samples.clear();
    }
    const qint64 drop = std::clamp<qint64>(first - window.from, 0, window.to() - window.from);
    window.samples.erase(window.samples.begin(), window.samples.begin() + qsizetype(drop * kChannels));
    window.from += drop;
    // Frames before `first` are read a block (a tenth of a second at least) at a time and passed over.
    const qint64 piece = std::max<qint64>(m_blockFrames, kSampleRate / 10);
    while (!window.ended && window.to() < last) {
        const auto read = window.reader->read(qsizetype(std::min(piece, last - window.to())), stop);
        if (!read)
            return std::unexpected(read.error());
        const auto frames = qint64(read->size() / kChannels);
        if (frames == 0) {
            window.ended = true;
            break;
        }
        const qint64 at = window.to();
        const qint64 skip = std::clamp<qint64>(first - at, 0, frames);
        if (window.samples.empty())
            window.from = at + skip;
        window.samples.insert(window.samples.end(), read->begin() + qsizetype(skip * kChannels), read->end());
    }
    return std::min(last, window.to());
}

std::expected<void, MediaError> AudioMixRenderer::mixTrack(const AudioMix::Track& track, Window& window,
                                                           qint64 from, qsizetype count, std::stop_token stop)
{
    const qint64 to = from + count;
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
        const qint64 offset = frameAt(range.fileStart) - start;
        const auto held = hold(track.path, window, first + offset, last + offset, stop);
        if (!held)
            return std::unexpected(held.error());
        // A file shorter than its stated length is silent past its end.
        const qint64 heardTo = *held - offset;
        for (qint64 n = first; n < heardTo; ++n) {
            const float gain = m_gains[size_t(n - from)];
            const float* in = window.samples.data() + size_t(n + offset - window.from) * kChannels;
            float* out = m_block.data() + size_t(n - from) * kChannels;
            for (int c = 0; c < kChannels; ++c)
                out[c] += gain * in[c];
        }
    }
    return {};
}

std::expected<std::span<const float>, MediaError> AudioMixRenderer::next(std::stop_token stop)
{
    if (stop.stop_requested())
        return std::unexpected(MediaError{MediaError::Code::cancelled, {}, {}});
    const qint64 from = m_position;
    const auto count = qsizetype(std::min<qint64>(m_blockFrames, m_frameCount - from));
    if (count <= 0)
        return std::span<const float>();
    m_block.assign(size_t(count) * kChannels, 0.0f);
    for (qsizetype i = 0; i < m_mix.tracks.size(); ++i)
        if (auto mixed = mixTrack(m_mix.tracks.at(i), m_windows[size_t(i)], from, count, stop); !mixed)
            return std::unexpected(mixed.error());
    for (float& sample : m_block)
        sample = std::clamp(sample, -1.0f, 1.0f);
    m_position += count;
    for (Window& window : m_windows) {
        if (window.lastUse <= m_position && (window.reader || !window.samples.empty())) {
            window.reader.reset();
            window.samples = {};
        }
    }
    return std::span<const float>(m_block);
}
