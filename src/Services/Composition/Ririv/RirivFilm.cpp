/*
 * Makes a film from the stills of a job in two steps: plan() settles frames, lengths, texts, cards
 * and sound, and render() writes the result, a second time when a copy without the disclosure
 * caption is wanted. Inside plan() the order counts. Stills become frames, frames get their
 * lengths, the branded variant's hits lengthen some of them, intro, hook and sting are set around
 * them, and lengths for dissolves are worked out last over the whole row. Both writes share one
 * plan, so the two films have the same timeline and sound settings.
 */
#include "Services/Composition/Ririv/RirivFilm.h"

#include "Services/Composition/Audio/AudioMuxer.h"
#include "Services/Composition/Audio/BeatAnalyzer.h"
#include "Services/Composition/Cards/CardSpecs.h"
#include "Services/Composition/Cards/RirivHitText.h"
#include "Services/Composition/Disclosure/FilmDisclosure.h"
#include "Services/Composition/MediaTools/FileSizeCap.h"
#include "Services/Composition/Ririv/RirivGrading.h"
#include "Services/Composition/Ririv/RirivHitList.h"
#include "Services/Composition/Ririv/RirivStingCard.h"
#include "Services/Composition/Ririv/RirivStyleLimits.h"
#include "Services/Composition/Stills/StillSegments.h"
#include "Services/Reframer/Reframer.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace RirivFilm {

namespace {

using Failure = std::unexpected<RenderPipelineError>;

// Seconds a frame holds until plan() gives it its real length.
constexpr double kProvisionalFrame = 0.6;
constexpr double kLetterboxAspect = 2.35;
constexpr double kLeastGrainPct = 0.5;
constexpr double kMostGrainAlpha = 0.25;
constexpr qint64 kGrainTiles = 3;

// Modes other than push and kenBurns do not alternate, even when the style asks for it.
bool pushesAndPulls(const RirivMotion& motion)
{
    return motion.alternate && (motion.mode == RirivMotion::Mode::push || motion.mode == RirivMotion::Mode::kenBurns);
}

// The frames of every still in job order, each showing its crop; a still with no frame adds none.
QList<RenderSegment> frameSegments(const QList<RirivStills::Still>& stills, const RirivMotion& motion)
{
    QList<RenderSegment> segments;
    for (const RirivStills::Still& still : stills) {
        for (qsizetype k = 0; k < still.cuts.size(); ++k) {
            RenderSegment segment;
            segment.still = RirivStillCrops::picture(still.crops, int(k));
            segment.duration = kProvisionalFrame;
            // A copy, so swapping its ends leaves the still's cut alone. Turns are counted across
            // stills: with three frames from the first still and two from the second, the reversed
            // ones are the first still's second frame and the second still's first.
            CameraMove move = still.cuts[k].move;
            // Every second frame of the film runs its move backwards, so it pushes in and pulls out in turn.
            if (pushesAndPulls(motion) && segments.size() % 2 == 1)
                std::swap(move.start, move.end);
            segment.cameraMove = move;
            segments.append(std::move(segment));
        }
    }
    return segments;
}

// Another picture of the film's last frame.
std::shared_ptr<const StillPicture> lastFramePicture(const QList<RirivStills::Still>& stills)
{
    // Searched from the back because the last stills may have given no frame at all.
    for (auto still = stills.crbegin(); still != stills.crend(); ++still)
        if (!still->cuts.isEmpty())
            return RirivStillCrops::picture(still->crops, int(still->cuts.size() - 1));
    return nullptr;
}

// Lays the hits over their frames and holds those frames longer; answers the frame of each hit shown.
QList<int> placeHits(QList<RenderSegment>& frames, const QStringList& hits, const RirivStyle& style,
                     const RenderJob& job, QSize size, double beat)
{
    QList<int> placed;
    // Tells hitFrame which frames already carry a hit; its size must match the frames, since both
    // are read by the same index.
    QList<bool> taken(frames.size(), false);
    const int count = int(hits.size());
    const bool kinetic = style.modifiers.contains(RirivModifier::kineticCaptions);
    for (int i = 0; i < count; ++i) {
        // A hit that finds no frame is left out, and the ones after it are still tried.
        const std::optional<int> index = RirivTiming::hitFrame(i, count, taken);
        if (!index)
            continue;
        RenderSegment& frame = frames[*index];
        std::optional<KineticCaption> caption;
        // May answer nothing, in which case the hit is drawn as a fixed image below.
        if (kinetic)
            caption = RirivHitText::kinetic(hits[i], style.hitTreatment, job.theme, QSizeF(size), beat, i);
        if (caption) {
            frame.overlay = caption->composed;
            frame.overlayKinetic = caption;
        } else {
            // Slam hits lean one way and the other in turn.
            const QImage image = RirivHitText::render(hits[i], std::nullopt, style.hitTreatment, job.theme,
                                                      QSizeF(size), i, style.hitTiltDegrees, false);
            // Leaves before the frame is marked as taken, so it stays free for a later hit and is
            // not held longer.
            if (image.isNull())
                continue;
            frame.overlay = image;
        }
        taken[*index] = true;
        frame.overlayKey = QStringLiteral("ririv-hit-%1").arg(i);
        // With a beat of 0.5 seconds, two extra beats add 1 second. Zero or a negative count is
        // treated as one beat, so a shown hit lengthens its frame whenever the beat is above zero.
        frame.duration += beat * double(std::max<qint64>(style.hitExtraBeats, 1));
        placed.append(*index);
    }
    return placed;
}

// No music and music that gives no analysis look the same to the caller: the lengths are then made
// without one.
std::optional<BeatAnalyzer::Analysis> analysed(const RenderJob& job)
{
    if (!job.musicPath)
        return std::nullopt;
    return BeatAnalyzer::analyze(*job.musicPath);
}

// Cancellation keeps its own kind, because a stopped render must not be told as a failure.
RenderPipelineError muxFailure(const AudioMuxer::MuxError& error)
{
    return error.isCancelled() ? RenderPipelineError::cancelled() : RenderPipelineError::failed(error.description());
}

// Draws the timeline into `film` with its sound and tags in the same pass. What the film was
// written without, as a notice: its music, when that could not be read.
std::expected<std::optional<QString>, RenderPipelineError> writeFilm(const Plan& plan, KenBurnsVideoWriter writer,
                                                                     const RenderJob& job, const QString& film,
                                                                     const FilmRender::Progress& progress,
                                                                     std::stop_token stop)
{
    // Counted from whole frames, so the sound is made for the length the picture really has: 301
    // frames at 30 per second are 10.03 seconds. A frame rate of zero gives zero and avoids the
    // division.
    const double seconds =
        writer.fps > 0 ? double(KenBurnsVideoWriter::frameCount(plan.timeline, writer.fps)) / writer.fps : 0;
    // Made before the picture because the first-pass bit rate below has to leave room for the
    // sound's own.
    auto sound = AudioMuxer::soundtrack(seconds, plan.sound, 0, stop);
    if (!sound)
        return Failure(muxFailure(sound.error()));
    // The writer was passed by value, so sound, tags and bit rate set here do not reach the plan's
    // writer, from which the second copy starts.
    writer.sound = sound->audio;
    writer.tags = job.filmTags;
    // A size limit that the film's length and bit rate already break is kept in this pass.
    writer.videoBitRate = FileSizeCap::firstPassBitRate(job.fileSizeCapMB, seconds, KenBurnsVideoWriter::bitRate(plan.renderSize),
                                                        writer.sound ? writer.sound->bitRate : 0);
    auto written = writer.write(
        plan.timeline, film,
        [&](double fraction) {
            if (progress)
                progress(RenderStage::renderingVideo(fraction));
        },
        stop);
    if (!written)
        return Failure(StillSegments::renderError(written.error()));
    return sound->musicLeftOut;
}

}  // namespace

std::expected<Plan, RenderPipelineError> plan(const RenderJob& job, RenderFormat format, std::stop_token stop,
                                              const RirivStills::RegionFinder& regions)
{
    Plan plan;
    plan.renderSize = RenderJob::scaledSize(RenderJob::baseSize(format), job.renderScale);
    // Everything below reads the style after its limits are applied, through the reference into
    // the plan.
    plan.style = RirivStyleLimits::usable(job.ririvStyle.value_or(RirivStyle::builtInRiriv()));
    const RirivStyle& style = plan.style;
    const QSize size = plan.renderSize;
    const bool branded = job.variant == RenderVariant::branded;

    // A mixed job can be routed here, so other kinds are skipped; this agrees with
    // RenderPipeline::shotsRead, which does not look for their files.
    QList<RenderJob::Photo> photos;
    for (const RenderJob::Photo& photo : job.photos)
        if (photo.kind == MediaKind::still)
            photos.append(photo);
    if (photos.isEmpty())
        return Failure(RenderPipelineError::noPhotos());

    // A scale that is not finite counts as 1, and one below 1 does not shrink the crops; 2 doubles
    // their height.
    const double scale = std::isfinite(job.renderScale) ? std::max(job.renderScale, 1.0) : 1.0;
    const int cropHeight = int(RirivStills::kCropHeight * scale);
    const RirivStills::RegionFinder finder =
        regions ? regions : [](const QImage& image, int max) { return Reframer::salientRegions(image, max); };
    auto stills = RirivStills::cut(photos, style, double(size.width()) / size.height(), cropHeight, finder, stop);
    if (!stills)
        return Failure(stills.error());

    QList<RenderSegment> frames = frameSegments(*stills, style.motion);
    // Stills were there but none gave a frame, which is reported like having none.
    if (frames.isEmpty())
        return Failure(RenderPipelineError::noPhotos());
    plan.frames = int(frames.size());

    plan.lengths = RirivTiming::lengths(plan.frames, analysed(job), style, branded);
    // Bounded by both lists; a frame without a planned length would keep its provisional one.
    for (qsizetype i = 0; i < frames.size() && i < plan.lengths.frames.size(); ++i)
        frames[i].duration = plan.lengths.frames[i];

    std::optional<RenderSegment> sting;
    // Hits, call to action and sting belong to the branded variant; in other variants these fields
    // of the plan stay at their defaults.
    if (branded) {
        const RirivHitList::Split texts = RirivHitList::split(RirivHitList::captionHits(job), style.maxHits);
        plan.callToAction = texts.callToAction;
        // Has to follow the loop that sets the lengths: the hits add to a frame's duration, and
        // setting it afterwards would wipe out the extra beats.
        plan.hitFrames = placeHits(frames, texts.hits, style, job, size, plan.lengths.beat);
        // The beat is passed on only when the frame lengths follow it; otherwise the sting's
        // length is worked out without one.
        sting = RirivStingCard::segment(job, texts.callToAction, style.hitTreatment, size,
                                        RirivTiming::stingSeconds(style.stingBeats, plan.lengths.onBeats ? std::optional(plan.lengths.beat)
                                                                                                   : std::nullopt));
    }

    QList<RenderSegment> segments;
    if (plan.lengths.intro > 0) {
        plan.intro = true;
        segments.append(StillSegments::cardSegment(CardSpecs::introSpec(job), QSizeF(size), plan.lengths.intro));
    }
    if (plan.lengths.hook > 0) {
        plan.hook = true;
        RenderSegment hook;
        // The film opens on its own last picture, held without movement.
        hook.still = lastFramePicture(*stills);
        hook.duration = plan.lengths.hook;
        hook.cameraMove = CameraMove::still();
        segments.append(std::move(hook));
    }
    // The frames are moved out here, so nothing after this may read them; their count was stored
    // in the plan before.
    segments.append(std::move(frames));
    if (sting) {
        plan.sting = true;
        segments.append(std::move(*sting));
    }

    // Done once the row is complete, so that intro, hook and sting are counted as well. Other
    // transitions keep the lengths they have.
    if (style.transition == TransitionStyle::crossfade) {
        QList<double> lengths;
        for (const RenderSegment& segment : segments)
            lengths.append(segment.duration);
        lengths = RirivTiming::withDissolves(lengths, style.transitionSeconds);
        for (qsizetype i = 0; i < segments.size(); ++i)
            segments[i].duration = lengths[i];
    }
    // A cut has no overlap, whatever seconds the style still carries.
    const double crossfade = style.transition == TransitionStyle::cut ? 0 : style.transitionSeconds;
    plan.timeline = RenderTimeline(std::move(segments), crossfade, style.transition);

    KenBurnsVideoWriter& writer = plan.writer;
    writer.renderSize = size;
    writer.fps = 30;
    writer.captionStyle = CaptionStyle::sceneCaption;
    // A null image means there is nothing to disclose; render() relies on that when it decides
    // about the second copy.
    writer.persistentCaption = FilmDisclosure::stillsCaption(job, size, false);
    if (style.grade.grainPct > kLeastGrainPct) {
        writer.grainTiles = RirivGrading::grainTiles(QSizeF(size), kGrainTiles);
        // A grain of 10 per cent gives an alpha of 0.12; 30 would give 0.36 and is held to 0.25.
        writer.grainAlpha = std::min(style.grade.grainPct / 100 * 1.2, kMostGrainAlpha);
    }
    if (style.grade.letterbox)
        writer.letterboxAspect = kLetterboxAspect;

    plan.sound.musicPath = job.musicPath;
    plan.sound.duckMusic = job.duckMusic;
    plan.sound.musicVolume = job.musicVolume;
    plan.sound.voiceoverVolume = job.voiceoverVolume;
    return plan;
}

FilmRender::Result render(const RenderJob& job, RenderFormat format, const FilmRender::Progress& progress,
                          std::stop_token stop)
{
    const auto report = [&](const RenderStage& stage) {
        if (progress)
            progress(stage);
    };
    report(RenderStage::preparingImages());
    // Checked before the stills are worked on, so an output that cannot be used is told early. The
    // folder is made ready only after the plan has succeeded.
    if (const auto checked = FilmRender::checkOutput(job, format); !checked)
        return Failure(checked.error());
    auto planned = plan(job, format, stop);
    if (!planned)
        return Failure(planned.error());

    const auto made = FilmRender::readyOutput(job, format);
    if (!made)
        return Failure(made.error());
    const QDir& folder = *made;
    const QString film = folder.filePath(FilmRender::outputFileName(job, format, false));
    auto written = writeFilm(*planned, planned->writer, job, film, progress, stop);
    if (!written)
        return Failure(written.error());
    // The notice about music comes from the first film alone, so it is not repeated for the copy.
    const auto reportDone = [&] {
        report(RenderStage::done(film));
        if (*written)
            report(RenderStage::musicLeftOut(**written));
    };

    QList<QString> films{film};
    // Without a caption the copy would show the same picture as the film, so none is made.
    if (!planned->writer.persistentCaption.isNull() && job.alsoCleanCopy) {
        // Starts from the plan's writer and drops just the caption; the whole film is then drawn
        // again.
        KenBurnsVideoWriter cleanWriter = planned->writer;
        cleanWriter.persistentCaption = QImage();
        const QString clean = folder.filePath(FilmRender::outputFileName(job, format, true));
        auto copied = writeFilm(*planned, cleanWriter, job, clean, progress, stop);
        // Held back until the copy has been tried, so the copy's rendering progress does not
        // follow a report of being done.
        reportDone();
        // The film stands whatever becomes of its copy; only a real failure is worth telling.
        if (copied)
            films.append(clean);
        else if (!copied.error().isCancelled())
            report(RenderStage::cleanCopyFailed(copied.error().description()));
        return films;
    }
    reportDone();
    return films;
}

}  // namespace RirivFilm
