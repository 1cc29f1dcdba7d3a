#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// The small line pictures of the inspector's panels and pickers, drawn so they look the same on
// every desktop: "globe", "chevron.right", "chevron.up.chevron.down", "magnifyingglass",
// "checkmark", "star", "star.fill", "plus.circle.fill" and "shippingbox". A name it does not know
// draws nothing.
namespace InspectorGlyph {

QIcon icon(const QString& symbol, const QColor& color, int side = 14);

}  // namespace InspectorGlyph
