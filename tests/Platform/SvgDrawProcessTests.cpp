/*
 * Runs SVG documents through the separate drawing program and checks both the pictures and the
 * refusals. A document goes through SvgImage::read and then draw, or straight through
 * ImageFile::rasterizeSvg, and a failure comes back as an error whose text or code is compared.
 * The path given to SvgDrawProcess::useProgram outlasts the test that sets it, so each case that
 * changes it puts the fixture's program back before its next assertion.
 */
#include "Platform/ImageFile.h"
#include "Platform/SvgDrawProcess.h"
#include "Platform/SvgImage.h"
#include "support/TestFixtures.h"

#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

namespace {

QByteArray drawingSvgOf(const QByteArray& body)
{
    return "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20' viewBox='0 0 40 20'>" + body + "</svg>";
}

// Drawn as the program drew every SVG in its own process.
QImage drawnHere(const QByteArray& document, QSize size, QImage::Format format)
{
    QImage image(size, format);
    // A new QImage holds undefined pixels; without this fill, whatever the drawing leaves
    // uncovered would make the exact comparison fail.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(document).render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

}  // namespace

TEST(SvgDrawProcess, drawsALogoAsTheRendererDrawsItInProcess)
{
    // Half-transparent gradient, rounded corners, a thin stroke and text together exercise
    // blending, edge smoothing and font choice. The text matches only if both processes find the
    // same sans-serif font.
    const QByteArray logo = drawingSvgOf(
        "<defs><linearGradient id='g'><stop offset='0' stop-color='#c03'/><stop offset='1' stop-color='#03c' "
        "stop-opacity='0.5'/></linearGradient></defs><rect x='1' y='1' width='38' height='18' rx='4' fill='url(#g)'/>"
        "<circle cx='10' cy='10' r='6' fill='none' stroke='white' stroke-width='1.5'/>"
        "<text x='18' y='14' font-family='sans-serif' font-size='9' fill='white'>Q&amp;R</text>");
    const auto svg = SvgImage::read(logo);
    ASSERT_TRUE(svg.has_value()) << svg.error().description().toStdString();
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGBA8888}) {
        const auto drawn = svg->draw(QSize(160, 80), format);
        ASSERT_TRUE(drawn.has_value()) << drawn.error().description().toStdString();
        EXPECT_EQ(drawn->format(), format);
        // QImage equality has no tolerance, so one differing visible pixel fails the case.
        EXPECT_EQ(*drawn, drawnHere(logo, QSize(160, 80), format)) << int(format);
    }
}

// Every count within the bounds, yet the filling of thousands of large stroked circles takes
// seconds: the drawing program is stopped, and the caller told why.
TEST(SvgDrawProcess, refusesADrawingThatCostsMoreThanItsLimits)
{
    QByteArray circles;
    // The centres repeat every 40 circles, so 9,000 of them lie 225 deep on 40 points. Each
    // outline is about 188 units long and a dash with its gap takes 0.5, which gives roughly 377
    // dashes a circle and over three million in all.
    for (int i = 0; i < 9'000; ++i)
        circles += "<circle cx='" + QByteArray::number(i % 40) + "' cy='" + QByteArray::number(i % 20)
            + "' r='30' fill='none' stroke='red' stroke-width='9' stroke-dasharray='0.3 0.2'/>";
    const auto drawn = ImageFile::rasterizeSvg(drawingSvgOf(circles), 2048, true);
    ASSERT_FALSE(drawn.has_value());
    EXPECT_EQ(drawn.error().code, ImageError::Code::decodeFailed);
    EXPECT_TRUE(drawn.error().description().contains(QStringLiteral("took too long or too much memory")))
        << drawn.error().description().toStdString();

    // Remembered: the same document as large or larger is refused without the drawing program
    // (named away here, so a drawing that ran would say it could not start); a smaller one is tried.
    const auto svg = SvgImage::read(drawingSvgOf(circles));
    ASSERT_TRUE(svg.has_value());
    // A cheap drawing with the same 40 by 20 root and the same arguments yields the pixel size at
    // which the costly one was refused.
    const QSize asked = ImageFile::rasterizeSvg(drawingSvgOf("<rect width='40' height='20'/>"), 2048, true)->size();
    SvgDrawProcess::useProgram(QStringLiteral("/nonexistent/quintara-svg-draw"));
    const auto again = svg->draw(asked, QImage::Format_ARGB32_Premultiplied);
    const auto larger = svg->draw(asked * 2, QImage::Format_ARGB32_Premultiplied);
    const auto smaller = svg->draw(asked / 2, QImage::Format_ARGB32_Premultiplied);
    // Put back before the assertions, because a failed ASSERT leaves the test at once and later
    // tests would then run without the program.
    SvgDrawProcess::useProgram(TestFixtures::svgDrawProgram());
    for (const auto& refused : {again, larger}) {
        ASSERT_FALSE(refused.has_value());
        EXPECT_TRUE(refused.error().description().contains(QStringLiteral("took too long or too much memory")))
            << refused.error().description().toStdString();
    }
    ASSERT_FALSE(smaller.has_value());
    EXPECT_TRUE(smaller.error().description().contains(QStringLiteral("could not be started")))
        << smaller.error().description().toStdString();
}

TEST(SvgDrawProcess, refusesToDrawWithoutItsDrawingProgram)
{
    const auto svg = SvgImage::read(drawingSvgOf("<rect width='40' height='20' fill='red'/>"));
    ASSERT_TRUE(svg.has_value());
    SvgDrawProcess::useProgram(QStringLiteral("/nonexistent/quintara-svg-draw"));
    const auto drawn = svg->draw(QSize(40, 20), QImage::Format_ARGB32);
    SvgDrawProcess::useProgram(TestFixtures::svgDrawProgram());
    ASSERT_FALSE(drawn.has_value());
    EXPECT_TRUE(drawn.error().description().contains(QStringLiteral("/nonexistent/quintara-svg-draw")))
        << drawn.error().description().toStdString();
    // The same SvgImage draws once the program is back: a failed start is not held against the
    // document, unlike an exceeded limit.
    EXPECT_TRUE(svg->draw(QSize(40, 20), QImage::Format_ARGB32).has_value());
}
