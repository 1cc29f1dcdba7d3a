#pragma once

#include "Models/Listing/ClipLens.h"
#include "Models/Listing/ClipLight.h"
#include "Models/Listing/SpeedSection.h"
#include "Models/Listing/WhiteBalance.h"
#include "Services/Composition/MediaTools/ClipEffects.h"

#include <QImage>
#include <QList>

#include <optional>

class TrimSheetModel;

// The look the trim sheet's picture wears while it is edited: the sheet's lens, white balance,
// light and shutter blur taken at one moment. Made on the main thread; once made it never
// changes, so the player's workers apply it to every frame they decode, on any thread.
struct TrimLiveLook {
    // Frames are looked at no wider than this as shown, so a slider stays live.
    static constexpr int maxPixels = 1280;

    std::optional<WhiteBalance> whiteBalance;
    std::optional<ClipLight> light;
    std::optional<ClipLens> lens;
    double blur = 0;  // only while a section is faster than real time
    QList<SpeedSection> sections;
    ClipEffects::Window window;
    ClipEffects::Motion motion;  // which way the blur streaks

    static TrimLiveLook of(const TrimSheetModel& model);
    // Nothing to apply: frames pass as decoded.
    bool neutral() const;
    // `at` is the frame's source time.
    QImage apply(const QImage& frame, double at) const;
    // The size a frame of `shown` size (turned as the sheet shows it) is looked at: a frame wider
    // than maxPixels comes down to that width, both sides rounded down to even numbers; any
    // other frame keeps its size. An upright frame is measured by its own, narrower, width.
    static QSize previewSize(QSize shown);

    bool operator==(const TrimLiveLook&) const = default;
};
