#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

// The small chevron of a fold-out header: pointing right at 0 degrees, down at 90. Every header
// that folds draws this one, so they all turn alike.
namespace DisclosureChevron {

void paint(QPainter& painter, QPointF centre, double angle, const QColor& color);

}  // namespace DisclosureChevron
