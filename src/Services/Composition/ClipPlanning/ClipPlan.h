#pragma once

#include <QString>

#include <optional>

// The request for one single-still AI clip of a film's shot.
struct ClipPlan {
    QString photoPath;
    QString prompt;                              // the shot's motion prompt, as sent
    int requestDuration = 5;                     // 5 or 10 seconds
    QString ratio;                               // "1280:720" or "720:1280"
    std::optional<qint64> seed;
    std::optional<double> verticalCropCenterX;   // present only when the crop applies
    bool applyVerticalCrop = false;              // the still is cut to 9:16 before it is sent
    QString cacheKey;

    bool operator==(const ClipPlan&) const = default;
};
