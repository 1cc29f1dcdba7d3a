#pragma once

#include "Models/Branding/BrandingTheme.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QSizeF>

class QPainter;

// The slowly moving full-frame backgrounds behind every branded card.
namespace BrandedCards {

// One background frame at `time` seconds into the card, over the whole card.
void drawBackground(const BrandingTheme& theme, double time, const QSizeF& size, QPainter& painter);

// Through the card's centre at `angle` (radians, counter-clockwise from the x axis in card
// coordinates), spanning the diagonal, extended beyond both ends.
void drawLinearGradient(const QList<QColor>& colors, double angle, const QSizeF& size, QPainter& painter);

// The shared 128 × 128 grain tile, made once; null when it could not be made.
const QImage& grainTile();

}  // namespace BrandedCards
