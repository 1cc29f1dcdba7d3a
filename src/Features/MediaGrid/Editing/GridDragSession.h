#pragma once

#include "Features/MediaGrid/MediaGridView.h"
#include "Models/Listing/Project.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class GridListing;
class GridSurface;
class QMimeData;

// One grid's drags: a tile (or its selected block) reordered live while the pointer passes over
// other tiles, or a curated lane's caption carried to another tile. A tile drag keeps the listing
// as it was when it started and leaves one "Reorder" step when it ends, only if the listing
// changed; a caption drop leaves one "Move Caption" step. Payloads are never read: everything
// works from the ids kept here, so text dropped from other programs can at most end a drag.
// Every drag ends with the platform's drag, dropped anywhere or cancelled: nothing stays pending.
class GridDragSession : public MediaGridDragController {
public:
    static inline const QString reorderStep = QStringLiteral("Reorder");
    static inline const QString captionStep = QStringLiteral("Move Caption");
    // The payload a dragged caption offers, before its item's id.
    static inline const QString captionPrefix = QStringLiteral("caption-");

    // Carries the payload until the platform's drag ends (dropped anywhere, or cancelled).
    using DragRunner = std::function<void(QMimeData* payload)>;

    // `runDrag` defaults to the platform's drag from `source`.
    GridDragSession(GridListing& listing, GridSurface& surface, QWidget* source, DragRunner runDrag = {});

    // Replaces how the platform's drag is run: unit tests, which have no display, script what the
    // pointer does; the program itself always drags with the platform.
    void setDragRunner(DragRunner runDrag) { m_runDrag = std::move(runDrag); }
    // Told when a tile drag begins or ends, so the dragged tiles can dim and brighten again.
    void setDraggingChanged(std::function<void()> changed) { m_draggingChanged = std::move(changed); }
    const std::optional<QUuid>& draggedCaptionID() const { return m_draggedCaption; }

    // The grid's hooks: a drag starts, passes over a tile, lands on a tile or between tiles.
    bool startTileDrag(const QUuid& id, bool onCaption) override;
    bool tileDragEntered(const QUuid& target, const QMimeData& data) override;
    bool tileDropped(const QUuid& target, const QMimeData& data) override;
    bool gapDropped(const QMimeData& data) override;
    std::optional<QUuid> draggedTile() const override { return m_draggedPhoto; }

private:
    void beginTileDrag(const QUuid& id);
    void enterTile(const QUuid& target);
    void dragEnded();
    void commitReorderUndo();
    void commitTileDrop(const QUuid& target);

    GridListing& m_listing;
    GridSurface& m_surface;
    QWidget* m_source;
    DragRunner m_runDrag;
    std::function<void()> m_draggingChanged;
    std::optional<QUuid> m_draggedPhoto;
    std::optional<QUuid> m_draggedCaption;
    std::optional<Project> m_preDrag;
};
