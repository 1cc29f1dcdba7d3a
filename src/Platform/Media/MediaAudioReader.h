#pragma once

#include "Platform/Media/MediaAudio.h"
#include "Platform/Media/MediaError.h"

#include <QString>

#include <expected>
#include <memory>
#include <span>
#include <stop_token>

// Reads the first audio track of one file forward, resampled and remixed as asked, a piece at a
// time, so a long file is never held whole. Its pieces one after the other are exactly what
// Media::decodeAudio gives for the same request. Sound the file lacks or holds damaged, at its
// start, its end or between, is silence where it lay; past a jump in its times (MediaDamage) the
// sound goes straight on. As it ends, what it met is noted to the work the stop token it last
// answered to belongs to (MediaDamageNotes). One reader belongs to one thread at a time.
class MediaAudioReader {
public:
    static std::expected<std::unique_ptr<MediaAudioReader>, MediaError> open(const QString& path,
                                                                              const MediaAudioRequest& request,
                                                                              std::stop_token stop = {});
    ~MediaAudioReader();
    MediaAudioReader(const MediaAudioReader&) = delete;
    MediaAudioReader& operator=(const MediaAudioReader&) = delete;

    int sampleRate() const;
    int channels() const;
    // Samples of every channel decoded so far, before resampling; and of those, the ones that
    // were no number or infinite, which are read as silence.
    qint64 decodedSamples() const;
    qint64 silencedSamples() const;

    // The next interleaved frames, at most `maxFrames` (at least one is asked), valid until the
    // next call: fewer only where the request or the file ends, and none after that. Stops with
    // a cancelled error between decoded frames. A reader that failed gives its error again.
    std::expected<std::span<const float>, MediaError> read(qsizetype maxFrames, std::stop_token stop = {});

private:
    MediaAudioReader();
    struct State;
    std::unique_ptr<State> m;
};
