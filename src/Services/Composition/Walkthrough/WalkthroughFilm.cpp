/*
 * Renders one walkthrough film by filling a WalkthroughCut step by step: the job gives the scenes,
 * then come the reuse table, the clip files and, when the job cuts on the beat, new seconds per
 * unit. Each step reads what an earlier one wrote, so the order in render matters. Once the clips
 * exist, a cut with videos or studio stills leaves through the hand-off; any other becomes an
 * Assembly of clips, durations, voices and intro, which FilmFinishing completes. A failed step or
 * a stop request ends the render early with an error result.
 */
#include "Services/Composition/Walkthrough/WalkthroughFilm.h"

#include "Services/Composition/Audio/BeatAnalyzer.h"
#include "Services/Composition/Cards/CardSpecs.h"
#include "Services/Composition/Cards/TextSpans.h"
#include "Services/Composition/Composited/CompositedTimeline.h"
#include "Services/Composition/Composited/FilmFinishing.h"
#include "Services/Composition/Walkthrough/WalkthroughClips.h"
#include "Services/Composition/Walkthrough/WalkthroughCut.h"
#include "Services/Composition/Walkthrough/WalkthroughHandOff.h"
#include "Services/Composition/Walkthrough/WalkthroughTimeline.h"
#include "Services/VideoGenerator/ClipCache.h"
#include "Support/AppPaths.h"

#include <optional>

namespace WalkthroughFilm {

namespace {

using Failure = std::unexpected<RenderPipelineError>;

// Seconds into a scene clip from which the floating intro takes its backdrop.
constexpr double kIntroSampleSeconds = 0.2;

// Moves the scenes' cuts onto the music's beats, never past the clip made for them, when the
// job cuts on the beat; answers the intro card's length, a whole number of beats then.
double fitToBeats(WalkthroughCut& cut, const RenderJob& job)
{
    if (!job.cutOnBeats || !job.musicPath || cut.unitCount() == 0)
        return job.cardDuration;
    const std::optional<BeatAnalyzer::Analysis> analysis = BeatAnalyzer::analyze(*job.musicPath);
    // Music that cannot be analysed is no error: the film keeps its planned seconds and the intro
    // its own length.
    if (!analysis)
        return job.cardDuration;
    // One cap per unit, in unit order: a scene planned at 4.6 s whose clip was generated at 5 s
    // may grow to 5 s at most, since there are no frames after that.
    QList<std::optional<double>> caps;
    for (int length : cut.lengths)
        caps.append(double(length));
    cut.unitSeconds = CompositedTimeline::beatSnapped(cut.unitSeconds, caps, 0, *analysis);
    // Only the card presentation gets a fitted length. For any other the job's duration is passed
    // on as it stands, although the scenes have already been snapped.
    if (job.introPresentation != IntroPresentation::card)
        return job.cardDuration;
    return CompositedTimeline::fittedIntroLength(job.cardDuration, TransitionStyle::cut, 0, *analysis);
}

// One clip source per scene, in film order, each played for its scene's seconds.
QList<ClipSource> sceneClips(const WalkthroughCut& cut, const RenderJob& job, QSize renderSize)
{
    const bool branded = job.variant == RenderVariant::branded;
    QList<ClipSource> clips;
    for (int i = 0; i < int(cut.unitCount()); ++i) {
        ClipSource clip;
        // A unit without an entry would give an empty path here, not an error, so the clips must
        // have been provisioned before this runs.
        clip.path = cut.clips.value(i);
        clip.maxDuration = cut.unitSeconds.value(i);
        if (const auto reuse = cut.reuse.constFind(i); reuse != cut.reuse.cend()) {
            clip.cropCenterX = reuse->startCenter;
            // An end centre is set only when the window moves: 0.4 to 0.6 pans, while 0.4 to 0.4
            // leaves a fixed crop.
            if (reuse->endCenter != reuse->startCenter)
                clip.cropCenterEndX = reuse->endCenter;
        }
        const RenderJob::Photo& captioned = cut.overlayShot(i);
        clip.overlay = TextSpans::overlayImage(captioned, job, QSizeF(renderSize));
        if (branded)
            clip.overlayKey = TextSpans::overlayKey(captioned);
        clips.append(clip);
    }
    return clips;
}

}  // namespace

FilmRender::Result render(const RenderJob& job, RenderFormat format, const VideoGenerator& generator,
                          const FilmRender::Progress& progress, std::stop_token stop, const HandOff& handOff)
{
    // The progress callback may be empty, and calling an empty std::function throws, so the stages
    // reported here go through this check.
    const auto report = [&progress](const RenderStage& stage) {
        if (progress)
            progress(stage);
    };
    report(RenderStage::preparingImages());

    const QSize renderSize = RenderJob::scaledSize(RenderJob::baseSize(format), job.renderScale);
    auto opened = ClipCache::open(AppPaths::renderCache());
    if (!opened)
        return Failure(RenderPipelineError::failed(opened.error().description()));
    const ClipCache cache = std::move(*opened);

    WalkthroughCut cut = WalkthroughCut::of(job, format);
    if (cut.stills.isEmpty())
        return Failure(RenderPipelineError::noPhotos());
    // Before any clip is paid for.
    if (const auto checked = FilmRender::checkOutput(job, format); !checked)
        return Failure(checked.error());
    // Filled before provisioning, which is given the same cut and can then see which units already
    // have a clip to play.
    cut.reuse = WalkthroughClips::reuseTable(cut, job, generator, cache);

    auto folder = FilmFinishing::WorkFolder::make(QStringLiteral("QuintaraWalk"));
    if (!folder)
        return Failure(folder.error());
    const FilmFinishing::WorkFolder work = std::move(*folder);

    if (auto done = WalkthroughClips::provision(cut, job, generator, cache, report, stop); !done)
        return Failure(done.error());
    // A stop that arrives as provisioning ends is caught here, before the hand-off or the
    // compositing begins.
    if (stop.stop_requested())
        return Failure(RenderPipelineError::cancelled());

    // Comes after provisioning because the rewrite needs the finished clip files, and before the
    // beat fitting, so the rewritten job does not carry seconds snapped here.
    if (WalkthroughHandOff::needed(job)) {
        const RenderJob rewritten = WalkthroughHandOff::rewrite(job, cut);
        if (handOff)
            return handOff(rewritten, format, progress, stop);
        return Failure(RenderPipelineError::failed(
            QStringLiteral("This film style cannot be rendered by this version of Quintara.")));
    }

    report(RenderStage::compositing());
    // This call also rewrites cut.unitSeconds, so it must precede the clips and durations that
    // read them below.
    const double introLength = fitToBeats(cut, job);
    const WalkthroughTimeline::Scenes scenes{cut.scenes.leadIndex, int(cut.stills.size())};
    const CompositedTimeline::Layout layout = WalkthroughTimeline::layout(job, format, scenes, introLength);
    const bool introCard = layout.introFormats && !layout.overTitle;

    FilmFinishing::Assembly assembly;
    assembly.clips = sceneClips(cut, job, renderSize);
    assembly.timelineDurations = cut.unitSeconds;
    // Clips and durations are parallel lists, so the card enters both at the same index. With
    // scenes of 4, 5 and 3 s, a 2 s card and index 1, the durations become 4, 2, 5 and 3 s.
    if (introCard) {
        assembly.clips.insert(layout.insertionIndex, FilmFinishing::introCard(job, introLength, renderSize));
        assembly.timelineDurations.insert(layout.insertionIndex, introLength);
    } else if (layout.overTitle && !assembly.clips.isEmpty()) {
        // A clip whose frame cannot be read still carries the intro, over the scrim of no picture.
        const QImage frame =
            CardSpecs::introSampleFrame(cut.clips.value(layout.introClipIndex), true, kIntroSampleSeconds);
        assembly.introOverlay = CardSpecs::floatingIntro(job, renderSize, frame, layout.introClipIndex);
    }
    // Placed after the card's insertion, because the voice starts are reckoned on durations that
    // include it.
    assembly.voices = WalkthroughTimeline::voicePlacement(job, layout, scenes, assembly.timelineDurations);
    assembly.layout = layout;
    assembly.crossfade = 0;  // scenes are joined by cuts
    assembly.makesAIClips = true;
    assembly.renderSize = renderSize;
    return FilmFinishing::finish(std::move(assembly), job, format, progress, stop);
}

}  // namespace WalkthroughFilm
