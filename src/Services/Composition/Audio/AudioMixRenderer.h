#pragma once

#include "Platform/Media/MediaAudioReader.h"
#include "Platform/Media/MediaError.h"
#include "Services/Composition/Audio/AudioMix.h"

#include <QString>

#include <expected>
#include <memory>
#include <span>
#include <stop_token>
#include <vector>

// Plays a mix into interleaved float samples at 48 kHz stereo, one block at a time, so neither
// the film's sound nor any file's is ever held whole: each track reads its file forward as the
// film reaches it, keeps only what the current block needs, and lets the file go once the film
// is past the track's last use of it.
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

    // The decoded frames held for the tracks between blocks, what bounds the renderer's memory:
    // at most a block's worth per track, whatever the film's length and its files'.
    qint64 heldFrames() const;

private:
    // What one track holds of its file: the frames from `from` on, read forward from the file's
    // start. Each track reads on its own, so a file that two tracks play at different places at
    // once is never read back and forth.
    struct Window {
        qint64 framesUsed = 0;  // how far into the file the mix reaches, over every track that plays it
        qint64 lastUse = 0;     // the film frame after the track's last range
        std::unique_ptr<MediaAudioReader> reader;
        bool ended = false;  // the reader has given all it will
        qint64 from = 0;     // the file frame of the first held one; the reader's position past them
        std::vector<float> samples;  // interleaved

        qint64 to() const { return from + qint64(samples.size() / kChannels); }
    };

    std::expected<qint64, MediaError> hold(const QString& path, Window& window, qint64 first, qint64 last,
                                           std::stop_token stop);
    std::expected<void, MediaError> mixTrack(const AudioMix::Track& track, Window& window, qint64 from,
                                             qsizetype count, std::stop_token stop);

    AudioMix m_mix;
    qsizetype m_blockFrames;
    qint64 m_frameCount = 0;
    qint64 m_position = 0;
    std::vector<Window> m_windows;  // one per track
    std::vector<float> m_block;
    std::vector<float> m_gains;
};
