#pragma once

#include <QColor>
#include <QString>

#include <optional>

// The colour rules every card, caption and background shares. Colours are sRGB.
namespace CardColor {

// From "#RRGGBB" (spaces and line breaks around it and the '#' optional); none otherwise.
std::optional<QColor> fromHex(const QString& text);

// "#RRGGBB", upper-case digits.
QString hexString(const QColor& color);

// 0.299 r + 0.587 g + 0.114 b on the encoded components.
double relativeLuminance(const QColor& color);

// Same hue and saturation, brightness min(brightness × factor, 1), alpha 1.
QColor scaledBrightness(const QColor& color, double factor);

// The colour with its alpha replaced.
QColor withAlpha(QColor color, double alpha);

}  // namespace CardColor
