/*
 * Turns a reply into an audio file on a worker and plays it on the main thread if it is still the
 * one wanted. speak checks that speech is possible, cancels what came before and starts a task
 * that looks in the voice cache first and calls the speech service only on a miss. The result goes
 * to finish, which records the cost of new audio before deciding whether to play it. A generation
 * number shared by speak, stop and finish marks outdated results, since cancelling alone cannot
 * recall work that is already done.
 */
#include "Services/Assistant/AgentVeylaVoice.h"

#include "Platform/Defaults.h"
#include "Platform/Tasks.h"
#include "Services/VoiceGenerator/ElevenLabsClient.h"
#include "Services/VoiceGenerator/ElevenLabsVoiceGenerator.h"
#include "Services/VoiceGenerator/VoiceCache.h"
#include "Support/SpendLedger.h"

// The key presence and the task runner are held by reference and must outlive this object. Player
// and clock are shared, so they live at least as long as it does.
AgentVeylaVoice::AgentVeylaVoice(const KeyPresence& presence, GeneratorFor generators,
                                 std::shared_ptr<ReplyPlayer> player, std::shared_ptr<Clock> clock, Tasks& tasks,
                                 QObject* parent)
    : QObject(parent)
    , m_presence(presence)
    , m_generators(std::move(generators))
    , m_player(std::move(player))
    , m_clock(std::move(clock))
    , m_tasks(tasks)
{
}

AgentVeylaVoice::~AgentVeylaVoice()
{
    // Asks a running synthesis to end early. The worker owns copies of all it uses and has no
    // pointer to this object, so it may finish after the destructor has run.
    if (m_synthesis)
        m_synthesis->cancel();
}

AgentVeylaVoice::GeneratorFor AgentVeylaVoice::elevenLabs(const Defaults& defaults, std::shared_ptr<Clock> clock)
{
    // The address is read once, when the factory is made, and copied into it. A later change in
    // the settings takes effect only with a factory made anew. The key comes in per call, so a
    // replaced key is used from the next reply on.
    const QUrl base = ElevenLabsClient::configuredBase(defaults);
    return [base, clock](const QString& key) -> std::shared_ptr<const VoiceGenerator> {
        return std::make_shared<ElevenLabsVoiceGenerator>(key, providerID, modelVersion, fileExtension, base, clock);
    };
}

void AgentVeylaVoice::speak(const QString& text, const QString& voiceID, SpendLedger* ledger,
                            std::optional<QUuid> projectID, std::optional<QString> listingName,
                            std::function<bool()> stillWanted)
{
    const QString spoken = text.trimmed();
    if (spoken.isEmpty())
        return;
    const AssistantKeys::Provider speech = AssistantKeys::Provider::elevenLabs;
    // Both checks come before stop(), so a blank text, a switched-off provider or a missing key
    // leaves a reply that is already playing alone.
    if (!m_presence.keys().isEnabled(speech) || !m_presence.has(speech))
        return;
    stop();
    // stop() has already raised the number once, and this raises it again: from 4 it goes to 5 and
    // then 6, and this request remembers 6. Any later speak or stop moves past 6 and makes the
    // request outdated.
    const int number = ++m_generation;

    const VoiceRequest request{spoken, voiceID};
    // Captures only values and shared pointers, never this, because it runs on a worker while the
    // object may change or be destroyed.
    auto work = [keys = m_presence.sharedKeys(), generators = m_generators, request](
                    std::stop_token stop) -> std::optional<Voiced> {
        const std::optional<QString> key = keys->key(AssistantKeys::Provider::elevenLabs);
        // The key is fetched again here, as it may have been removed since the presence check on
        // the main thread.
        if (!key || key->isEmpty())
            return std::nullopt;
        const VoiceCache cache;
        // The cache key is made from the request, the provider and the model, so the same words in
        // another voice are a separate entry.
        const QString cacheKey = VoiceCache::key(request, providerID, modelVersion);
        // Marked as not fresh, which keeps finish from charging for audio that was generated
        // earlier.
        if (std::optional<QString> cached = cache.cachedPath(cacheKey, fileExtension))
            return Voiced{*cached, false};
        // Last chance to leave before the paid request. It comes after the cache lookup, so audio
        // already on disk is returned even for a cancelled request.
        if (stop.stop_requested())
            return std::nullopt;
        const auto take = generators(*key)->generateWithTimings(request, stop);
        if (!take)
            return std::nullopt;
        const auto stored = cache.store(take->audio, cacheKey, cacheLabel, fileExtension);
        if (!stored)
            return std::nullopt;
        return Voiced{*stored, true};
    };
    // Keeps the handle so that stop and the destructor can cancel the task. The ledger is held
    // weakly, as it may be destroyed before the audio is ready; the listing is the one given when
    // speak was called.
    m_synthesis = std::make_unique<TaskHandle>(m_tasks.run(
        std::move(work), this,
        [this, number, spoken, ledger = QPointer<SpendLedger>(ledger), projectID, listingName,
         stillWanted = std::move(stillWanted)](std::optional<Voiced> voiced) {
            finish(std::move(voiced), number, spoken, ledger, projectID, listingName, stillWanted);
        }));
}

void AgentVeylaVoice::finish(std::optional<Voiced> voiced, int number, const QString& text,
                             QPointer<SpendLedger> ledger, std::optional<QUuid> projectID,
                             std::optional<QString> listingName, const std::function<bool()>& stillWanted)
{
    // Covers a missing key, a cancelled request, a failed synthesis and a failed store alike: no
    // sound, no charge and no signal.
    if (!voiced)
        return;
    // The provider bills a synthesis once it is done, whether or not it is then played.
    const double amount = double(text.size()) / 1000.0 * dollarsPerThousandCharacters;
    // The cost is estimated from the length of the trimmed text: 500 characters are 500 / 1000 *
    // 0.30 = 0.15 dollars. size() counts UTF-16 units, so a character outside the basic plane,
    // such as most emoji, counts as two.
    if (voiced->fresh && ledger && amount > 0) {
        SpendEntry entry;
        entry.id = QUuid::createUuid();
        entry.projectID = projectID.value_or(SpendLedger::appWideProjectID());
        entry.provider = SpendProvider::elevenLabs;
        entry.detail = projectID ? QStringLiteral("Agent Veyla voice") : QStringLiteral("Agent Veyla voice (no listing)");
        entry.amountUSD = amount;
        entry.date = m_clock->now();
        entry.isEstimate = true;
        entry.listingName = listingName;
        ledger->append(entry);
        ledger->save();
    }
    // Comes after the charge on purpose of order: a replaced reply that still arrives is paid for
    // and in the cache, but must not be heard over the newer one. An empty stillWanted counts as
    // yes.
    if (number != m_generation || (stillWanted && !stillWanted()))
        return;
    m_player->stop();
    m_player->play(voiced->path);
    emit started(voiced->path);
}

void AgentVeylaVoice::stop()
{
    // Raised even when no task is running, so a finished result still waiting to be delivered is
    // recognised as outdated. Cancelling the handle covers work in progress, and stopping the
    // player covers audio already playing.
    ++m_generation;
    if (m_synthesis) {
        m_synthesis->cancel();
        m_synthesis.reset();
    }
    m_player->stop();
}
