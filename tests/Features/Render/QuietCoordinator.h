#pragma once

#include "Services/Composition/RenderCoordinator.h"

#include <memory>

// A render queue over the given renderers that reports and logs nothing, for the tests of
// the views that follow it.
inline std::unique_ptr<RenderCoordinator> quietCoordinator(SpendLedger& ledger, RenderPipeline pipeline,
                                                           std::shared_ptr<Clock> clock)
{
    RenderCoordinator::Services queue;
    queue.pipeline = std::move(pipeline);
    queue.clock = std::move(clock);
    queue.telemetry = [](const QString&, const QMap<QString, QString>&, std::optional<double>) {};
    queue.recordFailure = [](const RenderFailure&, const QString&) {};
    return std::make_unique<RenderCoordinator>(ledger, std::move(queue));
}
