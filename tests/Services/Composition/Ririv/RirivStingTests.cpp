/*
 * Checks the closing card that RirivSting draws: an optional logo on a white plate with the title
 * and call to action below it, on a dark ground. The expected text picture is made with the same
 * RirivHitText call and then either drawn by hand for a pixel comparison or measured to work out
 * the layout. Sizes follow from the frame, so the tests compute them from its width and height.
 */
#include "Services/Composition/Ririv/RirivSting.h"

#include "Services/Composition/Cards/CardCanvas.h"
#include "Services/Composition/Cards/RirivHitText.h"
#include "support/CardPixels.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

const QColor kGround = QColor::fromRgbF(0.043f, 0.047f, 0.055f);

QImage solid(int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// The texts are passed in lower case, while the expected pictures below use capitals, so the card
// has to do the conversion itself.
QImage sting(const QImage& logo, const QSizeF& frame = QSizeF(480, 270),
             const std::optional<QString>& cta = QStringLiteral("call today"))
{
    return RirivSting::image(QStringLiteral("just listed"), cta, logo, RirivHitTreatment::slam, BrandingTheme(), frame);
}

}  // namespace

TEST(RirivStingTest, drawsNothingForABlankTitleOrAnEmptyFrame)
{
    // A valid logo is passed throughout, so the empty result is due to the blank title or the
    // frame and not to a lack of things to draw.
    const QImage logo = solid(40, 20, Qt::red);
    EXPECT_TRUE(RirivSting::image(QStringLiteral(" \n "), QStringLiteral("CALL"), logo, RirivHitTreatment::block,
                                  BrandingTheme(), QSizeF(480, 270))
                    .isNull());
    // A width of 0.5 holds no whole pixel and counts as empty, like zero and negative sides.
    for (const QSizeF frame : {QSizeF(0, 270), QSizeF(480, -5), QSizeF(0.5, 270)})
        EXPECT_TRUE(sting(logo, frame).isNull());
}

TEST(RirivStingTest, withoutALogoTheTitleIsCentredOnTheGround)
{
    // Fractions of a pixel are cut off for the card, giving 480 × 270, but the text is still laid
    // out for the unrounded frame.
    const QSizeF frame(480.7, 270.2);
    const QImage card = sting(QImage(), frame, std::nullopt);
    ASSERT_EQ(card.size(), QSize(480, 270));
    // The ground colour is built from fractions and keeps more precision than a pixel holds, so
    // the comparison is made on 8-bit values.
    EXPECT_EQ(card.pixelColor(0, 0).rgba(), kGround.rgba());
    EXPECT_EQ(card.pixelColor(479, 269).rgba(), kGround.rgba());

    // The slam title, upright, alone in the middle.
    const QImage text =
        RirivHitText::slam(QStringLiteral("JUST LISTED"), std::nullopt, BrandingTheme(), frame, 0, false);
    QImage expected = solid(480, 270, kGround);
    {
        // The comparison is exact, so the text must be drawn with the card's own painter settings
        // and at the same place, half pixels included. The inner scope ends the painter before the
        // picture is read.
        QPainter painter(&expected);
        CardCanvas::prepare(painter);
        painter.drawImage(QRectF(QPointF((480 - text.width()) / 2.0, (270 - text.height()) / 2.0), text.size()), text);
    }
    EXPECT_EQ(card, expected);
}

TEST(RirivStingTest, theLogoSitsOnAWhitePlateAboveTheText)
{
    const double W = 480, H = 270, m = 270;
    const double pad = 0.025 * m;
    struct Case {
        QSize logo;
        QSizeF drawn;
    };
    // The logo's box is 0.34 × 480 = 163.2 wide and 0.1 × 270 = 27 high. The wide logo fills the
    // width and is 20.4 high, the tall one fills the height and is 3.4 wide, and the small one
    // grows from 10 × 5 to 54 × 27.
    const Case cases[] = {
        {QSize(400, 50), QSizeF(0.34 * W, 0.34 * W / 8)},   // wide: limited by a third of the width
        {QSize(50, 400), QSizeF(0.1 * H / 8, 0.1 * H)},     // tall: by a tenth of the height
        {QSize(10, 5), QSizeF(0.1 * H * 2, 0.1 * H)},       // small: enlarged to fit
    };
    const QImage text =
        RirivHitText::slam(QStringLiteral("JUST LISTED"), QStringLiteral("CALL TODAY"), BrandingTheme(), QSizeF(W, H),
                           0, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logo.width());
        const QImage card = sting(solid(c.logo.width(), c.logo.height(), Qt::red));
        ASSERT_FALSE(card.isNull());
        for (int x : {0, 479})
            EXPECT_EQ(card.pixelColor(x, 0).alpha(), 255);
        const QRect red = CardPixels::colourBounds(card, Qt::red, 30);
        EXPECT_NEAR(red.width(), c.drawn.width(), 1.5);
        EXPECT_NEAR(red.height(), c.drawn.height(), 1.5);
        // The plate: the white above the logo's bottom edge and its padding (the title is white too).
        const QRect plate = CardPixels::colourBounds(card.copy(0, 0, card.width(), red.bottom() + int(pad) + 1),
                                                     QColor(245, 245, 245), 12);
        EXPECT_NEAR(plate.width(), c.drawn.width() + 2 * pad, 2.5);  // soft edges at fractional places
        EXPECT_NEAR(plate.height(), c.drawn.height() + 2 * pad, 2.5);
        EXPECT_NEAR(plate.center().x(), W / 2, 1);
        EXPECT_NEAR(red.left() - plate.left(), pad, 1.5);
        // The stack of plate, gap and text is centred vertically.
        const double stack = plate.height() + 0.035 * H + text.height();
        EXPECT_NEAR(plate.top(), (H - stack) / 2, 1.5);
    }
}
