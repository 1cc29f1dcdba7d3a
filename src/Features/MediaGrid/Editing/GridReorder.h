#pragma once

#include "Features/Shared/GridMode.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

struct Project;

// Drag reordering in the media grid: a tile, or the selected block it belongs to, lands next to
// the tile the pointer enters. What order moves depends on the grid: a curated lane's own order,
// the Clip Factory's 16:9 order with the master order, or the master order alone. Refusals are
// silent: the listing stays as it was.
namespace GridReorder {

// The ids that travel: every selected id of the displayed list, in displayed order, when the
// dragged id is one of two or more selected; else the dragged id alone.
QList<QUuid> movingBlock(const QUuid& dragged, const QSet<QUuid>& selection, const QList<QUuid>& displayed);

// The block taken out of `list` and put back right after the target when the dragged id stood
// before it, else right before it. None when the dragged id or the target is missing, or the
// target is part of the block.
std::optional<QList<QUuid>> blockMove(const QList<QUuid>& list, const QList<QUuid>& block, const QUuid& dragged,
                                      const QUuid& target);

// Moves the dragged item (or its block) onto the target in `project`; answers whether anything
// changed. A master-order move names the order "Custom". While the Inventory (or a room, which
// follows its sort) shows another order than the master one, nothing moves.
bool perform(Project& project, const GridInputs& inputs, bool displayIsVirtual, const QSet<QUuid>& selection,
             const QList<QUuid>& displayed, const QUuid& dragged, const QUuid& target);

}  // namespace GridReorder
