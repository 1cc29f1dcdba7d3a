#pragma once

#include "Models/Branding/CardContact.h"

#include <QColor>
#include <QImage>
#include <QString>

// The small icons of an outro card's contact lines, one per contact kind, rasterised on demand
// and cached for the life of the process.
namespace ContactIcon {

// The icon's shape: SVG path data on a 24 × 24 view box, y down, filled even-odd.
const QString& pathData(ContactKind kind);

// The icon filled in that colour on a transparent square of the pixel size rounded to the nearest
// whole number (at least 1). Cached; safe from any thread.
QImage image(ContactKind kind, const QColor& color, double pixelSize);

// The same without the cache.
QImage render(ContactKind kind, const QColor& color, double pixelSize);

}  // namespace ContactIcon
