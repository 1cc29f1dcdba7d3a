#pragma once

#include "Features/MediaGrid/Tile/TileModel.h"

#include <QColor>
#include <QFont>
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
// frame, empty while loading, failure symbol, or the missing-file mark whatever was loaded before),
// its badges, the overlays and the file-name lines, all at the model's opacity. The membership
// control is drawn apart, never dimmed. Every text is plain text.
namespace TilePainter {

int heightForWidth(int width, bool showsInfo);
QRectF imageRect(qreal width);
// The membership control with its margin, in the image box's bottom-right corner; empty when the
// mode has none.
QRectF membershipRect(const QRectF& imageBox, TileMembership membership);
std::optional<QRectF> captionBadgeRect(const QRectF& imageBox, const TileModel& model);

// The tile's badge capsules, also drawn by the grid's legend of them. A capsule's size for a text
// with the given insets (and `extra` width for a glyph beside it); a capsule filled; a one-line
// plain text on a capsule.
QSizeF capsuleSize(const QString& text, const QFont& font, qreal insetX, qreal insetY, qreal extra = 0);
void drawCapsule(QPainter& painter, const QRectF& rect, const QColor& fill);
void drawTextCapsule(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                     const QColor& fill, const QColor& ink);

void paint(QPainter& painter, qreal width, const TileModel& model, const TileImageState& state);
// The control in `control` (a membershipRect): the toggles' check or empty circle, the room's
// "In this film" mark or its add button.
void paintMembership(QPainter& painter, const QRectF& control, TileMembership membership, bool included);

}  // namespace TilePainter
