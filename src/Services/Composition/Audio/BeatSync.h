#pragma once

#include "Models/Listing/TransitionStyle.h"
#include "Services/Composition/Audio/BeatAnalyzer.h"

#include <QList>

#include <optional>

// Fitting a cut to the beat grid of its music.
namespace BeatSync {

// The shot lengths with each cut (the middle of its transition) moved onto a nearby beat. The
// last shot keeps its length; `caps` bounds each shot but the last (none: unbounded); with
// `flexibleLeadIn` the first cut may move by up to half a beat and ignores its bound. The style
// does not change the result.
QList<double> snappedDurations(const QList<double>& nominal, double crossfade, TransitionStyle style,
                               const BeatAnalyzer::Analysis& analysis, const QList<std::optional<double>>& caps,
                               bool flexibleLeadIn);

struct RirivSchedule {
    double leadIn = 0;     // seconds from the intro's start to the first beat
    QList<double> frames;  // seconds each frame is held

    bool operator==(const RirivSchedule&) const = default;
};

// Frame lengths as whole numbers of beats: the frames at both ends (the `rampFraction` of the
// frames on each side) hold `rampHoldBeats`, the others follow `holdPattern` cyclically.
RirivSchedule ririvSchedule(int frameCount, const BeatAnalyzer::Analysis& analysis, double introStart,
                            const QList<int>& holdPattern, int rampHoldBeats, double rampFraction);

}  // namespace BeatSync
