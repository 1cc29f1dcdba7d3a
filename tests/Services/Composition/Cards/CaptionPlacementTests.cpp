/*
 * Checks where a caption's origin lands for each style, frame shape and lift, with y measured up
 * from the bottom edge.
 */
#include "Services/Composition/Cards/CaptionPlacement.h"

#include <gtest/gtest.h>

TEST(CaptionPlacementTest, eachStyleSitsWhereItsFrameShapePutsIt)
{
    struct Case {
        CaptionStyle style;
        QSizeF frame;
        double width;
        double lift;
        QPointF expected;
    };
    // Lower thirds start at 0.05 × 1920 = 96 and 0.07 × 1080 = 75.6, in portrait at 0.06 and 0.25.
    // Scene captions are centred, (1920 − 600) ÷ 2 = 660, at 0.12 or 0.3 of the height. A lift of
    // 0.075 adds 81: 75.6 + 81 = 156.6.
    const Case cases[] = {
        {CaptionStyle::lowerThird, {1920, 1080}, 600, 0, {96, 75.6}},
        {CaptionStyle::lowerThird, {1080, 1920}, 600, 0, {64.8, 480}},
        {CaptionStyle::sceneCaption, {1920, 1080}, 600, 0, {660, 129.6}},
        {CaptionStyle::sceneCaption, {1080, 1350}, 480, 0, {300, 405}},
        // A square frame is no portrait one.
        {CaptionStyle::lowerThird, {1080, 1080}, 300, 0, {54, 75.6}},
        // Spoken captions lift both kinds by a share of the height.
        {CaptionStyle::lowerThird, {1920, 1080}, 600, 0.075, {96, 156.6}},
        {CaptionStyle::sceneCaption, {1080, 1920}, 480, 0.075, {300, 720}},
    };
    for (const Case& c : cases) {
        const QPointF got = CaptionPlacement::origin(c.style, c.frame, c.width, c.lift);
        EXPECT_NEAR(got.x(), c.expected.x(), 1e-9) << int(c.style) << ' ' << c.frame.width() << 'x' << c.frame.height();
        EXPECT_NEAR(got.y(), c.expected.y(), 1e-9) << int(c.style) << ' ' << c.frame.width() << 'x' << c.frame.height();
    }
}
