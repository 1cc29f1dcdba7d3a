#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

// The straight trim lines of the cards: footer rules and the dividers between columns.
namespace CardRule {

// A line with square-cut ends between two points in card coordinates.
void draw(QPainter& painter, const QPointF& from, const QPointF& to, double lineWidth, const QColor& color,
          double cardHeight);

// A vertical line of that length centred on (x, centreY).
void drawVertical(QPainter& painter, double x, double centreY, double length, double lineWidth, const QColor& color,
                  double cardHeight);

}  // namespace CardRule
