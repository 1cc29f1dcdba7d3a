/*
 * Supplies the tile's colours, taking green, blue and purple from the shared palettes and fixing
 * the rest as numbers here.
 */
#include "Features/MediaGrid/Tile/TileColours.h"

#include "Features/Shared/GlyphTintColour.h"
#include "Features/Shared/SignalColors.h"

namespace TileColours {

// The dark look's standard colours of these names.
QColor label(ColorLabel label)
{
    switch (label) {
    case ColorLabel::red: return QColor(255, 69, 58);
    case ColorLabel::yellow: return QColor(255, 214, 10);
    case ColorLabel::green: return green();
    case ColorLabel::blue: return blue();
    case ColorLabel::purple: return purple();
    }
    // Reached only by a value no case names; leaving out a default case lets the compiler warn
    // about a label added later.
    return purple();
}

QColor purple() { return SignalColors::purple(); }
QColor green() { return GlyphTintColour::systemGreen(); }
QColor blue() { return GlyphTintColour::systemBlue(); }

QColor confirmedZone() { return QColor::fromRgbF(0.35f, 0.66f, 0.6f, 0.9f); }
QColor suggestedZone() { return QColor::fromRgbF(0.85f, 0.66f, 0.35f, 0.92f); }

}  // namespace TileColours
