/*
 * Turns logo bytes into PNG and checks the size, the colour and, for refused input, the reason.
 * pngData gives just a picture or nothing, while rasterized also carries the error, so the tests
 * use the latter where the cause matters. Vector logos are drawn by a separate program that
 * SvgDrawProcess names; one test swaps that name and has to put it back for the rest.
 */
#include "Services/BrandDiscovery/LogoRasterizer.h"

#include "Platform/Svg/SvgDrawProcess.h"
#include "support/FakeBrandSite.h"
#include "support/MediaFixtures.h"
#include "support/SvgFixtures.h"
#include "support/TestFixtures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

// No picture and an unreadable one both give an invalid size, so a failure shows up as a size
// mismatch in the table instead of a crash.
QSize pngSize(const std::optional<QByteArray>& png)
{
    if (!png)
        return {};
    const QImage image = QImage::fromData(*png, "PNG");
    return image.isNull() ? QSize() : image.size();
}

}  // namespace

TEST(LogoRasterizerTest, ScalesVectorAndRasterLogosByTheRules)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        double maxPixel;
        bool allowUpscale;
        QSize expected;
    };
    // The SVG is 100 by 40. A target of 800 is exactly 8 times that, and 2000 would be 20 times,
    // so it stops at 800 by 320 as well. Shrinking the PNG to a width of 1 leaves a height of 0.4,
    // which is raised to 1 because an image needs at least one pixel each way.
    const Case cases[] = {
        {"svg enlarged, capped at 8x", FakeBrandSite::svgLogo(), 800, true, {800, 320}},
        {"svg enlarged past 8x stops at 8x", FakeBrandSite::svgLogo(), 2000, true, {800, 320}},
        {"svg not enlarged", FakeBrandSite::svgLogo(), 800, false, {100, 40}},
        {"svg shrunk", FakeBrandSite::svgLogo(), 50, false, {50, 20}},
        {"png shrunk", FakeBrandSite::pngLogo(), 25, false, {25, 10}},
        {"png enlarged", FakeBrandSite::pngLogo(), 300, true, {300, 120}},
        {"tiny target keeps one pixel", FakeBrandSite::pngLogo(), 1, false, {1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pngSize(LogoRasterizer::pngData(c.bytes, c.maxPixel, c.allowUpscale)), c.expected) << c.name;

    const QImage drawn = QImage::fromData(*LogoRasterizer::pngData(FakeBrandSite::svgLogo(), 100, false), "PNG");
    // The point (50, 20) is the middle of the 100 by 40 picture.
    EXPECT_EQ(drawn.pixelColor(50, 20), QColor(0xff, 0xb6, 0x00));
}

TEST(LogoRasterizerTest, RefusesWhatIsNoSafeImage)
{
    const QByteArray outside =
        "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='10' height='10'>"
        "<image xlink:href='file:///etc/hostname' width='10' height='10'/></svg>";
    const QByteArray entity = "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY a SYSTEM 'file:///etc/hostname'>]>"
                              "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><text>&a;</text></svg>";
    const QByteArray styled = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                              "<rect width='10' height='10' style='fill:url(http://evil.example/p)'/></svg>";
    // With no width, height or viewBox there is no size to scale from.
    const QByteArray sizeless = "<svg xmlns='http://www.w3.org/2000/svg'></svg>";
    // The last input is one byte over the size limit; its content is no image either.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("not an image"), outside, entity, styled, sizeless,
                                    QByteArray(LogoRasterizer::maxInputBytes + 1, 'x')})
        EXPECT_FALSE(LogoRasterizer::pngData(bytes, 100, true).has_value()) << bytes.left(60).toStdString();
    // The logo is a good one, so the refusal comes from the target of 0 alone.
    EXPECT_FALSE(LogoRasterizer::pngData(FakeBrandSite::svgLogo(), 0, true).has_value());

    // Inner references and inline pictures are the SVG's own and stay allowed.
    const QByteArray inner = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                             "width='10' height='10'><defs><linearGradient id='g'/></defs>"
                             "<rect id='r' width='10' height='10' fill='url(#g)'/><use xlink:href='#r'/></svg>";
    EXPECT_EQ(pngSize(LogoRasterizer::pngData(inner, 10, false)), QSize(10, 10));
}

// Whatever comes before the root, and compressed or not, an SVG from a page is checked.
TEST(LogoRasterizerTest, NeverDrawsAFileOfThisMachine)
{
    QTemporaryDir folder;
    // The file is real and readable, so a refusal below cannot be put down to a missing picture.
    const QString secret = MediaFixtures::writePng(folder.filePath(QStringLiteral("secret.png")), QSize(20, 20), Qt::red);
    for (const SvgFixtures::Shape& shape : SvgFixtures::outsidePictureShapes(secret)) {
        const auto png = LogoRasterizer::rasterized(shape.bytes, 100, true);
        ASSERT_FALSE(png.has_value()) << shape.name;
        // The code matters: a shape refused merely as broken markup would also give no picture,
        // yet prove nothing about outside files.
        EXPECT_EQ(png.error().code, ImageError::Code::notSelfContained) << shape.name;
        EXPECT_FALSE(LogoRasterizer::pngData(shape.bytes, 100, true).has_value()) << shape.name;
    }

    // The same shapes holding the picture inline are drawn.
    QFile picture(secret);
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    const QByteArray inlined = SvgFixtures::inlinePictureSvg(picture.readAll());
    // 5,000 characters before the root, or gzip around it, must not hide that the bytes are an
    // SVG.
    for (const QByteArray& bytes : {"<!--" + QByteArray(5000, 'x') + "-->" + inlined, QByteArray(5000, ' ') + inlined,
                                    SvgFixtures::gzipped(inlined)}) {
        const auto png = LogoRasterizer::pngData(bytes, 40, true);
        ASSERT_TRUE(png.has_value()) << bytes.left(40).toStdString();
        const QImage drawn = QImage::fromData(*png, "PNG");
        EXPECT_EQ(drawn.size(), QSize(40, 40));
        // A red centre shows that the inlined picture itself was drawn, not just an empty canvas
        // of the right size.
        EXPECT_EQ(drawn.pixelColor(20, 20), QColor(Qt::red));
    }
}

// A vector logo from a page is read and drawn only in the drawing program: named away, the logo
// is not drawn at all, rather than by Qt's renderer here.
TEST(LogoRasterizerTest, DrawsAVectorLogoOnlyInTheDrawingProgram)
{
    const QByteArray logo = "<svg xmlns='http://www.w3.org/2000/svg' width='30' height='10'><rect width='30' height='10' "
                            "fill='#7a1'/></svg>";
    SvgDrawProcess::useProgram(QStringLiteral("/nonexistent/quintara-svg-draw"));
    const auto away = LogoRasterizer::rasterized(logo, 30, false);
    // Restored before the first assertion, because a failing ASSERT leaves the function at once
    // and later tests would then find no drawing program.
    SvgDrawProcess::useProgram(TestFixtures::svgDrawProgram());
    ASSERT_FALSE(away.has_value());
    // The text pins the cause to the program that did not start, not to the logo.
    EXPECT_TRUE(away.error().description().contains(QStringLiteral("could not be started")))
        << away.error().description().toStdString();
    // The same bytes are drawn once the program is back, so the logo was never at fault.
    EXPECT_EQ(pngSize(LogoRasterizer::pngData(logo, 30, false)), QSize(30, 10));
}
