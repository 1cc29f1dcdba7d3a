/*
 * Checks where intro pieces, a logo and the equal housing mark land on cards of several shapes.
 * Positions are in card coordinates, where y grows upwards, so a piece higher on the card has the
 * larger y. The layout tests compare the returned rectangles and pieces with shares of the card's
 * width and height. The mark is drawn instead, and its inked pixels are measured and turned back
 * into card coordinates.
 */
#include "Services/Composition/Cards/CardLayout.h"

#include "support/CardPixels.h"
#include "support/CardSpecFixtures.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace BrandedCards;

TEST(CardLayoutTest, aLogoIsScaledIntoItsShareOfTheCardAndNeverEnlarged)
{
    // Both limits hold and the tighter one decides. For 4000 × 1000 on 1920 × 1080 the width share
    // allows 768 × 192, but 13 % of the height is 140.4, so the scale is 0.1404 and the width
    // 561.6. On the portrait card the square logo is likewise held by the height, 0.13 × 1920 =
    // 249.6, well under 0.4 × 1080 = 432.
    const struct {
        QSize logo;
        QSizeF card;
        QSizeF drawn;
    } cases[] = {
        {{4000, 400}, {1920, 1080}, {768, 76.8}},      // 40 % of the width
        {{4000, 1000}, {1920, 1080}, {561.6, 140.4}},  // 13 % of the height
        {{200, 100}, {1920, 1080}, {200, 100}},        // small: its own size
        {{1000, 1000}, {1080, 1920}, {249.6, 249.6}},
    };
    for (const auto& c : cases) {
        const QRectF rect = logoSize(CardSpecFixtures::solidImage(c.logo.width(), c.logo.height(), Qt::red), c.card);
        EXPECT_EQ(rect.topLeft(), QPointF(0, 0));
        EXPECT_NEAR(rect.width(), c.drawn.width(), 1e-9) << c.logo.width() << "x" << c.logo.height();
        EXPECT_NEAR(rect.height(), c.drawn.height(), 1e-9) << c.logo.width() << "x" << c.logo.height();
    }
    EXPECT_TRUE(logoSize(QImage(), {1920, 1080}).isEmpty());
}

TEST(CardLayoutTest, anIntroWithoutLinesOrLogoPlacesNothing)
{
    Spec spec = CardSpecFixtures::intro();
    spec.lines.clear();
    const IntroLayout layout = layoutIntro(spec, {1920, 1080}, Qt::white);
    EXPECT_TRUE(layout.pieces.isEmpty());
    EXPECT_TRUE(layout.logo.isNull());
    EXPECT_TRUE(layout.logoRect.isEmpty());
}

// The logo and the lines form one block centred on the card's vertical centre, the logo 4 % of
// the height above the first line and the lines 2.5 % apart, each centred horizontally.
TEST(CardLayoutTest, introLinesStackUnderTheLogoAroundTheCardsCentre)
{
    // Landscape and square cards centre the block at half the height; the portrait card uses 0.45
    // of it, 864 instead of 960, which with y up lies a little below the middle.
    const struct {
        QSizeF card;
        double centre;
    } cases[] = {{{1920, 1080}, 540}, {{1080, 1920}, 0.45 * 1920}, {{1080, 1080}, 540}};
    for (const auto& c : cases) {
        const Spec spec = CardSpecFixtures::intro(CardSpecFixtures::solidImage(400, 200, Qt::red));
        const IntroLayout layout = layoutIntro(spec, c.card, Qt::white);
        const double w = c.card.width();
        const double h = c.card.height();
        ASSERT_GE(layout.pieces.size(), 5) << w << "x" << h;
        EXPECT_EQ(layout.logo, spec.logo);
        EXPECT_NEAR(layout.logoRect.center().x(), w / 2, 1e-9);

        const double logoTop = layout.logoRect.y() + layout.logoRect.height();
        const PlacedPiece& first = layout.pieces.first();
        // A piece's y is its lower edge here and y plus the line's height its top, so each gap
        // runs from the bottom of the upper item to the top of the lower one, 43.2 for the logo
        // when the card is 1080 high.
        EXPECT_NEAR(layout.logoRect.y() - (first.y + first.line.height()), 0.04 * h, 1e-9);
        for (qsizetype i = 1; i < layout.pieces.size(); ++i) {
            const PlacedPiece& above = layout.pieces[i - 1];
            const PlacedPiece& piece = layout.pieces[i];
            EXPECT_NEAR(above.y - (piece.y + piece.line.height()), 0.025 * h, 1e-9);
        }
        // A line broken in two (the address on a narrow card) gives two pieces of its index.
        int index = 0;
        for (const PlacedPiece& piece : layout.pieces) {
            EXPECT_NEAR(piece.x + piece.line.width / 2, w / 2, 1e-9);
            // The index may stay or rise by one, so a wrapped line passes while a jump or a step
            // back fails; the check after the loop needs the last line to have been reached.
            EXPECT_TRUE(piece.index == index || piece.index == index + 1) << piece.index;
            index = piece.index;
            EXPECT_EQ(piece.role, spec.lines[index].role);
            EXPECT_TRUE(spec.lines[index].text.contains(piece.line.text)) << piece.line.text.toStdString();
        }
        EXPECT_EQ(index, spec.lines.size() - 1);
        EXPECT_NEAR((logoTop + layout.pieces.last().y) / 2, c.centre, 1e-9) << w << "x" << h;
    }
}

TEST(CardLayoutTest, aLongAddressBreaksAtACommaIntoPiecesThatStayInsideTheCard)
{
    Spec spec = CardSpecFixtures::intro();
    spec.lines = {spec.lines[1]};
    spec.lines[0].text = QStringLiteral("12500 Wandering Creek Boulevard, Penthouse Residence 4, Silverton Heights");
    for (const QSizeF card : {QSizeF(1080, 1920), QSizeF(270, 480), QSizeF(480, 270)}) {
        const IntroLayout layout = layoutIntro(spec, card, Qt::white);
        const double limit = (card.width() < card.height() ? 0.68 : 0.88) * card.width();
        ASSERT_EQ(layout.pieces.size(), 2) << card.width();
        for (const PlacedPiece& piece : layout.pieces) {
            EXPECT_EQ(piece.index, 0);
            EXPECT_FALSE(piece.line.text.endsWith(QLatin1Char(','))) << piece.line.text.toStdString();
            EXPECT_LE(piece.line.width, limit + 1e-6);
            EXPECT_GE(piece.x, 0);
            EXPECT_LE(piece.x + piece.line.width, card.width());
        }
        EXPECT_GT(layout.pieces[0].y, layout.pieces[1].y);
    }
}

TEST(CardLayoutTest, theEqualHousingMarkSitsAtTheBottomRight)
{
    const struct {
        QSize card;
        double bottom;  // of the caption's anchor, card coordinates
    } cases[] = {{{1920, 1080}, 0.05 * 1080 + 0.042 * 1080}, {{1080, 1920}, 0.22 * 1920 + 0.012 * 1080}};
    for (const auto& c : cases) {
        QImage image(c.card, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        drawEqualHousingMark(Qt::white, c.card, painter);
        // Painting has to end before the image's pixels are read.
        painter.end();

        const double unit = 0.055 * std::min(c.card.width(), c.card.height());
        const QRectF ink = CardPixels::toCard(CardPixels::inkBounds(image), c.card.height());
        ASSERT_FALSE(ink.isEmpty());
        const double left = 0.95 * c.card.width() - 1.35 * unit;
        EXPECT_GE(ink.x(), left - 0.2 * unit - 1);                 // the roof overhangs a little
        EXPECT_LE(ink.x() + ink.width(), left + 1.35 * unit + 1);  // and the body stays in
        EXPECT_GE(ink.y(), c.bottom - 0.1 * unit - 1);             // the caption's descenders
        // The roof's apex is 0.38 units above the body.
        const double apex = c.bottom + 0.03 * std::min(c.card.width(), c.card.height()) + 1.0 * unit;
        // For the landscape card the unit is 59.4, so the apex is expected at 99.36 + 32.4 + 59.4
        // = 191.16.
        EXPECT_NEAR(ink.y() + ink.height(), apex, 0.1 * unit + 1.5);
        // The equal sign's lower bar, filled in the text colour at 60 %.
        const double base = std::min(c.card.width(), c.card.height());
        const QColor bar
            = CardPixels::at(image, left + 0.575 * unit, c.bottom + 0.03 * base + (0.22 + 0.08) * 0.62 * unit);
        EXPECT_NEAR(bar.alpha(), 153, 8);
        EXPECT_EQ(bar.red(), 255);
    }
}

