#pragma once

#include "Features/Shared/GridMode.h"
#include "Models/Listing/ColorLabel.h"

#include <QList>
#include <QString>

#include <optional>

// One key of the legend: the key's text, then what stands beside it, each optional.
struct LegendChip {
    QString key;
    std::optional<QString> symbol;  // drawn in the accent colour
    std::optional<ColorLabel> dot;
    std::optional<QString> label;
    QString spokenName;  // what a screen reader says of the whole chip: "6 Red", "1 Push in"

    bool operator==(const LegendChip&) const = default;
};

// The keys the grid answers in a mode, as its legend names them.
namespace LegendKeys {

// In legend order: the colour labels (Inventory and rooms), the walkthrough keys (where the grid
// tags AI clips), the room keys, the lane keys (curated lanes and the factory), the tagging keys
// (where the lane keys are not), then Tab and Space.
QList<LegendChip> chips(GridMode mode, bool aiTagging);

}  // namespace LegendKeys
