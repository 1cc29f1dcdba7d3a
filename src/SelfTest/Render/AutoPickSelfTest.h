#pragma once

#include "Platform/Media/MediaError.h"

#include <QString>

#include <expected>
#include <stop_token>

// The automatic in-point on a clip whose motion changes character: a static head, a jitter, a
// smooth pan and a fast reversal; the best 3 s and 2 s windows must start inside the pan. Works
// in "QuintaraAutoPickTest" in the private temporary base, removed after a pass. Runs on the
// calling thread; answers 0, or 1 after its "FAILED: " line.
namespace SelfTest {

int runAutoPick();

// An 8 s, 320 × 180 silent H.264 clip at 30 frames per second: 26 grey bars on a dark ground,
// still for 1.5 s, jumping 12 px every quarter second until 2.5 s, panning right at 30 px/s
// until 6 s, then back at 60 px/s. Replaces any file at the path.
std::expected<void, MediaError> writeMotionPhasesClip(const QString& path, std::stop_token stop = {});

}  // namespace SelfTest
