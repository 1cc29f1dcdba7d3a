#pragma once

#include "Models/Listing/ColorLabel.h"

#include <QColor>

// The tile's colours: the dark look's standard colours by name, and the badges' own tints.
namespace TileColours {

QColor label(ColorLabel label);  // the standard colour of the label's name
QColor purple();
QColor green();
QColor blue();
QColor confirmedZone();          // sRGB 0.35, 0.66, 0.6 at 0.9
QColor suggestedZone();          // sRGB 0.85, 0.66, 0.35 at 0.92

}  // namespace TileColours
