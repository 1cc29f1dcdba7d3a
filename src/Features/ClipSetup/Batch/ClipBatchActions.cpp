/*
 * Runs the slow provider calls on workers and brings their answers back to the main thread. An
 * action copies what it needs, marks itself busy in the shared state, hands the copy to a task,
 * and in the completion clears the mark and applies the result. The busy flags keep a second call
 * of the same kind from starting. Both the balance check and the batch start ask the monthly
 * budget before they let the queue go on. State changes pass through one function, which tells the
 * listeners.
 */
#include "Features/ClipSetup/Batch/ClipBatchActions.h"

#include "Features/ClipSetup/Batch/ClipCreditCheck.h"
#include "Features/ClipSetup/Batch/ClipPlanWriter.h"
#include "Features/ClipSetup/ClipSetupModel.h"
#include "Models/Listing/Project.h"
#include "Platform/Clock.h"
#include "Platform/Defaults.h"
#include "Services/Composition/ClipQueue/ClipRenderQueue.h"
#include "Services/Keychain/KeychainStore.h"
#include "Services/VideoGenerator/KlingVideoGenerator.h"
#include "Support/SpendLedger.h"

#include <variant>

namespace {

using Choices = QList<ClaudeCinematicPlanner::ClipChoice>;
using Suggestions = QList<ClaudeReframer::MoveSuggestion>;
using PlanAnswer = std::expected<std::variant<Choices, Suggestions>, ClaudeError>;
using KeyAndBalance = std::pair<ClipCreditCheck::KeyStep, std::optional<std::expected<std::optional<double>, VideoGeneratorError>>>;

}  // namespace

// The hooks read the settings and the keyring when they are called, not when the model is made, so
// a key or switch changed later counts from the next action on.
ClipBatchActions::Model ClipBatchActions::Model::hosted()
{
    Model model;
    model.connect = [] { return ClaudeConnection::usable(Defaults::standard()); };
    model.plan = [](const Project& project, const ClaudeConnection& connection, std::stop_token stop) {
        return ClaudeCinematicPlanner::plan(project, connection, stop);
    };
    model.moves = [](const Project& project, const ClaudeConnection& connection, std::stop_token stop) {
        return ClaudeReframer::suggestMoves(project, connection, stop);
    };
    model.videoProviderOn = [] { return KeychainStore::isEnabled(KeychainStore::Provider::fal); };
    model.videoKey = [] { return KeychainStore::falAPIKey(); };
    model.balance = [](const QString& key, std::stop_token stop) {
        // The key goes only to the account host the settings name.
        return KlingVideoGenerator::fetchBalance(key, KlingVideoGenerator::configuredHosts(Defaults::standard()), stop);
    };
    return model;
}

ClipBatchActions::ClipBatchActions(Listing listing, Model model, std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent)
    , m_listing(std::move(listing))
    , m_model(std::move(model))
    , m_clock(std::move(clock))
{
}

// The completions use this object's members, so both waits are given up before those members go.
ClipBatchActions::~ClipBatchActions()
{
    m_planWaiting.cancel();
    m_balanceWaiting.cancel();
}

// The one way m_state changes. Fields that belong together are set in a single call, so listeners
// get one signal and never see half a change, such as a new error with the busy flag still up.
void ClipBatchActions::update(const std::function<void(State&)>& change)
{
    change(m_state);
    emit changed();
}

void ClipBatchActions::setPromoteStatus(std::optional<QString> status)
{
    update([&](State& state) { state.promoteStatus = std::move(status); });
}

void ClipBatchActions::setPlanError(std::optional<QString> error)
{
    update([&](State& state) { state.planError = std::move(error); });
}

// No value means the action may go on. That is also the answer when no ledger was set or the
// ledger has been destroyed, since the QPointer is then null.
std::optional<QString> ClipBatchActions::budgetRefusal() const
{
    return m_ledger ? ClipSetup::paidActionRefusal(m_ledger->thisMonth()) : std::nullopt;
}

void ClipBatchActions::planWithAI(RenderFormat format, MotionEngine engine, std::function<MotionEngine()> engineNow)
{
    const Project* listing = m_listing.current ? m_listing.current() : nullptr;
    // A call made while a plan is running is dropped without a signal or an error.
    if (!listing || m_state.planning)
        return;
    // The worker reads this copy, because the listing may be edited or closed on the main thread
    // during the call.
    const Project snapshot = *listing;
    // The energies are those of the moment of asking. They travel with the answer to
    // applyMoveSuggestions, even if the user changes a lane's energy meanwhile.
    const MotionEnergy horizontal = snapshot.horizontalStyle.motionEnergy;
    const MotionEnergy vertical = snapshot.verticalStyle.motionEnergy;
    const bool cinematic = engine == MotionEngine::aiCinematic;
    update([](State& state) {
        state.planning = true;
        state.planError.reset();
    });
    m_planWaiting = Tasks::shared().run(
        [model = m_model, snapshot, cinematic](std::stop_token stop) -> PlanAnswer {
            auto connection = model.connect();
            if (!connection)
                return std::unexpected(connection.error());
            if (cinematic) {
                auto choices = model.plan(snapshot, *connection, stop);
                if (!choices)
                    return std::unexpected(choices.error());
                return std::move(*choices);
            }
            auto moves = model.moves(snapshot, *connection, stop);
            if (!moves)
                return std::unexpected(moves.error());
            return std::move(*moves);
        },
        this,
        [this, snapshot, format, horizontal, vertical, engineNow = std::move(engineNow), engine](PlanAnswer answer) {
            if (!answer) {
                const ClaudeError& error = answer.error();
                update([&](State& state) {
                    // A cancelled call ends the planning without an error text. A missing key gets
                    // the hint about Settings, and other failures speak in their own words.
                    state.planning = false;
                    if (!error.isCancelled())
                        state.planError = error.kind == ClaudeError::Kind::missingKey ? addLanguageModelKeyText
                                                                                      : error.description();
                });
                return;
            }
            // Booked before the listing is looked at: the provider has answered, so the spend
            // counts even when the listing has since closed. A failed answer has returned above
            // and books nothing here.
            if (m_ledger) {
                const bool cinematicNow = (engineNow ? engineNow() : engine) == MotionEngine::aiCinematic;
                m_ledger->append(ClipPlanWriter::spendEntry(snapshot, cinematicNow, m_clock->now()));
                m_ledger->save();
            }
            const Project* now = m_listing.current ? m_listing.current() : nullptr;
            // The id is compared because another listing may be open by now; a plan made for one
            // must not be written into another.
            if (now && now->id == snapshot.id) {
                m_listing.write([&](Project& project) {
                    // The alternative held tells what was asked for. Going by the lane's engine
                    // instead could misread the answer if the engine was switched during the call.
                    if (const auto* choices = std::get_if<Choices>(&*answer))
                        ClipPlanWriter::applyCinematicPlan(project, *choices);
                    else
                        ClipPlanWriter::applyMoveSuggestions(project, std::get<Suggestions>(*answer), format, horizontal,
                                                             vertical);
                });
            }
            update([](State& state) { state.planning = false; });
            // Sent after the planning flag is down, so a rebuild started by it already sees the
            // idle state.
            emit rebuildRequested();
        });
}

// Goes through the provider's switch, the key, the balance and the monthly budget in that order.
// The first that fails leaves its text in the state and the queue is not touched.
void ClipBatchActions::checkBalanceAndResume(ClipRenderQueue* queue)
{
    if (m_state.checkingBalance)
        return;
    const bool providerOn = m_model.videoProviderOn && m_model.videoProviderOn();
    if (!providerOn) {
        update([](State& state) { state.creditNote = ClipCreditCheck::keyStep(false, std::nullopt).note; });
        return;
    }
    update([](State& state) { state.checkingBalance = true; });
    // The queue may be destroyed while the worker waits; the guarded pointer is then null and the
    // last step is skipped.
    QPointer<ClipRenderQueue> target(queue);
    m_balanceWaiting = Tasks::shared().run(
        [model = m_model](std::stop_token stop) -> KeyAndBalance {
            const ClipCreditCheck::KeyStep step =
                ClipCreditCheck::keyStep(true, model.videoKey ? model.videoKey() : std::nullopt);
            // An empty second value means that the balance was never asked for, so the completion
            // shows the key step's own note.
            if (!step.key || !model.balance)
                return {step, std::nullopt};
            return {step, model.balance(*step.key, stop)};
        },
        this,
        [this, target](KeyAndBalance found) {
            const auto& [step, balance] = found;
            if (!balance) {
                update([&](State& state) {
                    state.creditNote = step.note;
                    state.checkingBalance = false;
                });
                return;
            }
            // Three cases are left apart here: the call failed, the account answered without a
            // figure, or it gave one. The first star opens the optional and the second the
            // expected, so an answer of 12.5 passes true and 12.5, while a failed call passes
            // false and no value.
            const bool succeeded = balance->has_value();
            const ClipCreditCheck::Decision decision =
                ClipCreditCheck::afterBalance(succeeded, succeeded ? **balance : std::nullopt, m_locale);
            if (!decision.resume) {
                update([&](State& state) {
                    state.creditNote = decision.note;
                    state.checkingBalance = false;
                });
                return;
            }
            // Credits are back, but a spent month still holds the queue: that pause says so.
            if (const std::optional<QString> refusal = budgetRefusal()) {
                update([&](State& state) {
                    state.creditNote.reset();
                    state.planError = refusal;
                    state.checkingBalance = false;
                });
                return;
            }
            update([](State& state) {
                state.creditNote.reset();
                state.checkingBalance = false;
            });
            // The queue is asked again because its state may have changed during the balance call;
            // only one still out of credits is resumed.
            if (target && target->outOfCredits())
                target->resumeAfterTopUp();
        });
}

// The budget is checked before the first unit goes in, so a refusal queues nothing at all rather
// than part of the batch.
bool ClipBatchActions::fabricateAll(ClipRenderQueue& queue, const QList<ClipUnit>& pending)
{
    if (const std::optional<QString> refusal = budgetRefusal()) {
        setPlanError(refusal);
        return false;
    }
    for (const ClipUnit& unit : pending)
        queue.enqueue(unit, false);
    // Lifts whatever pause is set, not just the one for credits, and does so once all the units
    // have been handed over.
    if (queue.pause() != ClipRenderQueue::Pause::none)
        queue.resumeAfterTopUp();
    return true;
}

// Only the queue's work is cancelled. A plan or balance check under way goes on and still delivers
// its answer.
void ClipBatchActions::stop(ClipRenderQueue& queue)
{
    queue.cancelAll();
    update([](State& state) { state.creditNote.reset(); });
}
