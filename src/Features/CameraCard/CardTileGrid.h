#pragma once

#include <QList>
#include <QWidget>

class CardTile;

// Tiles in as many columns of at least a tile's width as fit, sharing the width, rows and
// columns 8 apart, each tile centred in its cell.
class CardTileGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int gap = 8;

    explicit CardTileGrid(QWidget* parent = nullptr);

    void addTile(CardTile* tile);
    const QList<CardTile*>& tiles() const { return m_tiles; }

    static int columnsFor(int width);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QList<CardTile*> m_tiles;
};
