/*
 * Draws hit texts in their three looks, slam, block and editorial, and checks them by counting and
 * locating pixels of known colours. RirivHitText::render is the way in that tidies the texts,
 * rejects blank titles and unusable frames, and passes on to the function for the look; the other
 * tests mostly call those functions directly with text already in capitals. The expected sizes are
 * fractions of the frame, 540 wide in most tests. OverlayRenderer::trimColor gives the colour that
 * marks emphasis in slam and editorial and fills the boxes in block.
 */
#include "Services/Composition/Cards/RirivHitText.h"

#include "Services/Composition/Cards/OverlayRenderer.h"
#include "support/CardPixels.h"
#include "support/ScreenshotMatch.h"
#include "support/TestFixtures.h"

#include <QDir>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

// The shorter side is 540, the base of nearly all the sums below.
const QSizeF kHitFrame(540, 960);

// How many opaque-ish pixels are close to a colour.
int hitPixelsNear(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The alpha limit keeps soft edges and shadows out of the count, and each channel may
            // be off by at most 19.
            if (pixel.alpha() > 240 && std::abs(pixel.red() - colour.red()) < 20 &&
                std::abs(pixel.green() - colour.green()) < 20 && std::abs(pixel.blue() - colour.blue()) < 20)
                ++count;
        }
    return count;
}

BrandingTheme themeWithAccent(const char* hex)
{
    BrandingTheme theme;
    theme.accentColorHex = QString::fromLatin1(hex);
    return theme;
}

// Bands of rows that hold a pixel passing the test: one per line of a stacked text.
int bandsOf(const QImage& image, const std::function<bool(const QColor&)>& passes)
{
    int bands = 0;
    // A band starts only where a row with a match follows one without. Rows of no, yes, yes, no,
    // yes give two bands, so lines must have at least one row without a match between them to be
    // counted separately.
    bool inBand = false;
    for (int y = 0; y < image.height(); ++y) {
        bool hit = false;
        // Stops at the first match, since one pixel settles the row.
        for (int x = 0; x < image.width() && !hit; ++x)
            hit = passes(image.pixelColor(x, y));
        bands += hit && !inBand ? 1 : 0;
        inBand = hit;
    }
    return bands;
}

bool opaqueWhite(const QColor& pixel)
{
    return pixel.alpha() > 240 && pixel.red() > 235 && pixel.green() > 235 && pixel.blue() > 235;
}

// The same limits as in hitPixelsNear, but for a single pixel, so that it can serve as the test in
// bandsOf.
bool near(const QColor& pixel, const QColor& colour)
{
    return pixel.alpha() > 240 && std::abs(pixel.red() - colour.red()) < 20 &&
           std::abs(pixel.green() - colour.green()) < 20 && std::abs(pixel.blue() - colour.blue()) < 20;
}

// The mean row of the light ink (fill, not outline or shadow) in a vertical strip: where the text
// sits at that side.
double inkRow(const QImage& image, int fromX, int toX)
{
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = fromX; x < toX; ++x)
            if (const QColor pixel = image.pixelColor(x, y); pixel.alpha() > 240 && pixel.lightness() > 100) {
                sum += y;
                ++count;
            }
    // Every ordered comparison with NaN is false, so a strip without ink fails the checks that use
    // it instead of passing as row 0.
    return count ? sum / count : std::numeric_limits<double>::quiet_NaN();
}

int pixelsIn(const QImage& image, const QRect& area, const QColor& colour)
{
    return hitPixelsNear(image.copy(area), colour);
}

// Long enough to need two lines in both slam and block at the 540 wide frame.
const QString kLongTitle = QStringLiteral("FOUR BEDROOM COLONIAL WITH HEATED POOL AND GUEST HOUSE");

}  // namespace

TEST(RirivHitTextTest, anEmptyTitleDrawsNothing)
{
    EXPECT_TRUE(RirivHitText::editorial(QString(), QStringLiteral("SUB"), BrandingTheme(), kHitFrame, false).isNull());
}

TEST(RirivHitTextTest, editorialTextIsFramedByItsMarginsAndFitsTheFrame)
{
    const double s = 540;
    const QImage title = RirivHitText::editorial(QStringLiteral("JUST LISTED"), std::nullopt, BrandingTheme(),
                                                 kHitFrame, false);
    ASSERT_FALSE(title.isNull());
    EXPECT_EQ(title.format(), QImage::Format_ARGB32_Premultiplied);
    // Two margins of 16.2 and one line of 27 points: the height has to lie between 54 and 75.6,
    // which leaves no room for a second line.
    EXPECT_GT(title.height(), 2 * 0.03 * s + 0.05 * s * 0.8);
    EXPECT_LT(title.height(), 2 * 0.03 * s + 0.05 * s * 1.6);
    EXPECT_LT(title.pixelColor(0, 0).alpha(), 8);  // corners: at most a trace of shadow

    const QImage withSubtitle = RirivHitText::editorial(QStringLiteral("JUST LISTED"), QStringLiteral("OPEN SUNDAY"),
                                                        BrandingTheme(), kHitFrame, false);
    // A subtitle adds a gap of 8.64 and a line of 14.04 points, so at least 19.9 pixels.
    EXPECT_GT(withSubtitle.height(), title.height() + 0.016 * s + 0.026 * s * 0.8);

    // The longest address still fits the frame with its margins.
    const QImage address = RirivHitText::editorial(QStringLiteral("1234 LONG MEADOW ROAD, SPRINGFIELD HEIGHTS, MA"),
                                                   std::nullopt, BrandingTheme(), kHitFrame, false);
    // The text may take 453.6 pixels and the margins add 32.4, about 486 in all.
    EXPECT_LE(address.width(), std::ceil(0.84 * 540 + 2 * 0.03 * s) + 1);
}

TEST(RirivHitTextTest, anEmphasisedTitleIsInTheTrimColourOverAShadow)
{
    BrandingTheme theme;
    theme.accentColorHex = QStringLiteral("#2E86DE");
    const QColor trim = OverlayRenderer::trimColor(theme);
    const QImage plain = RirivHitText::editorial(QStringLiteral("$1.2M"), std::nullopt, theme, kHitFrame, false);
    const QImage emphasised = RirivHitText::editorial(QStringLiteral("$1.2M"), std::nullopt, theme, kHitFrame, true);
    // Without emphasis not a single pixel may be in the trim colour; otherwise the count for the
    // emphasised title would prove nothing.
    EXPECT_EQ(hitPixelsNear(plain, trim), 0);
    EXPECT_GT(hitPixelsNear(emphasised, trim), 20);
    EXPECT_GT(hitPixelsNear(plain, Qt::white), 20);

    // Between the margin's edge and the ink, the soft shadow darkens the picture below.
    const int row = plain.height() / 2;
    int darkest = 0;
    for (int x = 0; x < plain.width() / 8; ++x) {
        const QColor pixel = plain.pixelColor(x, row);
        // pixelColor gives the colour with the premultiplication undone, so a faint shadow still
        // reads as nearly black and its strength is found in the alpha. The lightness test keeps
        // the white letters out.
        if (pixel.lightness() < 30)
            darkest = std::max(darkest, pixel.alpha());
    }
    EXPECT_GT(darkest, 20);
}

TEST(RirivHitTextTest, anEditorialHitLooksAsItsReference)
{
    // Half the usual frame, with a shorter side of 270, so the reference image is small.
    const QImage hit = RirivHitText::editorial(QStringLiteral("CALL TODAY"), QStringLiteral("OPEN SUNDAY 1–4"),
                                               BrandingTheme(), QSizeF(270, 480), false);
    const QString reference = QDir::cleanPath(
        TestFixtures::path(QStringLiteral("/../Services/Composition/Cards/goldens/EditorialHit.png")));
    EXPECT_TRUE(matchesScreenshot(hit, reference));
}

TEST(RirivHitTextTest, renderTrimsAndUpperCasesAndDrawsNothingForABlankTitleOrFrame)
{
    const BrandingTheme theme;
    for (RirivHitTreatment look : {RirivHitTreatment::slam, RirivHitTreatment::block, RirivHitTreatment::editorial}) {
        SCOPED_TRACE(int(look));
        // The last numbers are the seed and the lean in degrees. A subtitle with real text doesn't
        // rescue a blank title in any look.
        EXPECT_TRUE(RirivHitText::render(QStringLiteral(" \n\t "), QStringLiteral("SUB"), look, theme, kHitFrame, 1, 4,
                                         false)
                        .isNull());
        // A side that is zero, negative or not a number gives a null image. NaN needs its own case
        // because a plain check for <= 0 is false for it.
        for (const QSizeF frame : {QSizeF(0, 960), QSizeF(540, -1), QSizeF(std::nan(""), 960)})
            EXPECT_TRUE(RirivHitText::render(QStringLiteral("HOME"), std::nullopt, look, theme, frame, 1, 0, false)
                            .isNull());
        // The lean is 0 so that the slam result can be compared with a direct call that isn't
        // turned.
        const QImage given = RirivHitText::render(QStringLiteral("  3 beds\n"), QStringLiteral(" open sunday "), look,
                                                  theme, kHitFrame, 2, 0, true);
        QImage expected;
        switch (look) {
        case RirivHitTreatment::slam:
            expected = RirivHitText::slam(QStringLiteral("3 BEDS"), QStringLiteral("OPEN SUNDAY"), theme, kHitFrame, 0,
                                          true);
            break;
        case RirivHitTreatment::block:
            expected = RirivHitText::block(QStringLiteral("3 BEDS"), QStringLiteral("OPEN SUNDAY"), theme, kHitFrame,
                                           true);
            break;
        case RirivHitTreatment::editorial:
            expected = RirivHitText::editorial(QStringLiteral("3 BEDS"), QStringLiteral("OPEN SUNDAY"), theme,
                                               kHitFrame, true);
            break;
        }
        // Two null images are equal, so without this check the comparison below could pass with
        // nothing drawn.
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(given, expected);
    }
}

TEST(RirivHitTextTest, balancedLinesSplitWhereTheHalvesDifferLeast)
{
    struct Case {
        QString text;
        QStringList lines;
    };
    // The difference is between the lengths of the two joined halves. \"A BB CCC DDDD\" can split
    // as 1 and 11, 4 and 8 or 8 and 4 characters, and the earlier of the two equal splits wins.
    // Splitting drops extra spaces, but a text of one word comes back untouched, spaces included.
    const Case cases[] = {
        {QStringLiteral("A BB CCC DDDD"), {QStringLiteral("A BB"), QStringLiteral("CCC DDDD")}},  // 10, 4, 4
        {QStringLiteral("AB CD EF"), {QStringLiteral("AB"), QStringLiteral("CD EF")}},              // a tie: the first
        {QStringLiteral("  PRIMARY   SUITE "), {QStringLiteral("PRIMARY"), QStringLiteral("SUITE")}},
        {QStringLiteral("POOL"), {QStringLiteral("POOL")}},
        {QStringLiteral(" POOL "), {QStringLiteral(" POOL ")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RirivHitText::balancedLines(c.text), c.lines) << c.text.toStdString();
}

TEST(RirivHitTextTest, aSlamHitLeansAlternatelyBySeed)
{
    const BrandingTheme theme;
    const QString title = QStringLiteral("JUST LISTED");
    const QImage flat = RirivHitText::slam(title, std::nullopt, theme, kHitFrame, 0, false);
    ASSERT_FALSE(flat.isNull());
    // With a lean of 0 the seed must make no difference, whether it is odd, even or negative.
    for (qint64 seed : {3, 4, -1})
        EXPECT_EQ(RirivHitText::render(title, std::nullopt, RirivHitTreatment::slam, theme, kHitFrame, seed, 0, false),
                  flat);

    // Counter-clockwise lifts the right end of the text (rows count downwards).
    const auto rise = [](const QImage& image) {
        // Compares the mean ink row of the left quarter with that of the right. Rows grow
        // downwards, so a positive result means the right end sits higher.
        const int quarter = image.width() / 4;
        return inkRow(image, 0, quarter) - inkRow(image, image.width() - quarter, image.width());
    };
    const auto leaning = [&](qint64 seed) {
        return RirivHitText::render(title, std::nullopt, RirivHitTreatment::slam, theme, kHitFrame, seed, 4, false);
    };
    const QImage odd = leaning(3);
    const QImage even = leaning(4);
    // An odd seed turns the text clockwise and an even one counter-clockwise; the sign alone tells
    // them apart.
    EXPECT_LT(rise(odd), -5);
    EXPECT_GT(rise(even), 5);
    EXPECT_NEAR(rise(flat), 0, 1.5);

    // The canvas holds the turned text block with its margins.
    const double margin = 0.035 * 540;
    const double a = 4 * M_PI / 180;
    // The flat image less its margins is the text block before it is turned.
    const double w = flat.width() - 2 * margin;
    const double h = flat.height() - 2 * margin;
    // The box around a turned rectangle is w cos a + h sin a wide and w sin a + h cos a high. At 4
    // degrees a block of 400 by 40 needs about 401.8 by 67.8, so the height grows far more than
    // the width.
    EXPECT_NEAR(even.width(), 2 * margin + w * std::cos(a) + h * std::sin(a), 2);
    EXPECT_NEAR(even.height(), 2 * margin + w * std::sin(a) + h * std::cos(a), 2);
    // Leaning the other way needs the same canvas, because only the size of the angle counts.
    EXPECT_EQ(odd.size(), even.size());
}

TEST(RirivHitTextTest, aTitleGoesOnTwoLinesOnlyWhenOneLineWouldShrinkTooFar)
{
    const BrandingTheme theme = themeWithAccent("#1E6B3A");
    // The boxes are filled with trimColor's result, which need not equal the accent, so that is
    // the colour to look for.
    const QColor box = OverlayRenderer::trimColor(theme);
    const auto boxBands = [&](const QImage& image) {
        return bandsOf(image, [&](const QColor& pixel) { return near(pixel, box); });
    };
    const QString word = QStringLiteral("SUPERCALIFRAGILISTICEXPIALIDOCIOUSNESSES");

    // Slam has no boxes, so its lines are counted by their white letters. That works only while
    // each line keeps at least one word that isn't in the trim colour.
    EXPECT_EQ(bandsOf(RirivHitText::slam(QStringLiteral("JUST LISTED"), std::nullopt, theme, kHitFrame, 0, false),
                      opaqueWhite),
              1);
    EXPECT_EQ(bandsOf(RirivHitText::slam(kLongTitle, std::nullopt, theme, kHitFrame, 0, false), opaqueWhite), 2);
    EXPECT_EQ(boxBands(RirivHitText::block(QStringLiteral("JUST LISTED"), std::nullopt, theme, kHitFrame, false)), 1);
    EXPECT_EQ(boxBands(RirivHitText::block(kLongTitle, std::nullopt, theme, kHitFrame, false)), 2);
    // The subtitle has a box of its own: two for the title and one more.
    EXPECT_EQ(boxBands(RirivHitText::block(kLongTitle, QStringLiteral("OPEN SUNDAY"), theme, kHitFrame, false)), 3);

    // One long word shrinks to fit the width and is never split.
    const QImage slamWord = RirivHitText::slam(word, std::nullopt, theme, kHitFrame, 0, false);
    EXPECT_EQ(bandsOf(slamWord, opaqueWhite), 1);
    // 464.4 for the text, 37.8 for both margins and 2 for rounding: at most 504.2 pixels.
    EXPECT_LE(slamWord.width(), 0.86 * 540 + 2 * 0.035 * 540 + 2);
    const QImage blockWord = RirivHitText::block(word, std::nullopt, theme, kHitFrame, false);
    EXPECT_EQ(boxBands(blockWord), 1);
    // Here the text may take 421.2; the padding adds 28.08 and the canvas edge 10.8, so with 2 for
    // rounding the limit is about 462.
    EXPECT_LE(blockWord.width(), 0.78 * 540 + 2 * 0.026 * 540 + 0.02 * 540 + 2);

    // But never below 10 points: on a small frame the word stays wider than the frame.
    const QImage tiny = RirivHitText::slam(word, std::nullopt, theme, QSizeF(120, 120), 0, false);
    ASSERT_FALSE(tiny.isNull());
    EXPECT_GT(tiny.width(), 120);
    EXPECT_GT(tiny.height(), 2 * 0.035 * 120 + 9);  // a line of 10 points
}

TEST(RirivHitTextTest, slamColoursTheKeyWordOrTheFigure)
{
    const BrandingTheme theme = themeWithAccent("#2E86DE");
    const QColor trim = OverlayRenderer::trimColor(theme);
    // trimLeft and trimRight say whether the trim colour appears in the outer thirds of the image,
    // and white whether any letters stay white.
    struct Case {
        const char* title;
        bool emphasised;
        bool trimLeft;
        bool trimRight;
        bool white;
    };
    const Case cases[] = {
        {"3 BEDS", false, true, false, true},          // the first word with a figure
        {"PRIMARY SUITE", false, false, true, true},   // else the last word
        {"1,950", false, true, true, false},           // one word with a figure: all of it
        {"KITCHEN", false, false, false, true},        // one word without: none
        {"KITCHEN", true, true, true, false},          // emphasised: all of it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const QImage hit = RirivHitText::slam(QString::fromLatin1(c.title), std::nullopt, theme, kHitFrame, 0,
                                              c.emphasised);
        ASSERT_FALSE(hit.isNull());
        const QRect left(0, 0, hit.width() / 3, hit.height());
        // The right part takes whatever columns remain, so it still reaches the edge when the
        // width isn't a multiple of three.
        const QRect right(hit.width() * 2 / 3, 0, hit.width() - hit.width() * 2 / 3, hit.height());
        // The flag is compared with the outcome, so a false entry is checked as strictly as a true
        // one: at most 10 stray pixels may match.
        EXPECT_EQ(pixelsIn(hit, left, trim) > 10, c.trimLeft);
        EXPECT_EQ(pixelsIn(hit, right, trim) > 10, c.trimRight);
        EXPECT_EQ(hitPixelsNear(hit, Qt::white) > 10, c.white);
        EXPECT_GT(hitPixelsNear(hit, Qt::black), 20);  // the outline
    }
}

TEST(RirivHitTextTest, blockInkDependsOnTheTrimColoursBrightness)
{
    // 0.08 of 255 is about 20 in each channel, so pure black also falls within the helper's
    // limits.
    const QColor nearBlack = QColor::fromRgbF(0.08f, 0.08f, 0.08f);
    struct Case {
        const char* accent;
        bool emphasised;
        // Matters only without emphasis, since an emphasised block always expects the trim colour
        // on near-black.
        bool darkInk;
    };
    const Case cases[] = {
        {"#F5D76E", false, true},   // light yellow: near-black text on yellow boxes
        {"#F5D76E", true, false},   // emphasised: yellow text on near-black boxes
        {"#1E6B3A", false, false},  // dark green: white text on green boxes
        {"#1E6B3A", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.accent) + (c.emphasised ? " emphasised" : ""));
        const BrandingTheme theme = themeWithAccent(c.accent);
        const QColor trim = OverlayRenderer::trimColor(theme);
        const QImage hit = RirivHitText::block(QStringLiteral("JUST LISTED"), std::nullopt, theme, kHitFrame,
                                               c.emphasised);
        ASSERT_FALSE(hit.isNull());
        // Emphasis swaps the roles: the trim colour moves from the boxes to the letters.
        const QColor box = c.emphasised ? nearBlack : trim;
        const QColor text = c.emphasised ? trim : (c.darkInk ? nearBlack : QColor(Qt::white));
        const int boxPixels = hitPixelsNear(hit, box);
        const int textPixels = hitPixelsNear(hit, text);
        // A box covers more than its letters do, so this tells box and text apart where merely
        // finding both colours would also accept them swapped.
        EXPECT_GT(boxPixels, textPixels);
        EXPECT_GT(textPixels, 100);
        if (!c.emphasised && c.darkInk) {
            // Rules out white letters on a light box, which the count of near-black pixels alone
            // wouldn't show.
            EXPECT_EQ(hitPixelsNear(hit, Qt::white), 0);
        }

        // The box spans the canvas less its edge, its top 0.01 of the shorter side below the top.
        const QRect boxArea = CardPixels::colourBounds(hit, box, 12);
        // The edge takes 5.4 pixels on each side, so the box is 10.8 narrower than the canvas.
        EXPECT_NEAR(boxArea.width(), hit.width() - 0.02 * 540, 2);
        EXPECT_NEAR(boxArea.top(), 0.01 * 540, 1.5);
    }
}

TEST(RirivHitTextTest, twistWords)
{
    struct Case {
        const char* word;
        bool twist;
    };
    // A digit anywhere is enough, and neither capitals nor punctuation get in the way, as
    // \"Pool,\" and \"RE-MODELED\" show. The whole word has to match: POOLS isn't taken for POOL.
    const Case cases[] = {
        {"$1.2M", true}, {"4", true},        {"Pool,", true}, {"views", true}, {"RE-MODELED", true},
        {"KITCHEN", false}, {"POOLS", false}, {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RirivHitText::isTwistWord(QString::fromLatin1(c.word)), c.twist) << c.word;
}
