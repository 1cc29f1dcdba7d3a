#pragma once

#include "Models/Listing/CameraMove.h"

#include <QSize>
#include <QString>

#include <optional>

// One locally animated shot to be drawn again at the film's own size: the pipeline makes it from
// the shot's studio recipe, and the still renderer draws it. A plain value.
struct StudioClip {
    QString stillPath;
    QSize frameSize;
    double duration = 0;
    bool parallax = false;              // try depth parallax first
    CameraMove cameraMove;              // otherwise, or when no depth can be had
    std::optional<double> subjectX;

    bool operator==(const StudioClip&) const = default;
};
