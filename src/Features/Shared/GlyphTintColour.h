#pragma once

#include "Models/Listing/ReferenceCard.h"

#include <QColor>

// The colours the reference card's glyphs name, in the dark look, and the platform's own green
// and blue that the tiles share. Main thread.
namespace GlyphTintColour {

QColor systemGreen();
QColor systemBlue();

// The tint's colour at its opacity.
QColor of(const ReferenceCard::GlyphTint& tint);

// The colour with its opacity multiplied by `factor`.
QColor faded(QColor color, double factor);

}  // namespace GlyphTintColour
