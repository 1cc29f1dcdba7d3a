#include "Features/Trim/TrimLiveLook.h"

#include "Features/Trim/TrimSheetModel.h"

#include <algorithm>

TrimLiveLook TrimLiveLook::of(const TrimSheetModel& m)
{
    TrimLiveLook look;
    look.whiteBalance = m.currentWhiteBalance();
    look.light = m.currentLight();
    look.lens = m.currentLens();
    const bool fast = std::ranges::any_of(m.sections, [](const SpeedSection& s) { return s.rate > 1.001; });
    if (fast && m.rampBlur > 0.001) {
        look.blur = m.rampBlur;
        look.sections = m.sections;
        look.window = {m.inPoint, m.windowEnd()};
        look.motion = m.rampMotion;
    }
    return look;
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
    if (std::max(frame.width(), frame.height()) > maxPixels)
        shown = frame.scaled(maxPixels, maxPixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const std::optional<QList<SpeedSection>> timed = blur > 0 ? std::optional(sections) : std::nullopt;
    const std::optional<ClipEffects::Window> span = blur > 0 ? std::optional(window) : std::nullopt;
    return ClipEffects::apply(shown, at, whiteBalance, light, lens, blur, std::nullopt, timed, span, motion);
}
