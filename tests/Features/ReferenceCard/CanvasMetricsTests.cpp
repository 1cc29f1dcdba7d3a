/*
 * Pins the arithmetic that lays out the reference card: how glyph rows are shared between two
 * panels, how high the columns get, when the canvas is large enough for the wide layout, and how
 * far panels may be scaled or zoomed. The cases sit on and just beside the limits.
 */
#include "Features/ReferenceCard/CanvasMetrics.h"
#include "Features/ReferenceCard/ReferencePanels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(CanvasMetricsTest, theGlyphTableSplitsWithTheOddRowToTheBadges)
{
    // With 21 rows the badges take 11 and leave 10 for the markers.
    const std::pair<int, int> cases[] = {{20, 10}, {21, 11}, {1, 1}, {0, 0}};
    for (const auto& [rows, badges] : cases)
        EXPECT_EQ(CanvasMetrics::glyphSplit(rows), badges) << rows;

    EXPECT_EQ(ReferencePanels::badgeGlyphs().size(), 10);
    EXPECT_EQ(ReferencePanels::markerGlyphs().size(), 10);
    EXPECT_EQ(ReferencePanels::badgeGlyphs().front().meaning, QStringLiteral("Render order — this shot's place in the cut"));
    EXPECT_EQ(ReferencePanels::badgeGlyphs().back().meaning,
              QStringLiteral("On the shelf — folded out of the edit lanes, never lost"));
    EXPECT_EQ(ReferencePanels::markerGlyphs().front().art.kind, ReferenceCard::Art::Kind::rooms);
    EXPECT_EQ(ReferencePanels::markerGlyphs().back().meaning,
              QStringLiteral("Narration would run past its room — shorten or move it"));
}

TEST(CanvasMetricsTest, theTallestColumnNeverFallsBelowTheFixedColumns)
{
    EXPECT_EQ(CanvasMetrics::glyphPanelCost(10), 496);
    // Two panels of ten cost 496 each, 992 together, and the column adds 24. Empty panels would
    // come to 56 + 56 + 24 = 136, so the fixed columns set the height of 924 instead.
    EXPECT_EQ(CanvasMetrics::tallestColumn(10, 10), 1016);
    EXPECT_EQ(CanvasMetrics::tallestColumn(0, 0), 924);
    EXPECT_EQ(CanvasMetrics::glyphPanelCost(0), 56);
}

TEST(CanvasMetricsTest, theCanvasSizeChoosesTheLayoutAndCapsItsScales)
{
    // The fitting scale is the smaller of (width - 116) / 1240 and height / 1084. A canvas of
    // 1008.8 by 780.48 gives 0.72 both ways, and a width of 1008.0 gives about 0.719, just too
    // little.
    const qreal tallest = CanvasMetrics::tallestColumn(10, 10);
    const struct {
        QSizeF canvas;
        bool wide;
        qreal scale;  // of the wide layout's panels, when wide
    } cases[] = {
        {{1008.8, 780.48}, true, 0.72},  // the boundary itself is wide
        {{1008.0, 780.48}, false, 0},
        {{1600, 780}, false, 0},         // tall enough matters too
        {{1400, 1000}, true, std::min((1400 - 116) / 1240.0, 1000 / 1084.0)},
        {{5000, 5000}, true, 1.4},
        {{0, 0}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.canvas.width());
        const qreal fitting = CanvasMetrics::fittingScale(c.canvas, tallest);
        EXPECT_EQ(CanvasMetrics::isWide(fitting), c.wide);
        if (c.wide) {
            EXPECT_NEAR(CanvasMetrics::wideScale(fitting), c.scale, 1e-3);
        }
    }
    // A scale that is not a number must fall to the narrow layout and not pass as wide.
    EXPECT_FALSE(CanvasMetrics::isWide(std::numeric_limits<qreal>::quiet_NaN()));
    EXPECT_EQ(CanvasMetrics::cardScale(1.4), 1.2);
    EXPECT_EQ(CanvasMetrics::cardScale(0.9), 0.9);
}

TEST(CanvasMetricsTest, aZoomStaysWithinTheCanvasButNeverShrinksOrPassesItsCap)
{
    // The zoom is the smaller of (width - 56) / panel width and (height - 56) / panel cost, held
    // between 1 and 1.7. For 500 by 400 the height gives 344 / 424, about 0.81, which is raised to
    // 1.
    const struct {
        QSizeF canvas;
        qreal width, cost, scale;
        qreal zoom;
    } cases[] = {
        {{3000, 3000}, 430, 424, 1, 1.7},
        {{700, 800}, 430, 424, 1, (700 - 56) / 430.0},
        {{1000, 600}, 430, 424, 1, (600 - 56) / 424.0},
        {{500, 400}, 430, 424, 1, 1},  // would need to shrink: stays at 1
        {{1000, 800}, 0, 0, 0, 1.7},   // an empty panel counts as 1 point
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CanvasMetrics::zoomFactor(c.canvas, c.width, c.cost, c.scale), c.zoom, 1e-9);
}
