/*
 * Applies edits to the selected or given items through GridListing::write, where a lambda changes
 * the project it is handed. The instance methods read the surface for mode, format and selection,
 * and pass the change on to static functions or project methods that need neither listing nor
 * surface. Which films an item leaves depends on the grid's mode at the time of the call. A delete
 * is worked out on a copy first, so that the state before it can be registered for undo.
 */
#include "Features/MediaGrid/Editing/GridBulkEdits.h"

#include "Features/MediaGrid/Editing/CoverHeroes.h"
#include "Features/MediaGrid/Editing/GridListing.h"
#include "Features/MediaGrid/Editing/GridSurface.h"
#include "Features/MediaGrid/Editing/HeroPairs.h"
#include "Models/Listing/Project.h"

#include <algorithm>

GridBulkEdits::GridBulkEdits(GridListing& listing, GridSurface& surface) : m_listing(listing), m_surface(surface) {}

void GridBulkEdits::bulkRemove()
{
    const GridInputs inputs = m_surface.inputs();
    const GridMode mode = inputs.mode();
    if (mode == GridMode::inventory) {
        bulkDelete();
        return;
    }
    const QSet<QUuid> selected = m_surface.selection();
    m_listing.write([&](Project& project) {
        for (const QUuid& id : selected) {
            // The formats are dereferenced without a test, so curation must come with
            // curatingFormat set and the modes left over with buildRoomFormat.
            if (mode == GridMode::clipFactory)
                project.setIncludedEverywhere(id, false);
            else
                project.setIncluded(id, mode == GridMode::curation ? *inputs.curatingFormat : *inputs.buildRoomFormat,
                                    false);
        }
    });
    m_surface.clearSelection();
}

bool GridBulkEdits::bulkDelete()
{
    const Project* listing = m_listing.listing();
    const QSet<QUuid> selected = m_surface.selection();
    if (!listing)
        return false;
    const Project before = *listing;
    Project after = before;
    // The count is tested first: when no selected id is in the listing, nothing is written and no
    // undo step is left.
    const bool written = deleteItems(after, selected) > 0 && m_listing.write([&](Project& project) { project = after; });
    m_surface.clearSelection();
    if (written)
        m_listing.registerUndo(deleteStep, before);
    return written;
}

std::optional<RenderFormat> GridBulkEdits::roomFilm() const
{
    const GridInputs inputs = m_surface.inputs();
    // An empty answer stops both room edits below, so they do nothing in other modes.
    return inputs.mode() == GridMode::footageRoom ? inputs.buildRoomFormat : std::nullopt;
}

void GridBulkEdits::removeFromRoomFilm()
{
    const std::optional<RenderFormat> film = roomFilm();
    const QSet<QUuid> selected = m_surface.selection();
    if (!film || selected.isEmpty())
        return;
    m_listing.write([&](Project& project) {
        for (const QUuid& id : selected)
            project.setIncluded(id, *film, false);
    });
}

void GridBulkEdits::addToRoomFilm(const QList<QUuid>& ids)
{
    const std::optional<RenderFormat> film = roomFilm();
    if (!film || ids.isEmpty())
        return;
    m_listing.write([&](Project& project) {
        for (const QUuid& id : ids)
            project.addToCut(id, *film);
    });
}

void GridBulkEdits::setLabel(std::optional<ColorLabel> label, const QList<QUuid>& ids)
{
    m_listing.write([&](Project& project) { setLabel(project, label, ids); });
}

void GridBulkEdits::toggleLabel(const QUuid& id, ColorLabel label)
{
    m_listing.write([&](Project& project) { toggleLabel(project, id, label); });
}

void GridBulkEdits::breakPairOnto(const QUuid& id, RenderFormat format)
{
    const bool factory = m_surface.inputs().mode() == GridMode::clipFactory;
    m_listing.write([&](Project& project) { breakPairOnto(project, id, format, factory); });
}

void GridBulkEdits::setEngine(const QUuid& id, std::optional<MotionEngine> engine)
{
    m_listing.write([&](Project& project) { setEngine(project, id, engine); });
}

void GridBulkEdits::setLabel(Project& project, std::optional<ColorLabel> label, const QList<QUuid>& ids)
{
    // Ids that name no item are skipped, and the rest still get the label.
    for (const QUuid& id : ids)
        if (ProjectPhoto* item = project.photo(id))
            item->colorLabel = label;
}

void GridBulkEdits::toggleLabel(Project& project, const QUuid& id, ColorLabel label)
{
    // Choosing the label an item already has clears it; a different one replaces it.
    if (ProjectPhoto* item = project.photo(id))
        item->colorLabel = item->colorLabel == label ? std::nullopt : std::optional(label);
}

void GridBulkEdits::breakPairOnto(Project& project, const QUuid& id, RenderFormat format, bool factory)
{
    const PairMath::Resolution pairs = HeroPairs::resolve(project, factory, format);
    // The map runs from lead to second still, so the given id is searched among the values and the
    // link is cleared on the key's item. If the id is nobody's second still, nothing changes.
    for (auto it = pairs.pairs.cbegin(); it != pairs.pairs.cend(); ++it) {
        if (it.value() != id)
            continue;
        if (ProjectPhoto* lead = project.photo(it.key()))
            lead->pairedWithID.reset();
        return;
    }
}

void GridBulkEdits::setEngine(Project& project, const QUuid& id, std::optional<MotionEngine> engine)
{
    if (ProjectPhoto* item = project.photo(id))
        item->clipEngine = engine;
}

qsizetype GridBulkEdits::deleteItems(Project& project, const QSet<QUuid>& ids)
{
    QList<ProjectPhoto> removed;
    for (const ProjectPhoto& item : std::as_const(project.photos))
        if (ids.contains(item.id))
            removed.append(item);
    // The copies above are taken first because the hero clean-up needs each item's kind and path
    // after it has left the list.
    project.photos.removeIf([&](const ProjectPhoto& item) { return ids.contains(item.id); });
    CoverHeroes::forgetRemoved(project, removed);
    return removed.size();
}
