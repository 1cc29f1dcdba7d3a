#pragma once

#include "Services/Assistant/AssistantKeys.h"
#include "Services/Assistant/ReplyPlayer.h"
#include "Services/VoiceGenerator/VoiceGenerator.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

// Provider keys held in memory: set one to store it, switch a provider off like the settings do.
// Counts how often the keyring would have been asked. Any thread.
class FakeAssistantKeys final : public AssistantKeys {
public:
    void set(Provider provider, std::optional<QString> key);
    void setEnabled(Provider provider, bool on);

    bool exists(Provider provider) override;
    std::optional<QString> key(Provider provider) override;
    bool isEnabled(Provider provider) const override;

    int keyringCalls() const { return m_calls; }

private:
    mutable std::mutex m_mutex;
    QMap<Provider, QString> m_keys;
    QMap<Provider, bool> m_enabled;
    std::atomic<int> m_calls{0};
};

// A speech back end that answers the text's bytes as audio, counts what it was asked and, while
// held, keeps every request waiting until released or stopped. Any thread.
class FakeVoiceSynthesiser final : public VoiceGenerator {
public:
    QString providerID() const override { return QStringLiteral("elevenlabs"); }
    QString modelVersion() const override { return QStringLiteral("eleven_multilingual_v2"); }
    QString fileExtension() const override { return QStringLiteral("mp3"); }
    std::expected<QByteArray, MusicGeneratorError> generate(const VoiceRequest& request,
                                                            std::stop_token stop = {}) const override;
    std::expected<VoiceTake, MusicGeneratorError> generateWithTimings(const VoiceRequest& request,
                                                                      std::stop_token stop = {}) const override;

    void hold();
    void release();
    int requests() const { return m_requests; }
    QStringList keysUsed() const;
    // Told by the voice's generator factory which key each request carries.
    void noteKey(const QString& key) const;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_released;
    bool m_held = false;
    mutable std::atomic<int> m_requests{0};
    mutable QStringList m_keys;
};

// Records what it was told to play. Main thread.
class FakeReplyPlayer final : public ReplyPlayer {
public:
    void play(const QString& path) override { played.append(path); }
    void stop() override { ++stops; }

    QStringList played;
    int stops = 0;
};
