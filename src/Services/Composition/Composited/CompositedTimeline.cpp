/*
 * Works out, in seconds, where clips, the intro and the voice-overs fall on the film's time line.
 * Neighbouring clips share one overlap, and the start times all come from clipStart. A Layout is
 * made from the shot count before a card goes in, while voice placement reads the durations after
 * it, so entryOfShot translates shot numbers into list entries. The functions keep no state.
 */
#include "Services/Composition/Composited/CompositedTimeline.h"

#include "Services/Composition/Audio/BeatSync.h"

#include <algorithm>
#include <cmath>

namespace CompositedTimeline {

double overlap(TransitionStyle style, double transitionDuration)
{
    return style == TransitionStyle::cut ? 0.0 : transitionDuration;
}

// Each earlier clip gives up one overlap: durations 4, 3 and 5 with overlap 0.5 put clip 2 at 7 -
// 1 = 6. Durations stop at the list's end but overlaps go on being taken off, so `n` should not
// exceed the list's size.
double clipStart(const QList<double>& durations, double overlap, qsizetype n)
{
    double start = 0;
    for (qsizetype i = 0; i < n && i < durations.size(); ++i)
        start += durations[i];
    return start - overlap * double(n);
}

// Takes off an overlap for the last clip as well, giving the point where a further clip would
// start: 10.5 for 4, 3 and 5 with overlap 0.5, though the last clip runs to 11.
double contentEnd(const QList<double>& durations, double overlap)
{
    return clipStart(durations, overlap, durations.size());
}

QList<double> beatSnapped(const QList<double>& seconds, const QList<std::optional<double>>& stretchLimits,
                          double transitionDuration, const BeatAnalyzer::Analysis& analysis)
{
    // The style is not consulted: a cut film still places its cut points half a transition early.
    return BeatSync::snappedDurations(seconds, transitionDuration, TransitionStyle::crossfade, analysis, stretchLimits,
                                      false);
}

double fittedIntroLength(double cardDuration, TransitionStyle style, double transitionDuration,
                         const BeatAnalyzer::Analysis& analysis)
{
    const double period = 60 / analysis.bpm;
    // Turns down a tempo of zero, which gives an infinite period, as well as a negative or NaN
    // one.
    if (!(period > 0) || !std::isfinite(period))
        return cardDuration;
    const double ov = overlap(style, transitionDuration);
    // The part after the overlap becomes whole beats. At 120 bpm, a 4.2 s card with overlap 0.5
    // has 3.7 s, or 7.4 beats; 7 beats give 3.5 s and a card of 4 s. The line below keeps at least
    // one beat.
    const double beats = period * std::round((cardDuration - ov) / period);
    return ov + std::max(beats, period);
}

int insertionIndex(qsizetype clipCount, int introAfterShot)
{
    // May equal clipCount, which puts the card after the last clip. introClipIndex stops one
    // lower, as an overlay needs a clip to lie on: with 3 clips and introAfterShot 5 they give 3
    // and 2.
    return int(std::min<qsizetype>(clipCount, std::max(introAfterShot, 0)));
}

int introClipIndex(qsizetype clipCount, int introAfterShot)
{
    if (clipCount <= 0)
        return 0;
    return int(std::min<qsizetype>(clipCount - 1, std::max(introAfterShot, 0)));
}

Layout Layout::of(const RenderJob& job, RenderFormat format, qsizetype shotClipCount, double introLength)
{
    Layout layout;
    layout.branded = job.variant == RenderVariant::branded;
    layout.introFormats = layout.branded && format != RenderFormat::ping9x16;
    layout.overTitle = layout.introFormats && job.introPresentation == IntroPresentation::overTitle;
    // The namespace is spelled out because Layout has members of the same names, which would hide
    // these functions here.
    layout.insertionIndex = CompositedTimeline::insertionIndex(shotClipCount, job.introAfterShot);
    layout.introClipIndex = CompositedTimeline::introClipIndex(shotClipCount, job.introAfterShot);
    layout.introLength = introLength;
    layout.overlap = CompositedTimeline::overlap(job.transitionStyle, job.transitionDuration);
    return layout;
}

int entryOfShot(const Layout& layout, int shot, qsizetype durationCount)
{
    // Shots from the insertion index on sit one entry later: with the card at 2, shot 1 is entry 1
    // and shot 2 is entry 3.
    const bool cardBefore = layout.introFormats && !layout.overTitle && shot >= layout.insertionIndex;
    const qsizetype last = std::max<qsizetype>(durationCount - 1, 0);
    return int(std::min<qsizetype>(std::max(shot, 0) + (cardBefore ? 1 : 0), last));
}

VoicePlacement voicePlacement(const RenderJob& job, const Layout& layout, const QList<double>& durations)
{
    VoicePlacement placement;
    if (!layout.branded)
        return placement;
    const auto startOfShot = [&](int shot) {
        return clipStart(durations, layout.overlap, entryOfShot(layout, shot, durations.size()));
    };
    // An explicit start shot wins over both intro placements.
    if (job.voStartShot) {
        placement.voiceoverStart = startOfShot(*job.voStartShot);
    } else if (layout.overTitle) {
        const int k = layout.introClipIndex;
        // A clip after the first comes in under a transition, so the intro's time counts from the
        // transition's end. With clips of 4 s, overlap 0.5, k = 1 and a 3 s card duration, the
        // voice starts at 3.5 + 0.5 + 3 = 7.
        placement.voiceoverStart =
            clipStart(durations, layout.overlap, k) + (k >= 1 ? layout.overlap : 0.0) + job.cardDuration;
    } else {
        placement.voiceoverStart = clipStart(durations, layout.overlap, layout.insertionIndex) + layout.introLength;
    }
    for (const RenderJob::VOTrack& section : job.voSections)
        placement.sectionStarts.append(startOfShot(section.startShot));
    return placement;
}

std::optional<qsizetype> lastSection(const QList<RenderJob::VOTrack>& sections)
{
    std::optional<qsizetype> last;
    for (qsizetype i = 0; i < sections.size(); ++i) {
        // The strict comparison keeps the earlier of two sections that start on the same shot:
        // start shots 1, 4, 4 answer index 1.
        if (!last || sections[i].startShot > sections[*last].startShot)
            last = i;
    }
    return last;
}

double holdExtension(double sectionStart, double sectionSeconds, double outroSeconds, double outroStart)
{
    // Negated so that a NaN length also asks for no extension.
    if (!(sectionSeconds > shortestVoiceSection))
        return 0;
    // How far the voice and its tail run past the outro's end. A section of 8 s from 20, with a 4
    // s outro from 22, overruns by 2 s plus voiceTail; one that ends early comes out negative and
    // is clamped to 0.
    const double extension = sectionStart + sectionSeconds + voiceTail - (outroSeconds + outroStart);
    return std::clamp(extension, 0.0, longestHoldExtension);
}

}  // namespace CompositedTimeline
