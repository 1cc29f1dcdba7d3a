/*
 * Makes a film from a job's photos, with intro and outro cards, music and voice-over where the job
 * and format call for them. The plan function fixes the places of the cards in a Layout, gathers
 * segments in showing order, snaps their durations to the music and builds the timeline. Voices,
 * captions and the floating intro then take their start times from that timeline, so durations
 * must be final before it is built. The render function checks the output, plans, prepares the
 * sound, and hands picture and sound to a single writer pass.
 */
#include "Services/Composition/Stills/StillsFilm.h"

#include "Services/Composition/Audio/AudioMuxer.h"
#include "Services/Composition/Audio/BeatAnalyzer.h"
#include "Services/Composition/Audio/BeatSync.h"
#include "Services/Composition/Cards/CardAnimation.h"
#include "Services/Composition/Cards/CardLayout.h"
#include "Services/Composition/Cards/CardSpecs.h"
#include "Services/Composition/Cards/TextSpans.h"
#include "Services/Composition/Disclosure/FilmDisclosure.h"
#include "Services/Composition/MediaTools/ClipAnalyzer.h"
#include "Services/Composition/MediaTools/FileSizeCap.h"
#include "Services/Composition/Stills/StillSegments.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <numeric>

namespace StillsFilm {

namespace {

// Where the shots and cards of the film sit, and which segment a shot number lands on.
struct Layout {
    int shots = 0;
    bool branded = false;
    bool cardsShown = false;
    bool introCard = false;
    bool introOverTitle = false;
    int insertPosition = 0;  // where a separate intro card goes among the shots
    int titleIndex = 0;      // the shot an intro laid over the footage lies on

    static Layout of(const RenderJob& job, RenderFormat format)
    {
        Layout layout;
        layout.shots = int(job.photos.size());
        layout.branded = job.variant == RenderVariant::branded;
        layout.cardsShown = layout.branded && format != RenderFormat::ping9x16;
        layout.introCard = layout.cardsShown && job.introPresentation == IntroPresentation::card;
        // Card and overTitle are two values of one setting, so introCard and introOverTitle are
        // never both true.
        layout.introOverTitle = layout.cardsShown && job.introPresentation == IntroPresentation::overTitle;
        // A negative position has no place among the shots: the card then opens the film.
        layout.insertPosition = std::clamp(job.introAfterShot, 0, layout.shots);
        // Unlike insertPosition this may be negative, when introAfterShot is or when there are no
        // shots; no shot then matches it and no intro is laid over. With 5 shots and an
        // introAfterShot of 9, insertPosition is 5, after the last shot, and titleIndex is 4, the
        // last shot itself.
        layout.titleIndex = std::min(layout.shots - 1, job.introAfterShot);
        return layout;
    }

    // The segment of shot k once the intro card is counted, at most `last`.
    int segmentOfShot(int k, int last) const
    {
        // With 5 shots and a card at position 2, shot 1 stays segment 1 while shot 2 becomes
        // segment 3. A number past the end means the last shot, a negative one segment 0. Callers
        // make sure that `last` is not negative, as the result would be too.
        k = std::min(k, shots - 1);
        const int index = introCard && k >= insertPosition ? std::max(k, 0) + 1 : std::max(k, 0);
        return std::min(index, last);
    }
};

double sumOfDurations(const QList<RenderSegment>& segments, qsizetype count)
{
    double sum = 0;
    for (qsizetype i = 0; i < count && i < segments.size(); ++i)
        sum += segments[i].duration;
    return sum;
}

// How much longer the last outro card must hold for the last voice-over section to finish.
double outroExtension(const RenderJob& job, const Layout& layout, const QList<RenderSegment>& segments,
                      double outroHolds)
{
    if (!layout.cardsShown || job.voSections.isEmpty() || segments.isEmpty())
        return 0;
    // The section that starts at the latest shot decides; among several on the same shot the first
    // in the list is taken.
    const RenderJob::VOTrack* last = &job.voSections.front();
    for (const RenderJob::VOTrack& section : job.voSections) {
        if (section.startShot > last->startShot)
            last = &section;
    }
    const int index = layout.segmentOfShot(last->startShot, int(segments.size()) - 1);
    const double lastStart = sumOfDurations(segments, index);
    const double voice = ClipAnalyzer::duration(last->path);
    // A voice this short, or one whose length comes back as 0, asks for no extension.
    if (voice <= 0.1)
        return 0;
    const double soFar = sumOfDurations(segments, segments.size()) + outroHolds;
    // The voice should end 0.4 s before the film does. A section of 8 s starting at 20 s needs
    // 28.4 s; with 24 s of segments and 3 s of outro cards the last card holds 1.4 s longer. A
    // film already long enough gets 0, and 10 s is the most that is added.
    return std::clamp(voice + lastStart + 0.4 - soFar, 0.0, 10.0);
}

bool snapToBeats(const RenderJob& job, const Layout& layout, QList<RenderSegment>& segments)
{
    if (!job.cutOnBeats || !job.musicPath)
        return false;
    const auto analysis = BeatAnalyzer::analyze(*job.musicPath);
    if (!analysis)
        return false;
    // Every segment takes part, cards included, so the snapped list lines up with the segments by
    // index.
    QList<double> nominal;
    for (const RenderSegment& segment : segments)
        nominal.append(segment.duration);
    // Cut and flash films do not overlap their shots, so their cuts sit at the shots' ends.
    const bool overlaps = job.transitionStyle != TransitionStyle::cut && job.transitionStyle != TransitionStyle::flash;
    // The final argument is true only when a separate intro card opens the film.
    const QList<double> snapped =
        BeatSync::snappedDurations(nominal, overlaps ? job.transitionDuration : 0.0, job.transitionStyle, *analysis,
                                   QList<std::optional<double>>(nominal.size()), layout.introCard && layout.insertPosition == 0);
    for (qsizetype i = 0; i < segments.size() && i < snapped.size(); ++i)
        segments[i].duration = snapped[i];
    // True means that the tempo analysis was applied, even if no duration changed by it.
    return true;
}

// The main voice-over's start on the film's clock.
double mainVoiceoverStart(const RenderJob& job, const Layout& layout, const RenderTimeline& timeline)
{
    if (!layout.branded)
        return 0;
    const auto& segments = timeline.segments();
    const int last = int(segments.size()) - 1;
    // A start shot named by the job wins over any position that follows from the intro.
    if (job.voStartShot)
        return last >= 0 ? segments[layout.segmentOfShot(*job.voStartShot, last)].startTime : 0;
    if (layout.introOverTitle) {
        // The voice waits until the intro laid over the shot is gone: a title shot starting at 4 s
        // with a cardDuration of 3 gives 7 s.
        const int s = std::min(layout.titleIndex, last);
        return s >= 0 ? segments[s].startTime + job.cardDuration : job.cardDuration;
    }
    if (job.introAfterShot < 0 || layout.insertPosition > last)
        return job.cardDuration;
    // With a separate intro card this segment is the card itself, so the voice starts as it ends.
    // Its duration is read from the timeline rather than from the job, because snapping may have
    // changed it.
    const RenderSegment& after = segments[layout.insertPosition];
    return after.startTime + after.duration;
}

std::optional<BrandedCards::FloatingIntro> floatingIntro(const RenderJob& job, const Layout& layout, QSize size,
                                                         const QImage& titleImage, int segmentCount)
{
    if (!layout.introOverTitle || layout.titleIndex < 0 || layout.titleIndex >= segmentCount)
        return std::nullopt;
    // The shot number also serves as the segment number here: an intro over the footage excludes a
    // separate card, so nothing is inserted ahead of the shots.
    return CardSpecs::floatingIntro(job, size, titleImage, layout.titleIndex);
}

}  // namespace

// The order of steps matters: the intro card goes in before outroExtension maps shots to segments,
// the outro cards follow once that extension is known, and snapping comes last before the
// timeline.
std::expected<Plan, RenderPipelineError> plan(const RenderJob& job, RenderFormat format, std::stop_token stop)
{
    const Layout layout = Layout::of(job, format);
    const QSize size = RenderJob::scaledSize(RenderJob::baseSize(format), job.renderScale);
    Plan plan;
    plan.renderSize = size;

    QList<RenderSegment> segments;
    QImage titleImage;
    for (int i = 0; i < layout.shots; ++i) {
        // Asked before each photo, so that a cancelled job does not go on opening stills.
        if (stop.stop_requested())
            return std::unexpected(RenderPipelineError::cancelled());
        const RenderJob::Photo& photo = job.photos[i];
        auto still = StillSegments::openStill(photo.path);
        if (!still)
            return std::unexpected(still.error());
        if (i == layout.titleIndex && layout.introOverTitle) {
            // The intro's scrim and backdrop are worked out from this still before any frame.
            titleImage = (*still)->image();
            // An opened still has only had its header read; a picture that cannot be decoded shows
            // up here, as soon as its pixels are needed.
            if (titleImage.isNull())
                return std::unexpected(RenderPipelineError::imageLoadFailed(QFileInfo(photo.path).fileName(), (*still)->failure()));
            (*still)->release();
        }
        RenderSegment segment = StillSegments::shot(photo, *still, i, job.motionEnergy, size, job.clipDuration);
        if (layout.branded) {
            segment.overlay = TextSpans::overlayImage(photo, job, QSizeF(size));
            segment.overlayKey = TextSpans::overlayKey(photo);
        }
        segments.append(std::move(segment));
    }

    if (layout.introCard) {
        // Inserted after the loop, which relies on i being the shot's number. A position equal to
        // the number of shots appends the card.
        segments.insert(layout.insertPosition,
                        StillSegments::cardSegment(CardSpecs::introSpec(job), QSizeF(size), job.cardDuration));
    }

    if (layout.cardsShown) {
        QList<BrandedCards::Spec> outros = CardSpecs::outroSpecs(job, format != RenderFormat::horizontal16x9);
        double holds = 0;
        for (const BrandedCards::Spec& spec : outros)
            holds += StillSegments::outroHold(spec, job.cardDuration);
        // The outro cards are not among the segments yet, so their holds are passed separately;
        // calling this after appending them would count them twice.
        plan.outroExtension = outroExtension(job, layout, segments, holds);
        for (qsizetype i = 0; i < outros.size(); ++i) {
            BrandedCards::Spec& spec = outros[i];
            spec.hold = StillSegments::outroHold(spec, job.cardDuration);
            // Only the last card is lengthened, and before its segment is made, because
            // cardSegment copies the spec.
            if (i == outros.size() - 1)
                spec.hold += plan.outroExtension;
            segments.append(StillSegments::cardSegment(spec, QSizeF(size), spec.hold));
        }
    }

    plan.snappedToBeats = snapToBeats(job, layout, segments);
    plan.timeline = RenderTimeline(std::move(segments), job.transitionDuration, job.transitionStyle);
    const auto& placed = plan.timeline.segments();
    const int last = int(placed.size()) - 1;

    plan.sound.musicPath = job.musicPath;
    plan.sound.voiceoverPath = job.voiceoverPath;
    plan.sound.duckMusic = job.duckMusic;
    plan.sound.musicVolume = job.musicVolume;
    plan.sound.voiceoverVolume = job.voiceoverVolume;
    plan.sound.voiceoverStart = mainVoiceoverStart(job, layout, plan.timeline);
    QList<double> sectionStarts;
    if (layout.branded && last >= 0) {
        for (const RenderJob::VOTrack& section : job.voSections) {
            const double start = placed[layout.segmentOfShot(section.startShot, last)].startTime;
            // One start per section, in the order of job.voSections; sound and captions share
            // these values, so words and voice stay together.
            sectionStarts.append(start);
            plan.sound.extraVoiceovers.append(ExtraVoiceover{section.path, start});
        }
    }

    KenBurnsVideoWriter& writer = plan.writer;
    writer.renderSize = size;
    writer.fps = 30;
    writer.captionStyle = job.captionStyle;
    writer.persistentCaption = FilmDisclosure::stillsCaption(job, size, false);
    writer.spokenSpans = TextSpans::writerTextSpans(job, QSizeF(size), plan.sound.voiceoverStart, sectionStarts,
                                                    plan.timeline.totalDuration());
    writer.floatingIntro = floatingIntro(job, layout, size, titleImage, int(placed.size()));
    // The start is taken from the finished timeline, after snapping has settled the durations.
    if (writer.floatingIntro)
        writer.floatingIntroStart = placed[writer.floatingIntro->clipIndex].startTime;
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
    // Checked before planning, so an unusable output fails before any photo is opened.
    if (const auto checked = FilmRender::checkOutput(job, format); !checked)
        return std::unexpected(checked.error());
    auto planned = plan(job, format, stop);
    if (!planned)
        return std::unexpected(planned.error());

    // The output folder is made ready only once the plan has succeeded.
    const auto folder = FilmRender::readyOutput(job, format);
    if (!folder)
        return std::unexpected(folder.error());
    const QString deliverable = folder->filePath(FilmRender::outputFileName(job, format, false));

    // Picture, sound and tags go into the film in one pass: the film is written once.
    KenBurnsVideoWriter& writer = planned->writer;
    // The length is counted in whole frames so that the sound matches the picture written: 301
    // frames at 30 fps make about 10.033 s. The test on fps avoids a division by zero.
    const double seconds =
        writer.fps > 0 ? double(KenBurnsVideoWriter::frameCount(planned->timeline, writer.fps)) / writer.fps : 0;
    auto sound = AudioMuxer::soundtrack(seconds, planned->sound, 0, stop);
    if (!sound) {
        if (sound.error().isCancelled())
            return std::unexpected(RenderPipelineError::cancelled());
        return std::unexpected(RenderPipelineError::failed(sound.error().description()));
    }
    // Set before the bit rate is chosen below, which takes the sound's own rate into account; a
    // film without sound counts 0 for it.
    writer.sound = sound->audio;
    writer.tags = job.filmTags;
    // A size limit that the film's length and bit rate already break is kept in this pass.
    writer.videoBitRate = FileSizeCap::firstPassBitRate(job.fileSizeCapMB, seconds,
                                                        KenBurnsVideoWriter::bitRate(planned->renderSize),
                                                        writer.sound ? writer.sound->bitRate : 0);
    auto written =
        writer.write(planned->timeline, deliverable, [&](double fraction) { report(RenderStage::renderingVideo(fraction)); }, stop);
    if (!written)
        return std::unexpected(StillSegments::renderError(written.error()));
    report(RenderStage::done(deliverable));
    // Music that had to be left out does not fail the film; it is reported after the film is done.
    if (sound->musicLeftOut)
        report(RenderStage::musicLeftOut(*sound->musicLeftOut));
    return QList<QString>{deliverable};
}

}  // namespace StillsFilm
