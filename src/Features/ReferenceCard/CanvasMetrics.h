#pragma once

#include <QSizeF>

// The numbers of the reference canvas: how the glyph table splits between its two panels, the
// panels' natural heights at scale 1, and the scales the canvas size allows. Pure; any thread.
namespace CanvasMetrics {

// The badges panel's share of rows: half, the odd row to the badges.
constexpr int glyphSplit(int rows) { return (rows + 1) / 2; }
constexpr qreal glyphPanelCost(int rows) { return 56 + 44 * qreal(rows); }

// The keyboard table's eighteen rows: the card's seventeen and the keys that leave the grid.
inline constexpr qreal keyboardCost = 476;
inline constexpr qreal interfaceCost = 424;
inline constexpr qreal codesCost = 320;
// The columns' widths at scale 1, left to right, and their sum.
inline constexpr qreal leftWidth = 430;
inline constexpr qreal middleWidth = 400;
inline constexpr qreal rightWidth = 410;
inline constexpr qreal columnsWidth = leftWidth + middleWidth + rightWidth;
inline constexpr qreal outerInset = 34;
inline constexpr qreal columnGap = 24;
// The narrowest fitting scale that still lays the panels out around the card.
inline constexpr qreal wideThreshold = 0.72;
inline constexpr qreal wideScaleCap = 1.4;
inline constexpr qreal cardScaleCap = 1.2;
inline constexpr qreal zoomCap = 1.7;
inline constexpr qreal zoomMargin = 56;

// The tallest of the three columns at scale 1, given the two glyph panels' rows.
qreal tallestColumn(int badgeRows, int markerRows);

// The scale at which the three columns fit the canvas; not a number for an empty one.
qreal fittingScale(QSizeF canvas, qreal tallest);
// Whether the canvas lays its panels around the card (else it stacks them).
bool isWide(qreal fitting);
qreal wideScale(qreal fitting);
qreal cardScale(qreal wide);
// How much larger a zoomed panel is drawn than its base: never below 1, at most zoomCap, and
// within the canvas less its margins as far as that allows.
qreal zoomFactor(QSizeF canvas, qreal panelWidth, qreal panelCost, qreal scale);

}  // namespace CanvasMetrics
