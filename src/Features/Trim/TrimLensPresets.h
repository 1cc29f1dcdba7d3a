#pragma once

#include "Models/Listing/ClipLens.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

class Defaults;

// The app-wide named lens corrections, kept as one JSON text under "lensPresets": an object of
// name to lens. A text that cannot be read counts as no presets, and is copied aside under
// "lensPresets.unreadable" before a save or a delete replaces it, so a damaged collection is
// never lost silently. Main thread.
namespace TrimLensPresets {

inline constexpr const char* key = "lensPresets";
inline constexpr const char* keptAsideKey = "lensPresets.unreadable";

// Sorted by name in plain code-point order.
QList<std::pair<QString, ClipLens>> read(const Defaults& defaults);
// Adds or replaces the preset of exactly that name (trimmed of spaces and tabs at its ends);
// nothing happens without a name or without a correction.
void save(Defaults& defaults, const QString& name, const std::optional<ClipLens>& lens);
void remove(Defaults& defaults, const QString& name);

}  // namespace TrimLensPresets
