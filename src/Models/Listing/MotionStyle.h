#pragma once

#include "Platform/EnumTable.h"

#include <QString>

#include <optional>

// The camera motion asked for a still. Files from other versions may name styles this one
// does not know; those read as auto.
enum class MotionStyle {
    auto_,
    pushIn,
    pullBack,
    panLeft,
    panRight,
    tiltUp,
    tiltDown,
    orbit,
    staticAmbient,
    letAIDecide,
    custom,
};

template <>
struct EnumTraits<MotionStyle> {
    static constexpr EnumEntry<MotionStyle> entries[] = {
        {MotionStyle::auto_, "auto", "Auto (by room type)"},
        {MotionStyle::pushIn, "pushIn", "Push in"},
        {MotionStyle::pullBack, "pullBack", "Pull back"},
        {MotionStyle::panLeft, "panLeft", "Pan left"},
        {MotionStyle::panRight, "panRight", "Pan right"},
        {MotionStyle::tiltUp, "tiltUp", "Tilt up"},
        {MotionStyle::tiltDown, "tiltDown", "Tilt down"},
        {MotionStyle::orbit, "orbit", "Orbit (experimental)"},
        {MotionStyle::staticAmbient, "staticAmbient", "Static, ambient motion"},
        {MotionStyle::letAIDecide, "letAIDecide", "Let AI decide"},
        {MotionStyle::custom, "custom", "Custom prompt…"},
    };
    static constexpr std::optional<MotionStyle> fallback = MotionStyle::auto_;
};

// The short text on a media tile; none for auto.
std::optional<QString> motionStyleBadge(MotionStyle style);
