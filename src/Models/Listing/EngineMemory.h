#pragma once

#include "Models/Listing/MotionEngine.h"
#include "Models/Listing/RenderFormat.h"

#include <QList>

class Defaults;
struct Project;

// The engine the user last picked for each lane, kept across listings in the user's settings,
// so a new listing starts the way the user works. Only the horizontal and vertical lanes are
// remembered; the montage and teaser lanes never use AI clips.
namespace EngineMemory {

// The remembered engine of the vertical lane (portrait) or the horizontal one. Anything other
// than the stored AI engine, including nothing at all, reads as the application's own motion.
MotionEngine recall(bool portrait, const Defaults& defaults);

// Called each time the user picks a lane engine; formats without an engine are ignored.
void remember(MotionEngine engine, RenderFormat format, Defaults& defaults);

// For a user who has never picked an engine: adopts the AI engine of the newest listing (the
// first of the list). Never overwrites a stored value and never stores the non-AI engine.
void warmStart(const QList<Project>& listings, Defaults& defaults);

// Turns on the walkthrough flag of each lane whose remembered engine is AI; never clears one.
void seed(Project& listing, const Defaults& defaults);

}  // namespace EngineMemory
