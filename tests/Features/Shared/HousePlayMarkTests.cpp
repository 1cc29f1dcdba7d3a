#include "Features/Shared/HousePlayMark.h"

#include <gtest/gtest.h>

TEST(HousePlayMarkTest, theTriangleIsAHoleThroughTheHouse)
{
    const QPainterPath mark = HousePlayMark::path(QRectF(0, 0, 100, 100));
    EXPECT_EQ(mark.fillRule(), Qt::OddEvenFill);
    const struct {
        QPointF point;
        bool filled;
    } cases[] = {
        {{45, 58}, false},  // inside the play triangle
        {{20, 70}, true},   // the house's wall left of the triangle
        {{50, 25}, true},   // under the apex
        {{85, 58}, true},   // the wall right of the tip
        {{50, 10}, false},  // above the apex
        {{5, 50}, false},   // left of the house
        {{50, 90}, false},  // below the house
    };
    for (const auto& c : cases)
        EXPECT_EQ(mark.contains(c.point), c.filled) << c.point.x() << "," << c.point.y();
}

TEST(HousePlayMarkTest, keepsItsProportionsInAnyRectangle)
{
    const QRectF square = HousePlayMark::path(QRectF(0, 0, 26, 26)).boundingRect();
    EXPECT_TRUE(QRectF(0, 0, 26, 26).contains(square));
    EXPECT_NEAR(square.left(), 0.11772 * 26, 0.01);
    EXPECT_NEAR(square.right(), 0.88228 * 26, 0.01);
    EXPECT_NEAR(square.bottom(), 0.84709 * 26, 0.01);

    // Wider than tall: the height follows the width and the mark runs below the rectangle.
    const QRectF wide = HousePlayMark::path(QRectF(10, 20, 200, 50)).boundingRect();
    EXPECT_NEAR(wide.left(), 10 + 0.11772 * 200, 0.05);
    EXPECT_NEAR(wide.bottom(), 20 + 0.84709 * 200, 0.05);
    EXPECT_NEAR(wide.width() / wide.height(), square.width() / square.height(), 1e-3);
}

TEST(HousePlayMarkTest, roundsEveryCornerWithArcsTouchingBothEdges)
{
    const QPainterPath square = HousePlayMark::rounded({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 20);
    EXPECT_NEAR(square.boundingRect().width(), 100, 0.01);
    for (const QPointF corner : {QPointF(1, 1), QPointF(99, 1), QPointF(99, 99), QPointF(1, 99)})
        EXPECT_FALSE(square.contains(corner)) << corner.x() << "," << corner.y();
    for (const QPointF edge : {QPointF(50, 0.5), QPointF(99.5, 50), QPointF(50, 99.5), QPointF(0.5, 50)})
        EXPECT_TRUE(square.contains(edge)) << edge.x() << "," << edge.y();
    // The arc of radius 20 meets the corner's diagonal 20·(√2 − 1) in from the corner.
    const qreal inset = 20 * (std::sqrt(2.0) - 1) / std::sqrt(2.0);
    EXPECT_FALSE(square.contains(QPointF(inset - 0.3, inset - 0.3)));
    EXPECT_TRUE(square.contains(QPointF(inset + 0.3, inset + 0.3)));
}
