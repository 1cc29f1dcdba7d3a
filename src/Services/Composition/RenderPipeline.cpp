/*
 * Checks a job, picks one of five routes for it and calls the renderer held for that route.
 * render() turns away an empty, stopped or incomplete job and applies the size cap; renderRouted()
 * makes the choice and, on the composited and kenBurns routes, may first swap studio shots for
 * temporary clips in a copy of the job. route() is the one decision behind renderRouted(),
 * shotsRead() and missingFiles(), so the files looked for are those of the renderer that will run.
 * Work goes out through the functions in Renderers, which builtIn() fills with the real ones.
 */
#include "Services/Composition/RenderPipeline.h"

#include "Models/Presets/RirivStyle.h"
#include "Platform/AccessSession.h"
#include "Services/Composition/ClipPlanning/ClipMetering.h"
#include "Services/Composition/Composited/CompositedFilm.h"
#include "Services/Composition/MediaTools/FileSizeCap.h"
#include "Services/Composition/Ririv/RirivFilm.h"
#include "Services/Composition/Rush/RushFilm.h"
#include "Services/Composition/Stills/StillClips.h"
#include "Services/Composition/Stills/StillsFilm.h"
#include "Services/Composition/Walkthrough/WalkthroughFilm.h"
#include "Support/AppPaths.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

bool hasVideo(const RenderJob& job)
{
    return std::ranges::any_of(job.photos, [](const RenderJob::Photo& p) { return p.kind == MediaKind::video; });
}

bool hasStill(const RenderJob& job)
{
    return std::ranges::any_of(job.photos, [](const RenderJob::Photo& p) { return p.kind == MediaKind::still; });
}

// The zoom at which a studio shot's default push ends, starting from 1.0: calm ends 12 per cent
// closer, energetic 19.2 per cent.
double pushInZoom(MotionEnergy energy)
{
    switch (energy) {
    case MotionEnergy::calm:
        return 1.12;
    case MotionEnergy::moderate:
        return 1.156;
    case MotionEnergy::energetic:
        return 1.192;
    }
    // Reached only by a value outside the enum, which is treated as calm.
    return 1.12;
}

RenderPipelineError notAvailable()
{
    return RenderPipelineError::failed(QStringLiteral("This film style cannot be rendered by this version of Quintara."));
}

}  // namespace

RenderPipeline::Renderers RenderPipeline::Renderers::builtIn()
{
    Renderers renderers;
    renderers.capFileSize = [](const QString& path, double capMB, std::stop_token stop) {
        FileSizeCap::apply(path, capMB, stop);
    };
    renderers.composited = [](const RenderJob& job, RenderFormat format, VideoGenerator* generator,
                              const Progress& progress, std::stop_token stop) {
        return CompositedFilm::render(job, format, generator, progress, stop);
    };
    renderers.walkthrough = [](const RenderJob& job, RenderFormat format, VideoGenerator* generator,
                               const Progress& progress, std::stop_token stop) -> Result {
        // The route sends a walkthrough here only with a generator.
        if (!generator)
            return std::unexpected(notAvailable());
        // A cut that also holds videos or studio stills comes back once its AI clips exist, to be
        // composed like any film without a generator.
        const auto composeMixed = [](const RenderJob& mixed, RenderFormat mixedFormat, const Progress& mixedProgress,
                                     std::stop_token mixedStop) {
            // This goes through render() again from the start, with its checks and size cap. With
            // a null generator route() cannot answer walkthrough, so the call does not come back
            // here a second time.
            return RenderPipeline().render(mixed, mixedFormat, nullptr, mixedProgress, mixedStop);
        };
        return WalkthroughFilm::render(job, format, *generator, progress, stop, composeMixed);
    };
    renderers.kenBurns = [](const RenderJob& job, RenderFormat format, const Progress& progress, std::stop_token stop) {
        return StillsFilm::render(job, format, progress, stop);
    };
    renderers.ririv = [](const RenderJob& job, RenderFormat format, const Progress& progress, std::stop_token stop) {
        return RirivFilm::render(job, format, progress, stop);
    };
    renderers.rush = [](const RenderJob& job, RenderFormat format, const Progress& progress, std::stop_token stop) {
        return RushFilm::render(job, format, progress, stop);
    };
    renderers.missingFiles = &RenderPipeline::missingFiles;
    renderers.studioClip = [](const StudioClip& clip, const QString& path, std::stop_token stop) {
        return StillClips::writeStudioClip(clip, path, stop);
    };
    return renderers;
}

RenderPipeline::RenderPipeline(Renderers renderers) : m_renderers(std::move(renderers)) {}

// The tests run from the most particular to the most general, and their order matters. A
// walkthrough job with a still and a video goes to walkthrough when there is a generator; without
// one, the video sends it to composited. Plain stills with no generator and no disclosure fall
// through to kenBurns.
RenderPipeline::Route RenderPipeline::route(const RenderJob& job, RenderFormat format, bool hasGenerator)
{
    // A horizontal film ignores this recipe and is routed by the tests below.
    if (job.pacingRecipe == PacingRecipe::ririv && format != RenderFormat::horizontal16x9) {
        // A job without a style falls back to the built-in one, as RirivFilm::plan does, so the
        // route and the renderer judge by the same style.
        const RirivStyle style = job.ririvStyle.value_or(RirivStyle::builtInRiriv());
        return style.videoMode ? Route::rush : Route::ririv;
    }
    if (job.walkthrough && hasGenerator && hasStill(job))
        return Route::walkthrough;
    if (hasVideo(job) || hasGenerator || job.discloseAnimatedStills)
        return Route::composited;
    return Route::kenBurns;
}

RenderPipeline::Result RenderPipeline::render(const RenderJob& job, RenderFormat format, VideoGenerator* generator,
                                              const Progress& progress, std::stop_token stop) const
{
    if (job.photos.isEmpty())
        return std::unexpected(RenderPipelineError::emptyCut(enumLabel(laneOf(format))));
    if (stop.stop_requested())
        return std::unexpected(RenderPipelineError::cancelled());

    // Held until the last film file is written, whichever way the render ends.
    const auto access = AccessSession::make(job.accessScopes);
    // Comes after the access session is made, so that the files are looked for while the job's
    // folders are held open. With no function set, the check is skipped.
    if (const QStringList missing =
            m_renderers.missingFiles ? m_renderers.missingFiles(job, format, generator != nullptr) : QStringList();
        !missing.isEmpty())
        return std::unexpected(RenderPipelineError::filesMissing(fileNames(missing)));

    // A limit of zero or less counts as no limit.
    if (job.fileSizeCapMB && *job.fileSizeCapMB > 0) {
        // The renderer keeps to the limit in its one pass wherever the film's length and bit rate
        // already tell; the cap then encodes again only a film that came out larger after all.
        Result films = renderRouted(job, format, generator, progress, stop);
        // A failed render has nothing to cap. The film and its other copy are capped one by one,
        // and since the cap reports nothing back, the list is returned as the renderer gave it.
        if (films && m_renderers.capFileSize) {
            for (const QString& film : *films)
                m_renderers.capFileSize(film, *job.fileSizeCapMB, stop);
        }
        return films;
    }
    return renderRouted(job, format, generator, progress, stop);
}

RenderPipeline::Result RenderPipeline::renderRouted(const RenderJob& job, RenderFormat format, VideoGenerator* generator,
                                                    const Progress& progress, std::stop_token stop) const
{
    const Route chosen = route(job, format, generator != nullptr);
    // Calling an empty std::function would throw, so a style without a renderer becomes an
    // ordinary error here and in runWithClips.
    auto run = [&](const FilmRenderer& renderer, const RenderJob& working) -> Result {
        return renderer ? renderer(working, format, progress, stop) : std::unexpected(notAvailable());
    };
    auto runWithClips = [&](const ClipFilmRenderer& renderer, const RenderJob& working) -> Result {
        return renderer ? renderer(working, format, generator, progress, stop) : std::unexpected(notAvailable());
    };

    switch (chosen) {
    // These three routes get the caller's job as it is; their studio shots are not drawn again.
    case Route::rush:
        return run(m_renderers.rush, job);
    case Route::ririv:
        return run(m_renderers.ririv, job);
    case Route::walkthrough:
        return runWithClips(m_renderers.walkthrough, job);
    case Route::composited:
    case Route::kenBurns:
        break;
    }

    // A copy, because preRenderStudioShots writes new paths into the job and the caller's own must
    // stay as it was.
    RenderJob working = job;
    // The small margin keeps rounding from counting as a larger film: 1.0005 is still normal size,
    // 2.0 is not.
    const QList<QString> studioClips =
        working.renderScale > 1.001 ? preRenderStudioShots(working, format, stop) : QList<QString>();
    // Kept in a variable instead of returned at once, so the temporary clips are removed after a
    // failed render too.
    Result films = chosen == Route::composited ? runWithClips(m_renderers.composited, working)
                                               : run(m_renderers.kenBurns, working);
    // The clips were only inputs of this film; nothing else knows their names.
    for (const QString& clip : studioClips)
        QFile::remove(clip);
    return films;
}

// From three stills and one video, ririv reads the three stills and rush the one video; the other
// routes read all four.
QList<RenderJob::Photo> RenderPipeline::shotsRead(const RenderJob& job, RenderFormat format, bool hasGenerator)
{
    const Route chosen = route(job, format, hasGenerator);
    QList<RenderJob::Photo> read;
    for (const RenderJob::Photo& photo : job.photos)
        if (!(chosen == Route::ririv && photo.kind != MediaKind::still) &&
            !(chosen == Route::rush && photo.kind != MediaKind::video))
            read.append(photo);
    return read;
}

QStringList RenderPipeline::missingFiles(const RenderJob& job, RenderFormat format, bool hasGenerator)
{
    QStringList missing;
    for (const RenderJob::Photo& photo : shotsRead(job, format, hasGenerator)) {
        // An empty path is no file the user can look for; the renderer says what it lacks.
        if (photo.path.isEmpty() || missing.contains(photo.path) || QFileInfo::exists(photo.path))
            continue;
        missing.append(photo.path);
    }
    return missing;
}

// Names are not made distinct: two missing files called the same in different folders give the
// name twice.
QStringList RenderPipeline::fileNames(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths)
        names.append(QFileInfo(path).fileName());
    return names;
}

RenderPipeline::StudioClip RenderPipeline::studioClip(const RenderJob::StudioRecipe& recipe, MotionEnergy energy,
                                                      RenderFormat format, double renderScale)
{
    StudioClip clip;
    clip.stillPath = recipe.stillPath;
    clip.frameSize = RenderJob::scaledSize(RenderJob::baseSize(format), renderScale);
    clip.duration = recipe.duration;
    clip.parallax = recipe.parallax;
    clip.subjectX = recipe.subjectX;
    // A recipe's own camera move wins; without one the shot gets a slow push towards its subject.
    if (recipe.cameraMove) {
        clip.cameraMove = *recipe.cameraMove;
    } else {
        // An unknown subject counts as the middle, and 1.2 is held to 1.0. The horizontal position
        // stays fixed through the move, so a calm shot goes from zoom 1.0 to 1.12 at the same x.
        // Only the move uses the clamped value; clip.subjectX keeps the recipe's.
        const double x = std::clamp(recipe.subjectX.value_or(0.5), 0.0, 1.0);
        clip.cameraMove = CameraMove{CameraKeyframe{x, 0.5, 1.0}, CameraKeyframe{x, 0.5, pushInZoom(energy)},
                                     MoveEasing::smooth};
    }
    return clip;
}

QList<QString> RenderPipeline::preRenderStudioShots(RenderJob& job, RenderFormat format, std::stop_token stop) const
{
    QList<QString> written;
    if (!m_renderers.studioClip)
        return written;
    for (RenderJob::Photo& photo : job.photos) {
        // After a stop the remaining shots are passed over, but the clips already written are
        // still returned so the caller can remove them.
        if (!photo.studioRecipe || stop.stop_requested())
            continue;
        const QString path = AppPaths::temporaryFile(QStringLiteral("QuintaraPreview"), QStringLiteral("mp4"));
        if (path.isEmpty())
            continue;
        // A shot that cannot be drawn again keeps its clip at the size it was made.
        if (m_renderers.studioClip(studioClip(*photo.studioRecipe, job.motionEnergy, format, job.renderScale), path, stop)) {
            // The path changes only once the new clip exists, so the job does not point at a file
            // that failed. The shot's kind is untouched, which keeps the route already chosen
            // valid.
            photo.path = path;
            written.append(path);
        } else {
            // A writer that failed may have left part of a file behind; removing one that does not
            // exist does no harm.
            QFile::remove(path);
        }
    }
    return written;
}

QString RenderPipeline::outputFileName(const RenderJob& job, RenderFormat format, bool clean)
{
    // RirivFilm::render asks the same function for its names, so a name given here matches the
    // file it writes.
    return FilmRender::outputFileName(job, format, clean);
}

QString RenderPipeline::outputFileName(const QString& deliverableName, const QString& address, const QString& fileTag,
                                       const QString& variantSuffix, double renderScale, bool clean)
{
    return FilmRender::outputFileName(deliverableName, address, fileTag, variantSuffix, renderScale, clean);
}

void RenderPipeline::setMeterCacheReuse(std::function<void(double)> meter) { ClipMetering::setReuseHook(std::move(meter)); }

const std::function<void(double)>& RenderPipeline::meterCacheReuse() { return ClipMetering::reuseHook(); }
