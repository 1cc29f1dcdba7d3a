/*
 * Pins the arithmetic that places 9:16 windows over a picture in a strip, then checks that the
 * strip widget and the elapsed-time text keep to their rules. The geometry tests build a value
 * from a strip size and an optional picture size and compare its results with hand-worked
 * fractions, so they need no widget. The widget test loads a real JPEG and clicks on it, tying the
 * same fractions to what the strip reports. Centres are fractions of the picture's width, while
 * pointer and window positions are in strip coordinates.
 */
#include "Features/ClipSetup/ClipElapsedText.h"
#include "Features/ClipSetup/ClipFramingStrip.h"
#include "Features/ClipSetup/ClipStripGeometry.h"
#include "support/MediaFixtures.h"

#include <gtest/gtest.h>

#include <QList>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

TEST(ClipStripGeometryTest, aWidePictureIsCentredAndItsWindowsStayInside)
{
    // 16:9 in a 96-point strip: P = 170.67, V = 54, q = 81/512 whatever the strip's width.
    const auto g = ClipStripGeometry::make({400, 96}, QSizeF(1920, 1080));
    EXPECT_NEAR(g.pictureWidth, 96 * 16.0 / 9.0, 1e-9);
    EXPECT_NEAR(g.pictureLeft, (400 - g.pictureWidth) / 2, 1e-9);
    // The window is 9:16 at the strip's full height: 96 × 9 / 16 = 54. Half of it over the
    // picture's width, 27 / 170.67, gives q = 0.158203125.
    EXPECT_DOUBLE_EQ(g.windowWidth, 54);
    EXPECT_DOUBLE_EQ(g.halfWindow, 81.0 / 512.0);

    EXPECT_DOUBLE_EQ(g.clamp(0), 81.0 / 512.0);
    EXPECT_DOUBLE_EQ(g.clamp(1), 1 - 81.0 / 512.0);
    EXPECT_DOUBLE_EQ(g.clamp(0.4), 0.4);
    EXPECT_NEAR(g.windowLeft(0), g.pictureLeft, 1e-9);
    EXPECT_NEAR(g.windowLeft(1) + g.windowWidth, g.pictureLeft + g.pictureWidth, 1e-9);
    EXPECT_NEAR(g.windowLeft(0.5) + g.windowWidth / 2, 200, 1e-9);

    // The window's centre goes under the pointer, clamped; not the pointer's travel.
    EXPECT_NEAR(*g.centreAt(g.pictureLeft + 0.3 * g.pictureWidth), 0.3, 1e-12);
    // Both pointers lie outside the picture, which spans about 114.67 to 285.33, so they clamp to
    // the end centres rather than being refused.
    EXPECT_DOUBLE_EQ(*g.centreAt(0), g.halfWindow);
    EXPECT_DOUBLE_EQ(*g.centreAt(400), 1 - g.halfWindow);
}

TEST(ClipStripGeometryTest, narrowStripsOddPicturesAndEmptyStripsStaySafe)
{
    // The strip narrower than the picture: the picture is squeezed to the strip.
    const auto narrow = ClipStripGeometry::make({100, 96}, QSizeF(1920, 1080));
    EXPECT_DOUBLE_EQ(narrow.pictureWidth, 100);
    EXPECT_DOUBLE_EQ(narrow.pictureLeft, 0);

    // Unknown and zero-sized pictures are drawn as 16:9.
    for (const auto& picture : {std::optional<QSizeF>{}, std::optional<QSizeF>{QSizeF(0, 1080)}})
        EXPECT_DOUBLE_EQ(ClipStripGeometry::make({400, 96}, picture).halfWindow, 81.0 / 512.0);

    // A portrait picture leaves no room: every centre is 1 − q.
    const auto tall = ClipStripGeometry::make({400, 96}, QSizeF(1000, 2000));
    // Here P = 48 and q = 27 / 48 = 0.5625, so the lower limit q exceeds the upper limit 1 − q =
    // 0.4375. The upper limit has to win, which rules out std::clamp with these bounds, as it
    // requires low ≤ high.
    EXPECT_GT(tall.halfWindow, 0.5);
    EXPECT_DOUBLE_EQ(tall.clamp(0), 1 - tall.halfWindow);
    EXPECT_DOUBLE_EQ(tall.clamp(1), 1 - tall.halfWindow);

    // With no width there is nothing to divide by, so a pointer has no centre and callers must
    // check the optional before dereferencing it.
    const auto empty = ClipStripGeometry::make({0, 96}, QSizeF(1920, 1080));
    EXPECT_EQ(empty.halfWindow, 0);
    EXPECT_EQ(empty.centreAt(10), std::nullopt);
}

TEST(ClipStripGeometryTest, theMoveCentreShowsTheWindowTheStripShowed)
{
    const auto g = ClipStripGeometry::make({400, 96}, QSizeF(1920, 1080));
    const double q = 81.0 / 512.0;
    // The move centre rescales the clamped crop range [q, 1 − q] to [0, 1]: 0.3 becomes about
    // 0.2074, and a crop of 0 clamps to q first, giving 0.
    const QList<std::pair<double, double>> cases = {
        {0.5, 0.5}, {q, 0}, {1 - q, 1}, {0, 0}, {1, 1}, {0.3, (0.3 - q) / (1 - 2 * q)},
    };
    for (const auto& [crop, move] : cases)
        EXPECT_NEAR(g.moveCentre(crop), move, 1e-12) << crop;
    // Without room to travel, 1 − 2q is negative or the picture has no width, so the result is the
    // fixed middle, 0.5.
    EXPECT_EQ(ClipStripGeometry::make({400, 96}, QSizeF(1000, 2000)).moveCentre(0.1), 0.5);
    EXPECT_EQ(ClipStripGeometry::make({0, 96}, std::nullopt).moveCentre(0.1), 0.5);
}

TEST(ClipStripGeometryTest, aPanDragMovesTheNearerWindowAndTiesTakeA)
{
    struct Case {
        double pointer, a, b;
        PanWindow window;
    };
    // The tie at 0.5 uses 0.25 and 0.75, which are exact in binary, so both distances are exactly
    // 0.25.
    const Case cases[] = {
        {0.2, 0.3, 0.7, PanWindow::a}, {0.6, 0.3, 0.7, PanWindow::b},
        {0.5, 0.25, 0.75, PanWindow::a}, {0.5, 0.5, 0.5, PanWindow::a},
    };
    for (const Case& c : cases)
        EXPECT_EQ(panWindowFor(c.pointer, c.a, c.b), c.window) << c.pointer << " " << c.a << " " << c.b;
}

// The strip shows a copy at most 700 pixels wide, whose sides are rounded (1600 × 900 reads as
// 700 × 394); the windows keep the picture's own 16:9.
TEST(ClipFramingStripTest, theClampFollowsThePicturesOwnShapeNotItsReducedCopy)
{
    QTemporaryDir dir;
    const QString path = MediaFixtures::writeJpeg(dir.filePath(QStringLiteral("wide.jpg")), QSize(1600, 900));
    ASSERT_FALSE(path.isEmpty());
    ClipFramingStrip strip(ClipFramingStrip::Mode::crop, path, std::nullopt);
    strip.resize(400, 96);
    // The wait runs the event loop until the picture is there; the geometry is read only
    // afterwards.
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip.hasPicture(); }, 10000));
    // The rounded 700 × 394 copy would give about 0.841696, some 1e-4 away, so this tolerance
    // tells the two shapes apart.
    EXPECT_NEAR(strip.geometryNow().clamp(1), 1 - 81.0 / 512.0, 1e-12);

    QSignalSpy committed(&strip, &ClipFramingStrip::committed);
    // x = 399 is right of the picture, so the click commits the clamped centre 1 − q, once for the
    // press and release together.
    QTest::mousePress(&strip, Qt::LeftButton, {}, QPoint(399, 48));
    QTest::mouseRelease(&strip, Qt::LeftButton, {}, QPoint(399, 48));
    ASSERT_EQ(committed.size(), 1);
    EXPECT_NEAR(committed[0][1].toDouble(), 0.841796875, 1e-12);
}

TEST(ClipElapsedTextTest, theRunningTimeReadsAsAClock)
{
    // Fractions are cut, not rounded, and hours appear only from 3600 seconds on, when minutes
    // gain a leading zero. Negative and NaN times read as zero.
    const QList<std::pair<double, QString>> cases = {
        {0, "0:00"},       {5.9, "0:05"},      {59.999, "0:59"},     {60, "1:00"},        {75, "1:15"},
        {600, "10:00"},    {3599, "59:59"},    {3600, "1:00:00"},    {3661, "1:01:01"},   {36000, "10:00:00"},
        {360000, "100:00:00"}, {-0.5, "0:00"}, {-100, "0:00"},       {std::nan(""), "0:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(clipElapsedText(seconds), text) << seconds;
    // 1e300 is beyond any built-in integer type, so the text is only required not to turn
    // negative.
    EXPECT_FALSE(clipElapsedText(1e300).startsWith(QLatin1Char('-')));
}
