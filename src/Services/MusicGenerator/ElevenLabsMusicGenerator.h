#pragma once

#include "Platform/Clock.h"
#include "Services/MusicGenerator/MusicGenerator.h"
#include "Services/VoiceGenerator/ElevenLabsClient.h"

#include <QUrl>

#include <chrono>
#include <memory>

class Defaults;

// How a music request is sent: the clock its retries wait on, each attempt's time limit and the
// largest track held in memory.
struct ElevenLabsMusicOptions {
    std::shared_ptr<Clock> clock = Clock::system();
    std::chrono::milliseconds timeout{300'000};
    qint64 maxTrackBytes = 100LL * 1024 * 1024;
};

// The paid music back end: one request to the speech service's music endpoint, retried on
// transient failures. The track comes back whole in memory, so it is capped in size, and it
// is let through only when it decodes as audio.
class ElevenLabsMusicGenerator final : public MusicGenerator {
public:
    using Options = ElevenLabsMusicOptions;

    // The lengths a request may ask for; one outside them is brought inside before it is sent.
    static constexpr int shortestMs = 3'000;
    static constexpr int longestMs = 600'000;

    ElevenLabsMusicGenerator(QString apiKey, QString providerID, QString modelVersion, QString fileExtension,
                             QUrl base, Options options = {});

    // The generator the music panel uses: the saved key, provider "elevenlabs", model "music_v1",
    // tracks as "mp3", and the API root from settings. missingAPIKey without a saved key.
    static std::expected<ElevenLabsMusicGenerator, MusicGeneratorError> live(
        const Defaults& defaults, const ElevenLabsClient::KeySource& keys = ElevenLabsClient::keychainKeySource(),
        Options options = {});

    QString providerID() const override { return m_providerID; }
    QString modelVersion() const override { return m_modelVersion; }
    QString fileExtension() const override { return m_fileExtension; }

    std::expected<QByteArray, MusicGeneratorError> generate(const MusicRequest& request,
                                                            std::stop_token stop = {}) const override;

    // The compact JSON body of a request, as sent.
    QByteArray requestBody(const MusicRequest& request) const;

private:
    std::expected<QByteArray, MusicGeneratorError> attempt(const QUrl& url, const QByteArray& body,
                                                           std::stop_token stop) const;

    QString m_apiKey;
    QString m_providerID;
    QString m_modelVersion;
    QString m_fileExtension;
    QUrl m_base;
    Options m_options;
};
