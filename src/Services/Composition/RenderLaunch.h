#pragma once

#include "Platform/Tasks.h"
#include "Services/Composition/RenderChoices.h"
#include "Services/Composition/RenderCoordinator.h"
#include "Services/Composition/Job/RenderRequest.h"
#include "Support/SpendLedger.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

class ProjectStore;
class VideoGenerator;

// The one road from "Start Render" to the coordinator, taken alike by the render sheet, the
// command line and the self-tests. The jobs are made from the listing and the choices as they
// are at the start; the AI clips still to be generated are priced on a worker; then the request
// is built from the listing and the cover settings as they are once priced, and handed to the
// coordinator, which asks the budget check (when one is set) before it starts. Cancelling while
// pricing (the sheet's Cancel, or the sheet going away) stops the pricing and starts nothing;
// once launched, the render is the coordinator's to cancel. Lives on the main thread.
class RenderLaunch : public QObject {
    Q_OBJECT

public:
    struct Services {
        // The live image-to-video back end, or none; called on a worker (it reads the keyring).
        std::function<std::unique_ptr<VideoGenerator>()> liveGenerator;
        QString clipCache;  // where AI clips are looked for when pricing

        static Services builtIn();
    };

    // Read at the start for the jobs and again once priced for the cover settings.
    using Choices = std::function<RenderChoices()>;
    // US dollars of AI clips the render would generate; none when nothing is priced.
    using Estimate = std::function<std::optional<double>(std::stop_token)>;
    // Runs on the main thread once priced; none: nothing is launched.
    using Build = std::function<std::optional<RenderRequest>(std::optional<double> estimatedCost)>;

    RenderLaunch(const ProjectStore& store, RenderCoordinator& coordinator, Services services,
                 QObject* parent = nullptr);
    // Without a store, for requests made ready elsewhere: begin() by listing answers false.
    explicit RenderLaunch(RenderCoordinator& coordinator, QObject* parent = nullptr);
    ~RenderLaunch() override;

    // A launch still pricing is cancelled first. False, starting nothing, when the store has no
    // such listing or nothing is ticked.
    bool begin(const QUuid& listingID, Choices choices);
    bool begin(const QUuid& listingID, const RenderChoices& choices);
    // The wait itself, for any pricing and any request: the estimate runs on a worker, the build
    // on the main thread with its answer. A launch still pricing is cancelled first.
    void begin(Estimate estimate, Build build);
    // A request made ready elsewhere (the self-tests' sample listings, which no store holds):
    // nothing to price, the same wait and the same budget check on the way to the coordinator.
    void begin(RenderRequest ready);
    void cancel();
    bool isPricing() const { return m_waiting; }
    // The user has already gone on over this month's budget for what this launch starts (the
    // editor's alert before the sheet): its requests are not asked about the budget again.
    void allowOverBudget(bool allowed) { m_overBudgetAllowed = allowed; }

    // The budget question the coordinator asks before a launch or a retry: a request that may
    // generate paid AI clips while this month's spending has reached the budget goes to `ask`
    // (the user, in the application), which calls `proceed` to go on; any other goes on at once.
    using Ask = std::function<void(const SpendLedger::MonthBudget& month, std::function<void()> proceed)>;
    static RenderCoordinator::BudgetCheck budgetCheck(SpendLedger& ledger, Ask ask);

signals:
    // The request went to the coordinator (which may still ask about the budget, or ignore it
    // while another render runs).
    void launched();

private:
    const ProjectStore* m_store = nullptr;
    QPointer<RenderCoordinator> m_coordinator;
    Services m_services;
    TaskHandle m_pricing;
    quint64 m_generation = 0;
    bool m_waiting = false;
    bool m_overBudgetAllowed = false;
};
