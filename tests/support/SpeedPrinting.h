#pragma once

#include "Models/SpeedMath.h"
#include "Models/SpeedRamp.h"
#include "Models/SpeedSection.h"

#include <ostream>

// Readable test failures for the speed records.
void PrintTo(const SpeedSection& section, std::ostream* os);
void PrintTo(const SpeedRamp& ramp, std::ostream* os);
namespace SpeedMath {
void PrintTo(const Piece& piece, std::ostream* os);
}
