/*
 * Checks where CardFooter::make places the affiliation, credit, mark and rule, and what drawing
 * then paints. The layout follows the card's shape and whether the spec has agents: landscape with
 * agents sets the texts side by side, landscape without agents stacks them centred, and portrait
 * stacks them as centred paragraphs. Sizes scale with b, the card's shorter side, while landscape
 * margins are 5 % of the width and height. Coordinates rise from the bottom and a piece's y is its
 * baseline, so the drawing tests convert image bounds through CardPixels::toCard.
 */
#include "Services/Composition/Cards/CardFooter.h"

#include "Services/Composition/Cards/CardLayout.h"
#include "support/CardPixels.h"
#include "support/CardSpecFixtures.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace BrandedCards;

namespace {

const QString footerLongAffiliation = QStringLiteral(
    "Brokered by Harbor & Vine Realty Group of the Eastern Seaboard  ·  Lic. 01234567  ·  Each office is "
    "independently owned and operated");

// The agents flag picks the spec: true gives an outro with one agent, false an intro. Equal
// housing is switched off so that only the texts and the mark shape the result; a test that wants
// it has to turn it back on.
Spec footerSpec(bool agents, const QString& affiliation, const QString& credit, const QImage& mark = QImage())
{
    Spec spec = agents ? CardSpecFixtures::outro({CardSpecFixtures::agent(QStringLiteral("Avery Stone"))})
                       : CardSpecFixtures::intro();
    spec.affiliation = affiliation;
    spec.creatorCredit = credit;
    spec.creatorMark = mark;
    spec.showsEqualHousing = false;
    return spec;
}

double footerTop(const QRectF& rect)
{
    // QRectF takes y as growing downwards, so its own top() would return the lower edge here.
    return rect.y() + rect.height();
}

}  // namespace

TEST(CardFooterTest, aLandscapeOutroSetsTheAffiliationLeftAndTheCreditRightUnderARule)
{
    const QSizeF card(1920, 1080);
    const double b = 1080, m = 96, y = 54;
    const CardFooter footer = CardFooter::make(
        footerSpec(true, QStringLiteral("  Brokered by Harbor & Vine\n"), QStringLiteral("Film by Northlight")), card);

    ASSERT_EQ(footer.affiliation.size(), 1);
    EXPECT_EQ(footer.affiliation[0].line.text, QStringLiteral("BROKERED BY HARBOR & VINE"));
    EXPECT_EQ(footer.affiliation[0].x, m);
    EXPECT_EQ(footer.affiliation[0].y, y);
    EXPECT_NEAR(footer.affiliation[0].line.pointSize(), 0.019 * b, 1e-6);
    EXPECT_NEAR(footer.affiliation[0].line.kern, 0.003 * b, 1e-9);

    ASSERT_EQ(footer.credit.size(), 1);
    EXPECT_EQ(footer.credit[0].y, y);
    EXPECT_NEAR(footer.credit[0].x + footer.credit[0].line.width, card.width() - m, 1e-9);
    EXPECT_NEAR(footer.credit[0].line.color.alphaF(), 0.6, 0.01);

    ASSERT_TRUE(footer.rule);
    EXPECT_EQ(footer.rule->from, m);
    EXPECT_EQ(footer.rule->to, card.width() - m);
    // 54 + max(32.4, 12.96 + 20.52) = 87.48, so the gap plus the text size wins over the minimum
    // of 3 % of b.
    EXPECT_NEAR(footer.rule->y, y + std::max(0.03 * b, 0.012 * b + 0.019 * b), 1e-6);
    // The width is 1.188 here; the floor of 1 takes over once b is below about 909, as on a 480 ×
    // 270 card.
    EXPECT_NEAR(footer.rule->lineWidth, std::max(0.0011 * b, 1.0), 1e-9);
    EXPECT_NEAR(footer.rule->color.alphaF(), 0.5, 0.01);
}

TEST(CardFooterTest, aLongLandscapeAffiliationWrapsLeftOfTheCreditAndRaisesTheRule)
{
    for (const QSizeF card : {QSizeF(1920, 1080), QSizeF(480, 270)}) {
        const double b = card.height(), m = 0.05 * card.width(), y = 0.05 * card.height();
        const CardFooter footer = CardFooter::make(
            footerSpec(true, footerLongAffiliation, QStringLiteral("Film by Northlight Media")), card);
        ASSERT_GT(footer.affiliation.size(), 1) << card.width();
        EXPECT_EQ(footer.affiliationFrame.x(), m);
        EXPECT_EQ(footer.affiliationFrame.y(), y);
        // A height equal to its own ceiling is a whole number, and the rule's position further
        // down builds on it.
        EXPECT_EQ(footer.affiliationFrame.height(), std::ceil(footer.affiliationFrame.height()));
        // The credit group keeps 4 % of the base clear to its left.
        EXPECT_NEAR(footer.affiliationFrame.x() + footer.affiliationFrame.width(), footer.creditFrame.x() - 0.04 * b,
                    1e-9);
        EXPECT_NEAR(footer.creditFrame.x() + footer.creditFrame.width(), card.width() - m, 1e-9);
        for (const PlacedPiece& piece : footer.affiliation) {
            EXPECT_GE(piece.x, m);
            EXPECT_LE(piece.x + piece.line.typographicWidth, footer.creditFrame.x() - 0.04 * b + 1e-9);
            // A wrapped paragraph keeps its descenders above the margin, unlike a single line,
            // whose baseline itself sits on y.
            EXPECT_GE(piece.y - piece.line.descent, y - 1e-9);
        }
        ASSERT_TRUE(footer.rule);
        EXPECT_NEAR(footer.rule->y, y + 0.012 * b + footer.affiliationFrame.height(), 1e-9);
        EXPECT_GT(footer.rule->y, footerTop(footer.affiliationFrame));
    }
}

TEST(CardFooterTest, aPortraitCardStacksCentredParagraphsUpFromAFifthOfTheHeight)
{
    const QSizeF card(1080, 1920);
    const double b = 1080;
    const QImage mark = CardSpecFixtures::solidImage(40, 20, Qt::red);

    const CardFooter creditOnly
        = CardFooter::make(footerSpec(true, QString(), QStringLiteral("Film by Northlight"), mark), card);
    EXPECT_TRUE(creditOnly.affiliation.isEmpty());
    EXPECT_FALSE(creditOnly.rule);
    // The frame's own height is passed back in, so only x, y and width are tested: margins of 108
    // leave 864 of 1080, and y is 393.6.
    EXPECT_EQ(creditOnly.creditFrame, QRectF(108, 0.205 * 1920, 864, creditOnly.creditFrame.height()));
    ASSERT_EQ(creditOnly.credit.size(), 1);
    EXPECT_NEAR(creditOnly.credit[0].x + creditOnly.credit[0].line.typographicWidth / 2, 540, 1e-9);
    EXPECT_NEAR(creditOnly.credit[0].line.color.alphaF(), 0.62, 0.01);
    // 1.725 × 20.52 = 35.4 high, and the 40 × 20 mark keeps its proportions at 70.8 wide.
    const double markHeight = 1.15 * 1.5 * 0.019 * b;
    EXPECT_NEAR(creditOnly.markRect.height(), markHeight, 1e-6);
    EXPECT_NEAR(creditOnly.markRect.width(), 2 * markHeight, 1e-6);
    EXPECT_NEAR(creditOnly.markRect.center().x(), 540, 1e-9);
    EXPECT_NEAR(creditOnly.markRect.y(), footerTop(creditOnly.creditFrame) + 0.012 * b, 1e-9);

    // This spec has no agents and the one above has, yet the start height and width are the same.
    // Prominence raises the text from 17.82 to 29.7 points.
    for (const bool prominent : {false, true}) {
        Spec spec = footerSpec(false, footerLongAffiliation, QStringLiteral("Film by Northlight"));
        spec.affiliationProminent = prominent;
        const CardFooter footer = CardFooter::make(spec, card);
        EXPECT_EQ(footer.affiliationFrame.y(), 0.205 * 1920);
        EXPECT_EQ(footer.affiliationFrame.width(), 864);
        ASSERT_GT(footer.affiliation.size(), 1);
        EXPECT_NEAR(footer.affiliation[0].line.pointSize(), (prominent ? 0.0275 : 0.0165) * b, 1e-6);
        EXPECT_NEAR(footer.affiliation[0].line.color.alphaF(), prominent ? 0.7 : 0.55, 0.01);
        for (const PlacedPiece& piece : footer.affiliation) {
            EXPECT_GE(piece.x, 108);
            EXPECT_LE(piece.x + piece.line.typographicWidth, 972);
        }
        // The credit stands on the affiliation's actual top, 21.6 above it, so more affiliation
        // lines push it further up.
        EXPECT_NEAR(footer.creditFrame.y(), footerTop(footer.affiliationFrame) + 0.02 * b, 1e-9);
        EXPECT_FALSE(footer.rule);
    }
}

TEST(CardFooterTest, aLandscapeCardWithoutAgentsCentresTheCreditAboveTheAffiliation)
{
    const QSizeF card(1920, 1080);
    const double b = 1080, y = 54;
    const QImage mark = CardSpecFixtures::solidImage(30, 30, Qt::red);
    const CardFooter both = CardFooter::make(
        footerSpec(false, QStringLiteral("Brokered by Harbor & Vine"), QStringLiteral("Film by Northlight"), mark),
        card);
    ASSERT_EQ(both.affiliation.size(), 1);
    EXPECT_NEAR(both.affiliation[0].x + both.affiliation[0].line.width / 2, 960, 1e-9);
    EXPECT_NEAR(both.affiliation[0].y, y + 0.012 * b, 1e-9);
    ASSERT_EQ(both.credit.size(), 1);
    // The affiliation's baseline is 54 + 12.96 = 66.96, and the credit's is 36.72 higher, at
    // 103.68.
    EXPECT_NEAR(both.credit[0].y, y + 0.012 * b + 0.034 * b, 1e-9);
    EXPECT_NEAR(both.credit[0].line.pointSize(), 0.02 * b, 1e-6);
    // The mark and the text are centred as one group, so the text alone sits right of the middle.
    EXPECT_NEAR(both.creditFrame.center().x(), 960, 1e-9);
    // The mark leads the group, 1.5 × the text's size high, 0.45 × its size before the text.
    EXPECT_NEAR(both.markRect.height(), 1.5 * 0.02 * b, 1e-6);
    EXPECT_EQ(both.markRect.x(), both.creditFrame.x());
    // The mark is 32.4 high and starts 0.28 × 32.4 = 9.07 below the text's baseline.
    EXPECT_NEAR(both.markRect.y(), both.credit[0].y - 0.28 * both.markRect.height(), 1e-9);
    EXPECT_NEAR(both.credit[0].x, both.markRect.x() + both.markRect.width() + 0.45 * 0.02 * b, 1e-9);
    EXPECT_FALSE(both.rule);

    const CardFooter creditOnly
        = CardFooter::make(footerSpec(false, QString(), QStringLiteral("Film by Northlight")), card);
    ASSERT_EQ(creditOnly.credit.size(), 1);
    // Without an affiliation the credit drops to the baseline that the affiliation has otherwise.
    EXPECT_NEAR(creditOnly.credit[0].y, y + 0.012 * b, 1e-9);
    EXPECT_TRUE(creditOnly.markRect.isEmpty());
}

TEST(CardFooterTest, textsTooLongForTheCardStayInsideItsMargins)
{
    const QImage mark = CardSpecFixtures::solidImage(30, 30, Qt::red);
    for (const bool agents : {false, true}) {
        for (const QSizeF card : {QSizeF(480, 270), QSizeF(1920, 1080)}) {
            const CardFooter footer = CardFooter::make(
                footerSpec(agents, footerLongAffiliation + footerLongAffiliation, footerLongAffiliation, mark), card);
            ASSERT_EQ(footer.credit.size(), 1);
            ASSERT_FALSE(footer.affiliation.isEmpty());
            for (const QList<PlacedPiece>* pieces : {&footer.affiliation, &footer.credit}) {
                // Within a side bearing of the margins.
                for (const PlacedPiece& piece : *pieces) {
                    const double bearing = 0.1 * piece.line.pointSize();
                    // The margins are checked on the visible ink, so opticalLeft is added to the
                    // piece's x. The allowance is a tenth of the point size.
                    const double inkLeft = piece.x + piece.line.opticalLeft;
                    EXPECT_GE(inkLeft, 0.05 * card.width() - bearing) << agents << " " << card.width();
                    EXPECT_LE(inkLeft + piece.line.width, 0.95 * card.width() + bearing)
                        << agents << " " << card.width();
                }
            }
            EXPECT_GE(footer.markRect.x(), 0.05 * card.width() - 1e-6);
            if (agents) {
                // The affiliation keeps its place left of the credit.
                EXPECT_LE(footer.creditFrame.width(), 0.45 * card.width() + 1e-6);
                // The credit gets at most 45 % of the width, 864 on a 1920 card, which keeps room
                // for the affiliation on its left.
                for (const PlacedPiece& piece : footer.affiliation)
                    EXPECT_LE(piece.x + piece.line.typographicWidth, footer.creditFrame.x());
            }
        }
    }
}

TEST(CardFooterTest, withoutTextsOnlyTheEqualHousingMarkIsDrawn)
{
    for (const bool agents : {false, true}) {
        // The affiliation is whitespace only, so trimming leaves nothing to place.
        Spec spec = footerSpec(agents, QStringLiteral(" \n"), QString());
        spec.showsEqualHousing = true;
        const QSize card(480, 270);
        const CardFooter footer = CardFooter::make(spec, card);
        EXPECT_TRUE(footer.affiliation.isEmpty());
        EXPECT_TRUE(footer.credit.isEmpty());
        EXPECT_FALSE(footer.rule);
        EXPECT_TRUE(footer.equalHousing);

        QImage image(card, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        drawFooterFurniture(spec, card, painter);
        painter.end();
        const QRectF ink = CardPixels::toCard(CardPixels::inkBounds(image), card.height());
        // On this card the ink has to start right of 384 and end below 81, which is the
        // bottom-right corner.
        EXPECT_GT(ink.x(), 0.8 * card.width());
        EXPECT_LT(ink.y() + ink.height(), 0.3 * card.height());
    }
}

TEST(CardFooterTest, drawingPutsTheRuleInTheTrimColourAndTheTextsWhereTheyWerePlaced)
{
    const QSize card(480, 270);
    const Spec spec
        = footerSpec(true, QStringLiteral("Brokered by Harbor & Vine"), QStringLiteral("Film by Northlight"));
    const CardFooter footer = CardFooter::make(spec, card);
    QImage image(card, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    footer.draw(card, painter);
    painter.end();

    ASSERT_TRUE(footer.rule);
    const QColor trim = resolvedTrim(spec.theme);
    // Column 240 is the middle of the rule, which runs from 24 to 456. The image starts
    // transparent, so no background mixes into the colour, and the tolerance of 12 leaves room for
    // rounding at half opacity.
    const QColor onRule = CardPixels::at(image, 240, footer.rule->y);
    EXPECT_NEAR(onRule.red(), trim.red(), 12);
    EXPECT_NEAR(onRule.green(), trim.green(), 12);
    const QRectF ink = CardPixels::toCard(CardPixels::inkBounds(image), card.height());
    // The rule alone reaches from 24 to 456, so these bounds mainly catch texts that run out past
    // the margins.
    EXPECT_NEAR(ink.x(), 24, 3);
    EXPECT_NEAR(ink.x() + ink.width(), 456, 3);
    // Descenders may hang 0.3 of the text size below the baseline, plus one pixel: 13.5 - 1.54 - 1
    // = 10.96.
    EXPECT_GE(ink.y(), 13.5 - 0.3 * 0.019 * 270 - 1);
}
