/*
 * Places the tiles by hand, without a QLayout: the width gives the column count, and that gives
 * the height. Tiles are placed again when one is added or the grid is resized.
 */
#include "Features/CameraCard/CardTileGrid.h"

#include "Features/CameraCard/CardTile.h"

CardTileGrid::CardTileGrid(QWidget* parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CardTileGrid::addTile(CardTile* tile)
{
    tile->setParent(this);
    m_tiles.append(tile);
    place();
    updateGeometry();
}

int CardTileGrid::columnsFor(int width)
{
    // The last column needs no gap after it, so one is added before dividing: 572 gives 580 / 116
    // = 5 columns, 571 gives 4. A narrower grid than one tile still gets 1.
    return std::max(1, (width + gap) / (CardTile::tileWidth + gap));
}

int CardTileGrid::heightForWidth(int width) const
{
    if (m_tiles.isEmpty())
        return 0;
    const int columns = columnsFor(width);
    // Rounds up: 11 tiles in 5 columns take 3 rows, 232 high.
    const int rows = int((m_tiles.size() + columns - 1) / columns);
    return rows * CardTile::tileHeight + (rows - 1) * gap;
}

QSize CardTileGrid::sizeHint() const
{
    const int width = 5 * CardTile::tileWidth + 4 * gap;
    return {width, heightForWidth(width)};
}

void CardTileGrid::resizeEvent(QResizeEvent*)
{
    place();
}

void CardTileGrid::place()
{
    // Adaptive columns share the width; each tile sits in the middle of its cell.
    const int columns = columnsFor(width());
    const double cell = std::max<double>(CardTile::tileWidth, double(width() - (columns - 1) * gap) / columns);
    for (int i = 0; i < m_tiles.size(); ++i) {
        const int row = i / columns;
        const int column = i % columns;
        const int x = int(column * (cell + gap) + (cell - CardTile::tileWidth) / 2);
        m_tiles[i]->move(x, row * (CardTile::tileHeight + gap));
        m_tiles[i]->show();
    }
}
