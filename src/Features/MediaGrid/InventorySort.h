#pragma once

#include "Features/Shared/GridMode.h"
#include "Features/MediaGrid/Tile/TileComposer.h"
#include "Platform/EnumTable.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

struct Project;
struct ProjectPhoto;

// The display orders of the Inventory and the footage rooms. Sorting never changes the listing.
enum class InventorySort { master, name, date, size, rooms, zone };

template <>
struct EnumTraits<InventorySort> {
    static constexpr EnumEntry<InventorySort> entries[] = {
        {InventorySort::master, "master", "Master Order"}, {InventorySort::name, "name", "File Name"},
        {InventorySort::date, "date", "Date"},             {InventorySort::size, "size", "Size"},
        {InventorySort::rooms, "rooms", "Rooms"},          {InventorySort::zone, "zone", "Zone"},
    };
};

// A media file's date (creation, else modification) and size in bytes.
struct FileMeta {
    QDateTime date;
    qint64 size = 0;

    bool operator==(const FileMeta&) const = default;
};
using FileMetaMap = QHash<QUuid, FileMeta>;

// The ids each film leaves out: the 16:9, the 9:16 and the Ririv film.
using RoomGlyphContext = TileRoomSets;

// One listed item with its position in the grid's whole list.
struct GridTile {
    int offset = 0;
    const ProjectPhoto* item = nullptr;
};

// A titled run of tiles.
struct GridSection {
    QString key;
    QString title;
    QList<GridTile> tiles;
};

namespace InventoryOrder {

// A stored text that names no sort means none: the master order.
std::optional<InventorySort> sortNamed(const QString& raw);

// Only the Inventory and the rooms have one.
std::optional<RoomGlyphContext> roomGlyphContext(const Project& project, const GridInputs& inputs);
// How many films use the item: 0–2 for a video, 0–3 for a still.
int roomCount(const ProjectPhoto& item, const RoomGlyphContext& context);

// The items in the sort's display order; every tie keeps the incoming order. Without metadata,
// Date puts an item first and Size last; Rooms without a context keeps the input.
QList<ProjectPhoto> sorted(const QList<ProjectPhoto>& items, std::optional<InventorySort> sort, const FileMetaMap& meta,
                           const std::optional<RoomGlyphContext>& rooms);

// Whether the grid shows another order than the master list (dragging then reorders nothing).
bool displayIsVirtual(const GridInputs& inputs, std::optional<InventorySort> sort, bool sections);

// The zone sections of the tiles: known zones in zone order, unknown zones after them, untagged
// items last; each tile keeps its incoming order inside its section.
QList<GridSection> zoneGroups(const QList<GridTile>& tiles);
// What the grid shows: zone sections, or "Video" then "Stills" (each only with tiles), or a single
// untitled section when sections are off or the mode has none.
QList<GridSection> sections(const QList<GridTile>& tiles, const GridInputs& inputs, std::optional<InventorySort> sort,
                            bool sectionsOn);

}  // namespace InventoryOrder
