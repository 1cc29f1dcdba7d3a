#pragma once

#include "Models/Listing/SpeedSection.h"

#include <QList>

// The timing arithmetic of speed sections over a clip's trim window [windowStart, windowEnd)
// in source seconds. Wherever a faster stretch meets a slower one, the rate moves linearly
// across a shoulder that lies inside the faster stretch. Pure functions: safe from any thread.
namespace SpeedMath {

// One stretch of the window played at one constant rate.
struct Piece {
    double s0 = 0;  // source seconds
    double s1 = 0;
    double onScreen = 0;  // seconds on screen

    bool operator==(const Piece&) const = default;
};

// The stored list cleaned for the window: rates clamped, sorted, the first section moved to
// the window's start, near-duplicates merged. Never empty.
QList<SpeedSection> normalized(const QList<SpeedSection>& sections, double windowStart, double windowEnd);

// The window cut into constant-rate pieces in source order; each shoulder is cut into 12.
QList<Piece> pieces(double windowStart, double windowEnd, const QList<SpeedSection>& sections);

// The window's seconds on screen.
double onScreen(double windowStart, double windowEnd, const QList<SpeedSection>& sections);

// The playback rate at one source second. Timing uses a shoulder scale of 1; motion blur uses
// a wider one so it keeps climbing after the speed has settled.
double rate(double at, const QList<SpeedSection>& sections, double windowStart, double windowEnd,
            double shoulderScale = 1);

// The sections for reversed playback, reflected about the window's middle and still in the
// window's own coordinates.
QList<SpeedSection> mirrored(const QList<SpeedSection>& sections, double windowStart, double windowEnd);

}  // namespace SpeedMath
