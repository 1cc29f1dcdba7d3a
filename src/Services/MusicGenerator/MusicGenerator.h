#pragma once

#include "Services/MusicGenerator/MusicRequest.h"
#include "Services/VoiceGenerator/MusicGeneratorError.h"

#include <QByteArray>
#include <QString>

#include <expected>
#include <stop_token>

// A music back end: turns a request into the bytes of an audio file. Implementations hold only
// their configuration, so one may serve several requests at once from different workers.
class MusicGenerator {
public:
    virtual ~MusicGenerator() = default;

    // The provider and model enter the music cache's key, so another model never reuses a track.
    virtual QString providerID() const = 0;
    virtual QString modelVersion() const = 0;
    // The extension of the track's file, without the dot.
    virtual QString fileExtension() const = 0;

    // Blocking; the stop token ends every wait and request.
    virtual std::expected<QByteArray, MusicGeneratorError> generate(const MusicRequest& request,
                                                                    std::stop_token stop = {}) const = 0;
};
