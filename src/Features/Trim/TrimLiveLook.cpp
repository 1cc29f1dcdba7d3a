/*
 * Takes a snapshot of the model's picture settings and applies it to single frames. The of
 * function fills in the blur fields only when blur will show, so edits that cannot change the
 * picture leave two looks equal.
 */
#include "Features/Trim/TrimLiveLook.h"

#include "Features/Trim/TrimSheetModel.h"

#include <algorithm>

TrimLiveLook TrimLiveLook::of(const TrimSheetModel& m)
{
    TrimLiveLook look;
    look.whiteBalance = m.currentWhiteBalance();
    look.light = m.currentLight();
    look.lens = m.currentLens();
    // Rates up to 1.001 count as real time, which absorbs small rounding in a stored rate.
    const bool fast = std::ranges::any_of(m.sections, [](const SpeedSection& s) { return s.rate > 1.001; });
    if (fast && m.rampBlur > 0.001) {
        look.blur = m.rampBlur;
        look.sections = m.sections;
        look.window = {m.inPoint, m.windowEnd()};
        look.motion = m.rampMotion;
    }
    return look;
}

QSize TrimLiveLook::previewSize(QSize shown)
{
    if (shown.width() <= maxPixels || shown.height() <= 0)
        return shown;
    // In whole numbers, so 1281 wide comes to exactly 1280 and not to 1278 by a rounding.
    const qint64 halfHeight = qint64(shown.height()) * (maxPixels / 2) / shown.width();
    // Halving first and doubling last keeps the height even: 1920×1090 gives 1090 × 640 / 1920 =
    // 363, so 726.
    return QSize(maxPixels, int(halfHeight) * 2);
}

bool TrimLiveLook::neutral() const
{
    return !whiteBalance && !light && !lens && blur <= 0;
}

QImage TrimLiveLook::apply(const QImage& frame, double at) const
{
    if (neutral() || frame.isNull())
        return frame;
    QImage shown = frame;
    const QSize size = previewSize(frame.size());
    if (size != frame.size()) {
        // A frame only a hair wider than the cap is cut to size rather than resampled.
        if (double(size.width()) / frame.width() < 0.999)
            shown = frame.scaledToWidth(size.width(), Qt::SmoothTransformation);
        // Smooth scaling rounds the height on its own, to 727 in the 1920×1090 case; the cut
        // brings it to exactly what previewSize promised.
        shown = shown.copy(QRect(QPoint(0, 0), size));
    }
    const std::optional<QList<SpeedSection>> timed = blur > 0 ? std::optional(sections) : std::nullopt;
    const std::optional<ClipEffects::Window> span = blur > 0 ? std::optional(window) : std::nullopt;
    return ClipEffects::apply(shown, at, whiteBalance, light, lens, blur, std::nullopt, timed, span, motion);
}
