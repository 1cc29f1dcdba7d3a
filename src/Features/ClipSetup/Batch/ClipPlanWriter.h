#pragma once

#include "Models/Listing/CameraMovePreset.h"
#include "Models/Listing/MotionEnergy.h"
#include "Models/Listing/MotionStyle.h"
#include "Models/Listing/RenderFormat.h"
#include "Services/LanguageModel/ClaudeCinematicPlanner.h"
#include "Services/LanguageModel/ClaudeReframer.h"
#include "Support/SpendEntry.h"

#include <QDateTime>
#include <QList>

struct Project;

// Writes what "Let AI choose" was answered into the listing, defensively: a model's plan is
// outside input, so lengths, positions and pairings are held to what the listing can use.
// Main thread only; the plan is asked on a worker by the caller.
namespace ClipPlanWriter {

inline constexpr double shortestSeconds = 3;
inline constexpr double longestSeconds = 15;
inline constexpr double planPriceUSD = 0.15;

MotionStyle motionStyle(CameraMovePreset preset);

// Pairs, moves and lengths for an AI lane. A choice pairs with the choice after it; a pairing
// with itself or with a still the listing does not hold is not made. Answers how many items
// were written.
int applyCinematicPlan(Project& project, const QList<ClaudeCinematicPlanner::ClipChoice>& plan);

// Camera moves for a studio lane, each lane's move at the energy it had when the plan was
// asked; off the 16:9 cut the crop centre follows the subject too.
int applyMoveSuggestions(Project& project, const QList<ClaudeReframer::MoveSuggestion>& suggestions,
                         RenderFormat format, MotionEnergy horizontalEnergy, MotionEnergy verticalEnergy);

// The one estimated entry a plan that was answered books.
SpendEntry spendEntry(const Project& asAsked, bool cinematic, const QDateTime& now);

}  // namespace ClipPlanWriter
