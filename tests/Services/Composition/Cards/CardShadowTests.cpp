#include "Services/Composition/Cards/CardShadow.h"

#include "Services/Composition/Cards/CardCanvas.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {
namespace cardShadowTest {

constexpr int kSide = 100;

QImage blank()
{
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A white square 20 pixels wide centred on the card, in card coordinates.
const QRectF square(40, 40, 20, 20);

void paintSquare(QPainter& painter)
{
    painter.fillRect(CardCanvas::toDevice(square, kSide), Qt::white);
}

QImage drawnWith(const CardShadow& shadow, const std::function<void(QPainter&)>& setUp = {})
{
    QImage image = blank();
    QPainter painter(&image);
    if (setUp)
        setUp(painter);
    shadow.draw(painter, kSide, square, paintSquare);
    return image;
}

int alphaAt(const QImage& image, int x, int deviceY)
{
    return qAlpha(image.pixel(x, deviceY));
}

TEST(CardShadowTest, aSharpShadowLiesUnderTheContentAtItsOffsetWithYUp)
{
    const QImage image = drawnWith(CardShadow{QColor(0, 0, 0), QPointF(3, -5), 0});
    // The square covers device rows 40…59; the shadow is 5 lower on the card, so 5 further down.
    EXPECT_EQ(image.pixel(50, 50), qRgba(255, 255, 255, 255));
    EXPECT_EQ(image.pixel(55, 62), qRgba(0, 0, 0, 255));
    EXPECT_EQ(alphaAt(image, 50, 38), 0);  // nothing above
    EXPECT_EQ(alphaAt(image, 38, 50), 0);  // nor left: the offset is to the right
    EXPECT_EQ(alphaAt(image, 62, 62), 255);
}

TEST(CardShadowTest, blurSoftensTheEdgeOverHalfTheBlurAsStandardDeviation)
{
    // Blur 8: σ = 4. Straight below the square's bottom edge the shadow falls from half strength
    // at its edge to nothing about 3σ further out.
    const QImage image = drawnWith(CardShadow{QColor(0, 0, 0), QPointF(0, -10), 8});
    const int edge = 70;  // the shadow's bottom edge in device rows
    EXPECT_NEAR(alphaAt(image, 50, edge), 128, 20);
    EXPECT_GT(alphaAt(image, 50, edge - 4), alphaAt(image, 50, edge + 4));
    EXPECT_GT(alphaAt(image, 50, edge + 4), 10);
    EXPECT_EQ(alphaAt(image, 50, edge + 14), 0);
    EXPECT_EQ(image.pixel(50, 50), qRgba(255, 255, 255, 255));  // the content stays on top, sharp
}

TEST(CardShadowTest, thePaintersOpacityAndClipApplyToShadowAndContentAlike)
{
    const QImage faint = drawnWith(CardShadow{QColor(0, 0, 0), QPointF(0, -5), 0},
                                   [](QPainter& painter) { painter.setOpacity(0.5); });
    EXPECT_NEAR(alphaAt(faint, 50, 42), 128, 2);  // content alone
    EXPECT_NEAR(alphaAt(faint, 50, 62), 128, 2);  // shadow alone
    EXPECT_NEAR(alphaAt(faint, 50, 50), 191, 2);  // the shadow shows through the faint content

    // Clip to the card's upper half (device rows 0…54): the shadow below is cut off too.
    const QImage clipped = drawnWith(CardShadow{QColor(0, 0, 0), QPointF(0, -5), 0}, [](QPainter& painter) {
        painter.setClipRect(QRectF(0, 0, kSide, 55));
    });
    EXPECT_EQ(alphaAt(clipped, 50, 50), 255);
    EXPECT_EQ(alphaAt(clipped, 50, 62), 0);
}

TEST(CardShadowTest, contentLandsWhereItWouldWithoutAShadowUnderThePaintersTransform)
{
    const auto scaled = [](QPainter& painter) {
        painter.translate(10, 4);
        painter.scale(0.5, 0.5);
    };
    QImage plain = blank();
    {
        QPainter painter(&plain);
        scaled(painter);
        paintSquare(painter);
    }
    const QImage withInvisibleShadow = drawnWith(CardShadow{QColor(0, 0, 0, 0), QPointF(4, -4), 6}, scaled);
    EXPECT_EQ(withInvisibleShadow, plain);
}

TEST(CardShadowTest, contentOffTheImageCastsNothingAndCostsNothing)
{
    QImage image = blank();
    QPainter painter(&image);
    bool painted = false;
    CardShadow{QColor(0, 0, 0), QPointF(0, -5), 4}.draw(painter, kSide, QRectF(500, 500, 20, 20),
                                                         [&](QPainter&) { painted = true; });
    EXPECT_FALSE(painted);
}

TEST(CardShadowTest, shadowOfAnImageIsItsAlphaTintedAndBlurred)
{
    QImage content = blank();
    {
        QPainter painter(&content);
        paintSquare(painter);
    }
    const QImage red = CardShadow{QColor::fromRgbF(1, 0, 0, 0.5), {}, 0}.of(content);
    EXPECT_EQ(red.size(), content.size());
    const QColor inside = red.pixelColor(50, 50);
    EXPECT_EQ(inside.red(), 255);
    EXPECT_EQ(inside.green(), 0);
    EXPECT_NEAR(inside.alpha(), 128, 1);
    EXPECT_EQ(qAlpha(red.pixel(10, 10)), 0);

    const QImage soft = CardShadow{QColor(0, 0, 0), {}, 10}.of(content);
    EXPECT_LT(qAlpha(soft.pixel(40, 50)), 255);
    EXPECT_GT(qAlpha(soft.pixel(38, 50)), 0);
    EXPECT_NEAR(qAlpha(soft.pixel(41, 50)), qAlpha(soft.pixel(58, 50)), 2);  // symmetric
}

TEST(CardShadowTest, blurringKeepsAFilledPictureFilledToItsEdgesAndSoftensItsSeams)
{
    QImage picture(60, 40, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(255, 0, 0));
    {
        QPainter painter(&picture);
        painter.fillRect(QRect(30, 0, 30, 40), QColor(0, 0, 255));
    }
    const QImage soft = CardShadow::blurred(picture, 4);
    ASSERT_EQ(soft.size(), picture.size());
    for (const QPoint corner : {QPoint(0, 0), QPoint(59, 0), QPoint(0, 39), QPoint(59, 39)})
        EXPECT_EQ(qAlpha(soft.pixel(corner)), 255);
    EXPECT_EQ(soft.pixel(0, 20), qRgb(255, 0, 0));
    EXPECT_EQ(soft.pixel(59, 20), qRgb(0, 0, 255));
    const QRgb seam = soft.pixel(30, 20);
    EXPECT_GT(qRed(seam), 60);
    EXPECT_GT(qBlue(seam), 60);

    EXPECT_TRUE(CardShadow::blurred(QImage(), 4).isNull());
}

}  // namespace cardShadowTest
}  // namespace
