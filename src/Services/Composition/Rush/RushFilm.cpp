/*
 * Cuts a job's video clips into a fast film timed to the music, and hands the job to RirivFilm
 * when no clip can be used. render measures the clips, checks them for damage and passes the
 * findings to plan, which does the timing without touching files. The planned sources, plus a
 * closing card written as a temporary clip for branded jobs, then go to the compositor in a single
 * request. Clip numbers in a Plan are places in the list videoClips returns, so plan, overlays and
 * render must work from the same job.
 */
#include "Services/Composition/Rush/RushFilm.h"

#include "Platform/Log.h"
#include "Services/Composition/Compositor/ClipCompositor.h"
#include "Services/Composition/Disclosure/FilmDisclosure.h"
#include "Services/Composition/MediaTools/ClipAnalyzer.h"
#include "Services/Composition/Ririv/RirivFilm.h"
#include "Services/Composition/Ririv/RirivHitList.h"
#include "Services/Composition/Ririv/RirivStingCard.h"
#include "Services/Composition/Ririv/RirivStyleLimits.h"
#include "Services/Composition/Ririv/RirivTiming.h"
#include "Services/Composition/Stills/StillSegments.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace RushFilm {

namespace {

using Failure = std::unexpected<RenderPipelineError>;

// Keeps the hook's source range from shrinking to almost nothing at a very short beat.
constexpr double kShortestHook = 0.1;
constexpr double kComposingFraction = 0.2;

// Keeps the job's order, and its positions serve as clip numbers throughout: clipSeconds, lost and
// Plan::clips all refer to them.
QList<RenderJob::Photo> videoClips(const RenderJob& job)
{
    QList<RenderJob::Photo> clips;
    for (const RenderJob::Photo& photo : job.photos)
        if (photo.kind == MediaKind::video)
            clips.append(photo);
    return clips;
}

// Removes the files written on the way when the render leaves, however it leaves.
class TemporaryFiles {
public:
    TemporaryFiles() = default;
    ~TemporaryFiles()
    {
        for (const QString& path : m_paths)
            QFile::remove(path);
    }
    // A copy would remove the same files a second time, possibly while the other holder still
    // needs them.
    TemporaryFiles(const TemporaryFiles&) = delete;
    TemporaryFiles& operator=(const TemporaryFiles&) = delete;

    void add(const QString& path) { m_paths.append(path); }

private:
    QList<QString> m_paths;
};

}  // namespace

// Both clipSeconds and lost run parallel to the job's video clips and may be shorter: a missing
// length counts as 0 and a missing mark as not lost. When no clip can be timed, plans comes back
// empty and render takes that as its cue to fall back.
Plan plan(const RenderJob& job, RenderFormat format, const QList<double>& clipSeconds,
          const std::optional<BeatAnalyzer::Analysis>& analysis, const QList<bool>& lost)
{
    Plan plan;
    plan.renderSize = RenderJob::scaledSize(RenderJob::baseSize(format), job.renderScale);
    plan.style = RirivStyleLimits::usable(job.ririvStyle.value_or(RirivStyle::builtInRiriv()));
    double leadIn = 0;
    if (analysis) {
        const double beat = 60 / analysis->bpm;
        // At 120 bpm the beat is 0.5 s. A tempo giving no positive, finite beat is ignored along
        // with its first-beat offset, and the plan keeps its starting values.
        if (beat > 0 && std::isfinite(beat)) {
            plan.beat = beat;
            plan.analysedBeat = beat;
            leadIn = std::max(analysis->firstBeatOffset, 0.0);
        }
    }

    // An empty pattern is replaced by a hold of 2, which also keeps the modulo below from dividing
    // by zero.
    const QList<qint64> pattern = plan.style.holdPattern.isEmpty() ? QList<qint64>{2} : plan.style.holdPattern;
    const QList<RenderJob::Photo> clips = videoClips(job);
    for (qsizetype i = 0; i < clips.size(); ++i) {
        const RenderJob::Photo& clip = clips[i];
        // Skipping still advances i, so the clips after a lost one keep their hold from the
        // pattern as well.
        if (i < lost.size() && lost[i])
            continue;
        const double length = i < clipSeconds.size() ? clipSeconds[i] : 0;
        const double start = std::max(clip.clip.trimStart, 0.0);
        // A set trim length wins over the measured one. Otherwise a 10 s clip trimmed to start at
        // 3 s offers 7 s, and a start past the end offers 0.
        const double window = clip.clip.trimLength ? *clip.clip.trimLength : std::max(length - start, 0.0);
        // Clips whip at their end and at their start in turn, by their place among all the
        // clips, so leaving one out keeps the others' turns.
        const std::optional<RushMath::Plan> timed =
            RushMath::plan(start, window, pattern[i % pattern.size()], plan.beat, plan.style.rush, i % 2 == 1);
        if (!timed)
            continue;
        // The two lists grow together, so plans[k] always belongs to clip number clips[k].
        plan.clips.append(int(i));
        plan.plans.append(*timed);
    }
    // Leaving here means the code below can rely on a first and a last planned clip.
    if (plan.plans.isEmpty())
        return plan;

    // The hook shows the film's last usable clip for a moment before the first one, so it takes at
    // least two planned clips.
    if (plan.style.modifiers.contains(RirivModifier::preHook) && plan.plans.size() >= 2) {
        const RenderJob::Photo& last = clips[plan.clips.back()];
        ClipSource hook;
        hook.path = last.path;
        hook.inPoint = std::max(last.clip.trimStart, 0.0);
        hook.maxDuration = std::max(plan.beat + leadIn, kShortestHook);
        hook.targetOnScreen = plan.beat + leadIn;
        hook.cropCenterX = last.clip.verticalCropCenterX;
        plan.sources.append(hook);
        plan.hook = true;
        // The hook has used up the wait for the first beat. With a beat of 0.5 s and an offset of
        // 0.3 s it lasts 0.8 s, and the first clip gets nothing extra.
        leadIn = 0;
    }
    // One source is added per plan, behind the hook if there is one, so with a hook sources is one
    // longer than plans.
    for (qsizetype k = 0; k < plan.plans.size(); ++k) {
        const RenderJob::Photo& clip = clips[plan.clips[k]];
        const RushMath::Plan& timed = plan.plans[k];
        ClipSource source;
        source.path = clip.path;
        source.inPoint = timed.windowStart;
        source.maxDuration = timed.sourceLength;
        source.speedSections = timed.sections;
        // The first clip waits for the music's first beat, so every later cut falls on one.
        source.targetOnScreen = timed.targetOnScreen + (k == 0 ? leadIn : 0);
        source.cropCenterX = clip.clip.verticalCropCenterX;
        plan.sources.append(source);
    }
    return plan;
}

OverlayMaterial overlays(const RenderJob& job, const Plan& plan)
{
    const QList<RenderJob::Photo> clips = videoClips(job);
    // Only clips that made it into the plan count: a generated clip that was left out brings no
    // disclosure.
    const bool generated = std::ranges::any_of(plan.clips, [&](int i) { return clips[i].aiGenerated; });
    OverlayMaterial material = generated ? FilmDisclosure::composedOverlays(job, true, false) : OverlayMaterial{};
    material.captionStyle = CaptionStyle::sceneCaption;
    return material;
}

QString stingClipName(RenderFormat format)
{
    // The id keeps two renders of the same format from writing one file.
    return QStringLiteral(".rush-sting-%1-branded-%2.mp4")
        .arg(formatTag(format), QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
}

// Work runs from cheap to costly: the output check comes before music and clip analysis, and
// nothing is composed until the plan holds a clip. A stop is checked between clips and after the
// damage check, and the token is passed on to the writing steps.
FilmRender::Result render(const RenderJob& job, RenderFormat format, const FilmRender::Progress& progress,
                          std::stop_token stop)
{
    const QList<RenderJob::Photo> clips = videoClips(job);
    if (clips.isEmpty())
        return RirivFilm::render(job, format, progress, stop);
    const auto report = [&](const RenderStage& stage) {
        if (progress)
            progress(stage);
    };
    report(RenderStage::preparingImages());
    if (const auto checked = FilmRender::checkOutput(job, format); !checked)
        return Failure(checked.error());

    std::optional<BeatAnalyzer::Analysis> analysis;
    if (job.musicPath)
        analysis = BeatAnalyzer::analyze(*job.musicPath);
    QList<double> seconds;
    // A clip with no good picture costs its own shot only: the film is cut from the others, and
    // the render's damage notes name it.
    QList<ClipCompositor::ClipSpan> starts;
    for (const RenderJob::Photo& clip : clips) {
        if (stop.stop_requested())
            return Failure(RenderPipelineError::cancelled());
        seconds.append(ClipAnalyzer::duration(clip.path));
        starts.append({clip.path, clip.clip.trimStart});
    }
    // Answers are read by the same index as starts; a set entry holds the reason its clip is left
    // out.
    const std::vector<std::optional<QString>> damage = ClipCompositor::lostToDamage(starts, stop);
    // Checked before damage is read, since a stopped run should end as cancelled and not be
    // planned from its findings.
    if (stop.stop_requested())
        return Failure(RenderPipelineError::cancelled());
    QList<bool> lost;
    for (qsizetype i = 0; i < starts.size(); ++i) {
        if (damage[i])
            Log::warning(QStringLiteral("Quintara: the fast-cut film leaves out “%1”: %2").arg(starts[i].path, *damage[i]));
        lost.append(damage[i].has_value());
    }
    Plan planned = plan(job, format, seconds, analysis, lost);
    // Reached when the clips are all damaged or too awkward to time; the temporary card has not
    // been written yet, so nothing needs removing.
    if (planned.plans.isEmpty())
        return RirivFilm::render(job, format, progress, stop);

    const auto madeFolder = FilmRender::readyOutput(job, format);
    if (!madeFolder)
        return Failure(madeFolder.error());
    const QDir& folder = *madeFolder;
    // Lives until render returns, so the card's file is still there while the compositor reads it.
    TemporaryFiles temporary;

    ClipCompositor::Request request;
    request.clips = planned.sources;
    if (job.variant == RenderVariant::branded) {
        const RirivHitList::Split texts = RirivHitList::split(RirivHitList::captionHits(job), planned.style.maxHits);
        // Takes analysedBeat, not beat, so a film without a usable tempo gets the untimed closing
        // length.
        const double length = RirivTiming::stingSeconds(planned.style.stingBeats, planned.analysedBeat);
        if (auto sting = RirivStingCard::segment(job, texts.callToAction, planned.style.hitTreatment,
                                                 planned.renderSize, length)) {
            const QString path = folder.filePath(stingClipName(format));
            // Registered before writing, so a partly written file is removed as well when writing
            // fails or is stopped.
            temporary.add(path);
            if (auto written = StillSegments::writeClip(std::move(*sting), planned.renderSize, path, stop); !written)
                return Failure(written.error());
            // Appended last, the card closes the film; only its path is set, as the clip was
            // already written at its full length.
            ClipSource card;
            card.path = path;
            request.clips.append(card);
        }
    }

    // Plain cuts with no overlap keep the planned lengths; a crossfade would eat into them and
    // move the cuts off the beat.
    request.crossfade = 0;
    request.transitionStyle = TransitionStyle::cut;
    request.renderSize = planned.renderSize;
    request.sound.musicPath = job.musicPath;
    request.sound.duckMusic = job.duckMusic;
    request.sound.musicVolume = job.musicVolume;
    request.sound.voiceoverVolume = 1;
    request.musicStart = 0;
    request.overlays = overlays(job, planned);
    request.tags = job.filmTags;
    request.fileSizeCapMB = job.fileSizeCapMB;

    const QString film = folder.filePath(FilmRender::outputFileName(job, format, false));
    report(RenderStage::renderingVideo(kComposingFraction));
    auto composed = ClipCompositor::compose(request, film, {}, stop);
    // A cancelled composition keeps its own kind of error, so a stop isn't reported as a failed
    // render.
    if (!composed)
        return Failure(composed.error().isCancelled() ? RenderPipelineError::cancelled()
                                                      : RenderPipelineError::failed(composed.error().description()));
    report(RenderStage::done(film));
    // Music left out does not fail the render: the film is reported as done first, then the reason
    // follows.
    if (composed->musicLeftOut)
        report(RenderStage::musicLeftOut(*composed->musicLeftOut));
    return QList<QString>{film};
}

}  // namespace RushFilm
