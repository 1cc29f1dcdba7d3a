#include "Services/Composition/RenderLaunch.h"

#include "Services/Composition/RenderCoordinator.h"

RenderLaunch::RenderLaunch(RenderCoordinator& coordinator, QObject* parent) : QObject(parent), m_coordinator(&coordinator)
{
}

RenderLaunch::~RenderLaunch()
{
    cancel();
}

void RenderLaunch::begin(Estimate estimate, Build build)
{
    cancel();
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
            m_coordinator->launch(std::move(*request));
            emit launched();
        });
}

void RenderLaunch::cancel()
{
    m_waiting = false;
    m_pricing.cancel();
}
