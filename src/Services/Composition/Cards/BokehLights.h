#pragma once

#include "Services/Composition/Cards/CardGlow.h"

#include <QList>
#include <QSizeF>

// The sixteen soft discs of the bokeh background. The sequence restarts on every frame, so each
// disc keeps its place and size; only its downward drift (a 40-second cycle) and twinkle move.
namespace BokehLights {

QList<CardGlow> glows(const QColor& primary, const QColor& accent, double time, const QSizeF& size);

}  // namespace BokehLights
