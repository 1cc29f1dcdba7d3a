/*
 * Renders one throwaway draft at a time on a worker and reports back through signals. start() ends
 * the draft before it, prepares the folder and the job, and hands copies to the task; for a cut
 * with AI clips the worker first counts the missing ones and renders if there are none.
 * m_generation joins the two sides: start() and cancel() change it, and a report or result
 * carrying an older number is dropped. m_stage doubles as the running flag.
 */
#include "Features/Render/DraftPreview.h"

#include "Features/Render/CachedClipsOnly.h"
#include "Features/Render/RenderSheetRules.h"
#include "Platform/AccessSession.h"
#include "Platform/StandardFolders.h"
#include "Services/Composition/ClipPlanning/ClipUnits.h"
#include "Support/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <filesystem>
#include <variant>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// How a draft ended on its worker.
struct Outcome {
    int missing = 0;
    RenderPipeline::Result result = std::unexpected(RenderPipelineError::cancelled());
};

bool inCache(const QString& cacheDirectory, const QString& key)
{
    return !key.isEmpty() && QFileInfo::exists(cacheDirectory + u'/' + key + QStringLiteral(".mp4"));
}

}  // namespace

DraftPreview::Services DraftPreview::builtIn()
{
    return {RenderPipeline(), AppPaths::renderCache(), defaultFolder()};
}

DraftPreview::DraftPreview(Services services, QObject* parent) : QObject(parent), m_services(std::move(services))
{
}

DraftPreview::~DraftPreview()
{
    // The new number makes late reports stale. end() is not called, so no stageChanged goes out
    // during destruction.
    ++m_generation;
    m_task.cancel();
}

QString DraftPreview::defaultFolder()
{
    const QString caches = StandardFolders::caches();
    if (caches.isEmpty())
        return QString();
    return caches + QStringLiteral("/Quintara/QuintaraPreview");
}

void DraftPreview::clearFolder(const QString& folder)
{
    if (folder.isEmpty())
        return;
    std::error_code ignored;
    // remove_all takes a link away as a link: neither the folder's own link nor any inside is followed.
    std::filesystem::remove_all(std::filesystem::path(QFile::encodeName(folder).toStdString()), ignored);
}

bool DraftPreview::makePrivateFolder(const QString& folder)
{
    if (folder.isEmpty() || !QDir().mkpath(QFileInfo(folder).absolutePath()))
        return false;
    const QByteArray native = QFile::encodeName(folder);
    ::mkdir(native.constData(), 0700);
    struct stat info {};
    // lstat looks at the entry itself, so a link to a folder fails S_ISDIR. The test also settles
    // what mkdir left open: a folder that already exists is accepted if it belongs to this user,
    // and one with mode 0755 is then changed to 0700.
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return false;
    return (info.st_mode & 0777) == 0700 || ::chmod(native.constData(), 0700) == 0;
}

// Counts units, not distinct clips: two units with the same missing key add 2. For a reframe the
// key looked up is its sourceKey, not the unit's own. An empty key counts as missing.
int DraftPreview::missingClips(const QList<ClipUnit>& units, const QString& cacheDirectory)
{
    int missing = 0;
    for (const ClipUnit& unit : units) {
        if (std::holds_alternative<ClipUnit::KlingPair>(unit.kind) || std::holds_alternative<ClipUnit::KlingBRoll>(unit.kind)) {
            missing += inCache(cacheDirectory, unit.cacheKey) ? 0 : 1;
        } else if (const auto* reframe = std::get_if<ClipUnit::Reframe>(&unit.kind)) {
            missing += inCache(cacheDirectory, reframe->sourceKey) ? 0 : 1;
        }
    }
    return missing;
}

void DraftPreview::start(const Project& listing, RenderJob job, RenderFormat format, KlingQuality quality)
{
    cancel();
    // If the last draft ran as 4, cancel() has moved the number to 5 and this makes it 6, so
    // reports still holding 4 no longer match.
    const quint64 generation = ++m_generation;
    job.alsoCleanCopy = false;
    job.renderScale = 0.5;
    job.meterAIClip = {};
    clearFolder(m_services.folder);
    // When the folder cannot be had, the render's own failure says so.
    if (!makePrivateFolder(m_services.folder))
        job.outputFolder = QString();
    else
        job.outputFolder = m_services.folder;
    const bool usesAI = listing.cutUsesAI(format);
    m_stage = QStringLiteral("Preparing…");
    emit stageChanged();

    const QPointer<DraftPreview> self(this);
    const auto progress = [self, generation](const RenderStage& stage) {
        Tasks::postTo(nullptr, [self, generation, stage] {
            // A report that arrives after the draft has ended never brings the line back.
            if (!self || self->m_generation != generation || !self->m_stage)
                return;
            self->m_stage = RenderSheetRules::stageText(stage);
            emit self->stageChanged();
        });
    };
    // The task holds copies and no `this`, so the worker does not read members that the main
    // thread may change meanwhile.
    auto work = [pipeline = m_services.pipeline, cache = m_services.cacheDirectory, refs = listing.allFolderRefs(), job,
                 format, usesAI, quality, progress](std::stop_token stop) {
        Outcome outcome;
        CachedClipsOnly cachedOnly(quality);
        if (usesAI) {
            const auto access = AccessSession::make(refs);
            outcome.missing = missingClips(ClipUnits::units(job, format, cachedOnly, cache), cache);
            if (outcome.missing > 0)
                return outcome;
        }
        outcome.result = pipeline.render(job, format, usesAI ? &cachedOnly : nullptr,
                                         progress, stop);
        return outcome;
    };
    m_task = Tasks::shared().run(std::move(work), this, [this, generation](Outcome outcome) {
        // A stale result has to leave before end(), which would otherwise clear the stage of a
        // newer draft.
        if (generation != m_generation)
            return;
        end();
        // Tested before the result: a refused draft still carries the initial cancelled error, and
        // the last branch would pass over it in silence.
        if (outcome.missing > 0) {
            emit failed(RenderSheetRules::missingClipText(outcome.missing));
        } else if (outcome.result) {
            emit finished(outcome.result->isEmpty() ? QString() : outcome.result->first());
        } else if (!outcome.result.error().isCancelled()) {
            emit failed(QStringLiteral("Preview failed: ") + outcome.result.error().description());
        }
    });
}

void DraftPreview::cancel()
{
    ++m_generation;
    m_task.cancel();
    m_task = {};
    end();
}

void DraftPreview::end()
{
    if (!m_stage)
        return;
    // Cleared before the signal, so a slot sees isRunning() as false, and a cancel() made from
    // that slot finds nothing left to end.
    m_stage.reset();
    emit stageChanged();
}
