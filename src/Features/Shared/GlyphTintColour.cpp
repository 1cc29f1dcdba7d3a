/*
 * Turns a named or RGB tint into a QColor, with the tint's opacity applied last by faded.
 */
#include "Features/Shared/GlyphTintColour.h"

#include "Features/Shared/SignalColors.h"
#include "Features/Shell/AppStyle.h"

namespace GlyphTintColour {

QColor systemGreen() { return QColor(48, 209, 88); }
QColor systemBlue() { return QColor(10, 132, 255); }

QColor faded(QColor color, double factor)
{
    // Multiplies the alpha already there instead of replacing it: 0.5 faded by 0.5 gives 0.25.
    color.setAlphaF(float(color.alphaF() * factor));
    return color;
}

QColor of(const ReferenceCard::GlyphTint& tint)
{
    using N = ReferenceCard::GlyphTint::Name;
    QColor base;
    switch (tint.name) {
    case N::purple: base = SignalColors::purple(); break;
    case N::green: base = systemGreen(); break;
    case N::blue: base = systemBlue(); break;
    case N::orange: base = SignalColors::orange(); break;
    case N::white: base = Qt::white; break;
    case N::black: base = Qt::black; break;
    case N::badgeGold: base = AppStyle::badgeGold(); break;
    // The channels are fractions from 0 to 1, not bytes.
    case N::rgb: base = QColor::fromRgbF(float(tint.red), float(tint.green), float(tint.blue)); break;
    }
    return faded(base, tint.opacity);
}

}  // namespace GlyphTintColour
