#pragma once

#include "Models/Branding/UserProfile.h"
#include "Services/Assistant/AgentVeylaChat.h"
#include "Services/LanguageModel/ClaudeConnection.h"
#include "Support/SpendLedger.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class AgentVeylaVoice;
class AssistantKeys;
class Clock;
class Defaults;
class ProjectStore;
class Tasks;

// The assistant's conversation: its lines, whether a reply is pending, the last failure, the
// spoken-reply settings and the onboarding interview. One per assistant field; the panel shows
// it and calls it. Lives in memory only; only the two voice settings persist. Main thread; the
// requests run on workers and a result that comes back after the model is gone writes nothing.
class AgentVeylaChatModel : public QObject {
    Q_OBJECT
public:
    static inline const QString voiceEnabledKey = QStringLiteral("agentVeyla.voiceEnabled");
    static inline const QString voiceIDKey = QStringLiteral("agentVeyla.voiceID");
    static inline const QString standardVoiceID = QStringLiteral("pNInz6obpgDQGcFmaJgB");
    static constexpr double chargeUSD = 0.03;

    struct Msg {
        enum class Role { user, agent };
        QUuid id;
        Role role = Role::user;
        QString text;

        bool operator==(const Msg&) const = default;
    };

    struct Interview {
        QStringList answers;
        bool extracting = false;
        std::optional<UserProfile> proposed;

        bool operator==(const Interview&) const = default;
    };

    struct Services {
        Defaults& defaults;
        Tasks& tasks;
        std::shared_ptr<Clock> clock;
        std::shared_ptr<AssistantKeys> keys;
        // Where the hosted language model is reached; asked at each request.
        std::function<ClaudeConnection()> connection;
    };

    // The model owns the voice it is given.
    AgentVeylaChatModel(Services services, AgentVeylaVoice* voice, QObject* parent = nullptr);

    const QList<Msg>& messages() const { return m_messages; }
    bool isThinking() const { return m_thinking; }
    const std::optional<QString>& error() const { return m_error; }
    // The question whose answer failed, taken out of the conversation so it can be asked again.
    std::optional<QString> failedQuestion() const { return m_failed ? std::optional(m_failed->question) : std::nullopt; }
    const std::optional<Interview>& interview() const { return m_interview; }
    bool awaitingInterviewAnswer() const;
    bool voiceEnabled() const { return m_voiceEnabled; }
    const QString& voiceID() const { return m_voiceID; }
    AgentVeylaVoice& voice() const { return *m_voice; }

    // Where spoken replies are charged; the panel keeps these in step with the open listing.
    void setSpeakLedger(SpendLedger* ledger) { m_speakLedger = ledger; }
    void setSpeakListing(std::optional<QUuid> projectID, std::optional<QString> listingName);
    SpendLedger* speakLedger() const { return m_speakLedger; }
    const std::optional<QUuid>& speakProjectID() const { return m_speakProjectID; }
    const std::optional<QString>& speakListingName() const { return m_speakListingName; }

    void setVoiceEnabled(bool on);
    void setVoiceID(const QString& id);

    void send(const QString& text, const AgentVeylaChat::Context& context, std::optional<QUuid> projectID,
              std::optional<QString> listingName, SpendLedger* ledger);
    // Asks the failed question again, as it was first asked; nothing without one or while thinking.
    void retry();
    void startInterview();
    void answerInterview(const QString& text, const UserProfile& existing, std::optional<QUuid> projectID,
                         std::optional<QString> listingName, SpendLedger* ledger);
    void saveInterview(ProjectStore& store);
    // Declines a proposed profile with the assistant's own line.
    void declineInterview();
    void addAgentLine(const QString& text);
    // The panel's "New": an empty conversation, no failure, no interview, nothing speaking.
    void startOver();

signals:
    void changed();

private:
    void charge(SpendLedger* ledger, std::optional<QUuid> projectID, std::optional<QString> listingName,
                const QString& detail);
    void setError(std::optional<QString> error);

    struct Ask {
        QString question;
        AgentVeylaChat::Context context;
        std::optional<QUuid> projectID;
        std::optional<QString> listingName;
        QPointer<SpendLedger> ledger;
    };

    Services m_services;
    AgentVeylaVoice* m_voice;
    QList<Msg> m_messages;
    bool m_thinking = false;
    std::optional<QString> m_error;
    std::optional<Ask> m_failed;
    bool m_voiceEnabled = false;
    QString m_voiceID;
    QPointer<SpendLedger> m_speakLedger;
    std::optional<QUuid> m_speakProjectID;
    std::optional<QString> m_speakListingName;
    std::optional<Interview> m_interview;
};
