#include "Services/Composition/RenderCoordinator.h"

#include "Support/RenderLog.h"
#include "Support/SpendLedger.h"
#include "Support/Telemetry.h"
#include "Platform/Tasks.h"

struct RenderCoordinator::Run {};

RenderCoordinator::Services RenderCoordinator::Services::builtIn()
{
    Services services{RenderPipeline(), {}, {}, {}, {}, Clock::system()};
    services.stamp = [](const QString& path, const QList<MetadataStamper::Item>& items, std::stop_token stop) {
        MetadataStamper::stamp(path, items, stop);
    };
    services.telemetry = [](const QString& type, const QMap<QString, QString>& payload, std::optional<double> value) {
        Telemetry::send(type, payload, value);
    };
    services.recordFailure = [](const RenderFailure& failure, const QString& format) {
        RenderLog::recordFailure(failure, format);
    };
    return services;
}

RenderCoordinator::RenderCoordinator(SpendLedger& ledger, QObject* parent)
    : RenderCoordinator(ledger, Services::builtIn(), parent)
{
}

RenderCoordinator::RenderCoordinator(SpendLedger& ledger, Services services, QObject* parent)
    : QObject(parent), m_ledger(ledger), m_services(std::move(services))
{
}

RenderCoordinator::~RenderCoordinator() = default;

void RenderCoordinator::setCoverRenderer(CoverRenderer covers)
{
    m_services.covers = std::move(covers);
}

double RenderCoordinator::overallFraction() const
{
    return 0;
}

void RenderCoordinator::setBudgetCheck(BudgetCheck check)
{
    m_budgetCheck = std::move(check);
}

void RenderCoordinator::start(RenderRequest) {}
void RenderCoordinator::launch(RenderRequest) {}
void RenderCoordinator::startChecked(RenderRequest) {}
void RenderCoordinator::cancel() {}
void RenderCoordinator::retry() {}
void RenderCoordinator::dismissResult() {}

void RenderCoordinator::run() {}
void RenderCoordinator::apply(const RenderStage&, const SharePreset&, quint64) {}
void RenderCoordinator::childEnded(const std::shared_ptr<Run>&, RenderPipeline::Result) {}
void RenderCoordinator::finishFilms() {}
void RenderCoordinator::complete(const QList<QString>&) {}
void RenderCoordinator::fail(const RenderPipelineError&) {}
