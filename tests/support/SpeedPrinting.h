#pragma once

#include "Models/Listing/SpeedMath.h"
#include "Models/Listing/SpeedRamp.h"
#include "Models/Listing/SpeedSection.h"

#include <ostream>

// Readable test failures for the speed records.
void PrintTo(const SpeedSection& section, std::ostream* os);
void PrintTo(const SpeedRamp& ramp, std::ostream* os);
namespace SpeedMath {
void PrintTo(const Piece& piece, std::ostream* os);
}
