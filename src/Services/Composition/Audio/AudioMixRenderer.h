#pragma once

#include "Platform/MediaError.h"
#include "Services/Composition/Audio/AudioMix.h"

#include <QHash>
#include <QString>

#include <expected>
#include <span>
#include <stop_token>
#include <vector>

// Plays a mix into interleaved float samples at 48 kHz stereo, one block at a time, so the
// film's sound is never held whole. Each file is decoded once, as far as the mix uses it, when
// the film first reaches it, and let go once the film is past its last use.
class AudioMixRenderer {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;

    explicit AudioMixRenderer(AudioMix mix, qsizetype blockFrames = 4800);

    // The film's length in sample frames.
    qint64 frameCount() const { return m_frameCount; }

    // The next block of at most `blockFrames` frames, valid until the next call; empty once the
    // whole film has been played. A file that cannot be decoded fails the block.
    std::expected<std::span<const float>, MediaError> next(std::stop_token stop = {});

private:
    // One file, shared by every track that plays it.
    struct Source {
        qint64 framesUsed = 0;  // how far into the file the mix reaches
        qint64 firstUse = 0;    // film frames
        qint64 lastUse = 0;     // the film frame after its last use
        bool decoded = false;
        std::vector<float> samples;  // interleaved
    };

    std::expected<void, MediaError> prepareSources(qint64 from, qint64 to, std::stop_token stop);
    void mixTrack(const AudioMix::Track& track, const Source& source, qint64 from, qsizetype count);

    AudioMix m_mix;
    qsizetype m_blockFrames;
    qint64 m_frameCount = 0;
    qint64 m_position = 0;
    QHash<QString, Source> m_sources;
    std::vector<float> m_block;
    std::vector<float> m_gains;
};
