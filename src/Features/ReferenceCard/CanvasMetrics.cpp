/*
 * Turns row counts and a canvas size into scales: tallestColumn() feeds fittingScale(), whose
 * result isWide() tests and the caps then limit.
 */
#include "Features/ReferenceCard/CanvasMetrics.h"

#include <algorithm>
#include <cmath>

namespace CanvasMetrics {

qreal tallestColumn(int badgeRows, int markerRows)
{
    // The left column is 924; the right one overtakes it from 18 rows in total, at 136 + 44 * 18 =
    // 928.
    const qreal right = glyphPanelCost(badgeRows) + columnGap + glyphPanelCost(markerRows);
    const qreal middle = 16 + 400 + 16 + codesCost;
    const qreal left = keyboardCost + columnGap + interfaceCost;
    return std::max({right, middle, left});
}

qreal fittingScale(QSizeF canvas, qreal tallest)
{
    // A width of 1356 less 116 of insets and gaps leaves 1240, so scale 1.
    const qreal across = (canvas.width() - (2 * outerInset + 2 * columnGap)) / columnsWidth;
    const qreal down = canvas.height() / (tallest + 2 * outerInset);
    return std::min(across, down);
}

bool isWide(qreal fitting) { return !std::isnan(fitting) && fitting >= wideThreshold; }

qreal wideScale(qreal fitting) { return std::min(fitting, wideScaleCap); }

qreal cardScale(qreal wide) { return std::min(wide, cardScaleCap); }

qreal zoomFactor(QSizeF canvas, qreal panelWidth, qreal panelCost, qreal scale)
{
    const qreal fit = std::min((canvas.width() - zoomMargin) / std::max(panelWidth * scale, 1.0),
                               (canvas.height() - zoomMargin) / std::max(panelCost * scale, 1.0));
    // NaN fails every comparison, so it needs its own test.
    if (std::isnan(fit) || fit < 1)
        return 1;
    return std::min(fit, zoomCap);
}

}  // namespace CanvasMetrics
