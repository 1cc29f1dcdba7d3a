#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;
class QPainterPath;

// One line of text set in one font, colour and letter spacing, measured once: what every card,
// caption and title image lays out and draws. Lengths are pixels of a 72-dpi card image.
struct TypesetLine {
    QString text;
    QFont font;
    QColor color;
    double kern = 0;  // letter spacing, pixels

    double width = 0;             // optical width: the inked extent, side bearings left out
    double typographicWidth = 0;  // the advance width
    double ascent = 0;            // above the baseline
    double descent = 0;           // below the baseline, positive
    double opticalLeft = 0;       // from the text position to the inked left edge

    double height() const { return ascent + descent; }
    double pointSize() const;

    // A font's size in pixels, whether it was given in points (pixels on a card image) or pixels.
    static double sizeOf(const QFont& font);

    static TypesetLine make(const QString& text, const QFont& font, const QColor& color, double kern);

    // The horizontal offset of a UTF-16 index from the text position.
    double offsetForIndex(int index) const;

    // Draws with its text position (baseline origin) at (x, y) in card coordinates: origin at
    // the card's bottom-left corner, y upwards. `painter` paints on a card image of that height.
    void draw(QPainter& painter, double x, double y, double cardHeight, double alpha = 1) const;

    // The glyph outlines as `draw` would place them, in painter coordinates: for text that is
    // stroked or filled in parts.
    QPainterPath outline(double x, double y, double cardHeight) const;
};
