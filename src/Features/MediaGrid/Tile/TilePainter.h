#pragma once

#include "Features/MediaGrid/Tile/TileModel.h"

#include <QImage>
#include <QRectF>

#include <optional>

class QPainter;

// What the tile's own loading and hovering hold at the moment of drawing.
struct TileImageState {
    QImage poster;            // null while loading or after a failed load
    bool didAttempt = false;  // the poster's load has ended
    QImage scrubFrame;        // the hovered frame of a video, else null
    std::optional<double> scrubX;
};

// Draws one tile at the top left of the painter's space: the 3:2 image box (poster, hovered
// frame, spinner or failure symbol), its badges, the overlays, the file-name lines and the
// membership control. Every text is drawn as plain text.
namespace TilePainter {

int heightForWidth(int width, bool showsInfo);
QRectF imageRect(qreal width);
// Empty when the mode has no control.
QRectF membershipRect(const QRectF& imageBox, TileMembership membership);
std::optional<QRectF> captionBadgeRect(const QRectF& imageBox, const TileModel& model);

void paint(QPainter& painter, qreal width, const TileModel& model, const TileImageState& state);

}  // namespace TilePainter
