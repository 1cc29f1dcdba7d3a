#pragma once

#include "Models/Listing/RenderFormat.h"

#include <optional>

// The four jobs of one media grid, fixed when the grid is made.
enum class GridMode {
    inventory,    // every item of the listing, sortable and taggable
    clipFactory,  // the stills that can be made into clips
    curation,     // which items one lane may use, in which order (the Ririv tab)
    footageRoom,  // the listing's videos under a film strip (the Cinema and Reel tabs)
};

// What the editor hands a grid. At most one of the last three is set by the editor; a grid given
// more than one takes curation first, then the factory, then the room.
struct GridInputs {
    RenderFormat editingFormat = RenderFormat::horizontal16x9;
    std::optional<RenderFormat> curatingFormat;
    bool isFactory = false;
    std::optional<RenderFormat> buildRoomFormat;

    GridMode mode() const
    {
        if (curatingFormat)
            return GridMode::curation;
        if (isFactory)
            return GridMode::clipFactory;
        if (buildRoomFormat)
            return GridMode::footageRoom;
        return GridMode::inventory;
    }
    // The Inventory and the rooms sort, section and show the sort bar.
    bool sortsLikeInventory() const
    {
        const GridMode m = mode();
        return m == GridMode::inventory || m == GridMode::footageRoom;
    }
    // The format whose overlay text the grid edits: the curated lane, else the editor's format.
    RenderFormat overlayFormat() const { return curatingFormat.value_or(editingFormat); }

    bool operator==(const GridInputs&) const = default;
};
