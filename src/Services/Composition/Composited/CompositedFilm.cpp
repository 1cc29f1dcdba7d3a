#include "Services/Composition/Composited/CompositedFilm.h"

#include "Services/Composition/Audio/BeatAnalyzer.h"
#include "Services/Composition/CardSpecs.h"
#include "Services/Composition/Cards/CardAnimation.h"
#include "Services/Composition/ClipAnalyzer.h"
#include "Services/Composition/Composited/ClipProvisioning.h"
#include "Services/Composition/Composited/CompositedShots.h"
#include "Services/Composition/Composited/CompositedTimeline.h"
#include "Services/Composition/Compositor/ClipCompositor.h"
#include "Services/Composition/FilmDisclosure.h"
#include "Services/Composition/StillClips.h"
#include "Services/Composition/StillSegments.h"
#include "Services/Composition/TextSpans.h"
#include "Services/VideoGenerator/ClipCache.h"
#include "Support/AppPaths.h"

#include <QDir>
#include <QUuid>

#include <optional>

namespace CompositedFilm {

namespace {

using Failure = std::unexpected<RenderPipelineError>;

// Removes the work folder with everything in it when the render leaves, however it leaves.
class WorkFolder {
public:
    explicit WorkFolder(QString path) : m_path(std::move(path)) {}
    ~WorkFolder() { QDir(m_path).removeRecursively(); }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const QString& path() const { return m_path; }
    QString file(const QString& name) const { return QDir(m_path).filePath(name); }

private:
    QString m_path;
};

RenderPipelineError folderFailure(const QString& path)
{
    return RenderPipelineError::failed(
        QStringLiteral("The folder “%1” could not be created.").arg(QDir::toNativeSeparators(path)));
}

RenderPipelineError composeFailure(const CompositorError& error)
{
    return error.isCancelled() ? RenderPipelineError::cancelled() : RenderPipelineError::failed(error.description());
}

std::expected<QString, RenderPipelineError> makeWorkFolder()
{
    const QString temporary = AppPaths::temporaryFolder();
    if (temporary.isEmpty())
        return Failure(RenderPipelineError::failed(QStringLiteral("No folder for temporary files could be made.")));
    const QString path = QDir(temporary).filePath(
        QStringLiteral("QuintaraRender-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    if (!QDir().mkpath(path))
        return Failure(folderFailure(path));
    return path;
}

// Beat-fits the shots and the intro card when the job cuts on the music's beats; answers the
// intro card's length.
double fitToBeats(CompositedCut& cut, const RenderJob& job)
{
    if (!job.cutOnBeats || !job.musicPath)
        return job.cardDuration;
    const std::optional<BeatAnalyzer::Analysis> analysis = BeatAnalyzer::analyze(*job.musicPath);
    if (!analysis)
        return job.cardDuration;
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
    if (clipIndex >= 0 && clipIndex < cut.introSamples.size()) {
        const CompositedCut::IntroSample& sample = cut.introSamples[clipIndex];
        frame = CardSpecs::introSampleFrame(sample.path, sample.isVideo, sample.at);
    }
    return CardSpecs::floatingIntro(job, cut.renderSize, frame, clipIndex);
}

// Seconds the outro cards hold before any extension.
double outroSeconds(const RenderJob& job, RenderFormat format)
{
    double total = 0;
    for (const BrandedCards::Spec& spec : CardSpecs::outroSpecs(job, format != RenderFormat::horizontal16x9))
        total += StillSegments::outroHold(spec, job.cardDuration);
    return total;
}

double outroHoldExtension(const CompositedCut& cut, const RenderJob& job, RenderFormat format,
                          const CompositedTimeline::Layout& layout,
                          const CompositedTimeline::VoicePlacement& placement)
{
    const std::optional<qsizetype> last = CompositedTimeline::lastSection(job.voSections);
    if (!last || *last >= placement.sectionStarts.size())
        return 0;
    const double seconds = ClipAnalyzer::duration(job.voSections[*last].path);
    if (!(seconds > CompositedTimeline::shortestVoiceSection))
        return 0;
    return CompositedTimeline::holdExtension(placement.sectionStarts[*last], seconds, outroSeconds(job, format),
                                             CompositedTimeline::contentEnd(cut.timelineDurations, layout.overlap));
}

}  // namespace

RenderPipeline::Result render(const RenderJob& job, RenderFormat format, VideoGenerator* generator,
                              const RenderPipeline::Progress& progress, std::stop_token stop)
{
    const auto report = [&progress](const RenderStage& stage) {
        if (progress)
            progress(stage);
    };
    report(RenderStage::preparingImages());

    CompositedCut cut;
    cut.renderSize = RenderJob::scaledSize(RenderJob::baseSize(format), job.renderScale);
    std::optional<ClipCache> cache;
    if (generator) {
        auto opened = ClipCache::open(AppPaths::renderCache());
        if (!opened)
            return Failure(RenderPipelineError::failed(opened.error().description()));
        cache = std::move(*opened);
    }

    auto folder = makeWorkFolder();
    if (!folder)
        return Failure(folder.error());
    const WorkFolder work(*folder);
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
    const QString introPath = work.file(QStringLiteral("intro.mp4"));
    if (introCard) {
        BrandedCards::Spec spec = CardSpecs::introSpec(job);
        spec.hold = introLength;
        if (auto written = StillClips::writeTitleCardClip(spec, introLength, cut.renderSize, introPath, stop); !written)
            return Failure(written.error());
    }

    if (auto done = CompositedShots::stillClipPass(cut, job, format, stop); !done)
        return Failure(done.error());
    CompositedShots::assemblyPass(cut, job, format);

    const auto layout = CompositedTimeline::Layout::of(job, format, cut.clipSources.size(), introLength);
    std::optional<BrandedCards::FloatingIntro> introOverlay;
    if (introCard) {
        ClipSource card;
        card.path = introPath;
        cut.clipSources.insert(layout.insertionIndex, card);
        cut.timelineDurations.insert(layout.insertionIndex, introLength);
    } else if (layout.overTitle && !cut.clipSources.isEmpty()) {
        introOverlay = floatingIntro(cut, job, layout.introClipIndex);
    }

    if (!QDir().mkpath(job.outputFolder))
        return Failure(folderFailure(job.outputFolder));

    const bool makesAIClips = !cut.aiPlans.isEmpty();
    const OverlayMaterial disclosure = FilmDisclosure::composedOverlays(job, makesAIClips, false);
    // Only a film with something to disclose has a copy without it; stills the listing asks to
    // disclose as animated count even when their film shows no AI media.
    const bool makesCleanCopy = job.alsoCleanCopy && (disclosure.showsAIMedia || job.discloseAnimatedStills);

    const CompositedTimeline::VoicePlacement voices =
        CompositedTimeline::voicePlacement(job, layout, cut.timelineDurations);
    if (layout.introFormats) {
        const double extension = outroHoldExtension(cut, job, format, layout, voices);
        auto outros = StillClips::writeOutroCards(job, format, cut.renderSize, extension, work.path(), stop);
        if (!outros)
            return Failure(outros.error());
        for (const QString& path : *outros) {
            ClipSource card;
            card.path = path;
            cut.clipSources.append(card);
        }
    }

    ClipCompositor::Request request;
    request.clips = cut.clipSources;
    request.crossfade = job.transitionDuration;
    request.transitionStyle = job.transitionStyle;
    request.renderSize = cut.renderSize;
    request.sound.musicPath = job.musicPath;
    request.sound.voiceoverPath = job.voiceoverPath;
    request.sound.duckMusic = job.duckMusic;
    request.sound.musicVolume = job.musicVolume;
    request.sound.voiceoverVolume = job.voiceoverVolume;
    request.sound.voiceoverStart = voices.voiceoverStart;
    for (qsizetype i = 0; i < voices.sectionStarts.size() && i < job.voSections.size(); ++i)
        request.sound.extraVoiceovers.append(ExtraVoiceover{job.voSections[i].path, voices.sectionStarts[i]});
    request.musicStart = 0;
    request.overlays = disclosure;
    request.overlays.captionStyle = job.captionStyle;
    request.overlays.spokenSpans =
        TextSpans::writerTextSpans(job, QSizeF(cut.renderSize), voices.voiceoverStart, voices.sectionStarts,
                                   CompositedTimeline::contentEnd(cut.timelineDurations, layout.overlap));
    request.overlays.introOverlay = introOverlay;

    const QDir output(job.outputFolder);
    const QString film = output.filePath(RenderPipeline::outputFileName(job, format, false));
    if (auto composed = ClipCompositor::compose(request, film, {}, stop); !composed)
        return Failure(composeFailure(composed.error()));
    report(RenderStage::done(film));

    QList<QString> films{film};
    if (!makesCleanCopy)
        return films;
    // The film is written and reported: a clean copy that cannot be made leaves it standing.
    // Everything else stays as it was: the same picture, cards, captions, intro and sound.
    request.overlays.disclaimerText = FilmDisclosure::composedOverlays(job, makesAIClips, true).disclaimerText;
    const QString clean = output.filePath(RenderPipeline::outputFileName(job, format, true));
    auto copied = ClipCompositor::compose(request, clean, {}, stop);
    // A stop during the copy keeps the finished film too; only a real failure is worth telling.
    if (copied)
        films.append(clean);
    else if (!copied.error().isCancelled())
        report(RenderStage::cleanCopyFailed(copied.error().description()));
    return films;
}

}  // namespace CompositedFilm
