#pragma once

#include "Platform/Clock.h"
#include "Platform/Defaults.h"
#include "Services/VoiceGenerator/ElevenLabsClient.h"
#include "Services/VoiceGenerator/VoiceGenerator.h"

#include <QUrl>

#include <chrono>
#include <memory>

// The paid speech back end: text to speech with the start and end of every character, which
// become word timings. A call runs up to three attempts through the shared retry rule.
class ElevenLabsVoiceGenerator final : public VoiceGenerator {
public:
    static constexpr std::chrono::milliseconds defaultTimeout{180'000};
    // A reply larger than this is refused rather than held in memory.
    static constexpr qint64 defaultMaxReplyBytes = 64LL * 1024 * 1024;

    ElevenLabsVoiceGenerator(QString apiKey, QString providerID, QString modelVersion, QString fileExtension,
                             QUrl apiBase, std::shared_ptr<Clock> clock = Clock::system(),
                             std::chrono::milliseconds timeout = defaultTimeout,
                             qint64 maxReplyBytes = defaultMaxReplyBytes);

    // The generator the application voices with: the saved key, the service's multilingual model
    // and MP3 takes, at the API base from settings. missingAPIKey when no key is saved.
    static std::expected<ElevenLabsVoiceGenerator, MusicGeneratorError> saved(
        const ElevenLabsClient::KeySource& keys = ElevenLabsClient::keychainKeySource(),
        const Defaults& defaults = Defaults::standard(), std::shared_ptr<Clock> clock = Clock::system());

    QString providerID() const override { return m_providerID; }
    QString modelVersion() const override { return m_modelVersion; }
    QString fileExtension() const override { return m_fileExtension; }

    // The audio of generateWithTimings.
    std::expected<QByteArray, MusicGeneratorError> generate(const VoiceRequest& request,
                                                            std::stop_token stop = {}) const override;
    std::expected<VoiceTake, MusicGeneratorError> generateWithTimings(const VoiceRequest& request,
                                                                      std::stop_token stop = {}) const override;

    // The JSON body of a request, as sent: the script expanded for speech and the model.
    QByteArray requestBody(const VoiceRequest& request) const;

private:
    std::expected<VoiceTake, MusicGeneratorError> attempt(const VoiceRequest& request, std::stop_token stop) const;
    std::expected<VoiceTake, MusicGeneratorError> readTake(int status, const QByteArray& body) const;

    QString m_apiKey;
    QString m_providerID;
    QString m_modelVersion;
    QString m_fileExtension;
    QUrl m_apiBase;
    std::shared_ptr<Clock> m_clock;
    std::chrono::milliseconds m_timeout;
    qint64 m_maxReplyBytes;
};
