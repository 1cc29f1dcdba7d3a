#pragma once

#include "Features/MediaGrid/InventorySort.h"

#include <QString>

#include <optional>

class Defaults;

// The grid's choices kept in the user's defaults and shared by every grid: a change in one tab
// shows in all. Stored values of the wrong type read as the default.
class GridSettings {
public:
    static inline const QString tileWidthKey = QStringLiteral("photoGridTileWidth");
    static inline const QString sortKey = QStringLiteral("inventory.sort");
    static inline const QString sectionsKey = QStringLiteral("inventory.sections");
    static inline const QString showsInfoKey = QStringLiteral("gridShowsInfo");
    static inline const QString shelfExpandedKey = QStringLiteral("grid.shelfExpanded");
    static inline const QString legendExpandedKey = QStringLiteral("grid.legendExpanded");

    static constexpr double defaultTileWidth = 200;
    static constexpr double minimumTileWidth = 120;
    static constexpr double maximumTileWidth = 360;

    explicit GridSettings(Defaults& defaults) : m_defaults(defaults) {}

    double tileWidth() const;
    // Kept between the minimum and the maximum.
    void setTileWidth(double width);
    QString sortRaw() const;
    std::optional<InventorySort> sort() const { return InventoryOrder::sortNamed(sortRaw()); }
    void setSort(InventorySort sort);
    bool sections() const;
    void setSections(bool on);
    bool showsInfo() const;
    void setShowsInfo(bool on);

    static double clampedTileWidth(double width);
    // Columns of tiles at least `tileWidth` wide, 12 apart, in a grid `width` wide with 12 of
    // padding each side; none while the grid has no usable width.
    static std::optional<int> columnsFor(double width, double tileWidth);

private:
    Defaults& m_defaults;
};
