#pragma once

#include "Features/Shared/GridMode.h"
#include "Features/Shared/TrimWindowTarget.h"

#include <QList>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ProjectStore;
class QKeyEvent;
class QMimeData;
class MediaFolderWatch;
class UndoManager;
struct Project;
struct ProjectPhoto;

// How a grid reads and writes its listing. The reader answers null once the listing is gone; the
// writer answers false when the write was refused (the editor has moved on).
struct MediaGridBinding {
    ProjectStore* store = nullptr;
    std::function<const Project*()> listing;
    std::function<bool(const std::function<void(Project&)>&)> write;
    UndoManager* undo = nullptr;  // the window's history; without one the grid keeps its own
    MediaFolderWatch* folders = nullptr;  // the window's watch of the media's folders; without one, its own
};

// What a drag of tiles or captions does. The grid knows nothing of reordering: it reports presses
// that became drags and drops of plain text, and the controller answers whether it took them.
// Every method has a default that takes nothing, so a grid without a controller drags nothing.
class MediaGridDragController {
public:
    virtual ~MediaGridDragController() = default;
    // The pointer pressed on a tile (on its caption badge when `onCaption`) moved past the drag
    // distance. Answers whether a drag began; the grid then makes no click or marquee of it.
    virtual bool startTileDrag(const QUuid& id, bool onCaption)
    {
        (void)id, (void)onCaption;
        return false;
    }
    // A drag carrying `data` is over the tile `target`; answers whether the tile accepts it.
    virtual bool tileDragEntered(const QUuid& target, const QMimeData& data)
    {
        (void)target, (void)data;
        return false;
    }
    // A drop on the tile `target`; answers whether it was taken.
    virtual bool tileDropped(const QUuid& target, const QMimeData& data)
    {
        (void)target, (void)data;
        return false;
    }
    // A drop on the grid outside every tile; answers whether it was taken.
    virtual bool gapDropped(const QMimeData& data)
    {
        (void)data;
        return false;
    }
    // The tile being dragged, if any: it (and the selection it belongs to) is drawn dimmed.
    virtual std::optional<QUuid> draggedTile() const { return std::nullopt; }
};

// The media grid of one listing in one mode: the bars above the tiles (selection bar, sort bar
// with the zone key, filter bar), the scrolling tiles, and the rows below them (shelf, legend,
// zoom bar). Its selection, cursor and filters live as long as the grid; the editor makes a new
// grid for each tab. Positions (cursor, anchor, a tile's number) are indices into the grid's
// whole list, `laneIDs()`, never into the tiles the filters leave visible.
class MediaGridView : public QWidget {
    Q_OBJECT
public:
    // Rows that other parts of the editor fill; the grid places them and shows the selection bar
    // only while something is selected.
    enum class Row { selectionBar, shelf, legend };

    MediaGridView(MediaGridBinding binding, GridInputs inputs, QWidget* parent = nullptr);
    ~MediaGridView() override;

    const GridInputs& inputs() const { return m_inputs; }
    GridMode mode() const { return m_inputs.mode(); }
    const MediaGridBinding& binding() const { return m_binding; }
    // The window's history, or the grid's own when the window has none.
    UndoManager& undoManager() const;

    // --- What is listed ---
    // The grid's whole list, in display order.
    QList<ProjectPhoto> lanePhotos() const;
    QList<QUuid> laneIDs() const;
    // The ids that pass the filters, in display order.
    QList<QUuid> visibleIDs() const;
    // Whether the display order differs from the master order (sorted or sectioned), so that a
    // drag reorder must do nothing.
    bool displayIsVirtual() const;
    int columnCount() const;

    // --- Selection and cursor ---
    QSet<QUuid> selection() const;
    // The selected ids in list order.
    QList<QUuid> selectedInOrder() const;
    void setSelection(const QSet<QUuid>& ids);
    std::optional<int> cursorIndex() const;
    void setCursorIndex(std::optional<int> index);
    std::optional<int> selectionAnchor() const;
    void setSelectionAnchor(std::optional<int> index);
    // Empties the selection and drops anchor and cursor.
    void clearSelection();
    // A keyboard step: ±1, ±columnCount(); with `extend` the selection spans anchor to cursor.
    void moveCursor(int delta, bool extend);
    // The cursor's item, else the first selected item: asks for its detail view.
    void openCursorDetail();
    // Scrolls so the item's tile is centred.
    void scrollToItem(const QUuid& id);

    // --- Edits of per-item facts ---
    void applyManualZone(const QString& zone, const QList<QUuid>& ids);
    void setRoom(const QString& room, const QUuid& id);
    // The overlay text of the grid's format; none clears it.
    void setOverlay(const std::optional<QString>& text, const QUuid& id);
    // Opens the "Custom Overlay" sheet for the item.
    void requestCustomOverlay(const QUuid& id);
    // The help sheets on hero pairs and on b-roll moves; while one of them is open, neither opens
    // again.
    void showHeroPairGuide();
    void showBRollMoveGuide();
    // Asks for the item's trim window (with the grid's format, none in the Inventory and factory).
    void requestTrim(const QUuid& id);

    // --- Zone tagging from the keyboard ("t", then a letter) ---
    bool tagCaptureArmed() const;
    void setTagCaptureArmed(bool armed);

    // --- Hooks ---
    // Called first with every key press and repeat the grid gets; true consumes the key. Keys
    // nobody takes travel on to the window's menus.
    void setKeyHandler(std::function<bool(QKeyEvent&)> handler);
    // The grid does not own the controller; null drags nothing.
    void setDragController(MediaGridDragController* controller);
    // Puts a widget into one of the grid's rows (the grid takes it); null empties the row.
    void setRowWidget(Row row, QWidget* widget);
    // The tile widget of an item, while it is laid out; null otherwise.
    QWidget* tileWidget(const QUuid& id) const;

public slots:
    // Brings the grid in line with the listing; the grid also follows the store by itself.
    void refresh();

signals:
    // A right click on a tile that is not part of a multiple selection.
    void itemMenuRequested(const QUuid& item, const QPoint& globalPos);
    // A right click on a tile of a selection of two or more; the items in list order.
    void selectionMenuRequested(const QList<QUuid>& items, const QPoint& globalPos);
    // A double click on a tile, or Space on the cursor's tile.
    void detailRequested(const QUuid& item);
    void trimWindowRequested(const TrimWindowTarget& target);
    void selectionChanged();
    // After every refresh, with the listing's changes applied.
    void refreshed();

protected:
    // Shown again, the tiles look again whether their files are still there, as the film strip does.
    void showEvent(QShowEvent* event) override;

private:
    friend class MediaGridViewTestAccess;
    class Private;

    MediaGridBinding m_binding;
    GridInputs m_inputs;
    std::unique_ptr<Private> d;
};
