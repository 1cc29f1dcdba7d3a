#pragma once

#include "Models/Listing/KlingQuality.h"

#include <QList>
#include <QString>

#include <optional>

class Defaults;

// What each quality tier means to the queue service: its model path, the model tag that enters
// every clip's cache key, and the price list used for estimates and spend records alike.

namespace KlingQualities {

inline constexpr const char* settingsKey = "Quintara.klingQuality";

QList<KlingQuality> all();
QString rawValue(KlingQuality quality);
std::optional<KlingQuality> fromRawValue(const QString& raw);
QString endpoint(KlingQuality quality);
QString modelVersion(KlingQuality quality);
double dollarsPerSecond(KlingQuality quality);
// Stored per tier rather than computed, as the price list states it.
double dollarsPerFiveSecondClip(KlingQuality quality);
QString costLabel(KlingQuality quality);
// The stored tier; anything but "pro" or "4k" reads as standard.
KlingQuality current(const Defaults& defaults);

}  // namespace KlingQualities
