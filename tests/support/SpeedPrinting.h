#pragma once

#include "Models/Listing/SpeedMath.h"
#include "Models/Listing/SpeedRamp.h"
#include "Models/Listing/SpeedSection.h"

#include <limits>
#include <ostream>

// Readable test failures for the speed records.
void PrintTo(const SpeedSection& section, std::ostream* os);
void PrintTo(const SpeedRamp& ramp, std::ostream* os);
namespace SpeedMath {
void PrintTo(const Piece& piece, std::ostream* os);
}

// Values both speed test files use; they are compiled together in batches, so they share one
// definition instead of each keeping its own.
namespace SpeedTestValues {
inline constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
inline constexpr double tolerance = 1e-9;
}  // namespace SpeedTestValues
