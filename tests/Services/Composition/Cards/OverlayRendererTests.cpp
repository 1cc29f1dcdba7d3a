/*
 * Draws lower thirds, scene captions and spoken captions and measures the resulting images. Layout
 * sizes are fractions of the frame, mostly of its shorter side, and the tests repeat those
 * fractions to work out where the bar, underline and text must lie. Helpers find an element by its
 * colour or the text by its lightness, and the tests compare the positions with a few pixels of
 * tolerance. OverlayRenderer::trimColor supplies the colour in which an underline is looked for,
 * and two captions are also compared with reference images.
 */
#include "Services/Composition/Cards/OverlayRenderer.h"

#include "Services/Composition/Cards/CardColor.h"
#include "support/ScreenshotMatch.h"
#include "support/TestFixtures.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Both frames have a shorter side of 270, which is the 270 in the size sums below.
const QSizeF kOverlayLandscape(480, 270);
const QSizeF kOverlayPortrait(270, 480);

QString overlayGolden(const char* name)
{
    // The path climbs out of the fixtures folder with \"..\"; cleanPath folds that away.
    return QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Services/Composition/Cards/goldens/")) +
                           QString::fromLatin1(name));
}

// The default primary is nearly black, so a test that gives only an accent is mainly about that
// accent.
BrandingTheme overlayTheme(const char* accent, const char* primary = "#101114")
{
    BrandingTheme theme;
    theme.accentColorHex = QString::fromLatin1(accent);
    theme.primaryColorHex = QString::fromLatin1(primary);
    return theme;
}

// Compares alpha too, so a see-through pixel of the right hue doesn't pass for an opaque one. The
// tolerance allows for small rounding differences in the drawing.
bool overlayNear(const QColor& a, const QColor& b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
        std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// The bounding box of the pixels of one opaque colour: a caption's bar or underline.
QRect overlayColourBox(const QImage& image, const QColor& colour)
{
    // Starts as a null rectangle, and uniting that with a pixel gives the pixel. When nothing
    // matches it stays null, so isValid() tells whether the colour was found at all.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (overlayNear(image.pixelColor(x, y), colour))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The columns where the white text has ink.
std::pair<int, int> overlayInkColumns(const QImage& image)
{
    // The bounds start crossed over. An image without light ink returns its width and -1, which no
    // real text can produce.
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).lightness() > 200) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

}  // namespace

TEST(OverlayRendererTest, blankTextsDrawNothing)
{
    // Tabs and line breaks count as blank too, and a subtitle with real text doesn't make up for a
    // blank title.
    const QString blank = QStringLiteral("  \n\t ");
    const BrandingTheme theme;
    EXPECT_TRUE(OverlayRenderer::lowerThird(blank, QStringLiteral("Sub"), theme, kOverlayLandscape).isNull());
    EXPECT_TRUE(OverlayRenderer::sceneCaption(blank, QStringLiteral("Sub"), theme, kOverlayLandscape).isNull());
    EXPECT_TRUE(OverlayRenderer::spokenCaption(blank, theme, kOverlayLandscape).isNull());
}

TEST(OverlayRendererTest, theEmphasisIsTheFirstWordWithADigitElseTheLastWord)
{
    using Range = OverlayRenderer::TextRange;
    // A range is a start and a length in the text as given, spaces included. In \"  GREAT   ROOM
    // \" two spaces, five letters and three spaces put ROOM at 10; in \"LIGHT FILLED 3 BEDS\" the
    // figure is at 5 + 1 + 6 + 1 = 13.
    const std::pair<const char*, std::optional<Range>> cases[] = {
        {"3 BEDS", Range{0, 1}},
        {"LIGHT FILLED 3 BEDS", Range{13, 1}},
        {"PRIMARY SUITE", Range{8, 5}},
        {"1,950 SQFT", Range{0, 5}},
        {"  GREAT   ROOM ", Range{10, 4}},
        {"ROOM ROOM", Range{5, 4}},  // the last word's last occurrence
        {"KITCHEN", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, range] : cases)
        EXPECT_EQ(OverlayRenderer::emphasisRange(QString::fromLatin1(text)), range) << text;
}

TEST(OverlayRendererTest, theTrimColourIsAVividAccentOrPrimaryElseGold)
{
    const QColor gold = QColor::fromRgbF(0.79f, 0.64f, 0.15f);
    EXPECT_TRUE(overlayNear(OverlayRenderer::trimColor(overlayTheme("#808080", "#000000")), gold, 1));
    // An accent that is almost grey is passed over just like a pure grey, and a primary that isn't
    // a colour can't take its place.
    EXPECT_TRUE(overlayNear(OverlayRenderer::trimColor(overlayTheme("#8C7F73", "nonsense")), gold, 1));
    // A vivid accent within the limits comes back unchanged, to the last hex digit.
    EXPECT_EQ(CardColor::hexString(OverlayRenderer::trimColor(overlayTheme("#C9A227"))), QStringLiteral("#C9A227"));

    // A dark primary is lifted to brightness 0.62; a glaring one is held to 0.95; a pale one
    // gets saturation 0.5.
    const QColor fromPrimary = OverlayRenderer::trimColor(overlayTheme("#777777", "#203040")).toHsv();
    // #203040 has a brightness of 64 / 255 = 0.25, which is lifted. Its saturation, (64 - 32) / 64
    // = 0.5, is kept.
    EXPECT_NEAR(fromPrimary.valueF(), 0.62, 0.01);
    EXPECT_NEAR(fromPrimary.hsvSaturationF(), 0.5, 0.01);
    // Yellow with a channel at 255 has a brightness of 1.0 and is brought down.
    EXPECT_NEAR(OverlayRenderer::trimColor(overlayTheme("#FFEE00")).toHsv().valueF(), 0.95, 0.01);
    EXPECT_NEAR(OverlayRenderer::trimColor(overlayTheme("#E0C8C8")).toHsv().hsvSaturationF(), 0.5, 0.01);
}

TEST(OverlayRendererTest, aSpokenPhraseIsACentredPillSizedByItsText)
{
    const QImage phrase = OverlayRenderer::spokenCaption(QStringLiteral(" Welcome home. "), BrandingTheme(),
                                                         kOverlayLandscape);
    ASSERT_FALSE(phrase.isNull());
    EXPECT_EQ(phrase.format(), QImage::Format_ARGB32_Premultiplied);
    // The text may take 0.86 of the frame's width, 412.8, and the padding adds 7.02 on each side,
    // so the pill stays below about 428 pixels.
    EXPECT_LT(phrase.width(), 0.86 * 480 + 2 * 0.026 * 270 + 1);
    // Two paddings of 3.78 plus 0.8 of the 10.26 point text size: at least 15.8 pixels, enough for
    // one line.
    EXPECT_GT(phrase.height(), 2 * 0.014 * 270 + 0.038 * 270 * 0.8);
    EXPECT_LT(phrase.pixelColor(0, 0).alpha(), 40);  // a rounded corner
    // Three pixels in at half height lies in the padding, so this is the pill alone: 0.42 * 255 is
    // 107.
    EXPECT_NEAR(phrase.pixelColor(3, phrase.height() / 2).alpha(), qRound(0.42 * 255), 2);
    const auto [left, right] = overlayInkColumns(phrase);
    EXPECT_NEAR(left, phrase.width() - 1 - right, 3);  // the text sits in the middle
}

TEST(OverlayRendererTest, aLongAddressShrinksOrWrapsInItsBoxAndIsNeverClipped)
{
    const QString title = QStringLiteral("1234 Long Meadow Road, Springfield Heights, Massachusetts 01105-2207");
    const QSizeF frame(1920, 1080);
    const double s = 1080;
    const QImage third = OverlayRenderer::lowerThird(title, QStringLiteral("Brokered by Harbor & Stone Realty"),
                                                     overlayTheme("#2E86DE"), frame);
    ASSERT_FALSE(third.isNull());
    const double inset = 0.024 * s;
    // Here the text starts at 21.6 + 25.92 + 9.72 = 57.24: the padding, the inset of the whole box
    // and the width of the accent bar.
    const double textX = 0.02 * s + inset + 0.009 * s;
    // The limit is 25.92 + 57.24 + 1382.4, rounded up to 1466 pixels.
    EXPECT_LE(third.width(), std::ceil(inset + textX + 0.72 * 1920));
    EXPECT_GT(third.width(), 0.6 * 1920);  // shrunk, not to the floor
    const auto [left, right] = overlayInkColumns(third);
    EXPECT_GE(left, textX - 2);
    EXPECT_LE(right, third.width() - inset / 2);  // nothing clipped at the right edge

    // Too long for a narrow frame even at the floor: wrapped, so the box keeps to the fitting width
    // and the text stays inside it.
    const QImage scene = OverlayRenderer::sceneCaption(title, std::nullopt, BrandingTheme(), kOverlayPortrait);
    const auto [sceneLeft, sceneRight] = overlayInkColumns(scene);
    // 0.84 of 270 is 226.8, and two paddings of 10.8 bring the limit to 249 after rounding up.
    EXPECT_LE(scene.width(), std::ceil(0.84 * kOverlayPortrait.width() + 2 * 0.04 * 270));
    // Being taller than a caption with one short word shows that the address really took more than
    // one line.
    EXPECT_GT(scene.height(), OverlayRenderer::sceneCaption(QStringLiteral("Kitchen"), std::nullopt, BrandingTheme(),
                                                             kOverlayPortrait).height());
    EXPECT_GE(sceneLeft, 0.04 * 270 - 2);
    EXPECT_LE(sceneRight, scene.width() - 0.04 * 270 + 2);

    const QRect bar = overlayColourBox(third, *CardColor::fromHex(QStringLiteral("#2E86DE")));
    EXPECT_NEAR(bar.left(), inset, 1.5);
    EXPECT_NEAR(bar.width(), 0.009 * s, 1.5);
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1. The bar ends one
    // padding, 21.6 pixels, above the lower edge.
    EXPECT_NEAR(bar.bottom(), third.height() - 1 - 0.02 * s, 1.5);
}

TEST(OverlayRendererTest, aBlankSubtitleIsNoSubtitle)
{
    const BrandingTheme theme;
    const QString title = QStringLiteral("Kitchen");
    // Both functions have the same signature, so one loop can run the same checks through a
    // pointer to each.
    for (const auto draw : {&OverlayRenderer::lowerThird, &OverlayRenderer::sceneCaption}) {
        const QImage none = draw(title, std::nullopt, theme, kOverlayLandscape);
        // Equal sizes show that no room is kept for a subtitle made of white space.
        EXPECT_EQ(draw(title, QStringLiteral("  \n"), theme, kOverlayLandscape).size(), none.size());
        EXPECT_GT(draw(title, QStringLiteral("Chef's"), theme, kOverlayLandscape).height(), none.height());
    }
}

TEST(OverlayRendererTest, theSceneCaptionUnderlinesTheEmphasisedWord)
{
    const BrandingTheme theme = overlayTheme("#2E86DE");
    const QColor trim = OverlayRenderer::trimColor(theme);
    const double s = 270;

    const QImage one = OverlayRenderer::sceneCaption(QStringLiteral("kitchen"), std::nullopt, theme, kOverlayLandscape);
    const QRect centred = overlayColourBox(one, trim);
    ASSERT_TRUE(centred.isValid());
    // One word has no emphasis range, so the underline is centred: the gap to its left equals the
    // gap to its right.
    EXPECT_NEAR(centred.left(), one.width() - 1 - centred.right(), 2);
    EXPECT_GE(centred.width(), 0.04 * s - 1);
    // Taking off both paddings of 10.8 leaves the text's width. The line is 0.18 of that, but at
    // least 10.8, so a very short word still gets a visible mark.
    EXPECT_NEAR(centred.width(), std::max(0.18 * (one.width() - 2 * 0.04 * s), 0.04 * s), 2);

    const QImage digit = OverlayRenderer::sceneCaption(QStringLiteral("3 beds up top"), std::nullopt, theme,
                                                       kOverlayLandscape);
    const QRect underDigit = overlayColourBox(digit, trim);
    const auto [left, right] = overlayInkColumns(digit);
    EXPECT_NEAR(underDigit.left(), left, 0.02 * s);
    // Only the figure is underlined, not the whole text: one character out of thirteen stays well
    // below a quarter of the ink.
    EXPECT_LT(underDigit.width(), 0.25 * (right - left));

    const QImage second = OverlayRenderer::sceneCaption(QStringLiteral("primary suite"), std::nullopt, theme,
                                                        kOverlayLandscape);
    const QRect underSuite = overlayColourBox(second, trim);
    // Without a figure the last word is emphasised, so its line starts in the right half.
    EXPECT_GT(underSuite.left(), second.width() / 2);
}

TEST(OverlayRendererTest, aGreyAccentKeepsTheLowerThirdBarButNotTheUnderline)
{
    // Neither colour has any saturation, so trimColor falls back to gold, while the lower third's
    // bar takes the accent as it is given.
    const BrandingTheme theme = overlayTheme("#777777", "#000000");
    const QColor gold = QColor::fromRgbF(0.79f, 0.64f, 0.15f);
    const QImage scene = OverlayRenderer::sceneCaption(QStringLiteral("Great room"), std::nullopt, theme,
                                                       kOverlayLandscape);
    EXPECT_TRUE(overlayColourBox(scene, gold).isValid());
    const QImage third = OverlayRenderer::lowerThird(QStringLiteral("Great room"), std::nullopt, theme,
                                                     kOverlayLandscape);
    EXPECT_TRUE(overlayColourBox(third, QColor(0x77, 0x77, 0x77)).isValid());
    // The lower third must not pick up the fallback at all, so not one gold pixel is allowed.
    EXPECT_FALSE(overlayColourBox(third, gold).isValid());
}

TEST(OverlayRendererTest, captionsLookAsTheirReferences)
{
    // One caption is drawn in landscape and the other in portrait, so the references cover both
    // frame shapes.
    const BrandingTheme theme = overlayTheme("#C9A227");
    EXPECT_TRUE(matchesScreenshot(OverlayRenderer::lowerThird(QStringLiteral("Chef's Kitchen"),
                                                              QStringLiteral("Quartz counters, gas range"), theme,
                                                              kOverlayLandscape),
                                  overlayGolden("LowerThird.png")));
    EXPECT_TRUE(matchesScreenshot(OverlayRenderer::sceneCaption(QStringLiteral("3 beds upstairs"),
                                                                QStringLiteral("Sunlit all day"), theme,
                                                                kOverlayPortrait),
                                  overlayGolden("SceneCaption.png")));
}

// Colour emoji are pictures, not outlines: a caption that leaves them out of its width cuts them
// off at the pill's edge.
TEST(OverlayRendererTest, emojiAtEitherEndOfACaptionStayInsideItsPill)
{
    // Text and pictures are opaque over the see-through pill. Only rows above the scene caption's
    // underline count: it runs under the emphasised word's advance.
    const auto inkColumns = [](const QImage& image, int rows) {
        int left = image.width();
        int right = -1;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() > 200) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return std::pair{left, right};
    };
    const QSizeF film(1920, 1080);
    // A picture at the start, at the end and at both ends, since either side of the measured width
    // could leave it out.
    for (const char* text : {"\U0001F3E1 Sunny living room", "Sunny living room \u2728", "\u2728 Open house \U0001F3E1"}) {
        SCOPED_TRACE(text);
        const QString title = QString::fromUtf8(text);
        const QImage scene = OverlayRenderer::sceneCaption(title, std::nullopt, overlayTheme("#2E7BD6"), film);
        ASSERT_FALSE(scene.isNull());
        // Leaves out the lowest int(48.6) = 48 rows, where the underline lies.
        const auto [sceneLeft, sceneRight] = inkColumns(scene, scene.height() - int(0.045 * 1080));
        // The pill's padding is 0.04 of the film's short side on each side.
        EXPECT_GT(sceneLeft, 0.03 * 1080);
        // The padding is 43.2 pixels and the limit 32.4, which lets a glyph reach a little past
        // its advance but not to the edge.
        EXPECT_GT(scene.width() - 1 - sceneRight, 0.03 * 1080);

        const QImage lower = OverlayRenderer::lowerThird(title, title, overlayTheme("#2E7BD6"), film);
        ASSERT_FALSE(lower.isNull());
        // The text is title and subtitle at once, so both lines are covered. Only the right end is
        // measured, because the opaque accent bar would count as ink on the left.
        EXPECT_GT(lower.width() - 1 - inkColumns(lower, lower.height()).second, 0.015 * 1080) << "the pill's end is kept clear";
    }
}
