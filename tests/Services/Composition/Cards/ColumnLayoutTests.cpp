/*
 * Lays out one agent's column of photo, name, details and contacts and checks its rows, sizes and
 * total height. Sizes are fractions of the card's shorter side, so the expected values are
 * computed from that side. The last test draws a column and finds its photo, ring and underline in
 * the pixels, working down from the top with y growing upwards.
 */
#include "Services/Composition/Cards/ColumnLayout.h"

#include "support/CardPixels.h"
#include "support/CardSpecFixtures.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace BrandedCards;

namespace {

// Fixes the theme, white text and elegant style so that a test names only what it varies; the base
// passed for the fractions is the card's shorter side.
ColumnLayout columnOf(const AgentBlock& agent, const QSizeF& card, double width, bool compact, bool brokerage = true,
                      const std::optional<CardTypography>& typography = std::nullopt)
{
    return layoutColumn(agent, BrandingTheme(), Qt::white, std::min(card.width(), card.height()), width, card,
                        CardStyle::elegant, compact, brokerage, typography);
}

// Needs at least one row: n rows have n − 1 gaps, reached by taking the last spacing off again, so
// an empty column would give minus one spacing.
double columnRowsHeight(const ColumnLayout& column)
{
    double total = 0;
    for (const ColumnRow& row : column.rows)
        total += row.line.height() + column.spacing;
    return total - column.spacing;
}

}  // namespace

TEST(ColumnLayoutTest, anAgentsRowsComeInOrderWithTheirLayersAndSizes)
{
    const QSizeF card(1920, 1080);
    const struct {
        bool compact;
        double name, title, brokerage, contact, spacing, side, gap;
    } cases[] = {{false, 0.055, 0.026, 0.03, 0.026, 0.018, 0.22, 0.03},
                 {true, 0.038, 0.022, 0.024, 0.02, 0.012, 0.14, 0.018}};
    for (const auto& c : cases) {
        const ColumnLayout column
            = columnOf(CardSpecFixtures::agent(QStringLiteral("Avery Stone"), Qt::red), card, 800, c.compact);
        // Stops here on another count, since the loop below indexes the five expected rows with
        // the column's own size.
        ASSERT_EQ(column.rows.size(), 5);
        const struct {
            OutroLayer layer;
            double scale;
            std::optional<ContactKind> icon;
        } rows[] = {{OutroLayer::name, c.name, std::nullopt},
                    {OutroLayer::details, c.title, std::nullopt},
                    {OutroLayer::details, c.brokerage, std::nullopt},
                    {OutroLayer::contacts, c.contact, ContactKind::phone},
                    {OutroLayer::contacts, c.contact, ContactKind::email}};
        for (qsizetype i = 0; i < column.rows.size(); ++i) {
            EXPECT_EQ(column.rows[i].layer, rows[i].layer) << i;
            EXPECT_EQ(column.rows[i].icon, rows[i].icon) << i;
            // On this card the full name row is 0.055 × 1080 = 59.4 in size and the compact one
            // 41.04.
            EXPECT_NEAR(column.rows[i].line.pointSize(), rows[i].scale * 1080, 1e-6) << i;
        }
        EXPECT_EQ(column.rows[0].line.color, QColor(Qt::white));
        EXPECT_NEAR(column.rows[1].line.color.alphaF(), 0.78, 0.01);
        EXPECT_NEAR(column.spacing, c.spacing * 1080, 1e-9);
        EXPECT_NEAR(column.photoSide, c.side * 1080, 1e-9);
        EXPECT_NEAR(column.photoGap, c.gap * 1080, 1e-9);
        EXPECT_EQ(column.nameRowIndex, 0);
        EXPECT_EQ(column.nameDescent, column.rows[0].line.descent);
        // Beyond rows, gap and photo, 0.022 × 1080 = 23.76 and the name's descent are added; the
        // column without name and photo in the next test has no such extra.
        EXPECT_NEAR(column.height,
                    columnRowsHeight(column) + column.photoGap + column.photoSide + 0.022 * 1080 + column.nameDescent,
                    1e-9);
    }
}

TEST(ColumnLayoutTest, missingPartsTakeNoRoom)
{
    const QSizeF card(1920, 1080);
    AgentBlock agent = CardSpecFixtures::agent(QString());
    const ColumnLayout nameless = columnOf(agent, card, 800, false);
    EXPECT_FALSE(nameless.nameRowIndex);
    EXPECT_EQ(nameless.photoSide, 0);
    ASSERT_EQ(nameless.rows.size(), 4);
    EXPECT_EQ(nameless.rows[0].layer, OutroLayer::details);
    EXPECT_NEAR(nameless.height, columnRowsHeight(nameless), 1e-9);

    agent.name = QStringLiteral("Avery Stone");
    const ColumnLayout withoutBrokerage = columnOf(agent, card, 800, false, false);
    ASSERT_EQ(withoutBrokerage.rows.size(), 4);
    for (const ColumnRow& row : withoutBrokerage.rows)
        EXPECT_NE(row.line.text, agent.brokerage);

    // An agent without any content gives exactly 0, not the negative spacing of a sum over no
    // rows.
    EXPECT_EQ(columnOf(AgentBlock(), card, 800, false).height, 0);
}

TEST(ColumnLayoutTest, aContactLineThatWrapsShowsItsIconOnlyOnItsFirstLine)
{
    AgentBlock agent;
    agent.contactItems
        = {{ContactKind::website, QStringLiteral("harborandvine.example/agents, avery-stone, listings")}};
    const ColumnLayout column = columnOf(agent, {480, 270}, 120, false);
    ASSERT_GE(column.rows.size(), 2);
    EXPECT_EQ(column.rows[0].icon, ContactKind::website);
    for (qsizetype i = 1; i < column.rows.size(); ++i) {
        // A repeated icon would make one contact look like several.
        EXPECT_FALSE(column.rows[i].icon);
        EXPECT_EQ(column.rows[i].layer, OutroLayer::contacts);
    }
    // Room is kept for the icon: 1.5 × the font's size.
    const double allowance = 1.5 * 0.026 * 270;
    // The allowance is 10.53, so the text has to fit in 109.47 of the 120, and this holds for the
    // lines without an icon too.
    for (const ColumnRow& row : column.rows)
        EXPECT_LE(row.line.width, 120 - allowance + 1e-6);
}

TEST(ColumnLayoutTest, aTypographySetUpperCasesTheTitleAndBrokerage)
{
    const std::optional<CardTypography> typography = CardTypography::all().first();
    const ColumnLayout column
        = columnOf(CardSpecFixtures::agent(QStringLiteral("Avery Stone")), {1920, 1080}, 800, false, true, typography);
    ASSERT_EQ(column.rows.size(), 5);
    // The name keeps its case even though the two rows under it are changed.
    EXPECT_EQ(column.rows[0].line.text, QStringLiteral("Avery Stone"));
    EXPECT_EQ(column.rows[1].line.text, QStringLiteral("LISTING AGENT"));
    EXPECT_EQ(column.rows[2].line.text, QStringLiteral("HARBOR & VINE REALTY"));
    EXPECT_EQ(column.rows[3].line.text, QStringLiteral("(555) 010-2288"));
}

TEST(ColumnLayoutTest, drawingPutsTheHeadshotRingedAtTheTopAndTheUnderlineUnderTheName)
{
    const QSize card(480, 270);
    const double base = 270;
    const ColumnLayout column
        = columnOf(CardSpecFixtures::agent(QStringLiteral("Avery Stone"), Qt::blue), card, 200, false);
    QImage image(card, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QColor trim(0xCB, 0xA1, 0x5B);
    // 240 is the column's middle and 250 its top edge, both in card coordinates.
    column.draw(240, 250, Qt::white, trim, card, std::nullopt, painter);
    painter.end();

    // The photo fills a circle of the photo side under the top, its ring in the trim colour.
    const QRectF photo = CardPixels::toCard(CardPixels::colourBounds(image, Qt::blue), card.height());
    // The photo side is 0.22 × 270 = 59.4. The ring takes 1.62 all round, leaving a blue disc
    // 56.16 across whose top is at 248.38.
    EXPECT_NEAR(photo.center().x(), 240, 1.5);
    EXPECT_NEAR(photo.y() + photo.height(), 250 - 0.006 * base, 1.5);
    EXPECT_NEAR(photo.height(), column.photoSide - 0.012 * base, 2);
    // Half the ring's 1.62 width below the top, so the middle of the stroke is read, where edge
    // smoothing touches the colour least.
    const QColor ring = CardPixels::at(image, 240, 250 - 0.003 * base);
    EXPECT_NEAR(ring.red(), trim.red(), 40);
    EXPECT_NEAR(ring.blue(), trim.blue(), 40);
    // A transparent corner of the square the circle sits in: the photo is clipped round.
    EXPECT_EQ(CardPixels::at(image, 240 - column.photoSide / 2 + 2, 248).alpha(), 0);

    // The underline: trim-coloured, below the name's baseline by its descent and 1 % of the base.
    const double nameBaseline = 250 - column.photoSide - column.photoGap - column.rows[0].line.height();
    const double barBottom = nameBaseline - column.nameDescent - 0.01 * base;
    // Read 0.81 above the bar's lower edge, so that the sample lies within the bar and not on its
    // border.
    const QColor bar = CardPixels::at(image, 240, barBottom + 0.003 * base);
    EXPECT_NEAR(bar.red(), trim.red(), 40);
    EXPECT_NEAR(bar.green(), trim.green(), 40);
    EXPECT_NEAR(bar.blue(), trim.blue(), 40);
}
