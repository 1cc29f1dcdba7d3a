/*
 * Fixes the picture's box and the window's size for one strip in make, then lets the other methods
 * convert between strip positions and fractions of the picture's width from those fields alone.
 */
#include "Features/ClipSetup/ClipStripGeometry.h"

#include "Models/Listing/CropCentre.h"

#include <algorithm>
#include <cmath>

ClipStripGeometry ClipStripGeometry::make(QSizeF strip, std::optional<QSizeF> picture)
{
    double ratio = 16.0 / 9.0;
    if (picture && picture->width() > 0 && picture->height() > 0)
        ratio = picture->width() / picture->height();
    ClipStripGeometry g;
    g.pictureWidth = std::min(ratio * strip.height(), strip.width());
    g.pictureLeft = (strip.width() - g.pictureWidth) / 2;
    g.windowWidth = strip.height() * 9.0 / 16.0;
    // A 320×90 strip with a 16:9 picture gives a picture 160 wide starting at x 80, a window
    // 50.625 wide and a half window of about 0.158.
    g.halfWindow = g.pictureWidth > 0 ? g.windowWidth / g.pictureWidth / 2 : 0;
    return g;
}

double ClipStripGeometry::clamp(double centre) const
{
    // The upper bound is applied last, so it wins once halfWindow passes 0.5; std::clamp would be
    // undefined with its bounds crossed.
    return std::min(std::max(centre, halfWindow), 1 - halfWindow);
}

double ClipStripGeometry::windowLeft(double centre) const
{
    return pictureLeft + pictureWidth * clamp(centre) - windowWidth / 2;
}

std::optional<double> ClipStripGeometry::centreAt(double x) const
{
    if (pictureWidth <= 0)
        return std::nullopt;
    return clamp((x - pictureLeft) / pictureWidth);
}

PanWindow panWindowFor(double pointerCentre, double shownA, double shownB)
{
    return std::abs(pointerCentre - shownA) > std::abs(pointerCentre - shownB) ? PanWindow::b : PanWindow::a;
}

double ClipStripGeometry::moveCentre(double centre) const
{
    if (pictureWidth <= 0)
        return 0.5;
    return CropCentre::moveCentre(centre, halfWindow);
}
