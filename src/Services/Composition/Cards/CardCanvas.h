#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>

class ImageRecycler;
class QColor;
class QPainter;

// Card images and their coordinates. Layout works as the designs are written: origin at the
// bottom-left corner, y upwards, one unit per pixel; Qt paints from the top left. These are the
// only conversions between the two.
namespace CardCanvas {

// A transparent premultiplied ARGB image of the size truncated to whole pixels, at 72 dpi so a
// font's point size is its pixel size; null when the size is empty or cannot be allocated.
QImage make(const QSizeF& size);
// The same, of the recycler's size, in a buffer lent by it: a card's frames, drawn one after
// another, do not each fault in a fresh frame-sized block.
QImage make(ImageRecycler& canvases);

// A rectangle in card coordinates (its y is its bottom edge) as a painter rectangle.
QRectF toDevice(const QRectF& cardRect, double cardHeight);
double toDeviceY(double cardY, double cardHeight);

// A painter on a card image, antialiased, smooth images and text.
void prepare(QPainter& painter);

// Fills a rounded rectangle in card coordinates (non-zero winding).
void fillRoundedRect(QPainter& painter, const QRectF& cardRect, double radius, const QColor& color, double cardHeight);

// Draws an image into a rectangle in card coordinates at an opacity.
void drawImage(QPainter& painter, const QImage& image, const QRectF& cardRect, double cardHeight, double alpha = 1);

}  // namespace CardCanvas
