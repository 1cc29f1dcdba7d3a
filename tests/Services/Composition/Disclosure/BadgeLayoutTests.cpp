/*
 * Checks where the badge and the caption are placed and what their images contain, without making
 * a film. Sizes follow from the frame's shorter side, called S in the tests, so the expected
 * numbers are worked out from it again here. Frames at least as wide as high put the mark at the
 * bottom right, portrait ones at the top left. Layout rectangles use film coordinates with y up,
 * while images count rows from the top, which is why a layout rectangle's top() is its lower edge
 * on screen.
 */
#include "Services/Composition/Cards/DisclaimerRenderer.h"
#include "Services/Composition/Cards/DisclosureBadge.h"

#include <gtest/gtest.h>

namespace {

const QString kWording = DisclaimerRenderer::builtInDefaultText;

// Film y = 1000 in an image 1080 high is row 1080 - 1 - 1000 = 79.
int alphaAt(const QImage& image, QPointF filmPoint)
{
    // Film coordinates (y up) to the image's pixel rows.
    return qAlpha(image.pixel(int(filmPoint.x()), image.height() - 1 - int(filmPoint.y())));
}

TEST(BadgeLayoutTest, theSealSitsBottomRightInLandscapeAndSquareFramesAndTopLeftInPortraitOnes)
{
    struct Case {
        QSize size;
        double diameter;
        QPointF centre;
        bool anchorsRight;
    };
    // The diameter is 0.082 S, and the centre lies a margin of 0.035 S plus the radius from two
    // edges. For S = 1080 that is 37.8 + 44.28 = 82.08, and 1920 - 82.08 = 1837.92.
    const Case cases[] = {
        {QSize(1920, 1080), 88.56, QPointF(1837.92, 82.08), true},
        {QSize(1080, 1920), 88.56, QPointF(82.08, 1837.92), false},
        {QSize(1000, 1000), 82, QPointF(924, 76), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.width());
        const double S = std::min(c.size.width(), c.size.height());
        const double P = 0.019 * S;
        const double pad = 0.95 * P;
        const double gap = 0.6 * pad;
        const DisclosureBadge::Layout layout = DisclosureBadge::layout(kWording, c.size);
        EXPECT_NEAR(layout.sealDiameter, c.diameter, 1e-9);
        EXPECT_NEAR(layout.sealCenter.x(), c.centre.x(), 1e-9);
        EXPECT_NEAR(layout.sealCenter.y(), c.centre.y(), 1e-9);
        EXPECT_EQ(layout.anchorsRight, c.anchorsRight);

        const QRectF& pill = layout.pillFrame;
        const QRectF& text = layout.textFrame;
        const double r = c.diameter / 2;
        // The text is measured at 0.52 S at most (rounded up, plus 2), and the pill holds it.
        EXPECT_LE(text.width(), std::ceil(0.52 * S) + 2);
        // For S = 1080 the seal gives a height of 65.53 and the two pads take 38.99, so a text
        // taller than about 26.55 starts to set the height instead.
        EXPECT_NEAR(pill.height(), std::max(0.74 * c.diameter, 2 * pad + text.height()), 1e-9);
        EXPECT_NEAR(text.center().y(), pill.center().y(), 1e-9);
        if (c.anchorsRight) {
            EXPECT_NEAR(text.right(), c.centre.x() - r - gap, 1e-9);
            EXPECT_NEAR(pill.left(), text.left() - pad, 1e-9);
            EXPECT_NEAR(pill.right(), c.centre.x() + c.diameter / 4, 1e-9);  // hidden under the seal
        } else {
            EXPECT_NEAR(text.left(), c.centre.x() + r + gap, 1e-9);
            EXPECT_NEAR(pill.left(), c.centre.x() - c.diameter / 4, 1e-9);
            EXPECT_NEAR(pill.right(), text.right() + pad, 1e-9);
        }
        // Short enough to be centred on the seal.
        EXPECT_NEAR(pill.center().y(), c.centre.y(), 1e-9);
    }
}

TEST(BadgeLayoutTest, aLongTextWrapsAtHalfTheShortSideAndItsPillKeepsClearOfTheEdge)
{
    const QString longText = (kWording + QLatin1Char(' ')).repeated(5).trimmed();
    for (const QSize size : {QSize(1920, 1080), QSize(1080, 1920)}) {
        SCOPED_TRACE(size.width());
        const double S = 1080;
        // Both frames have the same shorter side, so one S serves for both; the edge distance
        // comes to 15.12.
        const double edge = 0.4 * 0.035 * S;
        const DisclosureBadge::Layout shortOne = DisclosureBadge::layout(QStringLiteral("AI"), size);
        const DisclosureBadge::Layout longOne = DisclosureBadge::layout(longText, size);
        EXPECT_LE(longOne.textFrame.width(), std::ceil(0.52 * S) + 2);
        EXPECT_GT(longOne.textFrame.height(), 4 * shortOne.textFrame.height());
        EXPECT_GE(shortOne.pillFrame.height(), 0.74 * shortOne.sealDiameter - 1e-9);
        // Too tall to centre on the seal: 0.4 margin from the bottom (landscape) or top edge.
        const QRectF& pill = longOne.pillFrame;
        // With y up, y() is the pill's bottom edge and y() + height() its top edge.
        if (size.width() > size.height())
            EXPECT_NEAR(pill.y(), edge, 1e-9);
        else
            EXPECT_NEAR(pill.y() + pill.height(), size.height() - edge, 1e-9);
    }
}

TEST(BadgeLayoutTest, theLayersCarryTheImagesAtTheLaidOutFramesAndABlankTextGivesNone)
{
    const QSize size(1920, 1080);
    const DisclosureBadge::Layout layout = DisclosureBadge::layout(kWording, size);
    const QList<Layer> layers =
        DisclosureBadge::makeLayers(QStringLiteral("\n  ") + kWording + QStringLiteral(" \t"), size, 10,
                                    DisclosureProminence::standard, false);
    ASSERT_EQ(layers.size(), 3);
    const Layer& pill = layers[0];
    const Layer& text = layers[1];
    const Layer& seal = layers[2];
    EXPECT_EQ(pill.frame, layout.pillFrame);
    // The pill carries no image: it is given as a colour and a corner radius, which suits a layer
    // whose width is animated.
    EXPECT_TRUE(pill.contents.isNull());
    EXPECT_EQ(pill.background, QColor::fromRgbF(0, 0, 0, 0.5f));
    EXPECT_DOUBLE_EQ(pill.cornerRadius, layout.pillFrame.height() / 2);
    // 1 keeps the right edge in place while the width changes, 0 keeps the left one, as the
    // portrait case below expects.
    EXPECT_DOUBLE_EQ(pill.widthAnchor, 1);
    EXPECT_EQ(text.frame, layout.textFrame);  // laid out from the trimmed text
    EXPECT_EQ(QSizeF(text.contents.size()), layout.textFrame.size());
    EXPECT_EQ(seal.frame, QRectF(1837.92 - 44.28, 82.08 - 44.28, 88.56, 88.56));
    // The frame keeps its fraction, but an image needs whole pixels, so 88.56 is rounded up to 89.
    EXPECT_EQ(seal.contents.size(), QSize(89, 89));
    EXPECT_DOUBLE_EQ(DisclosureBadge::makeLayers(kWording, QSize(1080, 1920), 10, DisclosureProminence::standard,
                                                 false)[0].widthAnchor,
                     0);

    for (const char* blank : {"", "   ", " \n\t\n "}) {
        EXPECT_TRUE(DisclosureBadge::makeLayers(QString::fromLatin1(blank), size, 10, DisclosureProminence::prominent,
                                                true)
                        .isEmpty());
        EXPECT_TRUE(DisclaimerRenderer::caption(QString::fromLatin1(blank), size).isNull());
    }
}

TEST(BadgeLayoutTest, theSealPillAndCompositeAreDrawnWhereTheyBelong)
{
    const QImage seal = DisclosureBadge::sealImage(100);
    ASSERT_EQ(seal.size(), QSize(100, 100));
    EXPECT_EQ(seal.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(qAlpha(seal.pixel(1, 1)), 0);                // outside the circle
    const QRgb ring = seal.pixel(96, 50);                   // on the outer ring, radius 46
    EXPECT_GT(qAlpha(ring), 200);
    EXPECT_GT(qRed(ring), 200);
    EXPECT_GT(qAlpha(seal.pixel(50, 22)), 120);             // the dark disc inside the ring
    EXPECT_LT(qRed(seal.pixel(50, 22)), 60);
    // A fractional diameter is rounded up, so 0.4 still gives one pixel, while 0 gives a null
    // image.
    EXPECT_EQ(DisclosureBadge::sealImage(0.4).size(), QSize(1, 1));
    EXPECT_TRUE(DisclosureBadge::sealImage(0).isNull());

    const QImage pill = DisclosureBadge::pillBackground(QSizeF(100.2, 20));
    ASSERT_EQ(pill.size(), QSize(101, 20));
    EXPECT_NEAR(qAlpha(pill.pixel(50, 10)), 128, 2);
    EXPECT_EQ(qAlpha(pill.pixel(0, 0)), 0);  // a rounded end
    // Unlike the seal, a pill 0.5 wide is not rounded up to one pixel but gives no image.
    EXPECT_TRUE(DisclosureBadge::pillBackground(QSizeF(0.5, 20)).isNull());

    const QSize size(1920, 1080);
    const QImage composite = DisclosureBadge::expandedComposite(kWording, size);
    ASSERT_EQ(composite.size(), size);
    const DisclosureBadge::Layout layout = DisclosureBadge::layout(kWording, size);
    EXPECT_EQ(alphaAt(composite, QPointF(10, 1000)), 0);
    EXPECT_GT(alphaAt(composite, layout.sealCenter + QPointF(0.46 * 88.56, 0)), 200);  // the ring
    // Half the height in from the left end is past the rounding, and 2 above the lower edge is
    // below the text, so the point reads the bare pill colour.
    const QRectF& p = layout.pillFrame;
    EXPECT_NEAR(alphaAt(composite, QPointF(p.left() + p.height() / 2, p.top() + 2)), 128, 3);  // bare pill
}

TEST(BadgeCaptionTest, theCaptionIsOneLineThatRunsUpTheLeftEdgeOfPortraitFramesOnly)
{
    const QImage wide = DisclaimerRenderer::caption(kWording, QSize(1920, 1080));
    const QImage square = DisclaimerRenderer::caption(kWording, QSize(1080, 1080));
    const QImage tall = DisclaimerRenderer::caption(kWording, QSize(1080, 1920));
    ASSERT_FALSE(wide.isNull());
    EXPECT_GT(wide.width(), wide.height());
    // Both have S = 1080, and the greater width of the frame has no say in the caption's size.
    EXPECT_EQ(square, wide);  // a square frame counts as landscape
    EXPECT_EQ(tall.size(), wide.size().transposed());
    EXPECT_EQ(tall, DisclaimerRenderer::rotated90CCW(wide));

    // Height: one line of a 0.017 S font plus 0.017 S; the ends are fully round.
    const double P = 0.017 * 1080;
    // P is 18.36, so the height lies between 36.72 and 55.08: P of padding plus a line of text
    // between one and two P high.
    EXPECT_GT(wide.height(), 2 * P);
    EXPECT_LT(wide.height(), 3 * P);
    EXPECT_EQ(qAlpha(wide.pixel(0, 0)), 0);
    EXPECT_NEAR(qAlpha(wide.pixel(2, wide.height() / 2)), 107, 3);  // black at 0.42 on the round end

    // However long, never a second line; surrounding space and line breaks do not count.
    const QImage longer = DisclaimerRenderer::caption(kWording.repeated(3), QSize(1920, 1080));
    // The caption grows to the side and does not wrap, unlike the badge's text, which is held to
    // about 0.52 S.
    EXPECT_EQ(longer.height(), wide.height());
    EXPECT_GT(longer.width(), 2 * wide.width());
    EXPECT_EQ(DisclaimerRenderer::caption(QStringLiteral("\n ") + kWording + QStringLiteral(" \n"), QSize(1920, 1080)),
              wide);
}

TEST(BadgeCaptionTest, aQuarterTurnCounterClockwiseMovesTheBottomEdgeToTheRight)
{
    QImage image(3, 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setPixel(0, 1, qRgb(255, 0, 0));  // bottom left
    image.setPixel(2, 1, qRgb(0, 255, 0));  // bottom right
    // A pixel at (x, y) goes to (y, width - 1 - x): (0, 1) lands at (1, 2) and (2, 1) at (1, 0).
    const QImage turned = DisclaimerRenderer::rotated90CCW(image);
    ASSERT_EQ(turned.size(), QSize(2, 3));
    EXPECT_EQ(turned.pixel(1, 2), qRgb(255, 0, 0));  // now bottom right
    EXPECT_EQ(turned.pixel(1, 0), qRgb(0, 255, 0));  // now top right
    EXPECT_TRUE(DisclaimerRenderer::rotated90CCW(QImage()).isNull());
}

TEST(BadgeCaptionTest, theCaptionSitsBottomRightOrTopLeftClearOfTheEdges)
{
    // The side margin is 0.03 S and the bottom one 0.035 S, here 32.4 and 37.8. In portrait 0.03 S
    // serves at the left and the top: y = 1920 - 32.4 - 300 puts the upper edge 32.4 below the
    // frame's.
    EXPECT_EQ(DisclaimerRenderer::captionFrame(QSizeF(300, 40), QSizeF(1920, 1080)),
              QRectF(1920 - 300 - 32.4, 1080 * 0.035, 300, 40));
    EXPECT_EQ(DisclaimerRenderer::captionFrame(QSizeF(40, 300), QSizeF(1080, 1920)),
              QRectF(32.4, 1920 - 32.4 - 300, 40, 300));
    EXPECT_EQ(DisclaimerRenderer::captionFrame(QSizeF(300, 40), QSizeF(1000, 1000)),
              QRectF(1000 - 300 - 30, 35, 300, 40));
}

}  // namespace
