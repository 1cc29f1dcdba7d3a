#include "Services/Composition/Cards/RirivHitText.h"

#include "Services/Composition/Cards/OverlayRenderer.h"
#include "support/ScreenshotMatch.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

const QSizeF kHitFrame(540, 960);

// How many opaque-ish pixels are close to a colour.
int hitPixelsNear(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > 240 && std::abs(pixel.red() - colour.red()) < 20 &&
                std::abs(pixel.green() - colour.green()) < 20 && std::abs(pixel.blue() - colour.blue()) < 20)
                ++count;
        }
    return count;
}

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
    EXPECT_GT(title.height(), 2 * 0.03 * s + 0.05 * s * 0.8);
    EXPECT_LT(title.height(), 2 * 0.03 * s + 0.05 * s * 1.6);
    EXPECT_LT(title.pixelColor(0, 0).alpha(), 8);  // corners: at most a trace of shadow

    const QImage withSubtitle = RirivHitText::editorial(QStringLiteral("JUST LISTED"), QStringLiteral("OPEN SUNDAY"),
                                                        BrandingTheme(), kHitFrame, false);
    EXPECT_GT(withSubtitle.height(), title.height() + 0.016 * s + 0.026 * s * 0.8);

    // The longest address still fits the frame with its margins.
    const QImage address = RirivHitText::editorial(QStringLiteral("1234 LONG MEADOW ROAD, SPRINGFIELD HEIGHTS, MA"),
                                                   std::nullopt, BrandingTheme(), kHitFrame, false);
    EXPECT_LE(address.width(), std::ceil(0.84 * 540 + 2 * 0.03 * s) + 1);
}

TEST(RirivHitTextTest, anEmphasisedTitleIsInTheTrimColourOverAShadow)
{
    BrandingTheme theme;
    theme.accentColorHex = QStringLiteral("#2E86DE");
    const QColor trim = OverlayRenderer::trimColor(theme);
    const QImage plain = RirivHitText::editorial(QStringLiteral("$1.2M"), std::nullopt, theme, kHitFrame, false);
    const QImage emphasised = RirivHitText::editorial(QStringLiteral("$1.2M"), std::nullopt, theme, kHitFrame, true);
    EXPECT_EQ(hitPixelsNear(plain, trim), 0);
    EXPECT_GT(hitPixelsNear(emphasised, trim), 20);
    EXPECT_GT(hitPixelsNear(plain, Qt::white), 20);

    // Between the margin's edge and the ink, the soft shadow darkens the picture below.
    const int row = plain.height() / 2;
    int darkest = 0;
    for (int x = 0; x < plain.width() / 8; ++x) {
        const QColor pixel = plain.pixelColor(x, row);
        if (pixel.lightness() < 30)
            darkest = std::max(darkest, pixel.alpha());
    }
    EXPECT_GT(darkest, 20);
}

TEST(RirivHitTextTest, anEditorialHitLooksAsItsReference)
{
    const QImage hit = RirivHitText::editorial(QStringLiteral("CALL TODAY"), QStringLiteral("OPEN SUNDAY 1–4"),
                                               BrandingTheme(), QSizeF(270, 480), false);
    const QString reference = QDir::cleanPath(
        QStringLiteral(QUINTARA_TEST_FIXTURES "/../Services/Composition/Cards/goldens/EditorialHit.png"));
    EXPECT_TRUE(matchesScreenshot(hit, reference));
}
