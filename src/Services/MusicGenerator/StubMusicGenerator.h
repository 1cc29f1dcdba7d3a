#pragma once

#include "Services/MusicGenerator/MusicGenerator.h"

#include <vector>

// The offline music back end of the self-tests: a soft two-note bed with a kick on every half
// second (120 beats per minute), as a mono 16-bit WAV at 44100 Hz. Reads only the length.
class StubMusicGenerator final : public MusicGenerator {
public:
    QString providerID() const override { return QStringLiteral("stub"); }
    QString modelVersion() const override { return QStringLiteral("stub-bed-120"); }
    QString fileExtension() const override { return QStringLiteral("wav"); }

    // Never fails; a negative length gives a file without samples.
    std::expected<QByteArray, MusicGeneratorError> generate(const MusicRequest& request,
                                                            std::stop_token stop = {}) const override;

    // The bed's samples for a length in milliseconds.
    static std::vector<qint16> samples(int durationMs);
};
