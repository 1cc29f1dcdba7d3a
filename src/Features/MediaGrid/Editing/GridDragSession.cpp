/*
 * Runs a drag from start to finish inside startTileDrag: the runner returns when the drag is over,
 * the hover and drop hooks are called meanwhile, and dragEnded then tidies up. A tile drag can
 * rewrite the listing at each tile it enters and keeps the starting state in m_preDrag for a
 * single undo step. A caption drag changes nothing until it is dropped on a tile. m_draggedPhoto
 * and m_draggedCaption tell the hooks which kind of drag is under way.
 */
#include "Features/MediaGrid/Editing/GridDragSession.h"

#include "Features/MediaGrid/Editing/CaptionSwap.h"
#include "Features/MediaGrid/Editing/GridReorder.h"
#include "Features/MediaGrid/Editing/GridListing.h"
#include "Features/MediaGrid/Editing/GridSurface.h"
#include "Platform/TextForms.h"

#include <QDrag>
#include <QMimeData>

GridDragSession::GridDragSession(GridListing& listing, GridSurface& surface, QWidget* source, DragRunner runDrag)
    : m_listing(listing), m_surface(surface), m_source(source), m_runDrag(std::move(runDrag))
{
    if (!m_runDrag)
        m_runDrag = [this](QMimeData* payload) {
            auto* drag = new QDrag(m_source);
            drag->setMimeData(payload);
            drag->exec(Qt::MoveAction);
            drag->deleteLater();
        };
}

bool GridDragSession::startTileDrag(const QUuid& id, bool onCaption)
{
    // Outside a curated lane, a drag begun on the caption carries the whole tile.
    const bool caption = onCaption && m_surface.inputs().curatingFormat;
    auto* payload = new QMimeData;
    if (caption) {
        m_draggedCaption = id;
        payload->setText(captionPrefix + TextForms::uuidText(id));
    } else {
        beginTileDrag(id);
        payload->setText(TextForms::uuidText(id));
    }
    m_runDrag(payload);
    dragEnded();
    // Told after dragEnded, so draggedTile() is already empty when the listener runs.
    if (!caption && m_draggingChanged)
        m_draggingChanged();
    return true;
}

bool GridDragSession::tileDragEntered(const QUuid& target, const QMimeData&)
{
    enterTile(target);
    return true;
}

bool GridDragSession::tileDropped(const QUuid& target, const QMimeData&)
{
    // Clearing the id here makes dragEnded return early, since the drop commits the step itself.
    m_draggedPhoto.reset();
    commitTileDrop(target);
    return true;
}

bool GridDragSession::gapDropped(const QMimeData&)
{
    // A caption dropped between tiles is refused here and then forgotten by dragEnded.
    if (!m_draggedPhoto)
        return false;
    m_draggedPhoto.reset();
    commitReorderUndo();
    return true;
}

void GridDragSession::beginTileDrag(const QUuid& id)
{
    m_draggedPhoto = id;
    m_draggedCaption.reset();
    if (const Project* listing = m_listing.listing())
        m_preDrag = *listing;
    else
        m_preDrag.reset();
    if (m_draggingChanged)
        m_draggingChanged();
}

void GridDragSession::enterTile(const QUuid& target)
{
    if (!m_draggedPhoto || *m_draggedPhoto == target)
        return;
    const QUuid dragged = *m_draggedPhoto;
    const Project* listing = m_listing.listing();
    if (!listing)
        return;
    Project moved = *listing;
    // The reorder is tried on a copy, so a move that perform turns down writes nothing.
    if (GridReorder::perform(moved, m_surface.inputs(), m_surface.displayIsVirtual(), m_surface.selection(),
                             m_surface.displayedIDs(), dragged, target))
        m_listing.write([&](Project& project) { project = moved; });
}

void GridDragSession::dragEnded()
{
    // Nothing stays pending: a caption that found no tile is forgotten, so a later drop cannot
    // swap it, and a tile drag commits its step now.
    m_draggedCaption.reset();
    if (!m_draggedPhoto)
        return;
    m_draggedPhoto.reset();
    commitReorderUndo();
}

void GridDragSession::commitReorderUndo()
{
    m_draggedCaption.reset();
    // Taking the snapshot out leaves none for a second call, and the comparison below drops the
    // step when the listing ends up as it began.
    const std::optional<Project> before = std::exchange(m_preDrag, std::nullopt);
    const Project* listing = m_listing.listing();
    if (before && listing && *listing != *before)
        m_listing.registerUndo(reorderStep, *before);
}

void GridDragSession::commitTileDrop(const QUuid& target)
{
    if (!m_draggedCaption) {
        commitReorderUndo();
        return;
    }
    const QUuid caption = *std::exchange(m_draggedCaption, std::nullopt);
    const std::optional<RenderFormat> lane = m_surface.inputs().curatingFormat;
    const Project* listing = m_listing.listing();
    if (!lane || !listing)
        return;
    const Project before = *listing;
    Project swapped = before;
    // Two tiles with equal captions swap to an equal listing, which is neither written nor
    // recorded.
    if (CaptionSwap::swap(swapped, *lane, caption, target) && swapped != before
        && m_listing.write([&](Project& project) { project = swapped; }))
        m_listing.registerUndo(captionStep, before);
}
