#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class MediaGridDragController;
class GridSectionHeader;

// The scrolling content of the grid: tiles in as many columns as fit, under optional section
// headers, with the marquee drawn over them. Its coordinates are the grid's own, so tile frames
// and marquee rectangles do not move when it scrolls. It knows tiles only as widgets by id;
// what a click or a drag means is the grid's.
class GridTileCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr int padding = 12;
    static constexpr int spacing = 12;
    static constexpr int marqueeThreshold = 8;

    struct Section {
        QString title;  // empty: no header
        QList<QUuid> ids;
        QList<int> offsets;  // each tile's position in the grid's whole list
    };

    // Makes the widget of a new tile, or brings an existing one up to date.
    using TileBuilder = std::function<QWidget*(QWidget* existing, const QUuid& id, int offset, double width)>;
    // The height of a tile of this width.
    using TileHeight = std::function<double(double width)>;

    explicit GridTileCanvas(QWidget* parent = nullptr);

    void setTileBuilder(TileBuilder builder, TileHeight height);
    // Lays out these sections at this minimum tile width; tiles no longer listed are discarded.
    void setSections(const QList<Section>& sections, double minimumTileWidth);
    void setMarquee(const std::optional<QRectF>& rect);
    void setDragController(MediaGridDragController* controller) { m_drag = controller; }
    void setKeyFilter(std::function<bool(QKeyEvent&)> filter) { m_keyFilter = std::move(filter); }

    // Where each laid-out tile is, in the canvas's coordinates.
    const QHash<QUuid, QRectF>& frames() const { return m_frames; }
    QWidget* tile(const QUuid& id) const { return m_tiles.value(id); }
    // The tile the keyboard cursor is on, for a screen reader; none when the cursor is off.
    void setCurrentTile(const std::optional<QUuid>& id);
    int columnCount() const { return m_columns; }
    std::optional<QUuid> tileAt(const QPointF& point) const;
    // The headers shown, top to bottom.
    QList<GridSectionHeader*> sectionHeaders() const;

signals:
    void tileClicked(const QUuid& id, int offset, Qt::KeyboardModifiers modifiers);
    void tileDoubleClicked(const QUuid& id);
    void tileMenuRequested(const QUuid& id, const QPoint& globalPos);
    void emptyClicked();
    void marqueeMoved(const QRectF& rect);
    void marqueeEnded();
    void columnCountChanged(int columns);
    // Ctrl with the wheel: notches of 120 per step, positive away from the user.
    void zoomWheel(int angleDelta);
    // A pinch: the running magnification since it began, and whether it ended.
    void pinched(double magnification, bool finished);

protected:
    bool event(QEvent* event) override;
    // Tab and Shift-Tab walk the tiles (the key hook), so focus never leaves by them; Ctrl+Tab,
    // Ctrl+Shift+Tab and F6 (Shift+F6) leave the grid instead.
    bool focusNextPrevChild(bool) override { return false; }
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class MarqueeLayer;

    struct Press {
        QPointF point;
        std::optional<QUuid> tile;
    };

    void relayout();
    void followDisplayOrder(const QList<QWidget*>& placed);
    bool captionHit(const QUuid& id, const QPointF& point) const;

    TileBuilder m_builder;
    TileHeight m_height;
    QList<Section> m_sections;
    double m_minimumTileWidth = 200;
    int m_columns = 1;
    QHash<QUuid, QWidget*> m_tiles;
    QHash<QUuid, int> m_offsets;
    QList<GridSectionHeader*> m_headers;
    QHash<QUuid, QRectF> m_frames;
    std::optional<QUuid> m_current;  // the keyboard cursor's tile
    MarqueeLayer* m_marquee;
    std::optional<Press> m_press;
    bool m_marqueeActive = false;
    std::optional<QUuid> m_dragOver;
    double m_pinch = 1;
    MediaGridDragController* m_drag = nullptr;
    std::function<bool(QKeyEvent&)> m_keyFilter;
};
