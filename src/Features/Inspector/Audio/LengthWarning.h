#pragma once

#include "Models/Listing/RenderFormat.h"

#include <QString>

#include <optional>

struct Project;

// Whether a measured voice-over runs past the film it plays over: held against every format the
// listing is made in (the three standard ones when it names none), the tightest window decides,
// and the text names the format it measured. Pure; any thread.
namespace LengthWarning {

// Longer than the window by more than this before the warning shows.
inline constexpr double margin = 0.5;

QString formatLabel(RenderFormat format);
// None without a measurement, when every window is 0, or when the narration fits.
std::optional<QString> text(const Project& project, std::optional<double> voiceoverSeconds);

}  // namespace LengthWarning
