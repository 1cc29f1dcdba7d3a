#pragma once

#include <QColor>
#include <QGradientStops>

// The band of light that crosses the sweep background every three seconds, along the gradient
// from the card's top-left corner (0) to its bottom-right corner (1).
namespace SweepSheen {

// Where the band's brightest line is at `time`: it runs from -0.3 to 1.3, off the card at both ends.
double centre(double time);

// The band's stops in the accent colour, all within 0…1 and in order. Where the band is partly
// off the card only its part on the card remains; none when it is wholly off.
QGradientStops stops(const QColor& accent, double time);

}  // namespace SweepSheen
