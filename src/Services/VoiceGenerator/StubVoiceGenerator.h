#pragma once

#include "Services/VoiceGenerator/VoiceGenerator.h"

// The offline substitute for the paid speech back end, for the self-tests: a 160 Hz tone with a
// slight vibrato and swell, as long as the script would take to read (3 to 30 seconds), with its
// words spread evenly over it. Never fails; never touches the network.
class StubVoiceGenerator final : public VoiceGenerator {
public:
    QString providerID() const override { return QStringLiteral("offline"); }
    QString modelVersion() const override { return QStringLiteral("tone-1"); }
    QString fileExtension() const override { return QStringLiteral("wav"); }

    std::expected<QByteArray, MusicGeneratorError> generate(const VoiceRequest& request,
                                                            std::stop_token stop = {}) const override;
    std::expected<VoiceTake, MusicGeneratorError> generateWithTimings(const VoiceRequest& request,
                                                                      std::stop_token stop = {}) const override;

    // The take's length in seconds: a character every 1/14 s, at least 3 s and at most 30 s.
    static double durationSeconds(const QString& script);
};
