/*
 * Works out piece lengths from an analysed tempo, or from fixed values when there is none. lengths
 * sets intro, hook and frames, stingSeconds the closing card, hitFrame the place of a caption, and
 * withDissolves stretches finished lengths for overlaps. The functions share no state.
 */
#include "Services/Composition/Ririv/RirivTiming.h"

#include "Services/Composition/Audio/BeatSync.h"

#include <algorithm>
#include <cmath>

namespace RirivTiming {

namespace {

constexpr double kUntimedFrame = 0.6;
constexpr double kUntimedStingBeat = 0.7;
constexpr double kShortestSting = 1;

// Clamping before the cast keeps huge values from wrapping when narrowed to int.
QList<int> asInts(const QList<qint64>& values)
{
    QList<int> ints;
    for (qint64 value : values)
        ints.append(int(std::clamp<qint64>(value, -1000, 1000)));
    return ints;
}

}  // namespace

Lengths lengths(int frameCount, const std::optional<BeatAnalyzer::Analysis>& analysis, const RirivStyle& style,
                bool branded)
{
    Lengths out;
    const double introSeconds = branded && !style.coldOpen ? std::max(style.introSeconds, 0.0) : 0;
    // The hook needs a film that opens without an intro card and has at least two frames.
    const bool hookWanted =
        style.modifiers.contains(RirivModifier::preHook) && introSeconds <= 0 && frameCount >= 2;
    const double beat = analysis ? 60 / analysis->bpm : 0;
    // A tempo of zero makes the beat infinite and a negative one makes it negative; both take the
    // untimed path, as does not-a-number.
    if (!analysis || !(beat > 0) || !std::isfinite(beat)) {
        out.intro = introSeconds;
        out.hook = hookWanted ? kUntimedBeat : 0;
        out.frames = QList<double>(std::max(frameCount, 0), kUntimedFrame);
        return out;
    }

    out.beat = beat;
    out.onBeats = true;
    const BeatSync::RirivSchedule schedule =
        BeatSync::ririvSchedule(frameCount, *analysis, introSeconds, asInts(style.holdPattern),
                                int(std::clamp<qint64>(style.rampHoldBeats, -1000, 1000)), style.rampFraction);
    out.frames = schedule.frames;
    // The lead-in goes to one piece only, whichever opens the film; adding it twice would push
    // later cuts off the beat.
    if (introSeconds > 0)
        out.intro = introSeconds + schedule.leadIn;
    else if (hookWanted)
        out.hook = beat + schedule.leadIn;
    else if (!out.frames.isEmpty())
        out.frames.front() += schedule.leadIn;
    return out;
}

double stingSeconds(qint64 stingBeats, std::optional<double> beat)
{
    qint64 beats = std::max<qint64>(stingBeats, 1);
    if (!beat || !(*beat > 0) || !std::isfinite(*beat))
        return double(beats) * kUntimedStingBeat;
    // Two beats of 0.4 s last 0.8 s, so a third makes 1.2 s. Just one beat is added, whatever the
    // result.
    if (double(beats) * *beat < kShortestSting)
        ++beats;
    return *beat * double(beats);
}

std::optional<int> hitFrame(int hit, int hits, const QList<bool>& taken)
{
    const int frames = int(taken.size());
    if (frames == 0 || hit < 0)
        return std::nullopt;
    const double t = hits >= 2 ? double(hit) / (hits - 1) : 0;
    // Three hits over eight frames aim at 0, 3.5 and 7, which round to frames 0, 4 and 7. The
    // clamp holds a hit number beyond the count to the last frame.
    int index = std::clamp(int(std::lround(t * (frames - 1))), 0, frames - 1);
    while (taken[index] && index < frames - 1)
        ++index;
    if (taken[index])
        return std::nullopt;
    return index;
}

QList<double> withDissolves(QList<double> lengths, double seconds)
{
    if (!(seconds > 0) || lengths.size() < 2)
        return lengths;
    for (double& length : lengths)
        length += seconds;
    // Lengths 2 and 3 with a 0.4 s dissolve become 2.2 and 3.4. The overlap runs from 1.8 to 2.2,
    // centred on the old cut at 2.
    lengths.front() -= seconds / 2;
    return lengths;
}

}  // namespace RirivTiming
