/*
 * Prints speed records with 17 significant digits, enough to tell any two different doubles apart,
 * so a failed comparison does not show two values that look the same.
 */
#include "support/SpeedPrinting.h"

#include <iomanip>

void PrintTo(const SpeedSection& section, std::ostream* os)
{
    *os << std::setprecision(17) << "{start " << section.startSec << ", rate " << section.rate << "}";
}

void PrintTo(const SpeedRamp& ramp, std::ostream* os)
{
    *os << std::setprecision(17) << "{" << ramp.startSec << "…" << ramp.endSec << " at " << ramp.rate << ", ease "
        << ramp.easeSec << "}";
}

namespace SpeedMath {
// Piece belongs to SpeedMath, and argument-dependent lookup searches there, so its printer has to
// be in that namespace too.
void PrintTo(const Piece& piece, std::ostream* os)
{
    *os << std::setprecision(17) << "{" << piece.s0 << "…" << piece.s1 << " on screen " << piece.onScreen << "}";
}
}  // namespace SpeedMath
