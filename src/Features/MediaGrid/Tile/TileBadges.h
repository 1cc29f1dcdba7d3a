#pragma once

#include "Features/MediaGrid/Tile/TileModel.h"

#include <QString>

#include <optional>

// The texts of the tile's own badges.
namespace TileBadges {

// A video's length label: "clip" without a trim length, else whole seconds with "s" (7.5 gives
// "8s", halves away from zero). A length no trim produces (not finite, negative or beyond any
// clip) reads "clip".
QString clipLabel(std::optional<double> trimLength);
// "C1" for slot 0.
QString coverHeroText(int slot);
// The top-right row's second badge: the video label for a video, the motion style's badge for
// a still that has one.
std::optional<QString> kindBadge(const TileModel& tile);
// "Red label" for red.
QString labelName(ColorLabel label);
// The room strip as a screen reader hears it: "Rooms using this item: C, P", the letters of
// the filled dots ("none" when every dot is hollow).
QString roomStripName(const QList<TileRoomDot>& dots);
// What a screen reader says of the tile: the item's name as every view names it, then its badges.
QString accessibleName(const TileModel& tile);

}  // namespace TileBadges
