/*
 * Checks how fittedLines fits a text to a width: a line that fits stays whole, otherwise it is
 * broken in two at a comma, and what is still too wide is shrunk. The room given is mostly a share
 * of a measured width, so the cases don't depend on fixed glyph widths.
 */
#include "Services/Composition/Cards/BrandedCards.h"

#include "Platform/Fonts.h"

#include <gtest/gtest.h>

namespace {

using BrandedCards::fittedLines;

class CardFittingTest : public ::testing::Test {
protected:
    QList<TypesetLine> fit(const QString& text, double maxWidth) const
    {
        return fittedLines(text, m_font, Qt::white, maxWidth, 0.03);
    }
    // The kern is in points here but a share of the size in fit; 0.03 × 40 = 1.2 makes both agree
    // at full size.
    double widthOf(const QString& text) const { return TypesetLine::make(text, m_font, Qt::white, 0.03 * 40).width; }

    const QFont m_font = Fonts::system(40, QFont::DemiBold);
};

TEST_F(CardFittingTest, aLineThatFitsStaysWhole)
{
    const QString text = QStringLiteral("12 Elm Street, Springfield");
    // The room equals the line's width exactly, so the limit is inclusive.
    const QList<TypesetLine> lines = fit(text, widthOf(text));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].text, text);
    EXPECT_DOUBLE_EQ(lines[0].pointSize(), 40);
    EXPECT_DOUBLE_EQ(lines[0].kern, 1.2);
    EXPECT_EQ(lines[0].color, QColor(Qt::white));
}

TEST_F(CardFittingTest, breaksAtTheCommaThatLeavesTheNarrowestWiderHalf)
{
    const QString text = QStringLiteral("12 Elm Street, Springfield, IL");
    // Breaking at the second comma would leave "12 Elm Street, Springfield" as the wider half, so
    // the first comma wins.
    const QList<TypesetLine> lines = fit(text, widthOf(text) * 0.75);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].text, QStringLiteral("12 Elm Street"));
    EXPECT_EQ(lines[1].text, QStringLiteral("Springfield, IL"));
    EXPECT_DOUBLE_EQ(lines[0].pointSize(), 40);
    EXPECT_DOUBLE_EQ(lines[1].pointSize(), 40);
}

TEST_F(CardFittingTest, ofEqualBreaksTheEarlierWins)
{
    const QString text = QStringLiteral("ab, ab, ab");
    const QList<TypesetLine> lines = fit(text, widthOf(QStringLiteral("ab, ab")));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].text, QStringLiteral("ab"));
    EXPECT_EQ(lines[1].text, QStringLiteral("ab, ab"));
}

TEST_F(CardFittingTest, brokenHalvesShrinkTogether)
{
    const QString text = QStringLiteral("1200 Northwest Longwood Avenue, Springfield");
    const double wider = widthOf(QStringLiteral("1200 Northwest Longwood Avenue"));
    // With room for 0.83 of the wider half, 0.85 is too wide and 0.80 fits. The shorter half takes
    // the same factor although it needs none.
    const QList<TypesetLine> lines = fit(text, wider * 0.83);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_DOUBLE_EQ(lines[0].pointSize(), 40 * 0.80);
    EXPECT_DOUBLE_EQ(lines[1].pointSize(), 40 * 0.80);
    EXPECT_DOUBLE_EQ(lines[0].kern, 0.03 * 40 * 0.80);
    EXPECT_LE(lines[0].width, wider * 0.83);
}

TEST_F(CardFittingTest, shrinksInFivePercentStepsThenGivesUpAtThirty)
{
    const QString text = QStringLiteral("Waterfront estate with private dock");
    const double whole = widthOf(text);
    const struct {
        double room;
        // Room 0.34 misses the 0.35 step and takes 0.30. Room 0.05 also gets 0.30, so a line can
        // come back wider than maxWidth.
        double factor;
    } cases[] = {{0.97, 0.95}, {0.62, 0.60}, {0.36, 0.35}, {0.34, 0.30}, {0.05, 0.30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        const QList<TypesetLine> lines = fit(text, whole * c.room);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines[0].text, text);
        EXPECT_NEAR(lines[0].pointSize(), 40 * c.factor, 1e-9);
    }
}

TEST_F(CardFittingTest, neverEmpty)
{
    EXPECT_EQ(fit(QString(), 0).size(), 1);
    // Breaking at the comma leaves two empty halves, and both are kept.
    EXPECT_EQ(fit(QStringLiteral(", "), 0).size(), 2);
}

}  // namespace
