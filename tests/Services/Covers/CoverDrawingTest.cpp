/*
 * Draws covers from mostly plain coloured pictures and reads pixels back, so that positions, gaps
 * and shades can be checked against worked numbers. The inputs come from coverWith, and near and
 * countNear do the comparing with a tolerance for rounding and smoothed edges. The slot, crop and
 * street rules are also tested without drawing. The last test compares each pattern on both
 * canvases with a stored reference picture, which covers the overall look that single pixels
 * cannot.
 */
#include "Services/Covers/CoverDrawing.h"

#include "Services/Composition/Cards/CardCanvas.h"
#include "Services/Composition/Cards/CardShadow.h"

#include "support/ScreenshotMatch.h"
#include "support/TestFixtures.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A plain picture keeps its colour however it is scaled or cropped, so the colour alone identifies
// it on the finished cover.
QImage solid(QColor color, QSize size = QSize(400, 300))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// Texts, logo and agent photo stay empty until a test sets them, so whatever else appears comes
// from the pattern. The primary colour is pure green, which no hero here uses, so a gap between
// heroes cannot be mistaken for a picture.
CoverDrawing::Inputs coverWith(QList<QColor> heroes, RenderFormat format, CoverPattern pattern)
{
    CoverDrawing::Inputs inputs;
    for (const QColor& color : heroes)
        inputs.heroes.append({solid(color), std::nullopt});
    inputs.format = format;
    inputs.pattern = pattern;
    inputs.theme.primaryColorHex = QStringLiteral("#00FF00");
    return inputs;
}

// Compares each channel by itself and ignores alpha. The default of 3 absorbs rounding from
// scaling and blending.
bool near(QRgb pixel, QColor expected, int tolerance = 3)
{
    return std::abs(qRed(pixel) - expected.red()) <= tolerance && std::abs(qGreen(pixel) - expected.green()) <= tolerance &&
           std::abs(qBlue(pixel) - expected.blue()) <= tolerance;
}

// Counts pixels of the region within `tolerance` of the colour on every channel.
int countNear(const QImage& image, const QRect& region, QColor color, int tolerance)
{
    int count = 0;
    // The bottom and right of a QRect are its last row and column, so both loops include them.
    // QRect(0, 72, 1280, 200) covers rows 72 to 271. The region must lie inside the image.
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            count += near(image.pixel(x, y), color, tolerance) ? 1 : 0;
    return count;
}

// Without a hero the other inputs do not count: draw gives a null image and render no bytes, even
// with a headline and a logo set.
TEST(CoverDrawing, NoHeroesGiveNoCover)
{
    CoverDrawing::Inputs inputs = coverWith({}, RenderFormat::vertical9x16, CoverPattern::classic);
    inputs.headline = QStringLiteral("Anything");
    inputs.logo = solid(Qt::white, QSize(10, 10));
    EXPECT_TRUE(CoverDrawing::draw(inputs).isNull());
    EXPECT_FALSE(CoverDrawing::render(inputs).has_value());
}

// The canvas follows the exact format and not the shape: the two other formats with 9x16 in their
// names still get 1280 x 720. Decoding the PNG checks the encoded bytes as well as the drawing.
TEST(CoverDrawing, OnlyTheVerticalFormatGetsTheTallCanvas)
{
    for (const RenderFormat format : {RenderFormat::horizontal16x9, RenderFormat::vertical9x16,
                                      RenderFormat::portrait4x5, RenderFormat::ririv9x16, RenderFormat::ping9x16}) {
        const QSize expected = format == RenderFormat::vertical9x16 ? QSize(1080, 1920) : QSize(1280, 720);
        const std::optional<QByteArray> png =
            CoverDrawing::render(coverWith({Qt::red}, format, CoverPattern::clean));
        ASSERT_TRUE(png.has_value());
        const QImage decoded = QImage::fromData(*png, "PNG");
        EXPECT_EQ(decoded.size(), expected) << enumStored(format).toStdString();
    }
}

TEST(CoverDrawing, TallCanvasStacksAtMostThreeHeroesWithPrimaryGaps)
{
    const QList<QRectF> areas = CoverDrawing::heroSlots(RenderFormat::vertical9x16, 4);
    ASSERT_EQ(areas.size(), 3);
    // Three areas share the height left by two gaps of 4.32: (1920 - 8.64) / 3 = 637.12. With two
    // heroes there is one gap, so (1920 - 4.32) / 2 = 957.84.
    EXPECT_NEAR(areas[0].height(), 637.12, 1e-9);
    // The bottom of a QRectF is top plus height, unlike that of a QRect, so this difference is
    // exactly the gap.
    EXPECT_NEAR(areas[1].top() - areas[0].bottom(), 4.32, 1e-9);
    EXPECT_NEAR(areas[2].bottom(), 1920, 1e-9);
    EXPECT_NEAR(CoverDrawing::heroSlots(RenderFormat::vertical9x16, 2)[0].height(), 957.84, 1e-9);
    // The wide canvas has a single area, however many heroes are asked for.
    EXPECT_EQ(CoverDrawing::heroSlots(RenderFormat::horizontal16x9, 3), (QList<QRectF>{QRectF(0, 0, 1280, 720)}));

    const QImage tall = CoverDrawing::draw(
        coverWith({Qt::red, Qt::blue, Qt::white, Qt::magenta}, RenderFormat::vertical9x16, CoverPattern::clean));
    EXPECT_TRUE(near(tall.pixel(540, 300), Qt::red));
    // The first gap runs from 637.12 to 641.44, so row 639 lies wholly inside it and is not
    // blended with a neighbour.
    EXPECT_TRUE(near(tall.pixel(540, 639), Qt::green));  // the gap shows the primary colour
    EXPECT_TRUE(near(tall.pixel(540, 960), Qt::blue));
    EXPECT_TRUE(near(tall.pixel(540, 1900), Qt::white));
    // The fourth hero is magenta and must not show anywhere.
    EXPECT_EQ(countNear(tall, tall.rect(), Qt::magenta, 3), 0);

    const QImage wide =
        CoverDrawing::draw(coverWith({Qt::red, Qt::blue}, RenderFormat::horizontal16x9, CoverPattern::clean));
    // Red on every pixel proves three things at once: the second hero is left out, no gap is
    // drawn, and the clean pattern puts nothing on top.
    EXPECT_EQ(countNear(wide, wide.rect(), Qt::red, 3), 1280 * 720);

    const QImage single = CoverDrawing::draw(coverWith({Qt::blue}, RenderFormat::vertical9x16, CoverPattern::clean));
    EXPECT_EQ(countNear(single, single.rect(), Qt::green, 3), 0);
}

TEST(CoverDrawing, CropCentreIsClampedToTheArea)
{
    const QRectF slot(0, 0, 1080, 637.12);
    // The centre is the share of the picture's width that should fall on the middle of the slot,
    // at 540. For 0.25 that is 0.25 x 2548.48 = 637.12, so the left edge goes to 540 - 637.12. For
    // 0 the left edge would be 540 and leave a bare strip, so it is held at 0; for 1 it is held
    // where the right edges meet. No centre means the middle of the picture.
    struct Case {
        std::optional<double> centre;
        double left;
    };
    // A 4:1 picture covering the slot is scaled to 637.12 high, 2548.48 wide.
    const Case cases[] = {{0.0, 0.0}, {1.0, 1080 - 2548.48}, {std::nullopt, 540 - 1274.24}, {0.25, 540 - 637.12}};
    for (const Case& c : cases) {
        const QRectF placed = CoverDrawing::placement(QSizeF(4000, 1000), slot, c.centre);
        EXPECT_NEAR(placed.left(), c.left, 1e-6) << c.centre.value_or(-1);
        EXPECT_NEAR(placed.height(), 637.12, 1e-6);
        EXPECT_NEAR(placed.top(), 0, 1e-6);
    }
}

// Spaces and tabs around the street are trimmed, including those just before the comma. An address
// that starts with its comma has no street, and the result is empty.
TEST(CoverDrawing, StreetIsTheAddressBeforeItsFirstComma)
{
    EXPECT_EQ(CoverDrawing::street(QStringLiteral("  12 Oak St\t, Austin, TX")), QStringLiteral("12 Oak St"));
    EXPECT_EQ(CoverDrawing::street(QStringLiteral("12 Oak St")), QStringLiteral("12 Oak St"));
    EXPECT_EQ(CoverDrawing::street(QStringLiteral(", Austin")), QString());
}

TEST(CoverDrawing, ClassicShadesTheTopOnlyUnderALogo)
{
    const QColor grey(200, 200, 200);
    CoverDrawing::Inputs bare = coverWith({grey}, RenderFormat::horizontal16x9, CoverPattern::classic);
    const QImage without = CoverDrawing::draw(bare);
    EXPECT_TRUE(near(without.pixel(640, 10), grey));
    // Black at 0.85 over a grey of 200 leaves about 30 at the bottom edge, so 60 allows for the
    // shade being slightly weaker a few rows up.
    EXPECT_LT(qRed(without.pixel(640, 715)), 60);  // bottom shade at 0.85

    CoverDrawing::Inputs logo = bare;
    logo.logo = solid(Qt::red, QSize(200, 100));
    const QImage with = CoverDrawing::draw(logo);
    EXPECT_LT(qRed(with.pixel(640, 2)), 130);
    // The logo: 72 px high, 144 wide, at the pad from the left and from the top.
    EXPECT_TRUE(near(with.pixel(40 + 70, 40 + 36), Qt::red));
    // The logo spans 40 to 184 across, so 190 is just past its right edge. This catches a logo
    // drawn too wide.
    EXPECT_FALSE(near(with.pixel(40 + 150, 40 + 36), Qt::red, 30));
    // Empty texts: nothing but shades and the logo, so the middle stays a grey.
    EXPECT_EQ(qRed(with.pixel(640, 500)), qGreen(with.pixel(640, 500)));
}

TEST(CoverDrawing, ClassicFactsUseTheFallbackAccentForABadHex)
{
    CoverDrawing::Inputs inputs = coverWith({Qt::black}, RenderFormat::horizontal16x9, CoverPattern::classic);
    inputs.theme.accentColorHex = QStringLiteral("not a colour");
    inputs.price = QStringLiteral("$1,250,000");
    const QImage image = CoverDrawing::draw(inputs);
    // The fallback comes to about (201, 163, 38), far from black, white and the light grey of the
    // stats.
    const QColor fallback = QColor::fromRgbF(0.79f, 0.64f, 0.15f);
    // Text sits in the column above the pad, bottom left.
    EXPECT_GT(countNear(image, QRect(30, 600, 500, 90), fallback, 6), 50);
    // The wide tolerance also catches the smoothed edges of letters, so a zero here means that no
    // price text reaches the right side.
    EXPECT_EQ(countNear(image, QRect(700, 0, 580, 720), fallback, 40), 0);

    // With the price cleared, no accent colour may remain: the stats have their own light grey.
    inputs.price.clear();
    inputs.stats = QStringLiteral("4 BD");
    const QImage stats = CoverDrawing::draw(inputs);
    EXPECT_EQ(countNear(stats, stats.rect(), fallback, 40), 0);
    EXPECT_GT(countNear(stats, QRect(30, 600, 300, 90), QColor(234, 234, 234), 6), 20);
}

TEST(CoverDrawing, AgentDiscSitsBottomRightInTheAccentRing)
{
    CoverDrawing::Inputs inputs = coverWith({Qt::black}, RenderFormat::vertical9x16, CoverPattern::classic);
    inputs.agentPhoto = solid(Qt::blue, QSize(300, 300));
    inputs.theme.accentColorHex = QStringLiteral("#FF0000");
    // Standard: D = 388.8, right edge at 1080 - 59.4, bottom at 355.2 from the bottom.
    const double d = 388.8;
    // This gives a centre of (826.2, 1370.4) and a radius of 194.4.
    const QPointF centre(1080 - 59.4 - d / 2, 1920 - 355.2 - d / 2);
    const QImage image = CoverDrawing::draw(inputs);
    EXPECT_TRUE(near(image.pixel(centre.toPoint()), Qt::blue));
    // Three pixels inside the disc's right edge lies within the ring and not the photo. The
    // tolerance is wide because the ring's edges are smoothed.
    EXPECT_TRUE(near(image.pixel(QPoint(int(centre.x() + d / 2 - 3), int(centre.y()))), Qt::red, 40));
    inputs.tier = ThumbnailTier::luxury;
    const QImage luxury = CoverDrawing::draw(inputs);
    // The luxury disc is 324 px: a point 180 px from the standard centre is outside it.
    EXPECT_FALSE(near(luxury.pixel(QPoint(int(centre.x()), int(centre.y() - 180))), Qt::blue, 40));
    // The same point must be blue on the standard cover, since 180 is within its radius of 194.4.
    // Otherwise the luxury check could pass merely because the point misses both discs.
    EXPECT_TRUE(near(image.pixel(QPoint(int(centre.x()), int(centre.y() - 180))), Qt::blue, 40));
}

// Covers and cards cast one kind of shadow: the disc's, drawn as a card draws a shadow of the
// same colour, offset and blur, leaves the cover outside the disc as it is.
TEST(CoverDrawing, TheAgentDiscCastsTheCardsDropShadow)
{
    CoverDrawing::Inputs inputs = coverWith({Qt::white}, RenderFormat::horizontal16x9, CoverPattern::classic);
    // Drawn before the photo is set, this is the background that the expected shadow is painted
    // on.
    const QImage bare = CoverDrawing::draw(inputs);
    inputs.agentPhoto = solid(Qt::blue, QSize(300, 300));
    const QImage drawn = CoverDrawing::draw(inputs);
    // Standard on the wide canvas: D = 374.4, right edge at 1280 - 39.6, bottom 39.6 above the bottom.
    const double d = 374.4;
    const QRectF disc(1280 - 39.6 - d, 720 - 39.6 - d, d, d);
    QImage expected = bare.copy();
    {
        // The inner block ends the painter before the image is read for the comparison.
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // With d at 374.4 the offset is about 7.5 px and the blur about 30 px. Both grow with the
        // disc, so they are given as shares of d.
        CardShadow{QColor::fromRgbF(0, 0, 0, 0.55f), QPointF(0, -0.02 * d), 0.08 * d}.draw(
            painter, 720, CardCanvas::toDevice(disc, 720), [&](QPainter& into) {
                // An outline would widen the disc by half a pen's width and its shadow with it.
                into.setPen(Qt::NoPen);
                into.setBrush(QColor::fromRgbF(0.1f, 0.1f, 0.1f));
                into.drawEllipse(disc);
            });
    }
    // Distances are measured from pixel centres, hence the added 0.5. Pixels inside the disc, and
    // up to 2 px beyond its edge, are skipped, because the photo and the smoothed ring differ
    // there by design. All others must agree within 1 per channel.
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (QLineF(QPointF(x + 0.5, y + 0.5), disc.center()).length() > d / 2 + 2)
                differing += near(drawn.pixel(x, y), expected.pixelColor(x, y), 1) ? 0 : 1;
    EXPECT_EQ(differing, 0);
    // The shadow is there at all: just outside the disc's left edge the cover is darker.
    const QPoint beside(int(disc.left()) - 4, int(disc.center().y()));
    EXPECT_LT(qRed(drawn.pixel(beside)), qRed(bare.pixel(beside)) - 20);
}

TEST(CoverDrawing, PatternsWithoutTheirTextsDrawOnlyTheirShade)
{
    const QColor grey(200, 200, 200);
    const QImage logo = solid(Qt::red, QSize(100, 100));
    for (const CoverPattern pattern : {CoverPattern::priceBanner, CoverPattern::detailPunch}) {
        CoverDrawing::Inputs inputs = coverWith({grey}, RenderFormat::horizontal16x9, pattern);
        inputs.logo = logo;
        const QImage image = CoverDrawing::draw(inputs);
        // These two patterns take no logo. The wide tolerance would also find one that was
        // slightly shaded.
        EXPECT_EQ(countNear(image, image.rect(), Qt::red, 60), 0) << enumStored(pattern).toStdString();
    }
    CoverDrawing::Inputs minimal = coverWith({grey}, RenderFormat::vertical9x16, CoverPattern::minimal);
    CoverDrawing::Inputs clean = minimal;
    clean.pattern = CoverPattern::clean;
    // Without a logo the minimal pattern adds nothing, so the two images must be equal pixel for
    // pixel and not just close.
    EXPECT_EQ(CoverDrawing::draw(minimal), CoverDrawing::draw(clean));
    minimal.logo = logo;
    // The square logo becomes 81 x 81 and covers about 60 to 141 across and 1484 to 1565 down, so
    // the point read below is near its middle.
    const QImage withLogo = CoverDrawing::draw(minimal);
    // 81 px high, bottom edge 355.2 px above the bottom, at the pad.
    EXPECT_TRUE(near(withLogo.pixel(60 + 40, 1920 - 356 - 40), Qt::red));
}

TEST(CoverDrawing, BannerAndPunchSetTheirMainLinesWhereTheyBelong)
{
    // A black hero means that white pixels can only come from the text. The tests count inked
    // pixels in a band and do not look for exact letter shapes, which depend on the font.
    CoverDrawing::Inputs banner = coverWith({Qt::black}, RenderFormat::horizontal16x9, CoverPattern::priceBanner);
    banner.address = QStringLiteral("12 Oak St, Austin");
    banner.headline = QStringLiteral("Hello");
    const QImage bannerImage = CoverDrawing::draw(banner);
    // White main line in the top band, nothing white in the lower half.
    EXPECT_GT(countNear(bannerImage, QRect(0, 72, 1280, 200), Qt::white, 10), 500);
    EXPECT_EQ(countNear(bannerImage, QRect(0, 400, 1280, 320), Qt::white, 10), 0);

    CoverDrawing::Inputs punch = coverWith({Qt::black}, RenderFormat::horizontal16x9, CoverPattern::detailPunch);
    punch.headline = QStringLiteral("Canyon views");
    const QImage punchImage = CoverDrawing::draw(punch);
    // Baseline at 0.24 of the height from the bottom: 547 px from the top.
    EXPECT_GT(countNear(punchImage, QRect(0, 460, 1280, 90), Qt::white, 10), 500);
    EXPECT_EQ(countNear(punchImage, QRect(0, 0, 1280, 300), Qt::white, 10), 0);
}

QString coverGolden(const QString& name)
{
    // The goldens folder lies beside the fixtures' parent, and cleanPath folds the ".." so that
    // the path reads plainly.
    return QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Services/Covers/goldens/")) + name);
}

// A quarter-size copy keeps the committed references small while the layout still shows.
TEST(CoverDrawing, EveryLayoutOnBothCanvasesLooksAsItsReference)
{
    // The gradient and the dark block make a wrong scale or offset visible, which a plain picture
    // would hide.
    QImage hero(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&hero);
        QLinearGradient gradient(0, 0, 1600, 1000);
        gradient.setColorAt(0, QColor(80, 140, 200));
        gradient.setColorAt(1, QColor(200, 160, 90));
        painter.fillRect(hero.rect(), gradient);
        painter.fillRect(QRect(700, 300, 200, 400), QColor(40, 90, 60));
    }
    QImage logo = solid(QColor(250, 250, 250), QSize(300, 100));
    logo.setPixelColor(0, 0, Qt::black);
    for (const CoverPattern pattern : {CoverPattern::classic, CoverPattern::priceBanner, CoverPattern::detailPunch,
                                       CoverPattern::minimal, CoverPattern::clean}) {
        for (const RenderFormat format : {RenderFormat::horizontal16x9, RenderFormat::vertical9x16}) {
            CoverDrawing::Inputs inputs;
            // The wide canvas shows only one of these; the tall one stacks all three.
            inputs.heroes = {{hero, std::nullopt}, {hero, 0.0}, {hero, 1.0}};
            inputs.format = format;
            inputs.pattern = pattern;
            inputs.logo = logo;
            inputs.agentPhoto = solid(QColor(120, 60, 60), QSize(300, 400));
            inputs.eyebrow = QStringLiteral("Just Listed");
            inputs.headline = QStringLiteral("Canyon views from every room");
            inputs.stats = QStringLiteral("4 BD · 3 BA");
            inputs.price = QStringLiteral("$1,250,000");
            inputs.address = QStringLiteral("12 Oak St, Austin");
            const QImage cover = CoverDrawing::draw(inputs);
            // Both canvases divide evenly by four, into 320 x 180 and 270 x 480, so the shape is
            // kept although the aspect ratio is ignored.
            const QImage small = cover.scaled(cover.size() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // The file name is built from the stored values of pattern and format. Changing a
            // stored value therefore means renaming its reference.
            const QString name = enumStored(pattern) + u'-' + enumStored(format) + QStringLiteral(".png");
            EXPECT_TRUE(matchesScreenshot(small, coverGolden(name))) << name.toStdString();
        }
    }
}

}  // namespace
