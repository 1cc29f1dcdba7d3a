/*
 * Renders card backgrounds into off-screen images and checks single pixels, whole frames and a
 * reference sheet. Themes from backgroundTheme are drawn by backgroundFrame, while gradientFrame
 * draws a bare gradient that also serves as the sweep test's baseline. Time, angle and size are
 * plain arguments, and the equality tests rely on equal arguments giving equal frames. Single
 * points are read through backgroundPixel, which counts y from the bottom, whereas the full scans
 * use the image's own rows.
 */
#include "Services/Composition/Cards/CardBackgrounds.h"

#include "Services/Composition/Cards/CardCanvas.h"
#include "Services/Composition/Cards/CardColor.h"
#include "support/ScreenshotMatch.h"
#include "support/TestFixtures.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <numbers>

namespace {

BrandingTheme backgroundTheme(CardBackground background, CardBackgroundMode mode = CardBackgroundMode::brand)
{
    BrandingTheme theme;
    theme.primaryColorHex = QStringLiteral("#1F3A5F");
    theme.accentColorHex = QStringLiteral("#C9A227");
    theme.background = background;
    theme.backgroundMode = mode;
    return theme;
}

QImage backgroundFrame(const BrandingTheme& theme, double time, QSize size = {160, 90})
{
    QImage image = CardCanvas::make(size);
    QPainter painter(&image);
    CardCanvas::prepare(painter);
    BrandedCards::drawBackground(theme, time, size, painter);
    return image;
}

QImage gradientFrame(const QList<QColor>& colors, double angle, QSize size = {160, 90})
{
    QImage image = CardCanvas::make(size);
    QPainter painter(&image);
    CardCanvas::prepare(painter);
    BrandedCards::drawLinearGradient(colors, angle, size, painter);
    return image;
}

// A pixel by card coordinates: origin bottom left, y up.
QRgb backgroundPixel(const QImage& image, int x, int y)
{
    // Image row 0 is the top, so on a 90-pixel card y = 0 reads row 89 and y = 89 reads row 0.
    return image.pixel(x, image.height() - 1 - y);
}

int backgroundBrightness(QRgb pixel)
{
    // The sum runs from 0 to 765, so a tolerance of 6 on it is about 2 per channel.
    return qRed(pixel) + qGreen(pixel) + qBlue(pixel);
}

bool backgroundIsUniform(const QImage& image, QRgb expected)
{
    // The comparison includes alpha, which qRgb sets to 255, so a fill of the right colour that is
    // partly transparent also fails.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != expected)
                return false;
    return true;
}

TEST(CardBackgroundsTest, plainModesFillTheCardWhateverTheBackgroundAndTime)
{
    for (double time : {0.0, 2.5, 17.0}) {
        EXPECT_TRUE(backgroundIsUniform(
            backgroundFrame(backgroundTheme(CardBackground::aurora, CardBackgroundMode::black), time), qRgb(0, 0, 0)))
            << time;
        EXPECT_TRUE(backgroundIsUniform(
            backgroundFrame(backgroundTheme(CardBackground::bokeh, CardBackgroundMode::white), time),
            qRgb(255, 255, 255)))
            << time;
    }
}

TEST(CardBackgroundsTest, everyBrandBackgroundCoversTheCardAndAllButMinimalMoveWithTime)
{
    for (CardBackground background : enumAllCases<CardBackground>()) {
        const QImage early = backgroundFrame(backgroundTheme(background), 0.4);
        const QImage later = backgroundFrame(backgroundTheme(background), 2.1);
        bool opaque = true;
        for (int y = 0; y < early.height(); ++y)
            for (int x = 0; x < early.width(); ++x)
                opaque = opaque && qAlpha(early.pixel(x, y)) == 255;
        EXPECT_TRUE(opaque) << int(background);
        // Minimal has to give equal frames at 0.4 and 2.1 and the other cases different ones, so a
        // new enum case that stands still fails here.
        EXPECT_EQ(early == later, background == CardBackground::minimal) << int(background);
    }
}

TEST(CardBackgroundsTest, unreadableColoursFallBackToDarkGreyAndWhite)
{
    BrandingTheme unreadable = backgroundTheme(CardBackground::minimal);
    unreadable.primaryColorHex = QStringLiteral("navy");
    // 0.07 × 255 = 17.85 rounds to 18, which is 0x12.
    BrandingTheme grey = backgroundTheme(CardBackground::minimal);
    grey.primaryColorHex = QStringLiteral("#121212");  // 0.07 of full white
    EXPECT_EQ(backgroundFrame(unreadable, 1), backgroundFrame(grey, 1));

    BrandingTheme noAccent = backgroundTheme(CardBackground::softGlow);
    noAccent.accentColorHex = QStringLiteral("#GG0000");
    BrandingTheme white = backgroundTheme(CardBackground::softGlow);
    white.accentColorHex = QStringLiteral("#FFFFFF");
    EXPECT_EQ(backgroundFrame(noAccent, 1), backgroundFrame(white, 1));
}

TEST(CardBackgroundsTest, linearGradientRunsCounterClockwiseFromTheXAxisInCardCoordinates)
{
    const QList<QColor> redToBlue = {Qt::red, Qt::blue};
    const QImage across = gradientFrame(redToBlue, 0);
    EXPECT_GT(qRed(backgroundPixel(across, 0, 45)), 200);
    EXPECT_GT(qBlue(backgroundPixel(across, 159, 45)), 200);

    // A quarter turn up: red at the card's bottom, which is the image's last line.
    const QImage upwards = gradientFrame(redToBlue, std::numbers::pi / 2);
    // The bottom edge is only 45 pixels from the centre, so red there is about 255 × (0.5 + 45 /
    // 183.6) = 190. The limit of 200 used above would fail, hence the comparison between channels.
    EXPECT_GT(qRed(backgroundPixel(upwards, 80, 0)), qBlue(backgroundPixel(upwards, 80, 0)));
    EXPECT_GT(qBlue(backgroundPixel(upwards, 80, 89)), qRed(backgroundPixel(upwards, 80, 89)));

    // The stops lie half a diagonal either side of the centre, so the centre is halfway.
    const QRgb centre = backgroundPixel(across, 80, 45);
    EXPECT_NEAR(qRed(centre), 128, 3);
    EXPECT_NEAR(qBlue(centre), 128, 3);
    // 80 / 183.6 = 0.436, so red is about 255 × 0.936 = 239 at the edge, short of full red.
    EXPECT_NEAR(qRed(backgroundPixel(across, 0, 45)), 255 * (0.5 + 80 / std::hypot(160, 90)), 3)
        << "the left edge is 80 of the 91.8 pixels from the centre to the first stop";
}

TEST(CardBackgroundsTest, minimalGrainTilesFromTheCardsBottomLeftCorner)
{
    BrandingTheme theme = backgroundTheme(CardBackground::minimal);
    theme.primaryColorHex = QStringLiteral("#C04080");
    // The card exceeds the 128-pixel tile both ways, so the repeats at x = 128 and 256 and at y =
    // 128 fall inside it.
    const QImage frame = backgroundFrame(theme, 0, {300, 200});
    // Odd cells of the tile are empty, so the fill shows through unchanged.
    EXPECT_EQ(backgroundPixel(frame, 1, 0), qRgb(0xC0, 0x40, 0x80));
    const QRgb grained = backgroundPixel(frame, 0, 0);
    EXPECT_NE(grained, qRgb(0xC0, 0x40, 0x80));
    // 0.95 × 192 + 0.05 × 16 = 183.2 against a bare fill of 192, so a tolerance of 3 still tells
    // grain from no grain.
    EXPECT_NEAR(qRed(grained), 0.95 * 0xC0 + 0.05 * 16, 3) << "the tile's first grey, at five per cent";
    EXPECT_EQ(backgroundPixel(frame, 128, 0), grained);
    EXPECT_EQ(backgroundPixel(frame, 0, 128), grained);
    EXPECT_EQ(backgroundPixel(frame, 256, 128), grained);
}

TEST(CardBackgroundsTest, grainTileIsMadeOnceWithGreyOnEveryOtherPixel)
{
    const QImage& tile = BrandedCards::grainTile();
    ASSERT_EQ(tile.size(), QSize(128, 128));
    // Equal addresses show that the second call hands back the same image and not a rebuilt copy.
    EXPECT_EQ(&tile, &BrandedCards::grainTile());
    EXPECT_EQ(backgroundPixel(tile, 0, 0), qRgb(16, 16, 16));
    EXPECT_EQ(backgroundPixel(tile, 1, 0), qRgba(0, 0, 0, 0));
    EXPECT_EQ(backgroundPixel(tile, 2, 0), qRgb(166, 166, 166));
    EXPECT_EQ(qAlpha(backgroundPixel(tile, 1, 1)), 255);
    // The grey pixels probed have an even x + y, such as (1, 1); here 0 + 127 is odd, so the cell
    // is empty.
    EXPECT_EQ(qAlpha(backgroundPixel(tile, 0, 127)), 0);
}

TEST(CardBackgroundsTest, sweepSheenLightsOnlyWhereItsBandCrossesTheCard)
{
    const BrandingTheme theme = backgroundTheme(CardBackground::sweep);
    const QColor primary = *CardColor::fromHex(theme.primaryColorHex);
    // This repeats the sweep's base without the sheen: a gradient at 75 degrees (1.309 radians)
    // from 1.2 to 0.3 times the primary's brightness, lighter at the bottom. If the sweep's own
    // gradient changes, these numbers have to follow.
    const QImage plain = gradientFrame(
        {CardColor::scaledBrightness(primary, 1.2), CardColor::scaledBrightness(primary, 0.3)}, 1.3089969389957472);
    const auto close = [](QRgb a, QRgb b) { return std::abs(backgroundBrightness(a) - backgroundBrightness(b)) <= 6; };

    // At the start the band is still off the card.
    const QImage start = backgroundFrame(theme, 0);
    EXPECT_TRUE(close(backgroundPixel(start, 0, 89), backgroundPixel(plain, 0, 89)));
    EXPECT_TRUE(close(backgroundPixel(start, 80, 45), backgroundPixel(plain, 80, 45)));

    // Halfway through its crossing the band lights the centre, not the corners.
    const QImage middle = backgroundFrame(theme, 1.5);
    EXPECT_GT(backgroundBrightness(backgroundPixel(middle, 80, 45)),
              backgroundBrightness(backgroundPixel(plain, 80, 45)) + 30);
    EXPECT_TRUE(close(backgroundPixel(middle, 0, 89), backgroundPixel(plain, 0, 89)));

    // Its centre just past the top-left corner: only that corner is lit, never the rest of the card.
    const QImage entering = backgroundFrame(theme, 0.46875);
    EXPECT_GT(backgroundBrightness(backgroundPixel(entering, 0, 89)),
              backgroundBrightness(backgroundPixel(plain, 0, 89)) + 15);
    EXPECT_TRUE(close(backgroundPixel(entering, 80, 45), backgroundPixel(plain, 80, 45)));
    EXPECT_TRUE(close(backgroundPixel(entering, 159, 0), backgroundPixel(plain, 159, 0)));
}

TEST(CardBackgroundsTest, backgroundsMatchTheReference)
{
    // Four cells across and two down are filled in enum order: index 5 goes to column 1, row 1, at
    // (96, 54). A ninth case would land at y = 108, below the sheet, and reordering the enum moves
    // cells away from their places in the reference.
    constexpr QSize cell(96, 54);
    QImage sheet(cell.width() * 4, cell.height() * 2, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    {
        QPainter painter(&sheet);
        int index = 0;
        for (CardBackground background : enumAllCases<CardBackground>()) {
            painter.drawImage(QPoint(index % 4 * cell.width(), index / 4 * cell.height()),
                              backgroundFrame(backgroundTheme(background), 1.5, cell));
            ++index;
        }
    }
    EXPECT_TRUE(matchesScreenshot(
        sheet, TestFixtures::path(QStringLiteral("/../Services/Composition/Cards/goldens/CardBackgrounds.png"))));
}

}  // namespace
