#pragma once

#include <QColor>
#include <QString>

#include <optional>

// The application's look: dark only, with the brand gold as accent.
namespace AppStyle {

// Opaque sRGB, the same on every read.
QColor brandGold();
QColor badgeGold();

// The tint of every window: the current holiday's accent when one is current, else the brand
// gold. Asked anew each time a window's content is built.
QColor accent();
// The current holiday's greeting, when it has one.
std::optional<QString> holidayGreeting();

// Dark whatever the desktop's theme, with the accent as highlight and as the fill of checked
// buttons.
void apply();

}  // namespace AppStyle
