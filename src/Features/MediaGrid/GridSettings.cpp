/*
 * Reads and writes the grid's choices straight through Defaults without caching them, and works
 * out how many columns fit a width.
 */
#include "Features/MediaGrid/GridSettings.h"

#include "Platform/Defaults.h"

#include <algorithm>
#include <cmath>

double GridSettings::tileWidth() const
{
    const double width = m_defaults.doubleValue(tileWidthKey).value_or(defaultTileWidth);
    // Clamping would let a NaN through, so a stored width that is not finite falls back to the
    // default.
    return std::isfinite(width) ? clampedTileWidth(width) : defaultTileWidth;
}

void GridSettings::setTileWidth(double width) { m_defaults.setDouble(tileWidthKey, clampedTileWidth(width)); }

QString GridSettings::sortRaw() const { return m_defaults.stringValue(sortKey).value_or(QStringLiteral("master")); }

void GridSettings::setSort(InventorySort sort) { m_defaults.setString(sortKey, enumStored(sort)); }

bool GridSettings::sections() const { return m_defaults.boolValue(sectionsKey).value_or(false); }

void GridSettings::setSections(bool on) { m_defaults.setBool(sectionsKey, on); }

bool GridSettings::showsInfo() const { return m_defaults.boolValue(showsInfoKey).value_or(false); }

void GridSettings::setShowsInfo(bool on) { m_defaults.setBool(showsInfoKey, on); }

double GridSettings::clampedTileWidth(double width) { return std::clamp(width, minimumTileWidth, maximumTileWidth); }

std::optional<int> GridSettings::columnsFor(double width, double tileWidth)
{
    if (width - 24 <= 0)
        return std::nullopt;
    // n columns have n - 1 gaps, so one gap is added to the usable width before dividing by tile
    // plus gap. For a width of 900 and tiles of 200 that is 888 / 212, so 4 columns. A grid
    // narrower than one tile still gets one.
    return std::max(1, int(std::floor((width - 24 + 12) / (tileWidth + 12))));
}
