/*
 * Turns one render request at a time into films and covers and settles its outcome. start() stores
 * the request and run() splits its presets into at most two groups, each a worker task.
 * childEnded() gathers their results, finishFilms() sorts the films and starts the covers, and
 * complete() or fail() lets go of the run and publishes the final status. Workers use their own
 * copies and post progress and spending back, where a run's id or pointer tells a late report from
 * a current one.
 */
#include "Services/Composition/RenderCoordinator.h"

#include "Platform/Defaults.h"
#include "Platform/Media/MediaFrameReader.h"
#include "Platform/Tasks.h"
#include "Support/RenderLog.h"
#include "Support/SpendLedger.h"
#include "Support/StyleMemory.h"
#include "Support/Telemetry.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <expected>

namespace {

// The stored name of the counter: under another name the count would begin again from nothing.
const QString kSuccessCountKey = QStringLiteral("successfulRenderCount");

using GroupResult = RenderPipeline::Result;

// Both callers sort out cancellations first, so the cancelled kind is listed here only to complete
// the switch; it would end as a plain description like failed.
RenderFailure failureOf(const RenderPipelineError& error)
{
    switch (error.kind) {
    case RenderPipelineError::Kind::imageLoadFailed:
    case RenderPipelineError::Kind::filesMissing:
        return RenderFailure::imageLoadFailed();
    case RenderPipelineError::Kind::clipGenerationFailed:
        return RenderFailure::clipGenerationFailed(error.underlying);
    case RenderPipelineError::Kind::noPhotos:
        return RenderFailure::noPhotos();
    case RenderPipelineError::Kind::outOfCredits:
        return RenderFailure::outOfCredits();
    case RenderPipelineError::Kind::cancelled:
    case RenderPipelineError::Kind::failed:
        break;
    }
    return RenderFailure::other(error.description());
}

// The 16:9 presets, then every other, each in request order; a group without presets is left out.
QList<QList<SharePreset>> presetGroups(const QList<SharePreset>& presets)
{
    // For A (16:9), B (9:16), C (16:9) and D (4:5) the result is {A, C} and {B, D}. With 16:9
    // presets alone there is one group, and so one worker.
    QList<SharePreset> horizontal;
    QList<SharePreset> other;
    for (const SharePreset& preset : presets)
        (preset.format == RenderFormat::horizontal16x9 ? horizontal : other).append(preset);
    QList<QList<SharePreset>> groups;
    for (QList<SharePreset>* group : {&horizontal, &other})
        if (!group->isEmpty())
            groups.append(*group);
    return groups;
}

// A request the sheet never builds: a preset twice, or one without its job.
std::optional<QString> malformed(const RenderRequest& request)
{
    // Progress lines and jobs are both keyed by preset: a repeated preset would share one line,
    // and a preset without a job would be rendered from an empty default one.
    QSet<SharePreset> seen;
    for (const SharePreset& preset : request.presets) {
        if (seen.contains(preset))
            return QStringLiteral("The render lists “%1” twice.").arg(preset.name);
        if (!request.jobsByPreset.contains(preset))
            return QStringLiteral("The render has no job for “%1”.").arg(preset.name);
        seen.insert(preset);
    }
    return std::nullopt;
}

std::optional<CoverRequest> coverRequest(const RenderRequest& request)
{
    // The checks stand before the config is dereferenced below. A request that lacks heroes or
    // formats is no error; the render then ends with its films alone.
    if (!request.includeThumbnails || !request.thumbnailConfig || request.thumbnailConfig->heroes.isEmpty()
        || request.thumbnailFormats.isEmpty())
        return std::nullopt;
    const ThumbnailConfig& config = *request.thumbnailConfig;
    CoverRequest covers;
    for (const ThumbnailHero& hero : config.heroes)
        covers.candidates.append(CoverCandidate{{}, hero.cropCenterX, hero.source});
    covers.headline = config.headline.isEmpty() ? request.project.headlineLabel : config.headline;
    // A pattern that is unset, or stored as text that matches no known value, falls back to the
    // one chosen from the listing's price.
    const std::optional<CoverPattern> pattern =
        config.pattern ? enumFromStored<CoverPattern>(*config.pattern) : std::nullopt;
    covers.pattern = pattern ? *pattern : autoCoverPattern(request.project.price);
    covers.project = request.project;
    covers.theme = request.thumbnailTheme;
    covers.logoPath = request.thumbnailLogoPath;
    if (config.showAgentPhoto)
        covers.agentPhotoPath = request.thumbnailAgentPhotoPath;
    covers.formats = request.thumbnailFormats;
    covers.outputFolder = request.thumbnailFolder;
    covers.accessScopes = request.thumbnailScopes;
    return covers;
}

}  // namespace

// One request on its way. Lives on the main thread; the workers never see it.
struct RenderCoordinator::Run {
    // Spending and progress reports carry this number instead of the run itself. It starts at 1,
    // as the counter is raised before it is read.
    quint64 id = 0;
    RenderRequest request;
    QList<TaskHandle> children;
    // Groups that have not reported yet. It is counted down on the main thread, so a plain int is
    // enough.
    int pending = 0;
    QList<QString> films;
    std::optional<RenderPipelineError> failure;
    // Set by cancel() and read by fail(), so that a real error which crosses the user's cancel
    // still ends in idle and not in a failure message.
    bool cancelled = false;
    TaskHandle covers;
    // What its own readers met: those that answer to its workers' stop tokens.
    std::shared_ptr<MediaDamageNotes::Collector> damage = std::make_shared<MediaDamageNotes::Collector>();
};

RenderCoordinator::Services RenderCoordinator::Services::builtIn()
{
    // Filled by position, so the values must follow the member order of Services. The cover
    // renderer stays empty until setCoverRenderer() supplies one.
    Services services{RenderPipeline(), {}, {}, {}, Clock::system(), true};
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
    : QObject(parent), m_ledger(ledger), m_services(std::move(services)), m_tasks(std::make_unique<Tasks>(3))
{
    // start() and the film tags dereference the clock unchecked, so a missing one is replaced
    // here. The telemetry and recordFailure functions get no such default and must be set by
    // whoever passes Services.
    if (!m_services.clock)
        m_services.clock = Clock::system();
}

// The workers are told to stop and waited for; what they report afterwards finds nobody.
RenderCoordinator::~RenderCoordinator() = default;

void RenderCoordinator::setCoverRenderer(CoverRenderer covers)
{
    m_services.covers = std::move(covers);
}

double RenderCoordinator::overallFraction() const
{
    // Guards the division below. Otherwise every preset weighs the same, whatever its film's
    // length: lines at 0.5 and 1 give 0.75.
    if (m_progressByTarget.isEmpty())
        return 0;
    double sum = 0;
    for (const TargetProgress& line : m_progressByTarget)
        sum += line.fraction;
    return sum / m_progressByTarget.size();
}

void RenderCoordinator::start(RenderRequest request)
{
    // Also the last guard for a budget question answered late, when another render may already be
    // running.
    if (isRendering())
        return;
    m_request = std::move(request);
    const RenderRequest& started = *m_request;
    StyleMemory::markRender(started.project, StyleMemory::folder(), StyleMemory::isEnabled(), *m_services.clock);
    m_projectName = started.project.name;
    m_projectID = started.project.id;
    m_presets = started.presets;
    m_progressByTarget.clear();
    m_spentThisRender = 0;
    // Every preset gets its line at once, so the overall fraction is a mean over all of them from
    // the start and not just over those that have reported.
    for (const SharePreset& preset : started.presets)
        m_progressByTarget.insert(preset, {QStringLiteral("Waiting…"), 0});
    m_status = Status::rendering();
    emit changed();
    run();
}

void RenderCoordinator::cancel()
{
    if (!m_run)
        return;
    // Only asks for a stop. The status stays at rendering until the tasks have reported back, so
    // no new render can begin while a worker is still busy.
    m_run->cancelled = true;
    for (TaskHandle& child : m_run->children)
        child.cancel();
    m_run->covers.cancel();
}

void RenderCoordinator::retry()
{
    // The request is passed as a copy, so start() can overwrite m_request with it.
    if (m_request && !isRendering())
        startChecked(*m_request);
}

void RenderCoordinator::dismissResult()
{
    if (isRendering())
        return;
    // Worked out before the fields are cleared, so a second dismissal emits nothing. The stored
    // request is kept, and retry() still works after a dismissal.
    const bool change = m_status != Status::idle() || !m_progressByTarget.isEmpty() || !m_presets.isEmpty();
    m_status = Status::idle();
    m_progressByTarget.clear();
    m_presets.clear();
    if (change)
        emit changed();
}

void RenderCoordinator::run()
{
    auto run = std::make_shared<Run>();
    run->id = ++m_runCount;
    run->request = *m_request;
    // Callbacks hold this same pointer and compare it with m_run. As they keep the run alive, a
    // later run can never have the same address and be mistaken for it.
    m_run = run;

    // A faulty request takes the ordinary failure path, but queued, so that start() has returned
    // before the render ends.
    if (const std::optional<QString> fault = malformed(run->request)) {
        run->failure = RenderPipelineError::failed(*fault);
        QMetaObject::invokeMethod(this, [this, run] { if (m_run == run) finishFilms(); }, Qt::QueuedConnection);
        return;
    }

    const QList<QList<SharePreset>> groups = presetGroups(run->request.presets);
    // Set to the full number before any task starts, so the first group to end cannot be taken for
    // the last.
    run->pending = static_cast<int>(groups.size());
    if (groups.isEmpty()) {
        // Never within start(): the caller sees the render begin before it ends.
        QMetaObject::invokeMethod(this, [this, run] { if (m_run == run) finishFilms(); }, Qt::QueuedConnection);
        return;
    }

    const QPointer<RenderCoordinator> self(this);
    const quint64 runID = run->id;
    const Project project = run->request.project;
    // Money spent is entered in the ledger even when the coordinator has gone or the render failed.
    const QPointer<SpendLedger> ledger(&m_ledger);
    // Handed to the jobs and called from the workers, so it captures only values and guarded
    // pointers, which are looked at after the post.
    const std::function<void(double)> meter = [ledger, self = QPointer<RenderCoordinator>(this), runID = run->id,
                                               clock = m_services.clock, projectID = project.id,
                                               name = project.name](double amountUSD) {
        Tasks::postTo(nullptr, [ledger, self, runID, clock, projectID, name, amountUSD] {
            // Written as a negation so that a NaN amount is turned away along with zero and
            // negative ones.
            if (!ledger || !(amountUSD > 0))
                return;
            SpendEntry entry{QUuid::createUuid(), projectID, SpendProvider::fal, QStringLiteral("AI Cinematic clip"),
                             amountUSD, clock->now(), false, name};
            // An entry the ledger refuses is neither saved nor added to the receipt. The check
            // below compares with m_runCount and not m_run, so spending posted after the render
            // has ended still counts until the next one starts.
            if (!ledger->append(std::move(entry)))
                return;
            ledger->save();
            // The receipt names what this render spent, not what another run of the listing did.
            if (self && self->m_runCount == runID)
                self->m_spentThisRender += amountUSD;
        });
    };

    for (const QList<SharePreset>& group : groups) {
        // Everything is captured by value: the worker touches no member of the coordinator, which
        // may be gone before the task ends.
        auto work = [pipeline = m_services.pipeline, clock = m_services.clock, group, request = run->request, meter,
                     self, runID, damage = run->damage](std::stop_token stop) -> GroupResult {
            // Declared outside the loop so that it stands for the whole group. Both groups and the
            // covers share the run's one collector, which complete() reads.
            const MediaDamageNotes::Listening listening(damage, stop);
            QList<QString> films;
            for (const SharePreset& preset : group) {
                // Looked at between films; within a film the pipeline gets the token itself. Films
                // of this group that were already finished are not listed in the result.
                if (stop.stop_requested())
                    return std::unexpected(RenderPipelineError::cancelled());
                // Stays null for a preset whose cut uses no AI, even when the request brings a
                // generator for the others.
                VideoGenerator* generator =
                    request.project.cutUsesAI(preset.format) ? request.klingGenerator.get() : nullptr;
                RenderJob job = request.jobsByPreset.value(preset);
                job.meterAIClip = meter;
                // Written in the pass that writes each film, so no film is copied to tag it.
                job.filmTags = MetadataStamper::tags(MetadataStamper::items(job, *clock));
                const auto progress = [self, preset, runID](const RenderStage& stage) {
                    Tasks::postTo(nullptr, [self, preset, runID, stage] {
                        if (self)
                            self->apply(stage, preset, runID);
                    });
                };
                // The first film that fails ends its group: the presets after it are not tried.
                const RenderPipeline::Result written = pipeline.render(job, preset.format, generator, progress, stop);
                if (!written)
                    return std::unexpected(written.error());
                films += *written;
            }
            return films;
        };
        run->children.append(m_tasks->run(std::move(work), this, [this, run](GroupResult result) {
            childEnded(run, std::move(result));
        }));
    }
}

// Say the 16:9 group runs out of credits while the other still works: pending drops from 2 to 1,
// the error is kept and the sibling is told to stop. Its cancelled result then leaves the error in
// place, pending reaches 0 and fail() reports the credits. Had the cancelled result come first,
// the real error would have replaced it.
void RenderCoordinator::childEnded(const std::shared_ptr<Run>& run, GroupResult result)
{
    if (m_run != run)
        return;
    --run->pending;
    if (result) {
        run->films += *result;
    } else {
        // The first real failure names the render; the sibling it cancels only reports a stop.
        if (!run->failure || (run->failure->isCancelled() && !result.error().isCancelled()))
            run->failure = result.error();
        for (TaskHandle& child : run->children)
            child.cancel();
    }
    // Waits for the sibling even after a failure, so the render does not count as over while a
    // worker may still be writing.
    if (run->pending == 0)
        finishFilms();
}

// Reached once per run, either from the last group or from the queued call for a malformed or
// empty request. An empty request has no failure and ends as finished.
void RenderCoordinator::finishFilms()
{
    const std::shared_ptr<Run> run = m_run;
    if (run->failure) {
        fail(*run->failure);
        return;
    }
    // By file name, code unit by code unit, keeping equal names in the order they came.
    std::ranges::stable_sort(run->films, [](const QString& a, const QString& b) {
        // The groups end in no fixed order, so without the sort the list could differ from run to
        // run. Capitals come first: “B.mp4” stands before “a.mp4”.
        return QFileInfo(a).fileName().compare(QFileInfo(b).fileName(), Qt::CaseSensitive) < 0;
    });
    const std::optional<CoverRequest> covers = coverRequest(run->request);
    if (!covers || !m_services.covers) {
        complete(run->films);
        return;
    }
    auto work = [render = m_services.covers, request = *covers, damage = run->damage](std::stop_token stop) {
        const MediaDamageNotes::Listening listening(damage, stop);
        // Cover texts change no progress line.
        return render(request, [](const QString&) {}, stop);
    };
    run->covers = m_tasks->run(std::move(work), this,
                               [this, run](std::expected<QList<QString>, RenderPipelineError> written) {
                                   if (m_run != run)
                                       return;
                                   QList<QString> results = run->films;
                                   // The films stand whatever becomes of the covers. A cover error
                                   // is logged but the render still finishes, and a cancel at this
                                   // point finishes it with the films alone.
                                   if (written)
                                       results += *written;
                                   else if (!written.error().isCancelled())
                                       m_services.recordFailure(failureOf(written.error()), QStringLiteral("cover"));
                                   complete(results);
                               });
}

void RenderCoordinator::complete(const QList<QString>& results)
{
    // This and the damage texts are read before the reset below, which clears m_run.
    const auto presetCount = static_cast<double>(m_run->request.presets.size());
    const QStringList damaged = m_run->damage->texts();
    // The results may be the run's own film list; finishFilms() still holds the run, so the
    // reference outlives this reset.
    m_run.reset();
    m_status = Status::finished(results, damaged);
    m_services.telemetry(QStringLiteral("Render.completed"), {}, presetCount);
    if (m_services.countsSuccess) {
        Defaults& defaults = Defaults::standard();
        defaults.setInt(kSuccessCountKey, defaults.intValue(kSuccessCountKey).value_or(0) + 1);
    }
    emit changed();
}

void RenderCoordinator::fail(const RenderPipelineError& error)
{
    // The error may lie inside the run, so the local pointer keeps it alive. With m_run empty,
    // progress that arrives later is dropped.
    const std::shared_ptr<Run> run = std::exchange(m_run, nullptr);
    if (error.isCancelled() || run->cancelled) {
        m_status = Status::idle();
        m_progressByTarget.clear();
        emit changed();
        return;
    }
    QList<RenderFormat> formats;
    for (const SharePreset& preset : run->request.presets)
        formats.append(preset.format);
    m_services.recordFailure(failureOf(error), RenderLog::formatsLabel(formats));
    // Unlike a cancel, a failure leaves the progress lines as they were, until dismissResult() or
    // the next start().
    m_status = Status::failed(error.description());
    m_services.telemetry(QStringLiteral("Render.failed"), {{QStringLiteral("App.Render.reason"), QStringLiteral("renderError")}},
                         std::nullopt);
    emit changed();
}

void RenderCoordinator::apply(const RenderStage& stage, const SharePreset& preset, quint64 runID)
{
    // A report that arrives after its render ended (or from an earlier one) changes nothing.
    if (!m_run || m_run->id != runID)
        return;
    // Emitted before the comparison below, so listeners also get stages that leave the line
    // unchanged, while changed() is spared for those.
    emit stageReported(preset, stage);
    const TargetProgress line{stage.coordinatorText(), stage.coordinatorFraction()};
    auto existing = m_progressByTarget.find(preset);
    if (existing != m_progressByTarget.end() && *existing == line)
        return;
    m_progressByTarget.insert(preset, line);
    emit changed();
}

void RenderCoordinator::setBudgetCheck(BudgetCheck check)
{
    m_budgetCheck = std::move(check);
}

void RenderCoordinator::launch(RenderRequest request)
{
    if (!isRendering())
        startChecked(std::move(request));
}

void RenderCoordinator::startChecked(RenderRequest request)
{
    // Without a check, without possible AI clips, or with the question already answered, the
    // request goes straight on.
    if (!m_budgetCheck || !request.mayGenerateAI() || request.overBudgetAllowed) {
        start(std::move(request));
        return;
    }
    // The question may stay open while another render starts; start() then drops this one.
    // Answered once, it is not asked again when the same render is retried.
    const QPointer<RenderCoordinator> self(this);
    // If the answer never comes, nothing has changed: the status stays as it was and retry() still
    // means the earlier request.
    m_budgetCheck(request, [self, request]() mutable {
        // The flag is set on the captured copy, hence the mutable lambda, and start() stores it
        // with the request, where retry() finds it.
        request.overBudgetAllowed = true;
        if (self)
            self->start(request);
    });
}
