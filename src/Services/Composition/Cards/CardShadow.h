#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>

#include <functional>

class QPainter;

// A soft drop shadow under what is drawn on a card, given as the designs give it: a colour with
// its alpha, an offset and a blur. The shadow is the drawn content's alpha, blurred by a Gaussian
// and tinted, laid under the content at the offset. The blur is the width of the shadow's soft
// edge, as a canvas's shadow blur is: the Gaussian's standard deviation is half of it. Offset and
// blur are pixels of the image drawn on and ignore the painter's transform, as shadows do.
struct CardShadow {
    QColor color = QColor(0, 0, 0);
    QPointF offset;  // y up, as card coordinates
    double blur = 0;

    // Paints `content` with this shadow under it. `content` paints on a painter set up as
    // `painter` is (same transform), on a card `cardHeight` high; everything it paints must lie in
    // `bounds` (card coordinates). `painter`'s opacity and clip apply to content and shadow alike,
    // as to one drawing.
    void draw(QPainter& painter, double cardHeight, const QRectF& bounds,
              const std::function<void(QPainter&)>& content) const;

    // The shadow of an image's content, the same size as the image and not offset.
    QImage of(const QImage& content) const;

    // A premultiplied image blurred by a Gaussian of that standard deviation, its edges extended
    // (each edge pixel repeats outwards), so a picture that fills its frame keeps filling it.
    static QImage blurred(const QImage& image, double sigma);
};
