/*
 * Turns an assembled run of clips into the written film, and on request into a second copy with a
 * different disclosure text. `finish` takes the assembly by value, appends the outro cards to its
 * clips, and gathers picture, sound and overlays into one compositor request. That request is
 * composed once for the film and, with only its disclaimer text changed, again for the copy. Clips
 * and timeline durations part ways here: outro cards join the clips but never the durations, so
 * the content end computed from the durations stays where the first outro card starts.
 */
#include "Services/Composition/Composited/FilmFinishing.h"

#include "Platform/Files/FileName.h"

#include "Services/Composition/Cards/CardSpecs.h"
#include "Services/Composition/Cards/TextSpans.h"
#include "Services/Composition/Compositor/ClipCompositor.h"
#include "Services/Composition/Disclosure/FilmDisclosure.h"
#include "Services/Composition/MediaTools/ClipAnalyzer.h"
#include "Services/Composition/Stills/StillClips.h"
#include "Services/Composition/Stills/StillSegments.h"
#include "Support/AppPaths.h"

#include <QDir>
#include <QUuid>

namespace FilmFinishing {

namespace {

using Failure = std::unexpected<RenderPipelineError>;

// Keeps a stop apart from a failure, so that a cancelled render does not reach the caller as an
// error with a description.
RenderPipelineError composeFailure(const CompositorError& error)
{
    return error.isCancelled() ? RenderPipelineError::cancelled() : RenderPipelineError::failed(error.description());
}

// Seconds the outro cards hold before any extension.
double outroSeconds(const RenderJob& job, RenderFormat format)
{
    double total = 0;
    for (const BrandedCards::Spec& spec : CardSpecs::outroSpecs(job, format != RenderFormat::horizontal16x9))
        total += StillSegments::outroHold(spec, job.cardDuration);
    return total;
}

// Measures the voice file itself and compares its end with the film's. With content ending at 30
// s, 4 s of outro cards and a last part running from 28 s for 8 s, the voice ends at 36 s; with
// the 0.4 s tail the film must last 36.4 s instead of 34, so the hold grows by 2.4 s.
double outroHoldExtension(const Assembly& assembly, const RenderJob& job, RenderFormat format)
{
    const std::optional<qsizetype> last = CompositedTimeline::lastSection(job.voSections);
    // An unbranded film has no section starts even when the job has voice sections, so the index
    // is checked before it is used below.
    if (!last || *last >= assembly.voices.sectionStarts.size())
        return 0;
    const double seconds = ClipAnalyzer::duration(job.voSections[*last].path);
    // Written as a negated comparison so that a NaN duration also counts as too short.
    if (!(seconds > CompositedTimeline::shortestVoiceSection))
        return 0;
    return CompositedTimeline::holdExtension(
        assembly.voices.sectionStarts[*last], seconds, outroSeconds(job, format),
        CompositedTimeline::contentEnd(assembly.timelineDurations, assembly.layout.overlap));
}

}  // namespace

std::expected<WorkFolder, RenderPipelineError> WorkFolder::make(const QString& prefix)
{
    const QString temporary = AppPaths::temporaryFolder();
    if (temporary.isEmpty())
        return Failure(RenderPipelineError::failed(QStringLiteral("No folder for temporary files could be made.")));
    // The UUID gives each call a folder of its own, so one render's cleanup cannot remove
    // another's files.
    const QString path =
        QDir(temporary).filePath(prefix + u'-' + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    if (auto made = FileName::makeFolder(path); !made)
        return Failure(RenderPipelineError::folderNotCreated(path, made.error().reason));
    return WorkFolder(path);
}

WorkFolder::~WorkFolder()
{
    // A moved-from folder has an empty path, and an empty QDir means the current directory:
    // without this check its contents would be deleted.
    if (!m_path.isEmpty())
        QDir(m_path).removeRecursively();
}

QString WorkFolder::file(const QString& name) const { return QDir(m_path).filePath(name); }

ClipSource introCard(const RenderJob& job, double length, QSize renderSize)
{
    BrandedCards::Spec spec = CardSpecs::introSpec(job);
    // The hold and the drawn source's length must agree, so the beat-fitted length replaces
    // whatever hold the spec came with.
    spec.hold = length;
    ClipSource card;
    // Only a label for messages: the compositor does not probe a path whose clip is drawn.
    card.path = QStringLiteral("intro card");
    card.drawn = StillClips::titleCardSource(spec, length, renderSize, QStringLiteral("intro.mp4"));
    return card;
}

// The steps depend on their order: the hold extension is needed before the outro cards are drawn,
// and the cards must be among the clips before the request copies them.
FilmRender::Result finish(Assembly assembly, const RenderJob& job, RenderFormat format,
                          const FilmRender::Progress& progress, std::stop_token stop)
{
    // The callback may be empty, so every report goes through this check.
    const auto report = [&progress](const RenderStage& stage) {
        if (progress)
            progress(stage);
    };
    const auto ready = FilmRender::readyOutput(job, format);
    if (!ready)
        return Failure(ready.error());

    const OverlayMaterial disclosure = FilmDisclosure::composedOverlays(job, assembly.makesAIClips, false);
    // Only a film with something to disclose has a copy without it; stills the listing asks to
    // disclose as animated count even when their film shows no AI media.
    const bool makesCleanCopy = job.alsoCleanCopy && (disclosure.showsAIMedia || job.discloseAnimatedStills);

    if (assembly.layout.introFormats) {
        // Zero when no voice part outlasts the cards; they then keep their ordinary hold.
        const double extension = outroHoldExtension(assembly, job, format);
        const QList<StillClips::DrawnClip> outros =
            StillClips::outroCardSources(job, format, assembly.renderSize, extension);
        for (qsizetype i = 0; i < outros.size(); ++i) {
            ClipSource card;
            card.path = QStringLiteral("outro card %1").arg(i + 1);
            card.drawn = outros[i];
            assembly.clips.append(card);
        }
    }

    ClipCompositor::Request request;
    request.clips = assembly.clips;
    request.crossfade = assembly.crossfade;
    request.transitionStyle = job.transitionStyle;
    request.renderSize = assembly.renderSize;
    request.sound.musicPath = job.musicPath;
    request.sound.voiceoverPath = job.voiceoverPath;
    request.sound.duckMusic = job.duckMusic;
    request.sound.musicVolume = job.musicVolume;
    request.sound.voiceoverVolume = job.voiceoverVolume;
    request.sound.voiceoverStart = assembly.voices.voiceoverStart;
    const QList<double>& sectionStarts = assembly.voices.sectionStarts;
    // Starts and sections are paired by index in the job's order; the double bound covers an
    // unbranded film, whose list of starts is empty.
    for (qsizetype i = 0; i < sectionStarts.size() && i < job.voSections.size(); ++i)
        request.sound.extraVoiceovers.append(ExtraVoiceover{job.voSections[i].path, sectionStarts[i]});
    request.musicStart = 0;
    // Replaces the whole overlay material, so it has to come before the caption, span and intro
    // fields set below.
    request.overlays = disclosure;
    request.overlays.captionStyle = job.captionStyle;
    request.overlays.spokenSpans = TextSpans::writerTextSpans(
        job, QSizeF(assembly.renderSize), assembly.voices.voiceoverStart, sectionStarts,
        CompositedTimeline::contentEnd(assembly.timelineDurations, assembly.layout.overlap));
    request.overlays.introOverlay = assembly.introOverlay;
    request.tags = job.filmTags;
    request.fileSizeCapMB = job.fileSizeCapMB;

    const QDir& output = *ready;
    const QString film = output.filePath(FilmRender::outputFileName(job, format, false));
    // Only the film's own frames are told: its clean copy comes after done.
    auto composed = ClipCompositor::compose(
        request, film, [&report](double written) { report(RenderStage::compositing(written)); }, stop);
    if (!composed)
        return Failure(composeFailure(composed.error()));
    // Reported before the notice about music and before the clean copy, so the film counts as
    // finished whatever follows.
    report(RenderStage::done(film));
    if (composed->musicLeftOut)
        report(RenderStage::musicLeftOut(*composed->musicLeftOut));

    QList<QString> films{film};
    if (!makesCleanCopy)
        return films;
    // The film is written and reported: a clean copy that cannot be made leaves it standing.
    // Everything else stays as it was: the same picture, cards, captions, intro and sound.
    request.overlays.disclaimerText =
        FilmDisclosure::composedOverlays(job, assembly.makesAIClips, true).disclaimerText;
    const QString clean = output.filePath(FilmRender::outputFileName(job, format, true));
    // The empty progress callback keeps the copy's frames from being reported as compositing after
    // the film was already done.
    auto copied = ClipCompositor::compose(request, clean, {}, stop);
    // A stop during the copy keeps the finished film too; only a real failure is worth telling.
    if (copied)
        films.append(clean);
    else if (!copied.error().isCancelled())
        report(RenderStage::cleanCopyFailed(copied.error().description()));
    return films;
}

}  // namespace FilmFinishing
