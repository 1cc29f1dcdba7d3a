#pragma once

#include "Models/Listing/RenderFormat.h"
#include "Models/Listing/VoiceoverConfig.h"

#include <QList>

#include <optional>

struct Project;

// How much time a lane's narration has: the seconds of a film from where the narration starts to
// its end, and each part's share up to the next part. Read from the listing at every call, with
// the film's estimated length; nothing is kept. Pure; any thread.
namespace NarrationTiming {

struct PartBudget {
    VORole role = VORole::opening;
    double seconds = 0;

    bool operator==(const PartBudget&) const = default;
};

// A part never gets less than this, even when two parts start together.
inline constexpr double shortestPart = 4.0;

// The voice-over the listing keeps for the format's lane: 16:9 its own, every other the shared one.
const VoiceoverConfig& laneVoiceover(const Project& project, RenderFormat format);

// Seconds before shot n starts: the trimmed length of each earlier shot, else the lane's clip length.
double lead(const Project& project, RenderFormat format, int shot);

// Never negative; 0 for a lane without shots.
double narrationWindow(const Project& project, RenderFormat format);
// One budget per part of vo over the format's lane, in playing order; empty without shots.
QList<PartBudget> partSeconds(const Project& project, const VoiceoverConfig& vo, RenderFormat format);
// 2.1 words a second, halves away from zero, kept within 10 … 130.
int wordBudget(double seconds);

// The shot at which a Close of this many seconds starts so that it ends with the film; none for
// a lane without shots.
std::optional<int> closeAnchorShot(const Project& project, RenderFormat format, double closeSeconds);

}  // namespace NarrationTiming
