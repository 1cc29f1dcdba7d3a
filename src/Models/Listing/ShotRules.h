#pragma once

#include "Models/Listing/ClipSettings.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <optional>

// The rules that decide how a clip must be rendered. They read only the clip settings that the
// editor's media items and the renderer's shots share, so a preview and a film never disagree
// about the same settings. Pure functions: safe from any thread.
namespace ShotRules {

inline bool isActiveRamp(const std::optional<SpeedRamp>& ramp) { return ramp && ramp->isActive(); }

inline bool hasActiveSections(const std::optional<QList<SpeedSection>>& sections)
{
    return sections
        && std::ranges::any_of(*sections, [](const SpeedSection& s) { return std::abs(s.rate - 1) > 0.001; });
}

// Reversed, ramped, sped up or slowed down, or frozen at the end.
inline bool isTimeRemapped(const ClipSettings& clip)
{
    return clip.reversed || isActiveRamp(clip.speedRamp) || hasActiveSections(clip.speedSections)
        || (clip.playbackSpeed && *clip.playbackSpeed != 1) || (clip.freezeSec && *clip.freezeSec > 0.01);
}

// A colour, light, lens or motion-blur correction that needs the effects pass. A blur amount
// alone is nothing: it only acts on the fast parts of a clip.
inline bool hasClipEffects(const ClipSettings& clip)
{
    if (clip.whiteBalance) {
        const WhiteBalance& b = *clip.whiteBalance;
        if ((b.neutralR && b.neutralG && b.neutralB) || std::abs(b.tempKelvin - 6500) > 1 || std::abs(b.tint) > 0.5)
            return true;
    }
    if (clip.light) {
        const ClipLight& l = *clip.light;
        if (std::abs(l.exposureEV) > 0.005 || l.shadows > 0.005 || l.highlights > 0.005 || std::abs(l.contrast) > 0.005
            || std::abs(l.vibrance) > 0.005)
            return true;
    }
    if (clip.lens) {
        const ClipLens& l = *clip.lens;
        if (std::abs(l.keystoneV) > 0.005 || std::abs(l.keystoneH) > 0.005 || std::abs(l.levelDegrees) > 0.02
            || std::abs(l.barrel) > 0.005 || l.vignetteRemoval > 0.005)
            return true;
    }
    if (clip.rampBlurAmount && *clip.rampBlurAmount > 0.001) {
        if (isActiveRamp(clip.speedRamp))
            return true;
        if (clip.speedSections
            && std::ranges::any_of(*clip.speedSections, [](const SpeedSection& s) { return s.rate > 1.001; }))
            return true;
    }
    return false;
}

}  // namespace ShotRules
