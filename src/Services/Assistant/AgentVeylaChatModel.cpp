/*
 * Keeps one assistant conversation and turns each question or set of interview answers into a
 * background request whose result changes that conversation. A question goes through send to a
 * worker and comes back as an agent line with a charge, or as an error with the question set aside
 * for retry. The interview shares the same message list: it collects answers one at a time, has a
 * profile extracted from them, and waits for the user to save or decline it. Agent lines pass
 * through addAgentLine, which also hands them to the voice when speech is on. State is changed
 * before changed() is emitted, so listeners can read a consistent model from their slot.
 */
#include "Services/Assistant/AgentVeylaChatModel.h"

#include "Platform/Clock.h"
#include "Platform/Defaults.h"
#include "Platform/Tasks.h"
#include "Services/Assistant/AgentVeylaVoice.h"
#include "Services/Assistant/AssistantKeys.h"
#include "Services/Assistant/OnboardingInterview.h"
#include "Store/ProjectStore.h"
#include "Support/SpendLedger.h"

namespace {

// Gives the line a fresh id. The id is what lets send take out exactly the question that failed,
// even when the same text was asked before.
AgentVeylaChatModel::Msg line(AgentVeylaChatModel::Msg::Role role, const QString& text)
{
    return {QUuid::createUuid(), role, text};
}

// Marks ledger details of requests made outside a listing: "X" stays "X" with a project id and
// becomes "X (no listing)" without one.
QString withListing(const QString& detail, const std::optional<QUuid>& projectID)
{
    return projectID ? detail : detail + QStringLiteral(" (no listing)");
}

}  // namespace

// The voice settings are read through m_services, not the services parameter, which has already
// been moved from. This relies on m_services being declared before m_voiceEnabled and m_voiceID,
// because members are initialised in declaration order. With nothing stored, speech is off and the
// standard voice is used.
AgentVeylaChatModel::AgentVeylaChatModel(Services services, AgentVeylaVoice* voice, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_voice(voice)
    , m_voiceEnabled(m_services.defaults.boolValue(voiceEnabledKey).value_or(false))
    , m_voiceID(m_services.defaults.stringValue(voiceIDKey).value_or(standardVoiceID))
{
    // Parenting is what carries out the ownership: Qt deletes the voice along with this model. The
    // pointer must not be null, since it is dereferenced here and in voice().
    m_voice->setParent(this);
}

bool AgentVeylaChatModel::awaitingInterviewAnswer() const
{
    // True only while a question is open. It is false before an interview starts, while the
    // profile is being extracted, and while a proposed profile waits for save or decline.
    return m_interview && !m_interview->proposed && !m_interview->extracting;
}

void AgentVeylaChatModel::setSpeakListing(std::optional<QUuid> projectID, std::optional<QString> listingName)
{
    m_speakProjectID = std::move(projectID);
    m_speakListingName = std::move(listingName);
}

void AgentVeylaChatModel::setVoiceEnabled(bool on)
{
    // The setting is written and speech is stopped even when the value is the same as before; only
    // the signal is held back for an unchanged value.
    m_services.defaults.setBool(voiceEnabledKey, on);
    if (!on)
        m_voice->stop();
    if (m_voiceEnabled == on)
        return;
    m_voiceEnabled = on;
    emit changed();
}

void AgentVeylaChatModel::setVoiceID(const QString& id)
{
    m_services.defaults.setString(voiceIDKey, id);
    // Skipping the signal for an unchanged id keeps a control that writes back on changed() from
    // looping.
    if (m_voiceID == id)
        return;
    m_voiceID = id;
    emit changed();
}

void AgentVeylaChatModel::setError(std::optional<QString> error)
{
    // Does not emit. Each caller changes more state first and then lets one changed() cover all of
    // it.
    m_error = std::move(error);
}

void AgentVeylaChatModel::send(const QString& text, const AgentVeylaChat::Context& context,
                               std::optional<QUuid> projectID, std::optional<QString> listingName, SpendLedger* ledger)
{
    const QString question = text.trimmed();
    // One question at a time: a second send while a reply is pending is dropped, not queued. A
    // blank question returns here too, so it leaves the earlier error and failed question in
    // place.
    if (question.isEmpty() || m_thinking)
        return;
    setError(std::nullopt);
    m_failed.reset();
    // The history is gathered before the new question joins m_messages, because the question
    // travels as its own argument and would otherwise be sent twice. With four lines on screen,
    // the request carries four turns plus the question. Interview lines are in the same list and
    // so are part of the history.
    QList<AgentVeylaChat::Turn> history;
    for (const Msg& msg : m_messages)
        history.append({msg.role == Msg::Role::user ? QStringLiteral("user") : QStringLiteral("assistant"), msg.text});
    const Msg asked = line(Msg::Role::user, question);
    m_messages.append(asked);
    m_thinking = true;
    emit changed();
    // Keeps everything needed to ask again unchanged. The ledger is held as a QPointer, which
    // turns null if the ledger is destroyed while the request runs.
    Ask ask{question, context, projectID, listingName, ledger};

    // The connection is fetched here, on the calling thread, so a change of settings counts from
    // the next request. The key is read inside the worker because that may wait for the keyring.
    // The worker gets copies of the question, history and context and touches no member of the
    // model.
    m_services.tasks.run(
        [keys = m_services.keys, connection = m_services.connection(), question, history, context](std::stop_token stop) {
            // A missing key is passed on as an empty string, so having no key takes the same
            // result path as any other outcome of the request.
            const QString key = keys->key(AssistantKeys::Provider::anthropic).value_or(QString());
            return AgentVeylaChat::reply(question, history, context, key, connection, stop);
        },
        this,
        [this, ask = std::move(ask), askedID = asked.id](std::expected<QString, AgentVeylaChatError> answer) mutable {
            // Cleared before either branch, as both end in a signal and listeners must already see
            // the model as idle.
            m_thinking = false;
            if (!answer) {
                // An unanswered question leaves the conversation, which holds only what was
                // answered, and waits to be asked again.
                m_messages.removeIf([&](const Msg& msg) { return msg.id == askedID; });
                setError(answer.error().description());
                // Moving is fine here because this branch returns; the charge below reads ask only
                // when the reply succeeded.
                m_failed = std::move(ask);
                emit changed();
                return;
            }
            // Reached only with an answer, so a failed question costs nothing in the ledger. The
            // listing is the one captured when the question was asked, not the one open now.
            charge(ask.ledger, ask.projectID, ask.listingName, withListing(QStringLiteral("Agent Veyla"), ask.projectID));
            addAgentLine(*answer);
        });
}

void AgentVeylaChatModel::retry()
{
    if (!m_failed || m_thinking)
        return;
    // The copy is essential. send takes the context by reference and resets m_failed before using
    // it, so passing the members of m_failed directly would leave it reading a destroyed value.
    const Ask ask = *m_failed;
    send(ask.question, ask.context, ask.projectID, ask.listingName, ask.ledger);
}

// Records a flat estimate per successful request, whatever its length: ten replies add ten entries
// of 0.03, or 0.30 in total. A null ledger, whether none was given or it has since been destroyed,
// records nothing. Entries without a listing are filed under the app-wide project id. Saving
// follows each append, so an entry does not wait for a later one to be written.
void AgentVeylaChatModel::charge(SpendLedger* ledger, std::optional<QUuid> projectID,
                                 std::optional<QString> listingName, const QString& detail)
{
    if (!ledger)
        return;
    SpendEntry entry;
    entry.id = QUuid::createUuid();
    entry.projectID = projectID.value_or(SpendLedger::appWideProjectID());
    entry.provider = SpendProvider::anthropic;
    entry.detail = detail;
    entry.amountUSD = chargeUSD;
    entry.date = m_services.clock->now();
    entry.isEstimate = true;
    entry.listingName = std::move(listingName);
    ledger->append(entry);
    ledger->save();
}

// The one way the assistant says anything: replies, interview questions and closing lines all come
// through here, so all of them are spoken when the voice is on. The line is shown before speech is
// requested and does not depend on it.
void AgentVeylaChatModel::addAgentLine(const QString& text)
{
    m_messages.append(line(Msg::Role::agent, text));
    emit changed();
    if (!m_voiceEnabled)
        return;
    // Synthesis takes time, so the switch is asked again just before playback and a reply is not
    // heard after speech was turned off. The guarded pointer makes the answer false if the model
    // has gone by then.
    QPointer<AgentVeylaChatModel> self(this);
    m_voice->speak(text, m_voiceID, m_speakLedger, m_speakProjectID, m_speakListingName,
                   [self] { return self && self->m_voiceEnabled; });
}

void AgentVeylaChatModel::startInterview()
{
    setError(std::nullopt);
    m_failed.reset();
    // A new value replaces any interview in progress, dropping its answers. It is set before the
    // question is added, so awaitingInterviewAnswer() is already true when changed() fires. The
    // list of questions must not be empty, as constFirst requires an element.
    m_interview = Interview{};
    addAgentLine(OnboardingInterview::questions().constFirst());
}

void AgentVeylaChatModel::answerInterview(const QString& text, const UserProfile& existing,
                                          std::optional<QUuid> projectID, std::optional<QString> listingName,
                                          SpendLedger* ledger)
{
    if (!awaitingInterviewAnswer())
        return;
    const QString answer = text.trimmed();
    if (answer.isEmpty())
        return;
    m_messages.append(line(Msg::Role::user, answer));
    m_interview->answers.append(answer);
    // The number of answers is also the index of the next question. With three questions, the
    // first answer gives n = 1 and asks questions.at(1), the second one; the third gives n = 3,
    // which is past the end and starts the extraction.
    const qsizetype n = m_interview->answers.size();
    const QStringList& questions = OnboardingInterview::questions();
    if (n < questions.size()) {
        addAgentLine(questions.at(n));
        return;
    }
    // Set before the next line is added, because that emits changed() and the panel must not
    // accept another answer by then.
    m_interview->extracting = true;
    addAgentLine(QStringLiteral("Thanks — let me put that together…"));

    // The answers are copied into the task, so the interview can be reset while the worker still
    // reads them.
    m_services.tasks.run(
        [keys = m_services.keys, connection = m_services.connection(), answers = m_interview->answers,
         existing](std::stop_token stop) {
            const QString key = keys->key(AssistantKeys::Provider::anthropic).value_or(QString());
            return OnboardingInterview::extract(answers, existing, key, connection, stop);
        },
        this,
        [this, projectID, listingName, ledger = QPointer<SpendLedger>(ledger)](
            std::expected<UserProfile, AgentVeylaChatError> proposed) {
            if (!proposed) {
                setError(proposed.error().description());
                // A failed extraction ends the interview and drops its collected answers. The
                // lines stay in the conversation, and starting again means the first question
                // again.
                m_interview.reset();
                emit changed();
                return;
            }
            // The interview may have been declined or cleared while the request ran; then there is
            // nowhere to put the profile. The charge below is made either way, since the request
            // was carried out.
            if (m_interview) {
                m_interview->extracting = false;
                m_interview->proposed = *proposed;
            }
            charge(ledger, projectID, listingName, withListing(QStringLiteral("Agent Veyla setup"), projectID));
            emit changed();
        });
}

void AgentVeylaChatModel::saveInterview(ProjectStore& store)
{
    // Does nothing until an extraction has delivered a profile, so a half-answered interview
    // cannot overwrite the stored one.
    if (!m_interview || !m_interview->proposed)
        return;
    // Copied out because the reset below destroys the interview, and the name is still needed
    // after it.
    const UserProfile proposed = *m_interview->proposed;
    store.setUserProfile(proposed);
    m_interview.reset();
    const QString name = proposed.displayName();
    addAgentLine((name.isEmpty() ? QString() : name + QStringLiteral(", ")) +
                 QStringLiteral("that's saved to your profile — you can tweak it anytime in Settings ▸ You. Now, what "
                                "can I help you with?"));
}

void AgentVeylaChatModel::declineInterview()
{
    // Works at any stage of the interview and writes nothing to the store; the stored profile
    // stays as it was.
    m_interview.reset();
    addAgentLine(QStringLiteral("No worries — we can do that whenever. What can I help you with?"));
}

void AgentVeylaChatModel::startOver()
{
    // Clears the conversation but keeps the voice switch, the chosen voice and the ledger and
    // listing that spoken replies are charged to.
    m_messages.clear();
    m_error.reset();
    m_failed.reset();
    m_interview.reset();
    m_voice->stop();
    emit changed();
}
