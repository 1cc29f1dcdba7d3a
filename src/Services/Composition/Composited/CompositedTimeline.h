#pragma once

#include "Models/Listing/RenderFormat.h"
#include "Models/Listing/TransitionStyle.h"
#include "Services/Composition/Audio/BeatAnalyzer.h"
#include "Services/Composition/Job/RenderJob.h"

#include <QList>

#include <optional>

// The clock arithmetic of a composited film: cuts moved onto the music's beats, where the intro
// card goes or which shot the floating intro lies over, when each voice-over begins, how much
// longer the last outro card holds so the last voice part can finish, and where the content ends.
// Pure: everything it needs is passed in.
namespace CompositedTimeline {

inline constexpr double shortestVoiceSection = 0.1;  // a shorter last part extends nothing
inline constexpr double voiceTail = 0.4;             // kept after the last part's end
inline constexpr double longestHoldExtension = 10;

// How much neighbouring clips overlap in the composed film: nothing for cuts.
double overlap(TransitionStyle style, double transitionDuration);

// When timeline entry `n` starts: the entries before it, each overlapping the next.
double clipStart(const QList<double>& durations, double overlap, qsizetype n);

// Where the first outro card starts, just after the last timeline entry.
double contentEnd(const QList<double>& durations, double overlap);

// Shot lengths whose cuts (the middle of the job's transition, whatever its style) sit on nearby
// beats, never longer than a shot's stretch limit; the last shot keeps its length.
QList<double> beatSnapped(const QList<double>& seconds, const QList<std::optional<double>>& stretchLimits,
                          double transitionDuration, const BeatAnalyzer::Analysis& analysis);

// The intro card's length as whole beats after its overlap, at least one beat; the card's own
// length when the music has no usable tempo.
double fittedIntroLength(double cardDuration, TransitionStyle style, double transitionDuration,
                         const BeatAnalyzer::Analysis& analysis);

// Where the intro card goes among `clipCount` shot clips (a negative place counts as 0).
int insertionIndex(qsizetype clipCount, int introAfterShot);
// The shot clip a floating intro lies over.
int introClipIndex(qsizetype clipCount, int introAfterShot);

// Where the intro sits in one film, decided once the shots are assembled.
struct Layout {
    bool branded = false;
    bool introFormats = false;  // the film has an intro and outro at all
    bool overTitle = false;     // the intro lies over a shot instead of being a card of its own
    int insertionIndex = 0;
    int introClipIndex = 0;
    double introLength = 0;     // of the card, beat-fitted
    double overlap = 0;

    static Layout of(const RenderJob& job, RenderFormat format, qsizetype shotClipCount, double introLength);
};

// The timeline entry on which shot `shot` starts, counting an intro card placed before it.
int entryOfShot(const Layout& layout, int shot, qsizetype durationCount);

struct VoicePlacement {
    double voiceoverStart = 0;
    QList<double> sectionStarts;  // one per voice section, in the job's order; none unbranded

    bool operator==(const VoicePlacement&) const = default;
};

// `durations`: the timeline durations with the intro card, if any, already in them.
VoicePlacement voicePlacement(const RenderJob& job, const Layout& layout, const QList<double>& durations);

// The voice section that starts last (the first of equals); none without sections.
std::optional<qsizetype> lastSection(const QList<RenderJob::VOTrack>& sections);

// How much longer the last outro card holds so the last section (starting at `sectionStart`,
// lasting `sectionSeconds`) ends 0.4 s before the film does; 0 to 10 s.
double holdExtension(double sectionStart, double sectionSeconds, double outroSeconds, double outroStart);

}  // namespace CompositedTimeline
