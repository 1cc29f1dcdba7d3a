#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// The grid's small pictures by symbol name: check circles, info circles and the tile-size grids.
// Names it does not draw itself come from the editor's glyphs.
namespace GridGlyph {
QIcon icon(const QString& symbol, QColor color, int side = 14);
}
