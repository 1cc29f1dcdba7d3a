#pragma once

#include <QSizeF>

#include <optional>

// Where a landscape picture and its 9:16 windows lie in a crop or pan strip of a given size. A
// window centre is a fraction of the picture's width; it is clamped so that the window never
// leaves the picture. Pure; recomputed for every drawing and used by the drags of that drawing.
struct ClipStripGeometry {
    double pictureWidth = 0;  // P: fills the strip's height, centred, never wider than the strip
    double pictureLeft = 0;   // L
    double windowWidth = 0;   // V: as tall as the strip
    double halfWindow = 0;    // q: half the window as a fraction of P; 0 without a picture width

    // An unknown or degenerate picture size is drawn as 16:9.
    static ClipStripGeometry make(QSizeF strip, std::optional<QSizeF> picture);

    // When the window is wider than half the picture every centre becomes 1 − q.
    double clamp(double centre) const;
    double windowLeft(double centre) const;
    // The clamped centre under the pointer at strip x; none while the picture has no width.
    std::optional<double> centreAt(double x) const;
    // The camera-move centre (0 left-most window … 1 right-most) that shows the window whose centre
    // is c, so that the film frames what the strip showed; 0.5 when the window has no room.
    double moveCentre(double centre) const;
};

// Which window of a pan strip a drag moves, picked once at its first change: B only when the
// pointer is nearer to B than to A, so equal distances take A.
enum class PanWindow { a, b };
PanWindow panWindowFor(double pointerCentre, double shownA, double shownB);
