#pragma once

#include "Models/Listing/PreflightFinding.h"

#include <QColor>
#include <QPixmap>

// The pre-flight sheet's pictures, drawn so they look the same on every desktop: one per
// severity in its colour, the green seal of a clean review and the review button's sparkles.
namespace PreflightGlyph {

QColor severityColor(PreflightFinding::Severity severity, QColor secondary);
QPixmap severity(PreflightFinding::Severity severity, QColor secondary, int side = 16);
QPixmap seal(int side = 34);
QPixmap sparkles(QColor color, int side = 14);

}  // namespace PreflightGlyph
