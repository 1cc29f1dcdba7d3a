#pragma once

#include "Models/Listing/ClipExtendMode.h"
#include "Models/Listing/SpeedRamp.h"
#include "Models/Listing/SpeedSection.h"

#include <QImage>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class MediaDrawnSource;

// One prepared clip of a composed film, in play order. Given only its path, a clip plays its
// whole file once at normal speed, centred and unturned.
struct ClipSource {
    QString path;                          // the source video file; of a drawn clip, its name
    // When set, the clip's pictures are drawn for each frame of the film (a still's move, a
    // card) rather than decoded from `path`: its facts are its own, and it is encoded once.
    std::shared_ptr<const MediaDrawnSource> drawn;
    std::optional<double> maxDuration;     // seconds of source from the in-point; none: to the end
    double inPoint = 0;                    // source seconds; negative counts as 0
    std::optional<double> cropCenterX;     // 0…1 of the framed source at the render centre; none: 0.5
    std::optional<double> cropCenterEndX;  // present: the framing pans to it over the moving part
    QImage overlay;                        // null: none; already at output pixel size
    std::optional<QString> overlayKey;     // equal keys on neighbours show one continuous overlay
    std::optional<SpeedRamp> speedRamp;
    std::optional<QList<SpeedSection>> speedSections;  // takes precedence over the ramp and speed
    double speed = 1;                      // used within 0.25…4
    double freezeSec = 0;                  // held last frame after the moving part
    std::optional<double> targetOnScreen;  // on-screen length the clip must fill
    int quarterTurns = 0;                  // modulo 4, clockwise on screen
    bool mirrored = false;
    ClipExtendMode extend = ClipExtendMode::none;
    std::optional<QString> pingPongReversePath;  // the window played backwards, made by the caller
    double zoom = 1;                             // used within 1…2
    std::optional<double> cropCenterY;           // held for the whole clip; none: 0.5

    bool operator==(const ClipSource&) const = default;
};
