#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class AutoPickBest;
class GridBulkEdits;
class GridDragSession;
class GridKeyMap;
class GridListing;
class MediaGridSurface;
class MediaGridView;
class SelectionBar;
class ShelfStrip;
struct GridMenuContext;
class QMenu;
class QUuid;

// Everything that changes a grid's listing by drag, key or bar, attached to one media grid: its
// keys, its drags, its selection bar and its shelf. The grid owns it and it goes with the grid.
class GridEditing : public QObject {
    Q_OBJECT
public:
    using Toast = std::function<void(const QString&)>;

    // Attaches to the grid (which owns the result). Without a toast, messages go to the toast of
    // the listing editor the grid sits in.
    static GridEditing& attach(MediaGridView& grid, Toast toast = {});
    ~GridEditing() override;

    GridKeyMap& keys() const { return *m_keys; }
    GridDragSession& drags() const { return *m_drags; }
    GridBulkEdits& edits() const { return *m_edits; }
    AutoPickBest& autoPick() const { return *m_autoPick; }
    SelectionBar* selectionBar() const;
    ShelfStrip* shelf() const;

    // The context menus a right click on a tile opens, built from the listing as it is now and
    // owned by the grid until they close.
    QMenu* itemMenu(const QUuid& id);
    QMenu* selectionMenu();
    // What those menus act through, the editors they open included.
    GridMenuContext menuContext();

    // The sheets of other features that the tile menus open, given by the application; a menu
    // item whose sheet is not given stays off and says so.
    struct Sheets {
        std::function<void(const QUuid&)> reframe;
        std::function<void(const QUuid&)> preview;
    };
    void setSheets(Sheets sheets) { m_sheets = std::move(sheets); }

private:
    GridEditing(MediaGridView& grid, Toast toast);

    MediaGridView& m_grid;
    std::unique_ptr<GridListing> m_listing;
    std::unique_ptr<MediaGridSurface> m_surface;
    std::unique_ptr<GridBulkEdits> m_edits;
    std::unique_ptr<GridKeyMap> m_keys;
    std::unique_ptr<GridDragSession> m_drags;
    AutoPickBest* m_autoPick;
    Sheets m_sheets;
    QPointer<SelectionBar> m_bar;
    QPointer<ShelfStrip> m_shelf;
};
