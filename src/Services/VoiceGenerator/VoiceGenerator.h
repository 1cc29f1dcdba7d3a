#pragma once

#include "Services/VoiceGenerator/MusicGeneratorError.h"
#include "Services/VoiceGenerator/VoiceRequest.h"

#include <QByteArray>
#include <QString>

#include <expected>
#include <stop_token>

// Turns narration into spoken audio. Blocking; run it on a worker, whose stop token ends every
// wait and request. Implementations hold no state between calls and may be shared by threads.
class VoiceGenerator {
public:
    virtual ~VoiceGenerator() = default;

    // The provider and model are part of every voice cache key; the extension names the cached file.
    virtual QString providerID() const = 0;
    virtual QString modelVersion() const = 0;
    virtual QString fileExtension() const = 0;

    virtual std::expected<QByteArray, MusicGeneratorError> generate(const VoiceRequest& request,
                                                                    std::stop_token stop = {}) const = 0;
    virtual std::expected<VoiceTake, MusicGeneratorError> generateWithTimings(const VoiceRequest& request,
                                                                              std::stop_token stop = {}) const = 0;
};
