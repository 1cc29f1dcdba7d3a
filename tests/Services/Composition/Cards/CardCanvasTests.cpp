/*
 * Checks image creation, the flip from bottom-up card coordinates to top-down device rows, and
 * image drawing that depends on that flip.
 */
#include "Services/Composition/Cards/CardCanvas.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(CardCanvasTest, makesTransparentPremultipliedImagesAt72Dpi)
{
    const QImage image = CardCanvas::make(QSizeF(20.9, 10.2));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(20, 10)) << "truncated to whole pixels";
    EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(image.logicalDpiX(), 72);
    EXPECT_EQ(image.logicalDpiY(), 72);
    EXPECT_EQ(image.pixel(5, 5), 0u);
    // Besides zero and negative sides, 0.5 truncates to 0, NaN has no whole value and 1e12 does
    // not fit an int; each has to give a null image.
    for (const QSizeF empty : {QSizeF(0, 10), QSizeF(10, 0.5), QSizeF(-4, 4),
                               QSizeF(std::numeric_limits<double>::quiet_NaN(), 4), QSizeF(1e12, 4)})
        EXPECT_TRUE(CardCanvas::make(empty).isNull()) << empty.width() << "x" << empty.height();
}

TEST(CardCanvasTest, cardCoordinatesRiseFromTheBottom)
{
    // The rectangle's upper edge decides the device y: 100 - (20 + 40) = 40.
    EXPECT_EQ(CardCanvas::toDevice(QRectF(10, 20, 30, 40), 100), QRectF(10, 40, 30, 40));
    EXPECT_EQ(CardCanvas::toDeviceY(0, 100), 100);
    EXPECT_EQ(CardCanvas::toDeviceY(100, 100), 0);
}

TEST(CardCanvasTest, drawsImagesInCardRectanglesAtAnOpacity)
{
    QImage card = CardCanvas::make(QSizeF(40, 40));
    QImage red(4, 4, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    {
        QPainter painter(&card);
        CardCanvas::prepare(painter);
        CardCanvas::drawImage(painter, red, QRectF(0, 0, 10, 10), 40);  // the bottom-left corner
        CardCanvas::drawImage(painter, red, QRectF(30, 30, 10, 10), 40, 0.5);
        CardCanvas::drawImage(painter, QImage(), QRectF(10, 10, 10, 10), 40);
    }
    // Card y 0 to 10 is device rows 30 to 39, and card y 30 to 40 is rows 0 to 9. The point (15,
    // 25) lies in the null image's rectangle, which has to stay untouched.
    EXPECT_EQ(card.pixelColor(2, 37), QColor(Qt::red));
    EXPECT_EQ(card.pixelColor(2, 2).alpha(), 0);
    EXPECT_NEAR(card.pixelColor(37, 2).alpha(), 128, 2);
    EXPECT_EQ(card.pixelColor(15, 25).alpha(), 0);
}

}  // namespace
