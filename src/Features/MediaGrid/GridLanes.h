#pragma once

#include "Features/Shared/GridMode.h"
#include "Models/Listing/ColorLabel.h"
#include "Support/MediaType.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QUuid>

#include <functional>
#include <optional>

struct Project;
struct ProjectPhoto;

using MediaTypeMap = QHash<QUuid, MediaType>;

// What the filter bar narrows by; every filter empty shows everything.
struct GridFilters {
    QSet<MediaType> hiddenTypes;
    std::optional<ColorLabel> label;
    std::optional<bool> created;  // true: only created items; false: only imported ones

    bool operator==(const GridFilters&) const = default;
};

// What the filter bar can offer for a listing.
struct FilterFacts {
    QList<MediaType> presentTypes;
    QList<ColorLabel> presentLabels;
    bool hasCreatedMedia = false;

    // The bar is shown only when it has something to filter by.
    bool offersBar() const { return presentTypes.size() > 1 || !presentLabels.isEmpty() || hasCreatedMedia; }
    bool operator==(const FilterFacts&) const = default;
};

// Which stills of a walkthrough lane are in hero pairs, for the tiles' move badges.
struct MoveBadgeContext {
    bool isWalkthrough = false;
    QSet<QUuid> partnerIDs;
    QSet<QUuid> leadIDs;

    bool operator==(const MoveBadgeContext&) const = default;
};

namespace GridLanes {

// Made by the application: an AI clip or a studio proxy.
bool isCreated(const ProjectPhoto& item);

// The items a grid lists, in display order. `inventoryOrder` puts a list into the Inventory's
// display order; the Inventory and the rooms use it.
QList<ProjectPhoto> lanePhotos(const Project& project, const GridInputs& inputs,
                               const std::function<QList<ProjectPhoto>(const QList<ProjectPhoto>&)>& inventoryOrder);

// Positions in `lane` of the items that pass the shelf and the filters, in order. An item whose
// type is not known yet is never hidden by the type filter.
QList<int> visiblePositions(const QList<ProjectPhoto>& lane, const Project& project, const GridInputs& inputs,
                            const GridFilters& filters, const MediaTypeMap& types);

FilterFacts filterFacts(const Project& project, const GridInputs& inputs, const MediaTypeMap& types);
// How many items of the whole listing have this type (unclassified items count nowhere).
int typeCount(const Project& project, const MediaTypeMap& types, MediaType type);

// A filter whose last item is gone would hide tiles with no control left to clear it: such a
// label or origin filter is dropped, and types no longer present stop being hidden.
GridFilters pruned(const GridFilters& filters, const FilterFacts& facts, bool pruneTypes);

// None in the Inventory and the rooms.
std::optional<MoveBadgeContext> moveBadgeContext(const Project& project, const GridInputs& inputs);

}  // namespace GridLanes
