/*
 * Breaks text into typeset lines for a frame width and checks the breaks, the total height and the
 * placement. Line widths depend on the system font, so the tests compare lines with the width and
 * with each other instead of expecting fixed break positions. A paragraph is made first, and its
 * lines are then placed in a frame whose top is y plus height, since y grows upwards.
 */
#include "Services/Composition/Cards/CardParagraph.h"

#include "Platform/Fonts.h"

#include <gtest/gtest.h>

namespace {

const QString paragraphText
    = QStringLiteral("BROKERED BY HARBOR & VINE REALTY  ·  LIC. 01234567  ·  EACH OFFICE IS INDEPENDENTLY OWNED");

}  // namespace

TEST(CardParagraphTest, wrapsAtSpacesIntoLinesNoWiderThanTheFrame)
{
    const QFont font = Fonts::system(20, QFont::Normal);
    const double width = 300;
    const CardParagraph paragraph = CardParagraph::make(paragraphText, font, Qt::white, 0.6, width);
    ASSERT_GT(paragraph.lines.size(), 1);
    QStringList words;
    for (const TypesetLine& line : paragraph.lines) {
        EXPECT_LE(line.typographicWidth, width) << line.text.toStdString();
        EXPECT_EQ(line.text, line.text.trimmed());
        EXPECT_EQ(line.kern, 0.6);
        words += line.text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    // Comparing words and not the raw text lets the double spaces around the dots vanish at a
    // break, while a lost, repeated or reordered word still fails.
    EXPECT_EQ(words, paragraphText.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    // Greedy: the next line's first word would not have fitted on the line before.
    for (qsizetype i = 1; i < paragraph.lines.size(); ++i) {
        const QString joined
            = paragraph.lines[i - 1].text + QLatin1Char(' ') + paragraph.lines[i].text.section(' ', 0, 0);
        EXPECT_GT(TypesetLine::make(joined, font, Qt::white, 0.6).typographicWidth, width);
    }

    const CardParagraph one = CardParagraph::make(QStringLiteral("Short"), font, Qt::white, 0, width);
    ASSERT_EQ(one.lines.size(), 1);
    // With one line there is no gap, so no spacing is counted.
    EXPECT_DOUBLE_EQ(one.height(), one.lines.first().height());
}

TEST(CardParagraphTest, aWordWiderThanTheFrameIsCutRatherThanSetBeyondIt)
{
    const QFont font = Fonts::system(20, QFont::Normal);
    const CardParagraph paragraph = CardParagraph::make(
        QStringLiteral("go https://harborandvinerealtygroup.example/agents"), font, Qt::white, 0, 120);
    ASSERT_GE(paragraph.lines.size(), 3);
    QString rejoined;
    for (const TypesetLine& line : paragraph.lines) {
        EXPECT_LE(line.typographicWidth, 120) << line.text.toStdString();
        rejoined += line.text;
    }
    // The space after "go" is gone, so a break fell there, and the address was cut into pieces
    // without losing a character.
    EXPECT_EQ(rejoined, QStringLiteral("gohttps://harborandvinerealtygroup.example/agents"));
}

TEST(CardParagraphTest, linesArePlacedFromTheFramesTopWithTheirSpacing)
{
    const QFont font = Fonts::system(20, QFont::Normal);
    const CardParagraph paragraph = CardParagraph::make(paragraphText, font, Qt::white, 0, 300);
    EXPECT_NEAR(paragraph.lineSpacing, 0.14 * 20, 1e-6);
    // Starts one spacing below zero because n lines have only n − 1 gaps.
    double expected = -paragraph.lineSpacing;
    for (const TypesetLine& line : paragraph.lines)
        expected += line.height() + paragraph.lineSpacing;
    EXPECT_NEAR(paragraph.height(), expected, 1e-9);

    const QRectF frame(50, 100, 300, std::ceil(paragraph.height()));
    const QList<BrandedCards::PlacedPiece> left = paragraph.placed(frame, CardParagraph::Alignment::left);
    const QList<BrandedCards::PlacedPiece> centred = paragraph.placed(frame, CardParagraph::Alignment::center);
    ASSERT_EQ(left.size(), paragraph.lines.size());
    // A placed line's y is its baseline: adding the ascent reaches the line's top, and subtracting
    // the descent its lower edge.
    EXPECT_NEAR(left.first().y + left.first().line.ascent, frame.y() + frame.height(), 1e-9);
    EXPECT_GE(left.last().y - left.last().line.descent, frame.y() - 1e-9);
    for (qsizetype i = 0; i < left.size(); ++i) {
        EXPECT_EQ(left[i].x, 50);
        // The frame runs from 50 to 350, so its middle is 200.
        EXPECT_NEAR(centred[i].x + centred[i].line.typographicWidth / 2, 200, 1e-9);
        EXPECT_EQ(centred[i].y, left[i].y);
        if (i > 0) {
            EXPECT_NEAR(left[i - 1].y - left[i - 1].line.descent - paragraph.lineSpacing - left[i].line.ascent,
                        left[i].y, 1e-9);
        }
    }
}
