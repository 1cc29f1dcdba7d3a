#pragma once

#include "Models/Presets/SharePreset.h"
#include "Platform/Clock.h"
#include "Services/Composition/Disclosure/MetadataStamper.h"
#include "Services/Composition/Job/CoverRequest.h"
#include "Services/Composition/Job/RenderRequest.h"
#include "Services/Composition/Job/RenderStage.h"
#include "Services/Composition/RenderPipeline.h"
#include "Support/RenderFailure.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class SpendLedger;
class Tasks;

// The application's one background render queue. It runs one request at a time: the 16:9
// presets one after another on one worker and every other preset likewise on a second, each
// film written with its tags, renders the covers once the films stand, and records the outcome (result
// list, usage signal, success counter, or a render-log entry). AI clips generated on the way are
// entered in the spend ledger as they are reported. Lives on the main thread; `changed()` is
// emitted whenever anything a view reads has changed.
class RenderCoordinator : public QObject {
    Q_OBJECT

public:
    struct Status {
        enum class Kind { idle, rendering, finished, failed };

        Kind kind = Kind::idle;
        QList<QString> results;  // finished: the films by file name, then the covers
        QString error;           // failed: the text shown to the user
        // finished: the clips its films read that were damaged, each with where (MediaDamageNotes)
        QList<QString> damagedClips;

        static Status idle() { return {}; }
        static Status rendering() { return {Kind::rendering, {}, {}, {}}; }
        static Status finished(QList<QString> results, QList<QString> damagedClips = {})
        {
            return {Kind::finished, std::move(results), {}, std::move(damagedClips)};
        }
        static Status failed(QString error) { return {Kind::failed, {}, std::move(error), {}}; }

        bool operator==(const Status&) const = default;
    };

    struct TargetProgress {
        QString description;
        double fraction = 0;

        bool operator==(const TargetProgress&) const = default;
    };

    // What the coordinator hands work to. Tests replace any of them.
    struct Services {
        RenderPipeline pipeline;
        // Empty: no covers are made, whatever the request asks.
        CoverRenderer covers;
        std::function<void(const QString& type, const QMap<QString, QString>& payload, std::optional<double> value)>
            telemetry;
        std::function<void(const RenderFailure& failure, const QString& format)> recordFailure;
        std::shared_ptr<Clock> clock;
        // Whether a finished render counts among the user's successful renders (which the
        // feedback ask waits for); the self-tests' sample films do not.
        bool countsSuccess = true;

        static Services builtIn();
    };

    explicit RenderCoordinator(SpendLedger& ledger, QObject* parent = nullptr);
    RenderCoordinator(SpendLedger& ledger, Services services, QObject* parent = nullptr);
    // Stops a running render; what it already wrote stays.
    ~RenderCoordinator() override;

    // Plugs in the cover renderer; takes effect from the next request.
    void setCoverRenderer(CoverRenderer covers);

    // Asked before a launch or a retry that may generate paid AI clips (the user may be asked
    // about the month's budget first); it calls `proceed` to go on. None: they go on at once.
    using BudgetCheck = std::function<void(const RenderRequest& request, std::function<void()> proceed)>;
    void setBudgetCheck(BudgetCheck check);

    const Status& status() const { return m_status; }
    bool isRendering() const { return m_status.kind == Status::Kind::rendering; }
    const QString& projectName() const { return m_projectName; }
    const std::optional<QUuid>& projectID() const { return m_projectID; }
    const QList<SharePreset>& presets() const { return m_presets; }
    const QHash<SharePreset, TargetProgress>& progressByTarget() const { return m_progressByTarget; }
    // The mean of the progress lines; 0 without any.
    double overallFraction() const;
    // The request a retry would run again.
    const std::optional<RenderRequest>& lastRequest() const { return m_request; }
    // US dollars of AI clips the running or last render entered in the ledger.
    double spentThisRender() const { return m_spentThisRender; }

    // Ignored while rendering. Starts unasked: user-facing roads go through launch().
    void start(RenderRequest request);
    // The render sheet's way in: start() behind the budget check.
    void launch(RenderRequest request);
    void cancel();
    // Runs the last request again, behind the budget check, unless rendering or none was started.
    void retry();
    // Ignored while rendering.
    void dismissResult();

signals:
    void changed();
    // Every stage the running render reports, as it reaches the main thread, before it is folded
    // into its progress line; the command line prints them as they come.
    void stageReported(const SharePreset& preset, const RenderStage& stage);

private:
    struct Run;

    void run();
    // One preset group has ended; the last to end settles the films.
    void childEnded(const std::shared_ptr<Run>& run, RenderPipeline::Result result);
    void finishFilms();
    void complete(const QList<QString>& results);
    void fail(const RenderPipelineError& error);
    void apply(const RenderStage& stage, const SharePreset& preset, quint64 runID);

    // Through the budget check when the request may generate paid AI clips.
    void startChecked(RenderRequest request);

    SpendLedger& m_ledger;
    Services m_services;
    BudgetCheck m_budgetCheck;
    // Its own workers: a render holds them for minutes, and the shared pool must stay free.
    std::unique_ptr<Tasks> m_tasks;

    Status m_status;
    QString m_projectName;
    std::optional<QUuid> m_projectID;
    QList<SharePreset> m_presets;
    QHash<SharePreset, TargetProgress> m_progressByTarget;
    std::optional<RenderRequest> m_request;
    std::shared_ptr<Run> m_run;
    quint64 m_runCount = 0;
    double m_spentThisRender = 0;
};
