#include "Services/Composition/Cards/CardColor.h"

#include "Models/Branding/HexColor.h"

#include <algorithm>

namespace CardColor {

std::optional<QColor> fromHex(const QString& text)
{
    const auto hex = HexColor::parse(text);
    if (!hex)
        return std::nullopt;
    return QColor::fromRgbF(float(hex->red), float(hex->green), float(hex->blue));
}

namespace {

// In double precision from the stored 16-bit components (QColor's own accessors round to float),
// so a colour read from hex compares with the thresholds exactly as its hex digits do.
HexColor components(const QColor& color)
{
    const QRgba64 rgb = color.toRgb().rgba64();
    return HexColor{rgb.red() / 65535.0, rgb.green() / 65535.0, rgb.blue() / 65535.0};
}

}  // namespace

QString hexString(const QColor& color)
{
    return color.isValid() ? components(color).hexString() : QStringLiteral("#000000");
}

double relativeLuminance(const QColor& color)
{
    return color.isValid() ? components(color).relativeLuminance() : 0;
}

QColor scaledBrightness(const QColor& color, double factor)
{
    if (!color.isValid())
        return color;
    const QColor hsv = color.toHsv();
    const double value = std::min(hsv.valueF() * factor, 1.0);
    return QColor::fromHsvF(hsv.hsvHueF(), hsv.hsvSaturationF(), float(std::max(value, 0.0)), 1.0f).toRgb();
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return color;
}

}  // namespace CardColor
