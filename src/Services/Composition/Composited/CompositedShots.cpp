/*
 * Turns the job's photos into clip sources in passes that share one CompositedCut, whose tables
 * are keyed by shot index. The effects pass points looked videos at baked copies, and the timing
 * pass then measures those files, sets on-screen lengths and stretch limits, plans AI clips and
 * writes reversed copies. The still pass draws the stills that have no plan, and assembly gathers
 * everything into parallel lists. The order matters: each pass reads what earlier ones stored, and
 * the lengths must be final before the stills are drawn. The passes that can fail check the stop
 * token between shots.
 */
#include "Services/Composition/Composited/CompositedShots.h"

#include "Models/Listing/SpeedMath.h"
#include "Services/Composition/Cards/TextSpans.h"
#include "Services/Composition/ClipPlanning/ClipProvision.h"
#include "Services/Composition/MediaTools/ClipAnalyzer.h"
#include "Services/Composition/MediaTools/ClipEffectsBaker.h"
#include "Services/Composition/MediaTools/ClipReverser.h"
#include "Services/Composition/Stills/StillClips.h"
#include "Services/Composition/Stills/StillSegments.h"

#include <QDir>

#include <algorithm>

namespace {

// Seconds. Keeps a window playable when the trim start lies at or past the end of the file.
constexpr double shortestSourceWindow = 0.1;
// Seconds a drawn still may grow beyond its own length: one of 3 s gets a limit of 9 s.
constexpr double stillStretchHeadroom = 6;
// Seconds an extended or time-remapped video may grow beyond its timed length.
constexpr double videoStretchHeadroom = 0.75;
constexpr double shortestExtendedVideo = 0.5;
constexpr double backdropOffset = 0.2;
constexpr double slowestSpeed = 0.25;
constexpr double fastestSpeed = 4;
// Punch scales up to this count as no zoom at all.
constexpr double zoomThreshold = 1.001;
constexpr double zoomCap = 2.0;
constexpr double rampThreshold = 1.0001;
constexpr double pannedStillCentre = 0.5;

// The part of a video's file that a shot plays, before any stretch or speed change.
struct ShotWindow {
    double start = 0;
    // What the file still holds after `start`, never below shortestSourceWindow; `window` is the
    // part of it that is used.
    double available = 0;
    double window = 0;
};

// Written as a test for >= 0 so that a NaN trim start also becomes 0.
double shotStart(const RenderJob::Photo& shot) { return shot.clip.trimStart >= 0 ? shot.clip.trimStart : 0; }

double stillSeconds(const RenderJob::Photo& shot, const RenderJob& job)
{
    return shot.clipSeconds.value_or(job.clipDuration);
}

// The shot's trim length wins over its clip seconds, and those over the job's default, but the
// file has the last word. A 10 s file trimmed from 7 with 5 s wanted gives 3 s available and a 3 s
// window; trimmed from 12 it gives 0.1 s for both.
ShotWindow measuredWindow(const RenderJob::Photo& shot, const RenderJob& job, double natural)
{
    const double start = shotStart(shot);
    const double wanted = shot.clip.trimLength.value_or(shot.clipSeconds.value_or(job.clipDuration));
    const double available = std::max(natural - start, shortestSourceWindow);
    return {start, available, std::min(wanted, available)};
}

bool isExtended(const RenderJob::Photo& shot) { return shot.clip.extendMode != ClipExtendMode::none; }

bool isVideo(const RenderJob::Photo& shot) { return shot.kind == MediaKind::video; }

// The prefix keeps the files of one shot apart: shot 2 may read effects-2.mp4 while its reversed
// copy is written to reversed-2.mp4.
QString workFile(const CompositedCut& cut, const char* prefix, qsizetype index)
{
    return QDir(cut.workDir).filePath(QStringLiteral("%1-%2.mp4").arg(QLatin1String(prefix)).arg(index));
}

// Keeps a cancelled reversal distinct from a failed one, so that a stopped render is not reported
// as an error.
RenderPipelineError reverseFailure(const ClipReverser::ReverseError& error)
{
    if (error.kind == ClipReverser::ReverseError::Kind::cancelled)
        return RenderPipelineError::cancelled();
    return RenderPipelineError::failed(error.description());
}

RenderPipelineError bakeFailure(const ClipEffectsBaker::BakeError& error)
{
    if (error.kind == ClipEffectsBaker::BakeError::Kind::cancelled)
        return RenderPipelineError::cancelled();
    return RenderPipelineError::failed(error.description());
}

// The copy holds just the window, so whoever plays it starts at 0 and not at the shot's trim
// start.
std::expected<QString, RenderPipelineError> reversedWindow(const RenderJob::Photo& shot, const ShotWindow& w,
                                                           const QString& destination, std::stop_token stop)
{
    if (auto done = ClipReverser::reverse(shot.path, w.start, w.window, destination, stop); !done)
        return std::unexpected(reverseFailure(done.error()));
    return destination;
}

std::expected<void, RenderPipelineError> stopped(std::stop_token stop)
{
    if (stop.stop_requested())
        return std::unexpected(RenderPipelineError::cancelled());
    return {};
}

// Sets speed, freeze and either sections or a ramp on the source; active sections take precedence
// over a ramp. `start` and `sourceWindow` are in seconds of the forward file.
void timeRemap(ClipSource& source, const RenderJob::Photo& shot, double start, std::optional<double> sourceWindow,
               bool playsReversedCopy)
{
    source.speed = std::clamp(shot.clip.playbackSpeed.value_or(1.0), slowestSpeed, fastestSpeed);
    // std::clamp hands NaN back, since both of its comparisons are false; the negated test catches
    // that where `speed < slowestSpeed` would not.
    if (!(source.speed >= slowestSpeed))  // NaN
        source.speed = 1;
    source.freezeSec = shot.clip.freezeSec && *shot.clip.freezeSec >= 0 ? *shot.clip.freezeSec : 0;
    const double windowEnd = start + sourceWindow.value_or(0);
    if (shot.hasActiveSections() && shot.clip.speedSections) {
        QList<SpeedSection> sections = *shot.clip.speedSections;
        if (playsReversedCopy) {
            sections = SpeedMath::mirrored(sections, start, windowEnd);
            // The reversed copy begins at the window's start, so section times are counted from
            // there: with a window from 2, a mirrored section at 5 moves to 3.
            for (SpeedSection& section : sections)
                section.startSec -= start;
        }
        source.speedSections = sections;
        // The sections carry the pace by themselves; a clip speed left in place would be set on
        // top of them.
        source.speed = 1;
    } else if (shot.clip.speedRamp && shot.clip.speedRamp->rate > rampThreshold
               && shot.clip.speedRamp->startSec < shot.clip.speedRamp->endSec) {
        source.speedRamp = playsReversedCopy ? shot.clip.speedRamp->mirrored(start, windowEnd) : *shot.clip.speedRamp;
    }
}

}  // namespace

namespace CompositedShots {

RenderJob::Photo bakedShot(const RenderJob::Photo& shot, const QString& bakedPath, double start, double length)
{
    RenderJob::Photo baked = shot;
    baked.path = bakedPath;
    baked.clip.trimStart = 0;
    // measuredWindow puts the trim length first, so the timing pass asks for exactly the baked
    // length, whatever clipSeconds says.
    baked.clip.trimLength = length;
    // For a file baked from second 2, a ramp from 3 to 5 becomes one from 1 to 3.
    if (baked.clip.speedRamp) {
        baked.clip.speedRamp->startSec -= start;
        baked.clip.speedRamp->endSec -= start;
    }
    if (baked.clip.speedSections) {
        for (SpeedSection& section : *baked.clip.speedSections)
            section.startSec -= start;
    }
    return baked;
}

std::expected<void, RenderPipelineError> effectsPass(CompositedCut& cut, const RenderJob& job, std::stop_token stop)
{
    cut.shots = job.photos;
    for (qsizetype i = 0; i < cut.shots.size(); ++i) {
        const RenderJob::Photo& shot = cut.shots[i];
        if (!isVideo(shot) || !shot.hasClipEffects())
            continue;
        if (auto ok = stopped(stop); !ok)
            return ok;
        const ShotWindow w = measuredWindow(shot, job, ClipAnalyzer::duration(shot.path));
        const QString destination = workFile(cut, "effects", i);
        const ClipSettings& clip = shot.clip;
        auto baked = ClipEffectsBaker::bake(shot.path, w.start, w.window, clip.whiteBalance, clip.light, clip.lens,
                                            clip.rampBlurAmount.value_or(0), clip.speedRamp, clip.speedSections,
                                            destination, stop);
        if (!baked)
            return std::unexpected(bakeFailure(baked.error()));
        // bakedShot returns a complete copy before the element `shot` refers to is overwritten.
        // From here on the shot's path is the baked file, which the later passes measure, reverse
        // and play.
        cut.shots[i] = bakedShot(shot, destination, w.start, w.window);
    }
    return {};
}

std::expected<void, RenderPipelineError> timingPass(CompositedCut& cut, const RenderJob& job, RenderFormat format,
                                                    const VideoGenerator* generator, std::stop_token stop)
{
    // Replaces the shots only when the counts differ, so the baked shots of the effects pass are
    // kept.
    if (cut.shots.size() != job.photos.size())
        cut.shots = job.photos;
    const qsizetype count = cut.shots.size();
    cut.seconds = QList<double>(count, 0.0);
    cut.stretchLimits = QList<std::optional<double>>(count);
    cut.sourceWindows = QList<std::optional<double>>(count);
    cut.aiPlans.clear();
    cut.pingPongCopies.clear();
    cut.reversedCopies.clear();

    QList<QString> videos;
    for (const RenderJob::Photo& shot : cut.shots)
        if (isVideo(shot))
            videos.append(shot.path);
    // Holds one length per video, in shot order, with no entries for stills. nextVideo must
    // therefore advance once for each video and for nothing else.
    const QList<double> naturals = ClipAnalyzer::durations(videos, stop);
    qsizetype nextVideo = 0;

    for (qsizetype i = 0; i < count; ++i) {
        if (auto ok = stopped(stop); !ok)
            return ok;
        const RenderJob::Photo& shot = cut.shots[i];
        if (!isVideo(shot)) {
            const double seconds = stillSeconds(shot, job);
            cut.seconds[i] = seconds;
            if (generator && shot.useGenerator) {
                auto plan = ClipProvision::clipPlan(shot, seconds, format, *generator);
                if (!plan)
                    return std::unexpected(plan.error());
                // An AI clip has no footage beyond the length requested for it, so its shot may
                // not be stretched past that.
                cut.stretchLimits[i] = double(plan->requestDuration);
                cut.aiPlans.insert(int(i), *plan);
            } else {
                cut.stretchLimits[i] = seconds + stillStretchHeadroom;
            }
            continue;
        }

        const ShotWindow w = measuredWindow(shot, job, naturals[nextVideo++]);
        // An extended shot fills its on-screen time from a window that may be shorter. A 2 s
        // window shown for 6 s stores 2 as its source window, 6 as its seconds and 6.75 as its
        // limit.
        if (isExtended(shot)) {
            cut.sourceWindows[i] = w.window;
            cut.seconds[i] = std::max(stillSeconds(shot, job), shortestExtendedVideo);
            cut.stretchLimits[i] = cut.seconds[i] + videoStretchHeadroom;
            if (shot.clip.extendMode == ClipExtendMode::pingPong) {
                auto copy = reversedWindow(shot, w, workFile(cut, "pingpong", i), stop);
                if (!copy)
                    return std::unexpected(copy.error());
                cut.pingPongCopies.insert(int(i), *copy);
            }
        } else if (shot.isTimeRemapped()) {
            cut.sourceWindows[i] = w.window;
            // Measured over the window that plays: a negative trim start plays from 0.
            RenderJob::Photo played = shot;
            played.clip.trimStart = w.start;
            cut.seconds[i] = played.onScreenSeconds(w.window);
            cut.stretchLimits[i] = cut.seconds[i] + videoStretchHeadroom;
        } else {
            // The limit is the rest of the file: 3 s played from second 2 of a 10 s file has a
            // limit of 8 s.
            cut.seconds[i] = w.window;
            cut.stretchLimits[i] = w.available;
        }
        // Extended shots play forward: a reversed loop would need a reversed copy of its own.
        if (shot.clip.reversed && !isExtended(shot)) {
            // Reverses the shot's current file, so looks baked earlier are in the copy too.
            auto copy = reversedWindow(shot, w, workFile(cut, "reversed", i), stop);
            if (!copy)
                return std::unexpected(copy.error());
            cut.reversedCopies.insert(int(i), *copy);
        }
    }
    return {};
}

// Must run after the beat fitting, because each still is drawn for the length cut.seconds holds
// now. Planned stills are passed over; their picture comes from clipFiles.
std::expected<void, RenderPipelineError> stillSourcePass(CompositedCut& cut, const RenderJob& job, RenderFormat format,
                                                         std::stop_token stop)
{
    QList<qsizetype> stills;
    QStringList paths;
    for (qsizetype i = 0; i < cut.shots.size() && i < cut.seconds.size(); ++i) {
        if (isVideo(cut.shots[i]) || cut.aiPlans.contains(int(i)))
            continue;
        stills.append(i);
        paths.append(cut.shots[i].path);
    }
    // The answers are matched to `paths` by position, so `stills[k]` gives the shot that
    // `opened[k]` belongs to.
    const std::vector<StillSegments::OpenedStill> opened = StillSegments::openStills(paths, stop);
    for (qsizetype k = 0; k < stills.size(); ++k) {
        const qsizetype i = stills[k];
        const RenderJob::Photo& shot = cut.shots[i];
        if (auto ok = stopped(stop); !ok)
            return ok;
        if (!opened[size_t(k)])
            return std::unexpected(opened[size_t(k)].error());
        // A vertical pan crosses a landscape picture of the still, so the picture itself stands still.
        const bool pans = format != RenderFormat::horizontal16x9 && shot.clip.verticalCropEndX.has_value();
        // A panned still is drawn at 16:9 in the job's scale, not in the film's own shape, which
        // leaves the crop set in assemblyPass some width to travel across.
        const QSize size = pans ? RenderJob::scaledSize(QSize(1920, 1080), job.renderScale) : cut.renderSize;
        cut.stillSources.insert(int(i), StillClips::stillClipSource(shot, *opened[size_t(k)], int(i), cut.seconds[i],
                                                                    job.motionEnergy, size, !pans));
    }
    return {};
}

// Appends to clipSources, timelineDurations and introSamples together, so one index serves all
// three. A still with neither a drawn source nor a clip file is left out of all of them, and later
// sources then sit at a lower index than their shot.
void assemblyPass(CompositedCut& cut, const RenderJob& job, RenderFormat format)
{
    const bool horizontal = format == RenderFormat::horizontal16x9;
    const QSizeF renderSize(cut.renderSize);
    for (qsizetype i = 0; i < cut.shots.size() && i < cut.seconds.size(); ++i) {
        const RenderJob::Photo& shot = cut.shots[i];
        const int index = int(i);
        const double seconds = cut.seconds[i];

        ClipSource source;
        source.overlay = TextSpans::overlayImage(shot, job, renderSize);
        if (job.variant == RenderVariant::branded)
            source.overlayKey = TextSpans::overlayKey(shot);

        if (!isVideo(shot)) {
            if (const auto drawn = cut.stillSources.constFind(index); drawn != cut.stillSources.constEnd()) {
                source.path = shot.path;
                source.drawn = *drawn;
            } else if (const auto file = cut.clipFiles.constFind(index); file != cut.clipFiles.constEnd()) {
                source.path = *file;
                // The beat fitting may have made the shot shorter than its generated clip, so the
                // source is held to the on-screen length.
                if (cut.aiPlans.contains(index))
                    source.maxDuration = seconds;
            } else {
                continue;
            }
            // A pan without a starting centre sets out from the middle, 0.5.
            if (!horizontal && shot.clip.verticalCropEndX) {
                source.cropCenterX = shot.clip.verticalCropCenterX.value_or(pannedStillCentre);
                source.cropCenterEndX = shot.clip.verticalCropEndX;
            }
            cut.clipSources.append(source);
            cut.timelineDurations.append(seconds);
            // The backdrop is taken from the photo itself, even when an AI clip plays in its
            // place.
            cut.introSamples.append({shot.path, false, 0});
            continue;
        }

        const double start = shotStart(shot);
        const std::optional<double> sourceWindow = i < cut.sourceWindows.size() ? cut.sourceWindows[i] : std::nullopt;
        const bool extended = isExtended(shot);
        const bool remapped = shot.isTimeRemapped();
        const auto reversedCopy = cut.reversedCopies.constFind(index);
        const bool playsReversedCopy = !extended && reversedCopy != cut.reversedCopies.constEnd();

        source.path = playsReversedCopy ? *reversedCopy : shot.path;
        // The trim start is a position in the forward file; the reversed copy has the window at
        // its very beginning.
        source.inPoint = playsReversedCopy ? 0 : start;
        // maxDuration counts seconds of source and targetOnScreen seconds of film. For an extended
        // or remapped shot they differ: a 2 s window looped to 6 s has 2 and 6. Otherwise the
        // on-screen length serves as the source length.
        source.maxDuration = (extended || remapped) && sourceWindow ? *sourceWindow : seconds;
        if (!horizontal) {
            source.cropCenterX = shot.clip.verticalCropCenterX;
            source.cropCenterEndX = shot.clip.verticalCropEndX;
        }
        // Full turns drop out, so 5 quarter turns become 1.
        source.quarterTurns = int(shot.clip.rotationQuarterTurns % 4);
        source.mirrored = shot.clip.mirrored;

        if (extended) {
            source.extend = shot.clip.extendMode;
            if (const auto copy = cut.pingPongCopies.constFind(index); copy != cut.pingPongCopies.constEnd())
                source.pingPongReversePath = *copy;
            source.targetOnScreen = seconds;
        } else if (remapped) {
            timeRemap(source, shot, start, sourceWindow, playsReversedCopy);
            source.targetOnScreen = seconds;
        }

        // Punch-in is limited to the horizontal film, as cropCenterX already places the crop in
        // the other formats. A scale of 1.3 is kept and one of 3 becomes 2.
        if (horizontal && shot.clip.punchScale && *shot.clip.punchScale > zoomThreshold) {
            source.zoom = std::min(*shot.clip.punchScale, zoomCap);
            source.cropCenterX = shot.clip.punchCenterX;
            source.cropCenterY = shot.clip.punchCenterY;
        }

        cut.clipSources.append(source);
        cut.timelineDurations.append(seconds);
        // Sampled from the shot's forward file even when a reversed copy plays: a trim start of 3
        // gives a frame at 3.2 s.
        cut.introSamples.append({shot.path, true, start + backdropOffset});
    }
}

}  // namespace CompositedShots
