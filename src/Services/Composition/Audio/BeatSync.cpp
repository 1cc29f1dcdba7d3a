/*
 * Fits shots and still frames to a beat grid, whose beats lie at the first beat's offset plus
 * whole multiples of 60 / bpm. snappedDurations walks the shots in order, since each changed
 * length shifts the start of the next. ririvSchedule works the other way round, building hold
 * times out of beats after finding the first beat at or after the intro's start. Without a usable
 * tempo the first returns its input and the second an even schedule.
 */
#include "Services/Composition/Audio/BeatSync.h"

#include <algorithm>
#include <cmath>

namespace BeatSync {

namespace {

constexpr double kTolerance = 0.4;        // of a beat
constexpr double kShortestShot = 1.2;
constexpr double kCapMargin = 0.001;
constexpr double kBeatAtIntroStart = 0.001;
constexpr double kUntimedFrame = 0.5;

}  // namespace

QList<double> snappedDurations(const QList<double>& nominal, double crossfade, TransitionStyle /*style*/,
                               const BeatAnalyzer::Analysis& analysis, const QList<std::optional<double>>& caps,
                               bool flexibleLeadIn)
{
    if (nominal.size() < 2 || !(analysis.bpm > 0))
        return nominal;
    const double beat = 60 / analysis.bpm;
    const double offset = analysis.firstBeatOffset;
    const double halfOverlap = crossfade / 2;
    // Nearest beat of the grid, which extends before the first beat too. At 120 bpm with an offset
    // of 0.2, a cut at 3.4 is 6.4 beats in and goes to beat 6, at 3.2.
    auto snap = [&](double t) { return offset + beat * std::round((t - offset) / beat); };

    // A snapped shot longer than its bound cuts on the last beat that still fits it instead, unless
    // that would make it too short; then it is simply cut at the bound.
    auto bounded = [&](qsizetype i, double length, double shotStart, double nominalLength, double cut) {
        if (i >= caps.size() || !caps[i] || length <= *caps[i])
            return length;
        const double cap = *caps[i];
        // The film time of the cut if the shot were exactly as long as its cap. The margin keeps a
        // beat lying right on that limit from being lost to rounding.
        const double latest = shotStart + cap - halfOverlap + kCapMargin;
        if (offset > latest)
            return cap;
        const double lastBeat = offset + beat * std::floor((latest - offset) / beat);
        const double onBeat = nominalLength + (lastBeat - cut);
        return onBeat >= kShortestShot ? onBeat : cap;
    };

    QList<double> lengths = nominal;
    double shotStart = 0;
    for (qsizetype i = 0; i + 1 < lengths.size(); ++i) {
        const bool leadIn = i == 0 && flexibleLeadIn;
        const double d = nominal[i];
        const double cut = shotStart + d - halfOverlap;
        const double snapped = snap(cut);
        // The nearest beat is at most half a beat away, so a flexible lead-in is moved whatever
        // its length; other cuts stay put when they fall near the middle between two beats.
        const double tolerance = leadIn ? beat / 2 + 0.001 : kTolerance * beat;
        if (std::abs(snapped - cut) <= tolerance) {
            double length = d + (snapped - cut);
            if (!leadIn)
                length = bounded(i, length, shotStart, d, cut);
            // Applied last, so the minimum length wins over the cap.
            lengths[i] = std::max(length, kShortestShot);
        }
        // Uses the adjusted length, so that the next cut is measured from where its shot will
        // really start.
        shotStart += lengths[i] - crossfade;
    }
    return lengths;
}

RirivSchedule ririvSchedule(int frameCount, const BeatAnalyzer::Analysis& analysis, double introStart,
                            const QList<int>& holdPattern, int rampHoldBeats, double rampFraction)
{
    RirivSchedule schedule;
    if (frameCount < 1)
        return schedule;
    const double beat = 60 / analysis.bpm;
    // Without a usable tempo (including none at all, whose beat would be endless) every frame
    // gets the same short hold.
    if (!(beat > 0) || !std::isfinite(beat)) {
        schedule.frames = QList<double>(frameCount, kUntimedFrame);
        return schedule;
    }
    const QList<int> pattern = holdPattern.isEmpty() ? QList<int>{1} : holdPattern;

    for (double t : analysis.beats(introStart + 4 * beat)) {
        if (t >= introStart - kBeatAtIntroStart) {
            // A beat up to a millisecond before the intro is accepted above; it must not give a
            // negative lead-in.
            schedule.leadIn = std::max(t - introStart, 0.0);
            break;
        }
    }

    qsizetype next = 0;  // into the pattern; ramp frames do not advance it
    for (int j = 0; j < frameCount; ++j) {
        bool ramp = false;
        if (frameCount >= 2) {
            // Runs from 0 to 1 across the frames. With five frames and a fraction of 0.3 the
            // positions are 0, 0.25, 0.5, 0.75 and 1, so all but the middle one ramp. A single
            // frame would divide by zero and is handled apart.
            const double position = double(j) / (frameCount - 1);
            ramp = rampFraction > 0 && (position < rampFraction || position > 1 - rampFraction);
        } else {
            ramp = rampFraction > 0.5;
        }
        const int holds = ramp ? rampHoldBeats : pattern[next++ % pattern.size()];
        schedule.frames.append(beat * std::max(holds, 1));
    }
    return schedule;
}

}  // namespace BeatSync
