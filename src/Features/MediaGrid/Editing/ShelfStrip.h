#pragma once

#include <QUuid>
#include <QWidget>

class Defaults;
class GridListing;
class GridSurface;
class PosterCache;
class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
struct ProjectPhoto;

// The strip at the foot of a grid that curates a film lane, holding the stills set aside for the
// clips made from them. Its header opens and closes it (remembered for every grid); each tile's
// menu brings its still back on its own, beside its clip, or in place of its clip. The tiles take
// no part in the grid's selection, keys or drags.
class ShelfStrip : public QWidget {
    Q_OBJECT
public:
    static inline const QString expandedKey = QStringLiteral("grid.shelfExpanded");

    ShelfStrip(GridListing& listing, GridSurface& surface, Defaults& defaults, QWidget* parent = nullptr);

    // In line with the listing now; hidden when the grid shows no strip.
    void refresh();
    bool isExpanded() const;
    void setExpanded(bool expanded);
    QAbstractButton* header() const;
    QPushButton* returnAllButton() const { return m_returnAll; }
    // The tiles, in the order shown.
    QList<QWidget*> tiles() const;
    // The entries of a tile's menu for the still, in order.
    QStringList menuEntries(const QUuid& stillID) const;
    // Runs the entry of that text for the still, as the tile's menu does.
    void choose(const QUuid& stillID, const QString& entry);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showMenu(const QUuid& stillID, const QPoint& globalPos);

    GridListing& m_listing;
    GridSurface& m_surface;
    Defaults& m_defaults;
    class Header;
    Header* m_header;
    QPushButton* m_returnAll;
    PosterCache* m_posters;
    QScrollArea* m_scroll;
    QWidget* m_row;
    QHBoxLayout* m_rowLayout;
    QList<QWidget*> m_tiles;
};
