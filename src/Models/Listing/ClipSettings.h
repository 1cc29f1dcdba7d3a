#pragma once

#include "Models/Listing/ClipExtendMode.h"
#include "Models/Listing/ClipLens.h"
#include "Models/Listing/ClipLight.h"
#include "Models/Listing/SpeedRamp.h"
#include "Models/Listing/SpeedSection.h"
#include "Models/Listing/WhiteBalance.h"

#include <QList>
#include <QtGlobal>

#include <optional>

// What a media item says about how its own clip is cut and shown, whatever the format or film:
// the trim, the 9:16 crop, the speed, the turn and mirror, the extension, the punch-in, the look
// and the generator's seed. The editor's item holds one and every shot made from it copies it
// whole, so a setting added here reaches the render without a copy to forget. A plain value;
// any thread. Times are source seconds; positions in a frame are fractions from 0 to 1. A listing
// file stores these fields flat in the item's own object.
struct ClipSettings {
    double trimStart = 0;
    std::optional<double> trimLength;
    std::optional<qint64> seed;
    std::optional<double> verticalCropCenterX;
    std::optional<double> verticalCropEndX;  // with a start centre, the 9:16 window pans
    std::optional<SpeedRamp> speedRamp;
    bool reversed = false;
    std::optional<double> playbackSpeed;  // used clamped to 0.25…4
    std::optional<double> freezeSec;
    qint64 rotationQuarterTurns = 0;
    bool mirrored = false;
    ClipExtendMode extendMode = ClipExtendMode::none;
    std::optional<double> punchScale;
    std::optional<double> punchCenterX;
    std::optional<double> punchCenterY;
    std::optional<WhiteBalance> whiteBalance;
    std::optional<ClipLight> light;
    std::optional<ClipLens> lens;
    std::optional<double> rampBlurAmount;
    // Each start is on the source clip's timeline, as trimStart is.
    std::optional<QList<SpeedSection>> speedSections;

    bool operator==(const ClipSettings&) const = default;
};
