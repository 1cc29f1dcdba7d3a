#pragma once

#include "Models/Listing/MotionEngine.h"
#include "Models/Listing/RenderFormat.h"
#include "Platform/Tasks.h"
#include "Services/Composition/ClipPlanning/ClipUnit.h"
#include "Services/LanguageModel/ClaudeCinematicPlanner.h"
#include "Services/LanguageModel/ClaudeConnection.h"
#include "Services/LanguageModel/ClaudeError.h"
#include "Services/LanguageModel/ClaudeReframer.h"
#include "Services/VideoGenerator/VideoGeneratorError.h"
#include "Support/SpendLedger.h"

#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

class Clock;
class ClipRenderQueue;
struct Project;

// The clip setup sheet's batch actions that reach a provider or the queue: "Let AI choose",
// "Check & Resume", Fabricate All and Stop. Provider calls run on workers, one of each kind at
// a time; the listing, the ledger, the queue and this state are touched on the main thread only.
// Answers are written by id to the listing as it is when they come, and not at all once it is
// gone.
class ClipBatchActions : public QObject {
    Q_OBJECT
public:
    // The providers behind the actions; tests give loopback ones.
    struct Model {
        // The language model when it is switched on and holds a key; missingKey otherwise.
        // Waits for the keyring: called on a worker.
        std::function<std::expected<ClaudeConnection, ClaudeError>()> connect;
        std::function<std::expected<QList<ClaudeCinematicPlanner::ClipChoice>, ClaudeError>(
            const Project&, const ClaudeConnection&, std::stop_token)>
            plan;
        std::function<std::expected<QList<ClaudeReframer::MoveSuggestion>, ClaudeError>(
            const Project&, const ClaudeConnection&, std::stop_token)>
            moves;
        // The video provider's switch (a setting, main thread) and its key (keyring, worker).
        std::function<bool()> videoProviderOn;
        std::function<std::optional<QString>()> videoKey;
        // The account's balance, none when it does not say. Blocking: called on a worker, and
        // only from "Check & Resume".
        std::function<std::expected<std::optional<double>, VideoGeneratorError>(const QString& key, std::stop_token)>
            balance;
        static Model hosted();
    };

    // The listing the sheet edits: read and written on the main thread.
    struct Listing {
        std::function<const Project*()> current;
        std::function<bool(const std::function<void(Project&)>&)> write;
    };

    struct State {
        bool planning = false;
        std::optional<QString> planError;
        std::optional<QString> creditNote;
        bool checkingBalance = false;
        std::optional<QString> promoteStatus;
    };

    static inline const QString addLanguageModelKeyText = QStringLiteral("Add your Anthropic key in Settings (Ctrl+,).");

    ClipBatchActions(Listing listing, Model model, std::shared_ptr<Clock> clock, QObject* parent = nullptr);
    // Calls still waiting are stopped; their answers are never applied or booked.
    ~ClipBatchActions() override;

    const State& state() const { return m_state; }
    void setLedger(SpendLedger* ledger) { m_ledger = ledger; }
    void setLocale(const QLocale& locale) { m_locale = locale; }
    void setPromoteStatus(std::optional<QString> status);
    void setPlanError(std::optional<QString> error);

    // The lane's engine decides what is planned; `engineNow` tells it again when the answer
    // comes, for the ledger's wording.
    void planWithAI(RenderFormat format, MotionEngine engine, std::function<MotionEngine()> engineNow = {});
    void checkBalanceAndResume(ClipRenderQueue* queue);
    // Queues the pending AI clips after the monthly budget gate and lifts a pause; false (with
    // the gate's words in planError) when the budget is spent.
    bool fabricateAll(ClipRenderQueue& queue, const QList<ClipUnit>& pending);
    void stop(ClipRenderQueue& queue);

signals:
    void changed();
    // The listing was written: the sheet builds its units afresh.
    void rebuildRequested();

private:
    void update(const std::function<void(State&)>& change);
    std::optional<QString> budgetRefusal() const;

    Listing m_listing;
    Model m_model;
    std::shared_ptr<Clock> m_clock;
    State m_state;
    QPointer<SpendLedger> m_ledger;
    QLocale m_locale;
    TaskHandle m_planWaiting;
    TaskHandle m_balanceWaiting;
};
