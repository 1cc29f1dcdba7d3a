#pragma once

#include "Models/Listing/ReferenceCard.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

#include <utility>

class QPainter;

// The five panels of the reference canvas and its start card, each laid out afresh at the scale
// it is given: every length, gap and type size is multiplied by it, so a zoomed panel is drawn
// anew, not magnified. One pass both measures and draws (without a painter it only measures), so
// the height told is always the height drawn. Main thread.
namespace ReferencePanels {

enum class Quadrant { keyboard, interface, badges, markers, codes };
inline constexpr Quadrant allQuadrants[] = {Quadrant::keyboard, Quadrant::interface, Quadrant::badges,
                                            Quadrant::markers, Quadrant::codes};

struct Ink {
    QColor gold;
    QColor text;       // the default foreground
    QColor secondary;  // the dimmed label colour
};

QString title(Quadrant quadrant);
QString icon(Quadrant quadrant);
// The panel's width at scale 1, the width its content is laid out in.
qreal baseWidth(Quadrant quadrant);
// The glyph table split once per process: the badges panel's rows, then the markers panel's.
const QList<ReferenceCard::GlyphEntry>& badgeGlyphs();
const QList<ReferenceCard::GlyphEntry>& markerGlyphs();

// How the two columns of a code grid share the room between them, given their natural widths:
// each takes its own while both fit, the spare going to the second; when they do not, a column
// that needs less than half keeps what it needs and the other takes the rest (its long meanings
// then end in an ellipsis), else both get half.
std::pair<qreal, qreal> shareColumns(qreal room, qreal first, qreal second);

// Draws the panel with its top-left corner at origin, laid out in width, when a painter is
// given; answers its height.
qreal draw(QPainter* painter, Quadrant quadrant, QPointF origin, qreal width, qreal scale, const Ink& ink);

// The start card's rows, by whether the store holds listings: the symbol or the keys shown
// first (keys in the platform's form), then the text.
struct StartRow {
    QString symbol;
    QString keys;
    QString text;
};
QList<StartRow> startRows(bool hasListings);
QString startTitle(bool hasListings);
QString startSymbol(bool hasListings);
// The start card, 400·scale square, drawn with its top-left corner at origin.
void drawStartCard(QPainter& painter, QPointF origin, qreal scale, bool hasListings, const Ink& ink);

// A key combination as a cap: the text padded, on a faint rounded cap, centred in a slot at
// least 52·scale wide; answers the slot's width.
qreal drawKeycap(QPainter* painter, QPointF origin, qreal height, const QString& keys, qreal scale, const Ink& ink);

// The key combinations the menus use, in the platform's form, from the one key table.
QString keysOf(const QString& command);

}  // namespace ReferencePanels
