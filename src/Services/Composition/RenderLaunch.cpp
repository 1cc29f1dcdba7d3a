/*
 * Carries a render from the user's choices to the coordinator in two stages: pricing on a worker,
 * then building and launching back on the object's own thread. The begin() overloads all end in
 * the one that takes an Estimate and a Build, which holds a single pending launch. The waiting
 * flag and the generation number decide together whether a pricing answer still counts.
 */
#include "Services/Composition/RenderLaunch.h"

#include "Services/Composition/RenderLaunchPlan.h"
#include "Services/VideoGenerator/KlingBackend.h"
#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"

namespace {

const Project* find(const ProjectStore& store, const QUuid& id)
{
    for (const Project& project : store.projects())
        if (project.id == id)
            return &project;
    return nullptr;
}

}  // namespace

RenderLaunch::Services RenderLaunch::Services::builtIn()
{
    return {[] { return KlingBackend::liveGenerator(); }, AppPaths::renderCache()};
}

RenderLaunch::RenderLaunch(const ProjectStore& store, RenderCoordinator& coordinator, Services services, QObject* parent)
    : QObject(parent), m_store(&store), m_coordinator(&coordinator), m_services(std::move(services))
{
}

RenderLaunch::RenderLaunch(RenderCoordinator& coordinator, QObject* parent)
    : QObject(parent), m_coordinator(&coordinator)
{
}

RenderLaunch::~RenderLaunch()
{
    cancel();
}

bool RenderLaunch::begin(const QUuid& listingID, const RenderChoices& choices)
{
    return begin(listingID, [choices] { return choices; });
}

bool RenderLaunch::begin(const QUuid& listingID, Choices choices)
{
    // Runs before the checks, so a call that answers false has still ended the launch that was
    // pricing.
    cancel();
    if (!m_store)
        return false;
    const Project* listing = find(*m_store, listingID);
    const RenderChoices atStart = choices ? choices() : RenderChoices();
    if (!listing || atStart.ticked.isEmpty())
        return false;
    const RenderLaunchPlan plan = RenderLaunchPlan::make(*listing, *m_store, atStart);
    // Made on the worker (it reads the keyring), handed to the request on the main thread.
    auto generator = std::make_shared<std::shared_ptr<VideoGenerator>>();
    // Captures copies of the plan, cache path and quality, so the worker does not touch the store.
    // The generator's shared slot is filled here and read by the build afterwards; it stays empty
    // when the plan needs no generator.
    Estimate estimate = [plan, generator, live = m_services.liveGenerator, cache = m_services.clipCache,
                         quality = atStart.quality](std::stop_token stop) -> std::optional<double> {
        if (plan.needsGenerator() && live)
            *generator = std::shared_ptr<VideoGenerator>(live());
        return plan.price(quality, cache, stop);
    };
    Build build = [this, plan, generator, listingID,
                   choices = std::move(choices)](std::optional<double> cost) -> std::optional<RenderRequest> {
        // Looked up again by id, because the listing may have been edited or removed during
        // pricing. If it is gone, nothing is launched.
        const Project* current = find(*m_store, listingID);
        if (!current)
            return std::nullopt;
        return plan.request(*current, *m_store, choices(), *generator, cost);
    };
    begin(std::move(estimate), std::move(build));
    return true;
}

void RenderLaunch::begin(Estimate estimate, Build build)
{
    cancel();
    // Tells launches apart: if launch 2 replaces launch 1, a late answer for 1 no longer matches,
    // although the waiting flag is true again.
    const quint64 generation = ++m_generation;
    m_waiting = true;
    m_pricing = Tasks::shared().run(
        [estimate = std::move(estimate)](std::stop_token stop) { return estimate ? estimate(stop) : std::nullopt; }, this,
        [this, generation, build = std::move(build)](std::optional<double> cost) {
            // A cancelled or replaced launch hands nothing on, whatever its pricing answered.
            if (generation != m_generation || !m_waiting)
                return;
            m_waiting = false;
            m_pricing = {};
            std::optional<RenderRequest> request = build ? build(cost) : std::nullopt;
            if (!request || !m_coordinator)
                return;
            // Adds permission but does not withdraw one the request already has.
            request->overBudgetAllowed = request->overBudgetAllowed || m_overBudgetAllowed;
            m_coordinator->launch(std::move(*request));
            emit launched();
        });
}

void RenderLaunch::begin(RenderRequest ready)
{
    begin(Estimate(), [ready = std::move(ready)](std::optional<double>) -> std::optional<RenderRequest> { return ready; });
}

void RenderLaunch::cancel()
{
    // Clearing the flag matters as well as stopping the task: a pricing that has already finished
    // may still have its answer on the way.
    m_waiting = false;
    m_pricing.cancel();
}

RenderCoordinator::BudgetCheck RenderLaunch::budgetCheck(SpendLedger& ledger, Ask ask)
{
    // The ledger is held weakly, since the check may outlive it; a default month then stands in.
    return [ledger = QPointer<SpendLedger>(&ledger), ask = std::move(ask)](const RenderRequest& request,
                                                                          std::function<void()> proceed) {
        const SpendLedger::MonthBudget month = ledger ? ledger->thisMonth() : SpendLedger::MonthBudget();
        if (!request.mayGenerateAI() || !month.reached() || !ask) {
            proceed();
            return;
        }
        ask(month, std::move(proceed));
    };
}
