#pragma once

#include "Features/MediaGrid/Tile/PosterKey.h"
#include "Models/Listing/ColorLabel.h"
#include "Models/Listing/MediaKind.h"
#include "Models/Listing/MotionStyle.h"
#include "Models/Listing/RenderFormat.h"

#include <QChar>
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// Which of the grid's four modes a tile is made for: the Inventory, the Clip Factory, a curated
// lane (Ririv) or a footage room under a film strip. `format` is the lane's or the room film's.
struct TileMode {
    enum class Kind { inventory, clipFactory, curatedLane, footageRoom };
    Kind kind = Kind::inventory;
    RenderFormat format = RenderFormat::horizontal16x9;

    // The Inventory and the rooms show room dots and zone badges.
    bool isInventoryOrRoom() const { return kind == Kind::inventory || kind == Kind::footageRoom; }
    bool operator==(const TileMode&) const = default;
};

// The small chip at the start of the top-right badge row ("AI MADE", "PROXY", "AI", "SM").
struct TileChip {
    QString text;
    QColor tint;
    QString accessibleText;
    bool operator==(const TileChip&) const = default;
};

// One of the room dots at the top left: which film uses the item.
struct TileRoomDot {
    QChar letter;  // 'C', 'R' or 'P'
    bool filled = false;
    bool operator==(const TileRoomDot&) const = default;
};

// The zone badge at the bottom left; a suggestion reads "<code>?" until someone confirms it.
struct TileZoneBadge {
    QString code;
    bool suggested = false;  // from the on-device classifier, not confirmed
    QString text() const { return suggested ? code + QLatin1Char('?') : code; }
    bool operator==(const TileZoneBadge&) const = default;
};

// The control at the bottom right, which is never dimmed.
enum class TileMembership {
    none,              // the Inventory
    includeToggle,     // a curated lane: in or out of the lane
    everywhereToggle,  // the Clip Factory: in or out of every lane
    inFilmMark,        // a room whose film holds the item: a mark, not a button
    addButton,         // a room whose film lacks the item: adds it
};

// Everything one tile shows, decided by the grid for one layout pass (TileComposer builds it).
// The tile never edits the listing or the selection; it only draws this and loads its poster.
struct TileModel {
    // The item.
    QUuid id;
    QString path;
    MediaKind kind = MediaKind::still;
    double trimStart = 0;
    std::optional<double> trimLength;
    MotionStyle motionStyle = MotionStyle::auto_;
    std::optional<ColorLabel> colorLabel;
    QDateTime fileTime;  // of `path` when the model was made; part of the poster key
    bool fileMissing = false;  // nothing at `path` when the model was made

    // Badges the grid decides.
    std::optional<int> position;          // the number at the top left
    std::optional<QString> moveGlyph;     // symbol name of the camera-move glyph
    std::optional<QString> overlayBadge;  // caption at the bottom left (curated lane)
    bool captionDraggable = false;        // the caption badge starts a caption drag
    std::optional<int> coverHero;         // zero-based slot: "C1" for 0
    bool selected = false;
    bool showsInfo = false;
    std::optional<QString> infoDetail;
    std::optional<TileChip> cornerChip;

    // The overlays the grid lays around the tile.
    QList<TileRoomDot> roomDots;  // empty outside the Inventory and rooms
    bool shelved = false;
    std::optional<TileZoneBadge> zone;
    TileMembership membership = TileMembership::none;
    bool included = true;  // counts as in: numbered, not dimmed, the toggles show it on
    double opacity = 1.0;  // 1, 0.32 when out, 0.65 while dragged; the membership control stays at 1

    PosterKey posterKey() const { return PosterKey{path, kind, trimStart, fileTime}; }
    bool operator==(const TileModel&) const = default;
};
