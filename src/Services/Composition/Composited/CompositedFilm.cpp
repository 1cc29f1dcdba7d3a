/*
 * Takes one render job through to its finished film by handing a single CompositedCut from step to
 * step. Shots are baked and timed first, then the AI clips are made, the lengths fitted to the
 * beats, and the stills and clip sources built from the fitted lengths. The intro then joins the
 * list as a card or is laid over a shot, and FilmFinishing::finish receives the assembled tables.
 * A step that fails ends the render with its error, and the work folder lives in a local so that
 * it outlasts the finishing step.
 */
#include "Services/Composition/Composited/CompositedFilm.h"

#include "Services/Composition/Audio/BeatAnalyzer.h"
#include "Services/Composition/Cards/CardAnimation.h"
#include "Services/Composition/Cards/CardSpecs.h"
#include "Services/Composition/Composited/ClipProvisioning.h"
#include "Services/Composition/Composited/CompositedShots.h"
#include "Services/Composition/Composited/CompositedTimeline.h"
#include "Services/Composition/Composited/FilmFinishing.h"
#include "Services/VideoGenerator/ClipCache.h"
#include "Support/AppPaths.h"

#include <optional>

namespace CompositedFilm {

namespace {

using Failure = std::unexpected<RenderPipelineError>;

// Beat-fits the shots and the intro card when the job cuts on the music's beats; answers the
// intro card's length.
double fitToBeats(CompositedCut& cut, const RenderJob& job)
{
    if (!job.cutOnBeats || !job.musicPath)
        return job.cardDuration;
    // Music that yields no analysis does not fail the render; the film keeps its unfitted lengths.
    const std::optional<BeatAnalyzer::Analysis> analysis = BeatAnalyzer::analyze(*job.musicPath);
    if (!analysis)
        return job.cardDuration;
    // Replaces the lengths timingPass measured, within the stretch limits it set. stillSourcePass
    // and assemblyPass both read cut.seconds, so they must come after this.
    cut.seconds = CompositedTimeline::beatSnapped(cut.seconds, cut.stretchLimits, job.transitionDuration, *analysis);
    if (job.introPresentation != IntroPresentation::card)
        return job.cardDuration;
    return CompositedTimeline::fittedIntroLength(job.cardDuration, job.transitionStyle, job.transitionDuration,
                                                 *analysis);
}

BrandedCards::FloatingIntro floatingIntro(const CompositedCut& cut, const RenderJob& job, int clipIndex)
{
    // A shot without a sample still carries the intro, over the scrim of no picture.
    QImage frame;
    // The index counts clip sources, not shots, because assemblyPass can leave a shot out;
    // introSamples is parallel to the sources.
    if (clipIndex >= 0 && clipIndex < cut.introSamples.size()) {
        const CompositedCut::IntroSample& sample = cut.introSamples[clipIndex];
        frame = CardSpecs::introSampleFrame(sample.path, sample.isVideo, sample.at);
    }
    return CardSpecs::floatingIntro(job, cut.renderSize, frame, clipIndex);
}

}  // namespace

FilmRender::Result render(const RenderJob& job, RenderFormat format, VideoGenerator* generator,
                          const FilmRender::Progress& progress, std::stop_token stop)
{
    // Calling an empty std::function throws, so a caller without a progress callback is caught
    // here.
    const auto report = [&progress](const RenderStage& stage) {
        if (progress)
            progress(stage);
    };
    report(RenderStage::preparingImages());
    if (const auto checked = FilmRender::checkOutput(job, format); !checked)
        return Failure(checked.error());

    CompositedCut cut;
    cut.renderSize = RenderJob::scaledSize(RenderJob::baseSize(format), job.renderScale);
    std::optional<ClipCache> cache;
    // The cache is opened exactly when there is a generator, which is what lets the provisioning
    // step below dereference it under the same test.
    if (generator) {
        auto opened = ClipCache::open(AppPaths::renderCache());
        if (!opened)
            return Failure(RenderPipelineError::failed(opened.error().description()));
        cache = std::move(*opened);
    }

    auto folder = FilmFinishing::WorkFolder::make(QStringLiteral("QuintaraRender"));
    if (!folder)
        return Failure(folder.error());
    // The clip sources can point at files in this folder, so it has to stay in scope until finish
    // has returned.
    const FilmFinishing::WorkFolder work = std::move(*folder);
    cut.workDir = work.path();
    cut.shots = job.photos;

    if (auto done = CompositedShots::effectsPass(cut, job, stop); !done)
        return Failure(done.error());
    if (auto done = CompositedShots::timingPass(cut, job, format, generator, stop); !done)
        return Failure(done.error());
    if (generator) {
        const auto provide = ClipProvisioning::cachedProvider(*generator, *cache, job.meterAIClip);
        if (auto done = ClipProvisioning::provision(cut, provide, report, stop); !done)
            return Failure(done.error());
    }
    if (stop.stop_requested())
        return Failure(RenderPipelineError::cancelled());
    report(RenderStage::compositing());

    const double introLength = fitToBeats(cut, job);
    const bool introFormats = job.variant == RenderVariant::branded && format != RenderFormat::ping9x16;
    const bool introCard = introFormats && job.introPresentation == IntroPresentation::card;
    if (auto done = CompositedShots::stillSourcePass(cut, job, format, stop); !done)
        return Failure(done.error());
    CompositedShots::assemblyPass(cut, job, format);

    // Counts the shot sources before any card is inserted; the layout's indices are positions in
    // that shorter list.
    const auto layout = CompositedTimeline::Layout::of(job, format, cut.clipSources.size(), introLength);
    std::optional<BrandedCards::FloatingIntro> introOverlay;
    if (introCard) {
        // Both lists take the card at the same index to stay parallel. With three shots and
        // introAfterShot 1, each grows to four entries with the card second.
        cut.clipSources.insert(layout.insertionIndex, FilmFinishing::introCard(job, introLength, cut.renderSize));
        cut.timelineDurations.insert(layout.insertionIndex, introLength);
    } else if (layout.overTitle && !cut.clipSources.isEmpty()) {
        introOverlay = floatingIntro(cut, job, layout.introClipIndex);
    }

    FilmFinishing::Assembly assembly;
    // Reads the durations with the card already in them, and must do so before they are moved out
    // two lines below.
    assembly.voices = CompositedTimeline::voicePlacement(job, layout, cut.timelineDurations);
    assembly.clips = std::move(cut.clipSources);
    assembly.timelineDurations = std::move(cut.timelineDurations);
    assembly.layout = layout;
    assembly.introOverlay = std::move(introOverlay);
    assembly.crossfade = job.transitionDuration;
    assembly.makesAIClips = !cut.aiPlans.isEmpty();
    assembly.renderSize = cut.renderSize;
    return FilmFinishing::finish(std::move(assembly), job, format, progress, stop);
}

}  // namespace CompositedFilm
