/*
 * Works out a drag as a change of id order, then writes it to the project. perform gathers the
 * travelling ids with movingBlock, checks that they and the target may move, and lets blockMove
 * compute the new list. Curation writes one format's order; the other modes write the master
 * order, and the Clip Factory its detached 16:9 order as well. The checks come before the first
 * write, so a refusal leaves the project untouched.
 */
#include "Features/MediaGrid/Editing/GridReorder.h"

#include "Models/Listing/Project.h"

#include <QHash>

#include <algorithm>

namespace GridReorder {

namespace {

// The target must pass as well as the block, so one failing item refuses the whole move.
bool allOf(const QList<QUuid>& block, const QUuid& target, const auto& test)
{
    return test(target) && std::ranges::all_of(block, test);
}

}  // namespace

QList<QUuid> movingBlock(const QUuid& dragged, const QSet<QUuid>& selection, const QList<QUuid>& displayed)
{
    if (!selection.contains(dragged) || selection.size() < 2)
        return {dragged};
    QList<QUuid> block;
    // The set has no order, so the displayed list gives it; an id listed twice travels once.
    for (const QUuid& id : displayed)
        if (selection.contains(id) && !block.contains(id))
            block.append(id);
    return block;
}

std::optional<QList<QUuid>> blockMove(const QList<QUuid>& list, const QList<QUuid>& block, const QUuid& dragged,
                                      const QUuid& target)
{
    const qsizetype from = list.indexOf(dragged);
    const qsizetype to = list.indexOf(target);
    if (from < 0 || to < 0 || block.contains(target))
        return std::nullopt;
    QList<QUuid> rest;
    rest.reserve(list.size());
    for (const QUuid& id : list)
        if (!block.contains(id))
            rest.append(id);
    // Found again because taking the block out shifts positions. In A B C D E, dragging B with
    // block B C onto D leaves A D E; B stood before D, so the block goes in after it: A D B C E.
    // Dragging D alone back onto B gives A D B C E too.
    qsizetype at = rest.indexOf(target);
    if (at < 0)
        return std::nullopt;
    if (from < to)
        ++at;
    for (qsizetype i = 0; i < block.size(); ++i)
        rest.insert(at + i, block[i]);
    return rest;
}

namespace {

void reorderMasterTo(Project& project, const QList<QUuid>& order)
{
    QHash<QUuid, ProjectPhoto> byID;
    for (auto it = project.photos.crbegin(); it != project.photos.crend(); ++it)
        byID.insert(it->id, *it);  // the first item with an id wins
    QList<ProjectPhoto> items;
    items.reserve(order.size());
    for (const QUuid& id : order)
        items.append(byID.value(id));
    project.reorderMaster(items);
    project.photoSortLabel = QStringLiteral("Custom");
}

}  // namespace

bool perform(Project& project, const GridInputs& inputs, bool displayIsVirtual, const QSet<QUuid>& selection,
             const QList<QUuid>& displayed, const QUuid& dragged, const QUuid& target)
{
    if (dragged == target)
        return false;
    const GridMode mode = inputs.mode();
    if (inputs.sortsLikeInventory() && displayIsVirtual)
        return false;
    const QList<QUuid> block = movingBlock(dragged, selection, displayed);
    if (block.contains(target))
        return false;
    const auto notExcludedEverywhere = [&](const QUuid& id) { return !project.isExcludedEverywhere(id); };

    if (mode == GridMode::curation) {
        const RenderFormat format = *inputs.curatingFormat;
        if (!allOf(block, target, [&](const QUuid& id) { return project.isIncluded(id, format); }))
            return false;
        const auto moved = blockMove(ProjectPhoto::ids(project.orderedMedia(format)), block, dragged, target);
        if (!moved)
            return false;
        project.setMediaOrder(*moved, format);
        return true;
    }
    if (!allOf(block, target, notExcludedEverywhere))
        return false;
    const QList<QUuid> master = ProjectPhoto::ids(project.photos);
    if (mode == GridMode::clipFactory && project.hasDetachedOrder(RenderFormat::horizontal16x9)) {
        const auto lane = blockMove(ProjectPhoto::ids(project.orderedMedia(RenderFormat::horizontal16x9)), block, dragged, target);
        if (!lane)
            return false;
        // Each list decides before or after the target by its own positions.
        const auto masterMoved = blockMove(master, block, dragged, target);
        // With lane A B C and master C B A, dragging A onto C gives lane B C A but master A C B.
        // The lane's move stands even when the master has none.
        project.setMediaOrder(*lane, RenderFormat::horizontal16x9);
        if (masterMoved)
            reorderMasterTo(project, *masterMoved);
        return true;
    }
    const auto moved = blockMove(master, block, dragged, target);
    if (!moved)
        return false;
    reorderMasterTo(project, *moved);
    return true;
}

}  // namespace GridReorder
