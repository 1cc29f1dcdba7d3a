/*
 * Runs the popup placement over a table of control rectangles against one fixed room and popup
 * size, then covers an oversized popup and a null room.
 */
#include "Features/Shared/PopupPlacement.h"

#include <gtest/gtest.h>

TEST(PopupPlacementTest, aPopupDropsBelowItsControlAndStaysInTheRoom)
{
    const QRect room(0, 30, 1920, 1050);  // a panel of 30 along the top
    const QSize popup(300, 340);
    struct Case {
        const char* name;
        QRect control;
        QPoint at;
    };
    // The room ends at x 1920 and y 1080. Under a control at y 900 the popup would reach 924 + 340
    // = 1264, so it goes above, at 900 - 340 = 560. At the right edge its left side becomes 1920 -
    // 300 = 1620.
    const Case cases[] = {
        {"room enough: under it, left edges together", {100, 200, 120, 24}, {100, 224}},
        {"at the right edge: moved left to end at the screen's edge", {1850, 200, 70, 24}, {1620, 224}},
        {"near the bottom: above it", {100, 900, 120, 24}, {100, 560}},
        {"at the bottom right: above and moved left", {1800, 1000, 120, 24}, {1620, 660}},
        {"left of the room: moved right into it", {-40, 200, 120, 24}, {0, 224}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint at = PopupPlacement::below(c.control, popup, room);
        EXPECT_EQ(at, c.at);
        EXPECT_TRUE(room.contains(QRect(at, popup)));
    }
    // A popup larger than the room keeps its top-left corner in it.
    EXPECT_EQ(PopupPlacement::below(QRect(100, 200, 120, 24), QSize(2000, 2000), room), room.topLeft());
    // No room known: simply below.
    EXPECT_EQ(PopupPlacement::below(QRect(100, 200, 120, 24), popup, QRect()), QPoint(100, 224));
}
