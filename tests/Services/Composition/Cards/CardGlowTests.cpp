/*
 * Draws glows onto small transparent card images and reads single pixels back, checking that the
 * light fades with distance and that a zero radius leaves the image untouched.
 */
#include "Services/Composition/Cards/CardGlow.h"

#include "Services/Composition/Cards/CardCanvas.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

TEST(CardGlowTest, fadesFromItsCentreToNothingAtItsRadius)
{
    QImage image = CardCanvas::make(QSizeF(60, 40));
    {
        QPainter painter(&image);
        CardCanvas::prepare(painter);
        CardGlow{QColor(255, 0, 0), 0.6, QPointF(20, 10), 8}.draw(painter, 40);
    }
    // Card y 10 is the image's line 30.
    const QRgb centre = image.pixel(20, 30);
    EXPECT_NEAR(qAlpha(centre), 0.6 * 255, 16);
    EXPECT_EQ(qGreen(centre), 0);
    EXPECT_GT(qAlpha(image.pixel(24, 30)), 0);
    EXPECT_LT(qAlpha(image.pixel(24, 30)), qAlpha(centre));
    // The first three points lie 9, 10 and 9 pixels right of, above and below the centre, just
    // past the radius of 8.
    for (QPoint outside : {QPoint(29, 30), QPoint(20, 20), QPoint(20, 39), QPoint(50, 5)})
        EXPECT_EQ(image.pixel(outside), 0u) << outside.x() << "," << outside.y();
}

TEST(CardGlowTest, noRadiusDrawsNothing)
{
    QImage image = CardCanvas::make(QSizeF(10, 10));
    ASSERT_FALSE(image.isNull());
    {
        QPainter painter(&image);
        CardGlow{Qt::white, 1, QPointF(5, 5), 0}.draw(painter, 10);
    }
    EXPECT_EQ(image, CardCanvas::make(QSizeF(10, 10)));
}

}  // namespace
