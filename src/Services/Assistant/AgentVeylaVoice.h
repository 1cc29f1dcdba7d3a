#pragma once

#include "Platform/Clock.h"
#include "Services/Assistant/KeyPresence.h"
#include "Services/Assistant/ReplyPlayer.h"
#include "Services/VoiceGenerator/VoiceGenerator.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class Defaults;
class SpendLedger;
class Tasks;
class TaskHandle;

// Speaks the assistant's replies with the user's own speech key. A reply voiced once in a voice
// is kept in the voice cache and never paid for again. Only the newest request plays: a newer
// one or a stop drops older ones. Failures are silent. Main thread; the synthesis runs on a
// worker.
class AgentVeylaVoice : public QObject {
    Q_OBJECT
public:
    using GeneratorFor = std::function<std::shared_ptr<const VoiceGenerator>(const QString& key)>;

    static inline const QString providerID = QStringLiteral("elevenlabs");
    static inline const QString modelVersion = QStringLiteral("eleven_multilingual_v2");
    static inline const QString fileExtension = QStringLiteral("mp3");
    static inline const QString cacheLabel = QStringLiteral("Agent Veyla");
    static constexpr double dollarsPerThousandCharacters = 0.30;

    AgentVeylaVoice(const KeyPresence& presence, GeneratorFor generators, std::shared_ptr<ReplyPlayer> player,
                    std::shared_ptr<Clock> clock, Tasks& tasks, QObject* parent = nullptr);
    ~AgentVeylaVoice() override;

    // The speech service at the address from the settings.
    static GeneratorFor elevenLabs(const Defaults& defaults, std::shared_ptr<Clock> clock);

    // `stillWanted` is asked on the main thread once the audio is ready.
    void speak(const QString& text, const QString& voiceID, SpendLedger* ledger, std::optional<QUuid> projectID,
               std::optional<QString> listingName, std::function<bool()> stillWanted);
    void stop();

signals:
    // A reply began to play from this file.
    void started(const QString& path);

private:
    struct Voiced {
        QString path;
        bool fresh = false;
    };
    void finish(std::optional<Voiced> voiced, int number, const QString& text, QPointer<SpendLedger> ledger,
                std::optional<QUuid> projectID, std::optional<QString> listingName,
                const std::function<bool()>& stillWanted);

    const KeyPresence& m_presence;
    GeneratorFor m_generators;
    std::shared_ptr<ReplyPlayer> m_player;
    std::shared_ptr<Clock> m_clock;
    Tasks& m_tasks;
    int m_generation = 0;
    std::unique_ptr<TaskHandle> m_synthesis;
};
