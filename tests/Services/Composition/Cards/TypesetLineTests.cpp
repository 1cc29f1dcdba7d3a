/*
 * Typesets short lines with TypesetLine::make and checks the numbers it reports, first alone and
 * then against the pixels that draw leaves on a card. The measuring tests mostly compare ratios,
 * differences and bounds, so they do not depend on exact glyph metrics. The drawing tests paint in
 * an inner scope, which ends the painter before typesetInk scans the image for its inked box. A
 * line's y runs up from the card's bottom edge while image rows run down, so the checks convert
 * with the card's height minus y.
 */
#include "Services/Composition/Cards/TypesetLine.h"

#include "Platform/Fonts.h"
#include "Services/Composition/Cards/CardCanvas.h"

#include <QPainter>
#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// The inked box of an image, in device pixels; empty when nothing is drawn.
QRect typesetInk(const QImage& image)
{
    // A default QRect is null, and uniting with it gives the other rectangle, so the first inked
    // pixel sets the box without pulling in the origin.
    QRect box;
    // Alpha must exceed 64 of 255, which leaves faint antialiased edges out of the box, while a
    // solid pixel drawn at half opacity, about 128, still counts.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 64)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(TypesetLineTest, measuresAtCardResolution)
{
    const QFont font = Fonts::system(100, QFont::Normal);
    const TypesetLine line = TypesetLine::make(QStringLiteral("Hxg"), font, Qt::white, 0);
    EXPECT_DOUBLE_EQ(line.pointSize(), 100);
    // Inter's ascender and descender are 0.97 and 0.24 of its size: the 72-dpi image makes the
    // size pixels, where a 96-dpi screen would make them a third larger.
    EXPECT_NEAR(line.ascent, 97, 3);
    EXPECT_NEAR(line.descent, 24, 3);
    EXPECT_NEAR(line.height(), line.ascent + line.descent, 1e-9);
    EXPECT_GT(line.width, 150);
    EXPECT_LT(line.width, line.typographicWidth) << "side bearings are left out";
    // The H has a blank margin on its left, so its ink starts to the right of the line's origin.
    EXPECT_GT(line.opticalLeft, 0);
}

TEST(TypesetLineTest, fractionalSizesAreKept)
{
    const auto widthAt = [](double size) {
        return TypesetLine::make(QStringLiteral("Springfield"), Fonts::system(size, QFont::Normal), Qt::white, 0);
    };
    const TypesetLine whole = widthAt(40);
    const TypesetLine half = widthAt(40.5);
    EXPECT_DOUBLE_EQ(half.pointSize(), 40.5);
    // 40.5 / 40 is 1.0125, while a size rounded up to 41 would give 1.025, well outside the
    // tolerance of 0.002.
    EXPECT_NEAR(half.width / whole.width, 40.5 / 40, 0.002) << "the text engine would have set 41";
    EXPECT_NEAR(half.typographicWidth / whole.typographicWidth, 40.5 / 40, 0.002);
    EXPECT_NEAR(half.ascent / whole.ascent, 40.5 / 40, 0.002);
}

// A card with no area asks for text a fraction of a pixel high; the font engines find no glyphs
// there, and searching every installed font for each character once took minutes per line.
TEST(TypesetLineTest, textBelowAPixelHighMeasuresAsTheSameTextScaledDown)
{
    const auto lineAt = [](double size) {
        return TypesetLine::make(QStringLiteral("12 Elm Street, Springfield"), Fonts::system(size, QFont::Normal),
                                 Qt::white, 0);
    };
    const TypesetLine tiny = lineAt(0.45);
    const TypesetLine normal = lineAt(45);
    // 0.45 / 45 is 0.01, and the tolerance of 0.0005 lets the ratio be off by five percent.
    EXPECT_NEAR(tiny.typographicWidth / normal.typographicWidth, 0.01, 0.0005);
    EXPECT_NEAR(tiny.ascent / normal.ascent, 0.01, 0.0005);
}

TEST(TypesetLineTest, letterSpacingWidensEveryGap)
{
    const QFont font = Fonts::system(40, QFont::Normal);
    const TypesetLine tight = TypesetLine::make(QStringLiteral("ABCDE"), font, Qt::white, 0);
    const TypesetLine spaced = TypesetLine::make(QStringLiteral("ABCDE"), font, Qt::white, 6);
    // The inked width ends at the E, so the spacing after it does not show: 24 pixels more. The
    // typographic width counts the spacing after each letter, the last included: 30 more.
    EXPECT_NEAR(spaced.width - tight.width, 4 * 6, 1.0) << "four gaps between five letters";
    EXPECT_NEAR(spaced.typographicWidth - tight.typographicWidth, 5 * 6, 1.0);
    EXPECT_EQ(spaced.kern, 6);
    EXPECT_EQ(spaced.font, font) << "the line keeps the font it was given";
}

TEST(TypesetLineTest, measuresAlikeOnWorkerThreads)
{
    const QFont font = Fonts::named(QStringLiteral("Didot-Bold"), 33.3).value();
    const TypesetLine here = TypesetLine::make(QStringLiteral("Price upon request"), font, Qt::white, 1.5);
    std::vector<double> widths(4);
    {
        // The threads join when this scope closes, so the widths are complete before they are
        // read. Each worker writes its own element and the vector is not resized, so no lock is
        // needed.
        std::vector<std::jthread> workers;
        for (size_t i = 0; i < widths.size(); ++i)
            workers.emplace_back([&, i] {
                for (int round = 0; round < 5; ++round)
                    widths[i] = TypesetLine::make(QStringLiteral("Price upon request"), font, Qt::white, 1.5).width;
            });
    }
    for (double width : widths)
        EXPECT_DOUBLE_EQ(width, here.width);
}

TEST(TypesetLineTest, emptyTextHasNoWidth)
{
    const TypesetLine line = TypesetLine::make(QString(), Fonts::system(30, QFont::Normal), Qt::white, 2);
    EXPECT_EQ(line.width, 0);
    EXPECT_EQ(line.typographicWidth, 0);
    EXPECT_GT(line.height(), 0);
    // Index 3 lies past the end of the empty text, and the offset must still come back as 0.
    EXPECT_EQ(line.offsetForIndex(3), 0);
}

TEST(TypesetLineTest, offsetsRunAlongTheAdvance)
{
    const TypesetLine line =
        TypesetLine::make(QStringLiteral("Open house"), Fonts::system(30, QFont::Normal), Qt::white, 2);
    EXPECT_EQ(line.offsetForIndex(0), 0);
    double previous = 0;
    // The index runs up to and including the text's length, the position after the last letter, so
    // previous ends as the whole advance.
    for (int i = 1; i <= line.text.size(); ++i) {
        EXPECT_GT(line.offsetForIndex(i), previous) << i;
        previous = line.offsetForIndex(i);
    }
    EXPECT_NEAR(previous, line.typographicWidth, 1.0);
}

TEST(TypesetLineTest, drawsWhereItMeasuresInCardCoordinates)
{
    QImage card = CardCanvas::make(QSizeF(400, 200));
    const TypesetLine line =
        TypesetLine::make(QStringLiteral("Hxg"), Fonts::system(60, QFont::Bold), QColor(255, 0, 0), 3);
    {
        QPainter painter(&card);
        CardCanvas::prepare(painter);
        // The baseline is 80 up from the bottom, which on a card 200 high is row 120.
        line.draw(painter, 50, 80, card.height());
    }
    const QRect ink = typesetInk(card);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.left(), 50 + line.opticalLeft, 1.5);
    EXPECT_NEAR(ink.width(), line.width, 2);
    // The H must reach at least 0.6 of the size, 36 pixels, above the baseline: row 84 or higher
    // up.
    EXPECT_LE(ink.top(), 200 - 80 - 0.6 * 60) << "the H rises from the baseline at y 80";
    EXPECT_GE(ink.top(), 200 - 80 - line.ascent);
    EXPECT_GT(ink.bottom(), 200 - 80) << "the g descends below it";
    EXPECT_LE(ink.bottom(), 200 - 80 + line.descent + 1);
    // Two pixels in from the left edge lies inside the bold stem, so the colour is read from solid
    // ink and not from an antialiased edge.
    EXPECT_EQ(card.pixelColor(ink.left() + 2, ink.center().y()).red(), 255);
}

TEST(TypesetLineTest, drawsAtAnOpacity)
{
    QImage card = CardCanvas::make(QSizeF(200, 100));
    const TypesetLine line = TypesetLine::make(QStringLiteral("I"), Fonts::system(80, QFont::Black), Qt::white, 0);
    {
        QPainter painter(&card);
        line.draw(painter, 20, 20, card.height(), 0.5);
    }
    const QRect ink = typesetInk(card);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(card.pixelColor(ink.center()).alpha(), 128, 3);
}

// Every character, colour emoji included, is drawn where the line's offsets put it: each
// grapheme set alone and drawn at its offset inks a box clear of its neighbours', and the line
// drawn whole inks exactly what its width says. A line is measured before it is drawn, as every
// caption is, so a measure that upsets the next shaping shows.
TEST(TypesetLineTest, emojiTakeTheirOwnPlaceInTheLine)
{
    const auto inkAt = [](const TypesetLine& line, double x) {
        QImage card = CardCanvas::make(QSizeF(900, 160));
        {
            QPainter painter(&card);
            CardCanvas::prepare(painter);
            line.draw(painter, x, 50, card.height());
        }
        return typesetInk(card);
    };
    for (const char* text : {"\U0001F3E1 Sunny living room", "Sunny living room \u2728", "\u2728\U0001F3E1 Den \U0001F3E1"}) {
        for (const auto& [size, weight] : {std::pair{36.72, QFont::ExtraBold}, std::pair{20.0, QFont::Normal}}) {
            SCOPED_TRACE(::testing::Message() << text << " at " << size);
            const QFont font = Fonts::system(size, weight);
            const TypesetLine line = TypesetLine::make(QString::fromUtf8(text), font, Qt::white, 0.02 * size);
            const QRect whole = inkAt(line, 20);
            ASSERT_FALSE(whole.isEmpty());
            EXPECT_NEAR(whole.left(), 20 + line.opticalLeft, 2);
            // QRect::right() is the last column inside the box, so one is added to compare it with
            // an edge.
            EXPECT_NEAR(whole.right() + 1, 20 + line.opticalLeft + line.width, 2);

            QRect previous;
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, line.text);
            // U+1F3E1 takes two UTF-16 units, so the line is walked by grapheme. toNextBoundary
            // returns -1 past the end, which stops the loop.
            for (int start = 0, end = int(graphemes.toNextBoundary()); end > 0;
                 start = end, end = int(graphemes.toNextBoundary())) {
                const QString piece = line.text.mid(start, end - start);
                // A space leaves no ink and would fail the check for an empty box below.
                if (piece.trimmed().isEmpty())
                    continue;
                const QRect ink = inkAt(TypesetLine::make(piece, font, Qt::white, 0.02 * size), 20 + line.offsetForIndex(start));
                ASSERT_FALSE(ink.isEmpty()) << piece.toStdString();
                EXPECT_TRUE(whole.contains(ink.adjusted(1, 1, -1, -1))) << piece.toStdString();
                // Neighbours may share up to two columns, for rounded edges. previous is the last
                // piece that left ink, as spaces are skipped.
                if (!previous.isEmpty())
                    EXPECT_GE(ink.left(), previous.right() - 1) << piece.toStdString() << " is drawn over the one before";
                previous = ink;
            }
        }
    }
}

}  // namespace
