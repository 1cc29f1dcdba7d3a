/*
 * Converts between six-digit colour text and components from 0 to 1, and weighs those components
 * into a brightness.
 */
#include "Models/Branding/HexColor.h"

#include <algorithm>
#include <cmath>

std::optional<HexColor> HexColor::parse(const QString& text)
{
    QStringView digits = QStringView(text).trimmed();
    if (digits.startsWith(u'#'))
        digits = digits.mid(1);
    if (digits.size() != 6)
        return std::nullopt;
    quint32 value = 0;
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        quint32 digit = 0;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        else
            return std::nullopt;
        // Each digit adds four bits, so six digits fill the low 24 and cannot overflow. "#FF8000"
        // gives 1.0, 128/255 (about 0.502) and 0.
        value = value << 4 | digit;
    }
    return HexColor{((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0};
}

QString HexColor::hexString() const
{
    // Checked before rounding, because clamp lets a NaN through and lround has no meaningful
    // result for it. Infinities also end up black here.
    if (!std::isfinite(red) || !std::isfinite(green) || !std::isfinite(blue))
        return QStringLiteral("#000000");
    const auto byte = [](double component) { return int(std::lround(std::clamp(component, 0.0, 1.0) * 255)); };
    return QString::asprintf("#%02X%02X%02X", byte(red), byte(green), byte(blue));
}

double HexColor::relativeLuminance() const
{
    return 0.299 * red + 0.587 * green + 0.114 * blue;
}
