#pragma once

#include "Services/Composition/Cards/TypesetLine.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// Plain, unbranded title cards: centred lines of system-font text on a dark vertical gradient,
// optionally under a logo. The self-tests stamp one on every sample photo they make.
namespace TitleCardRenderer {

struct Line {
    QString text;
    double pointSize = 0;
    QFont::Weight weight = QFont::Normal;
    QColor color = Qt::white;
};

struct PlacedLine {
    TypesetLine line;
    double x = 0;  // text position (baseline origin), card coordinates
    double y = 0;
};

struct Layout {
    QList<PlacedLine> lines;
    QRectF logoRect;  // card coordinates; empty without a logo
};

// Where `card` draws each fitted line and the logo on a card of that size.
Layout layout(const QList<Line>& lines, const QSizeF& size, const QImage& logo);

// The card, exactly the size truncated to whole pixels; null when no image can be made.
QImage card(const QList<Line>& lines, const QSizeF& size, const QImage& logo);

// The card for a listing: its address (when not empty) over "Just Listed".
QList<Line> introLines(const QString& address, const QSizeF& size);
QImage introCard(const QString& address, const QSizeF& size, const QImage& logo);

}  // namespace TitleCardRenderer
