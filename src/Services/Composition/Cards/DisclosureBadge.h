#pragma once

#include "Services/Composition/Cards/CardParagraph.h"
#include "Services/Composition/Job/DisclosureProminence.h"
#include "Services/Composition/Layers/Layer.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

// The AI-disclosure seal in the corner of a composed film: a round "AI" seal with a dark pill
// beside it that holds the disclosure text, as layers animated over the whole film. Geometry is
// the film's: origin at the bottom-left corner, y upwards, pixels of the render size; S is the
// shorter side. Landscape and square frames carry it bottom right, portrait frames top left.
namespace DisclosureBadge {

// The geometry of one seal for one render size and text.
struct Layout {
    double sealDiameter = 0;  // 0.082 S
    QPointF sealCenter;
    QRectF pillFrame;  // its seal end reaches a quarter diameter past the seal's centre, hidden
    QRectF textFrame;  // the measured text's size
    bool anchorsRight = true;  // the pill grows and shrinks away from its right end (landscape)

    bool operator==(const Layout&) const = default;
};

// The text measured as the seal sets it (wrapped at a width), and the lines it was set in.
struct WrappedText {
    QSizeF size;  // the widest line and the lines' height, each rounded up and 2 pixels added
    CardParagraph paragraph;
};

// A standard-prominence film longer than this closes the pill again: the number just above 4.8
// (what 4.4 + 0.4 gives), so a film of 4.8 s keeps it open.
double collapseThreshold();

Layout layout(const QString& text, QSize renderSize);

WrappedText wrappedTextSize(const QString& text, double maxWidth, double pointSize);

// The text, white, wrapped at `maxWidth`, on a transparent image of its measured size; null when
// that size is empty or cannot be allocated.
QImage textImage(const QString& text, double maxWidth, double pointSize);

// The round seal with its rings and "AI", on a transparent square of the diameter rounded up;
// null below one pixel.
QImage sealImage(double diameter);

// The dark pill behind the text; null when a side is below one pixel.
QImage pillBackground(QSizeF size);

// The seal's layers, in the order pill, text, seal (so the seal lies on top), for a film of
// `renderSize` lasting `totalDuration` seconds; none for a blank text. The seal fades in, the
// pill grows out of it and the text fades in; in the standard prominence a film longer than
// 4.8 s then closes text and pill again, leaving the seal. A static seal shows open throughout.
QList<Layer> makeLayers(const QString& text, QSize renderSize, double totalDuration, DisclosureProminence prominence,
                        bool isStatic);

// A frame-sized transparent image with the seal, pill and text drawn open; the text is taken as
// it is. Null when the image cannot be made.
QImage expandedComposite(const QString& text, QSize renderSize);

}  // namespace DisclosureBadge
