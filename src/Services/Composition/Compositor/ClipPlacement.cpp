/*
 * Lays a clip in one of three ways: repeated passes for an extended window, one segment for an
 * unmodified clip, or retimed segments when speed, freeze or a target length is involved. Each
 * route appends to the given track and moves a film-tick cursor on by what was really laid, so
 * segments follow one another without gaps. The cursor's advance is returned as the motion; a
 * freeze is only reported, for the caller to lay.
 */
#include "Services/Composition/Compositor/ClipPlacement.h"

#include "Models/Listing/SpeedMath.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace ClipPlacement {

namespace {

constexpr double kExtendMinimum = 0.1;    // a window must be longer to be extended
constexpr double kExtendRemainder = 0.005;
constexpr double kNegligible = 0.0005;    // shorter ranges and freezes do not count
constexpr double kShortestScaled = 0.001;
constexpr double kRateTolerance = 0.001;
constexpr double kSmallestRampRate = 1.0001;
constexpr int kRampSlices = 24;

// Lays source [from, from + length) of `path` at the track's insertion point, retimed to
// `onScreen` ticks; returns the ticks laid.
qint64 lay(MediaCompositionTrack& track, const QString& path, QSize frameSize, qint64 from, qint64 length,
           qint64 at, qint64 onScreen)
{
    if (length <= 0 || onScreen <= 0)
        return 0;
    track.segments.append({path, {from, length}, {at, onScreen}, frameSize, {}});
    return onScreen;
}

struct Timing {
    const ClipSource& clip;
    QSize frameSize;
    MediaCompositionTrack& track;
    // Film tick where the next segment goes; place() starts it at its own `at`.
    qint64 cursor = 0;

    // Source [a, b] shown for `seconds`, skipped when either is negligible.
    void insertScaled(double a, double b, double seconds, double unscaled)
    {
        // `unscaled` is the screen time before stretching to the target, so the target has no say
        // in which pieces are dropped.
        if (b - a <= kNegligible || unscaled <= kNegligible)
            return;
        // Both ends are converted separately and subtracted, so a piece ends on the very source
        // tick where its neighbour begins; converting b − a instead could leave gaps or repeats.
        const qint64 from = MediaTimeRange::ticks(a);
        cursor += lay(track, clip.path, frameSize, from, MediaTimeRange::ticks(b) - from, cursor,
                      std::max<qint64>(MediaTimeRange::ticks(std::max(seconds, kShortestScaled)), 1));
    }
};

bool sectionsInUse(const ClipSource& clip)
{
    // Sections that all play within 0.001 of normal speed count as absent, which lets the ramp or
    // the plain speed apply instead.
    if (!clip.speedSections)
        return false;
    return std::any_of(clip.speedSections->cbegin(), clip.speedSections->cend(),
                       [](const SpeedSection& s) { return std::abs(s.rate - 1) > kRateTolerance; });
}

bool rampInUse(const ClipSource& clip)
{
    // Only a ramp that speeds up counts; a rate of 1 or less leaves the clip at its constant
    // speed.
    return clip.speedRamp && clip.speedRamp->rate > kSmallestRampRate && clip.speedRamp->startSec < clip.speedRamp->endSec;
}

}  // namespace

std::expected<Placement, CompositorError> place(const ClipSource& clip, double sourceSeconds, QSize frameSize,
                                                const std::optional<ReverseSource>& reverse,
                                                MediaCompositionTrack& track, qint64 at)
{
    const double m = std::max(clip.inPoint, 0.0);
    const qint64 start = MediaTimeRange::ticks(m);
    double available = std::max(sourceSeconds - MediaTimeRange::seconds(start), 0.0);
    if (clip.maxDuration)
        available = std::min(available, *clip.maxDuration);
    // Less than a tick of footage could not be laid at all.
    if (!(MediaTimeRange::ticks(available) > 0))
        return std::unexpected(CompositorError::exportFailed(
            QFileInfo(clip.path).fileName() + QStringLiteral(" has no usable footage at the chosen in-point")));
    const double w = available;
    const double g = m + w;
    const std::optional<double>& target = clip.targetOnScreen;

    // Extension comes first: speed, sections, ramp and freeze are not applied to an extended clip.
    // A 2 s window with a 5 s target is laid as 2, 2 and 1 s; without a target it is laid once.
    if (clip.extend != ClipExtendMode::none && w > kExtendMinimum) {
        // Every pass plays at normal speed; the last is cut where the target is reached.
        double remaining = target.value_or(w);
        bool forward = true;
        qint64 cursor = at;
        while (remaining > kExtendRemainder) {
            double piece = std::min(remaining, w);
            qint64 laid = 0;
            // The reverse file is read from its beginning, where the window's last picture is.
            // Without one, a ping-pong clip repeats forwards.
            if (!forward && reverse) {
                piece = std::min(piece, reverse->seconds);
                if (piece <= kExtendRemainder)
                    break;
                const qint64 length = MediaTimeRange::ticks(piece);
                laid = lay(track, reverse->path, frameSize, 0, length, cursor, length);
            } else {
                const qint64 length = MediaTimeRange::ticks(piece);
                laid = lay(track, clip.path, frameSize, start, length, cursor, length);
            }
            // Nothing laid means `remaining` would not shrink and the loop would not end.
            if (laid <= 0)
                break;
            cursor += laid;
            // Subtracting the ticks laid, not the piece asked for, keeps rounding from adding up
            // over many passes.
            remaining -= MediaTimeRange::seconds(laid);
            if (clip.extend == ClipExtendMode::pingPong)
                forward = !forward;
        }
        return Placement{cursor - at, 0};
    }

    const double v = clip.speed < 0.25 ? 0.25 : std::min(clip.speed, 4.0);
    const bool sections = sectionsInUse(clip);
    const bool ramp = !sections && rampInUse(clip);
    const double f = std::max(clip.freezeSec, 0.0);

    if (!sections && !ramp && f <= kNegligible && v == 1 && !target) {
        const qint64 length = MediaTimeRange::ticks(w);
        return Placement{lay(track, clip.path, frameSize, start, length, at, length), 0};
    }

    QList<SpeedMath::Piece> pieces;
    double natural = w / v;
    // Natural length is the moving part's screen time before any target. Sections carry their own
    // rates, so v is left out there, while a ramp is divided by it.
    if (sections) {
        pieces = SpeedMath::pieces(m, g, *clip.speedSections);
        natural = 0;
        for (const SpeedMath::Piece& piece : pieces)
            natural += piece.onScreen;
    } else if (ramp) {
        natural = clip.speedRamp->clipOnScreen(m, g) / v;
    }
    // One factor stretches motion and freeze alike to meet the target. A 4 s window at speed 2
    // with a 1 s freeze lasts 3 s; a target of 6 gives h = 2, so 4 s of motion and 2 s of freeze.
    double h = 1;
    if (f + natural > 0)
        h = target.value_or(f + natural) / (f + natural);

    Timing timing{clip, frameSize, track, at};
    if (sections) {
        for (const SpeedMath::Piece& piece : pieces)
            timing.insertScaled(piece.s0, piece.s1, h * piece.onScreen, piece.onScreen);
    } else if (ramp) {
        const SpeedRamp& r = *clip.speedRamp;
        const double s = std::min(std::max(r.startSec, m), g);
        const double e = std::min(std::max(r.endSec, s), g);
        const double length = e - s;
        // Capped at half the ramp so that easing in and easing out cannot overlap.
        const double ease = std::min(length / 2, std::max(r.easeSec, 0.0));
        timing.insertScaled(m, s, h * (s - m) / v, (s - m) / v);
        if (s < e) {
            // The changing rate is approximated by slices of constant rate, each taken at its
            // midpoint. For a 2.4 s ramp to rate 3 with 0.6 s of ease, slices are 0.1 s long and
            // the first plays at 1 + 2 × 0.05 / 0.6 ≈ 1.17.
            for (int k = 1; k <= kRampSlices; ++k) {
                const double a = s + length * (k - 1) / kRampSlices;
                const double b = s + length * k / kRampSlices;
                const double x = (a + b) / 2;
                double z = r.rate;
                if (ease > 0 && x < s + ease)
                    z = 1 + (r.rate - 1) * (x - s) / ease;
                else if (ease > 0 && x > e - ease)
                    z = 1 + (r.rate - 1) * (e - x) / ease;
                timing.insertScaled(a, b, h * (b - a) / (v * z), (b - a) / (v * z));
            }
        }
        timing.insertScaled(e, g, h * (g - e) / v, (g - e) / v);
    } else {
        timing.insertScaled(m, g, h * w / v, w / v);
    }
    return Placement{timing.cursor - at, f > kNegligible ? f * h : 0};
}

}  // namespace ClipPlacement
