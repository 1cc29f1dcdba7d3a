/*
 * Picks the short tile text for a camera style, leaving auto without a badge.
 */
#include "Models/Listing/MotionStyle.h"

std::optional<QString> motionStyleBadge(MotionStyle style)
{
    switch (style) {
    case MotionStyle::auto_: return std::nullopt;
    case MotionStyle::pushIn: return QStringLiteral("Push");
    case MotionStyle::pullBack: return QStringLiteral("Pull");
    case MotionStyle::panLeft: return QStringLiteral("Pan ←");
    case MotionStyle::panRight: return QStringLiteral("Pan →");
    case MotionStyle::tiltUp: return QStringLiteral("Tilt ↑");
    case MotionStyle::tiltDown: return QStringLiteral("Tilt ↓");
    case MotionStyle::orbit: return QStringLiteral("Orbit");
    case MotionStyle::staticAmbient: return QStringLiteral("Static");
    case MotionStyle::letAIDecide: return QStringLiteral("AI");
    case MotionStyle::custom: return QStringLiteral("Custom");
    }
    // The switch has no default case, so a compiler can warn when a new style lacks a text; this
    // return covers values outside the enumerators.
    return std::nullopt;
}
