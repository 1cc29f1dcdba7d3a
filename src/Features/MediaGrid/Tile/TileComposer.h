#pragma once

#include "Features/MediaGrid/Tile/TileModel.h"
#include "Models/Listing/Project.h"
#include "Models/Listing/ProjectPhoto.h"

#include <QSet>
#include <QUuid>

#include <optional>

// The ids each film does not show (Project::excludedIDSet), resolved once per layout pass for the
// room dots of the Inventory and the rooms.
struct TileRoomSets {
    QSet<QUuid> horizontal;
    QSet<QUuid> vertical;
    QSet<QUuid> ririv;

    static TileRoomSets of(const Project& project);
};

// The grid's state that a tile reads.
struct TileGridState {
    QSet<QUuid> selection;
    std::optional<QUuid> draggedPhotoID;
    bool showsInfo = false;  // the "gridShowsInfo" setting
};

// Per-item values the grid works out elsewhere; the composer drops those a mode does not show.
struct TileExtras {
    std::optional<QString> moveGlyph;   // the camera-move glyph's symbol name
    std::optional<int> coverHero;       // the item's place among the cover heroes
    std::optional<QString> infoDetail;  // the info line's second line
};

// How the grid builds one tile: in or out, its number, its badges, its overlays and its dimming.
namespace TileComposer {

// `index` is the item's place in the grid's list before filtering; `rooms` is needed in the
// Inventory and rooms only. Reads the listing; changes nothing.
TileModel compose(const Project& project, const ProjectPhoto& photo, int index, const TileMode& mode,
                  const TileGridState& state, const TileRoomSets* rooms, const TileExtras& extras = {});

// Whether the item counts as in for the mode (always in the Inventory and rooms).
bool isIncluded(const Project& project, const QUuid& id, const TileMode& mode);
// The dragged tile, or every selected tile while a selected one is dragged.
bool isDraggingTile(const QUuid& id, const TileGridState& state);
std::optional<TileChip> cornerChip(const ProjectPhoto& photo, const TileMode& mode);

}  // namespace TileComposer
