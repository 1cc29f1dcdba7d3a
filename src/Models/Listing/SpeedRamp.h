#pragma once

#include "Platform/Json.h"

#include <QJsonObject>

// The older form of a clip's speed change: one region of the trim window played faster, with
// eased ends. Listings saved with it keep working; an edit replaces it with speed sections.
struct SpeedRamp {
    double startSec = 0;  // source seconds
    double endSec = 0;
    double rate = 1;
    double easeSec = 0;  // source seconds of easing at each end of the region

    // A ramp never slows a clip down; an inactive one leaves the window at 1x.
    bool isActive() const;

    // Seconds on screen of the ramp's own region.
    double regionOnScreen() const;
    // Seconds on screen of a whole window holding the ramp; the parts outside it play at 1x.
    double clipOnScreen(double windowStart, double windowEnd) const;
    // The ramp in the reversed window's own time, which starts at zero at the window's end.
    SpeedRamp mirrored(double windowStart, double windowEnd) const;

    bool operator==(const SpeedRamp&) const = default;

    static std::expected<SpeedRamp, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const SpeedRamp& ramp);
size_t qHash(const SpeedRamp& ramp, size_t seed = 0);
