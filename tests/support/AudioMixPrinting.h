/*
 * Lets GoogleTest print mix ramps and ranges as times and values in failure messages; being
 * static, the functions can be included from several source files without clashing.
 */
#pragma once

#include "Services/Composition/Audio/AudioMix.h"

#include <ostream>

// Readable failure messages for mixes in this test program.
[[maybe_unused]] static void PrintTo(const AudioMix::Ramp& ramp, std::ostream* out)
{
    *out << "{" << ramp.start << "…" << ramp.end << " s: " << ramp.from << "→" << ramp.to << "}";
}

[[maybe_unused]] static void PrintTo(const AudioMix::Range& range, std::ostream* out)
{
    *out << "{film " << range.filmStart << " s, file " << range.fileStart << " s, " << range.length << " s}";
}
