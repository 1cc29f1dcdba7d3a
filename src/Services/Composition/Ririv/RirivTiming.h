#pragma once

#include "Models/Presets/RirivStyle.h"
#include "Services/Composition/Audio/BeatAnalyzer.h"

#include <QList>

#include <optional>

// How long each piece of a beat-cut film lasts: frames of whole beats of the music, the lead-in
// to its first beat given to the intro, the hook or the first frame, hits held for extra beats
// and the closing card rounded to beats too. Without music the film keeps a fixed pace. Pure.
namespace RirivTiming {

// The beat without music, or with music whose tempo cannot be found.
inline constexpr double kUntimedBeat = 0.5;

struct Lengths {
    double beat = kUntimedBeat;
    bool onBeats = false;  // the lengths follow an analysed tempo
    double intro = 0;      // 0: no intro card
    double hook = 0;       // 0: no hook
    QList<double> frames;

    bool operator==(const Lengths&) const = default;
};

// `style` as the films use it (its values held to their ranges); `branded`: the job is.
Lengths lengths(int frameCount, const std::optional<BeatAnalyzer::Analysis>& analysis, const RirivStyle& style,
                bool branded);

// The closing card's length: max(`stingBeats`, 1) beats of `beat`, one more when those last
// under a second; 0.7 s a beat when the film is not on beats (no beat).
double stingSeconds(qint64 stingBeats, std::optional<double> beat);

// The frame hit `hit` of `hits` lands on among the frames (`taken` marks those that already
// carry one): evenly spread from the first frame to the last, moving on to the next free
// frame; none when no later frame is free.
std::optional<int> hitFrame(int hit, int hits, const QList<bool>& taken);

// With a dissolve of `seconds` between pieces, each piece made that much longer and the first
// half of it shorter, so every dissolve is centred where the cut would have been.
QList<double> withDissolves(QList<double> lengths, double seconds);

}  // namespace RirivTiming
