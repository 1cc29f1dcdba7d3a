#pragma once

#include "Models/Listing/MotionEnergy.h"
#include "Models/Listing/RenderFormat.h"
#include "Services/Composition/Job/FilmRender.h"
#include "Services/Composition/Job/RenderJob.h"
#include "Services/Composition/Job/RenderPipelineError.h"
#include "Services/Composition/Job/RenderStage.h"
#include "Services/Composition/Job/StudioClip.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <expected>
#include <functional>
#include <stop_token>

class VideoGenerator;

// The one way a render job becomes film files: it holds the job's folders open, hands the size
// cap to the renderer (which keeps to it where it can) and applies it to what comes out,
// chooses the film-style renderer that fits the job and, above normal resolution, makes the
// locally animated shots again at the film's size. It draws nothing itself and keeps no state,
// so several renders may run through it at once.
class RenderPipeline {
public:
    using Progress = FilmRender::Progress;
    // The films written: the film first, then its clean copy when one was made.
    using Result = FilmRender::Result;
    using StudioClip = ::StudioClip;

    enum class Route { ririv, rush, walkthrough, composited, kenBurns };

    using FilmRenderer = std::function<Result(const RenderJob&, RenderFormat, const Progress&, std::stop_token)>;
    using ClipFilmRenderer =
        std::function<Result(const RenderJob&, RenderFormat, VideoGenerator*, const Progress&, std::stop_token)>;

    // The renderers and services the entry hands work to. One left empty is a film style this
    // build cannot render; an empty studio writer leaves studio shots as they are.
    struct Renderers {
        ClipFilmRenderer composited;
        ClipFilmRenderer walkthrough;
        FilmRenderer kenBurns;
        FilmRenderer ririv;
        FilmRenderer rush;
        std::function<std::expected<void, RenderPipelineError>(const StudioClip&, const QString& path, std::stop_token)>
            studioClip;
        std::function<void(const QString& path, double capMB, std::stop_token)> capFileSize;
        // The shots' files that are not there (missingFiles below); left empty, none is looked for.
        std::function<QStringList(const RenderJob&, RenderFormat, bool hasGenerator)> missingFiles;

        static Renderers builtIn();
    };

    explicit RenderPipeline(Renderers renderers = Renderers::builtIn());

    // Works on its own copy of the job. `generator` may be null: then no AI clip is made.
    // `progress` may be called from any thread.
    Result render(const RenderJob& job, RenderFormat format, VideoGenerator* generator, const Progress& progress,
                  std::stop_token stop = {}) const;

    // Which renderer a job goes to, for a job with shots and no size cap.
    static Route route(const RenderJob& job, RenderFormat format, bool hasGenerator);
    // The files of the shots that route reads which are not there, each once, in film order:
    // a render is refused naming all of them before anything is drawn.
    static QStringList missingFiles(const RenderJob& job, RenderFormat format, bool hasGenerator);
    // The names of missingFiles, as the refusal gives them.
    static QStringList fileNames(const QStringList& paths);
    // The shots whose files the route reads: the film styles that play one kind only never open
    // the other's files.
    static QList<RenderJob::Photo> shotsRead(const RenderJob& job, RenderFormat format, bool hasGenerator);

    // How a shot's studio recipe is drawn again in a film of this format and scale.
    static StudioClip studioClip(const RenderJob::StudioRecipe& recipe, MotionEnergy energy, RenderFormat format,
                                 double renderScale);

    // "<deliverable, tag or variant>[ (4K, No Disclosure)] – <address or Listing>.mp4" (as
    // FilmRender names them)
    static QString outputFileName(const RenderJob& job, RenderFormat format, bool clean);
    static QString outputFileName(const QString& deliverableName, const QString& address, const QString& fileTag,
                                  const QString& variantSuffix, double renderScale, bool clean);

    // Told the value in US dollars of an AI clip taken from the cache instead of being made.
    // Set once at start-up, before any render; called on whatever thread reports a reuse. The
    // hook is held by ClipMetering, which reports the reuses.
    static void setMeterCacheReuse(std::function<void(double)> meter);
    static const std::function<void(double)>& meterCacheReuse();

private:
    Result renderRouted(const RenderJob& job, RenderFormat format, VideoGenerator* generator, const Progress& progress,
                        std::stop_token stop) const;
    // Returns the clips it wrote, for removal once the film is made.
    QList<QString> preRenderStudioShots(RenderJob& job, RenderFormat format, std::stop_token stop) const;

    Renderers m_renderers;
};
