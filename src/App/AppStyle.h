#pragma once

#include <QColor>

// The application's look: dark only, with the brand gold as accent.
namespace AppStyle {

QColor brandGold();
QColor badgeGold();

void apply();

}  // namespace AppStyle
