#pragma once

// Process-wide limits of the media libraries, set once at start-up by the process entry and by
// every test program, before any file is read. Main thread.
namespace MediaLimits {

// Caps every single allocation FFmpeg makes: a damaged file of a few kilobytes can declare a
// header that asks for more than a gigabyte, which then fails as an allocation error instead
// of being granted.
void apply();

}  // namespace MediaLimits
