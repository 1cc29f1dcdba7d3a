/*
 * Checks how a subject is found in a picture and how a crop window is placed around it. Some tests
 * hand over whole images, others pass hand-made Detections, so that ordering, joining and dropping
 * of boxes can be checked with exact numbers. Detections and interest centres count y upwards from
 * the bottom edge, while the rectangles that come back count it downwards from the top. fromTop
 * lets inputs be written in the top-left form, so that they read like the expected boxes.
 */
#include "Services/Reframer/Reframer.h"

#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// A dim, evenly speckled field: texture everywhere, nothing standing out.
QImage reframerField(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // The fixed seed gives the same speckle on every run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            // bounded(12) yields 0 to 11, so the greys run from 40 to 51, far darker than the disc
            // drawn on top.
            const int grey = 40 + int(random.bounded(12));
            image.setPixel(x, y, qRgb(grey, grey, grey));
        }
    return image;
}

}  // namespace

TEST(ReframerTest, withoutFacesTheSalientObjectIsTheCentre)
{
    const QSize size(640, 480);
    for (const QPointF object : {QPointF(160, 120), QPointF(500, 360), QPointF(320, 240)}) {
        QImage image = reframerField(size);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(250, 200, 60));
        painter.drawEllipse(object, 50, 50);
        painter.end();

        const std::optional<QPointF> centre = Reframer::interestCenter(image);
        ASSERT_TRUE(centre) << object.x() << ", " << object.y();
        // The tolerance is 38.4 pixels across and 28.8 down, together at most 48 from the true
        // centre and so still inside the disc of radius 50.
        EXPECT_NEAR(centre->x(), object.x() / size.width(), 0.06);
        EXPECT_NEAR(centre->y(), 1 - object.y() / size.height(), 0.06);  // y up
    }
}

TEST(ReframerTest, aFlatOrMissingPictureHasNoCentre)
{
    // An even colour and a null image must both give an empty result, not the middle of the
    // picture.
    QImage flat(320, 240, QImage::Format_RGB32);
    flat.fill(QColor(90, 90, 90));
    EXPECT_FALSE(Reframer::interestCenter(flat));
    EXPECT_FALSE(Reframer::interestCenter(QImage()));
}

TEST(ReframerTest, aLongThinPictureIsLookedAtWithoutFailing)
{
    // Scaled down for detection, its short side would round to no rows at all.
    for (const QSize size : {QSize(5000, 2), QSize(2, 5000)}) {
        const QImage strip = reframerField(size);
        EXPECT_NO_THROW(Reframer::interestCenter(strip)) << size.width() << " x " << size.height();
    }
}

namespace {

using Reframer::Detections;

// A unit rectangle given by its top-left form, turned into the detectors' y-up form.
QRectF fromTop(double x, double y, double w, double h)
{
    // The lower edge measured from the bottom is 1 - (y + h): a box at 0.2 with height 0.1 starts
    // at 0.7.
    return QRectF(x, 1 - y - h, w, h);
}

void expectRect(const QRectF& actual, const QRectF& expected, const char* what)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << what;
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9) << what;
}

}  // namespace

TEST(ReframerTest, facesComeFirstThenAttention)
{
    Detections portrait;
    portrait.faces = {fromTop(0.1, 0.2, 0.1, 0.1), fromTop(0.6, 0.3, 0.2, 0.2)};
    portrait.attention = {fromTop(0.0, 0.0, 0.05, 0.05)};
    const auto centre = Reframer::interestCenter(portrait);
    ASSERT_TRUE(centre);
    // The centre is that of the box around both faces, x 0.1 to 0.8 and top 0.2 to 0.5. The
    // attention box in the corner is left out, or the box would begin at 0, 0.
    EXPECT_NEAR(centre->x(), 0.45, 1e-9);
    EXPECT_NEAR(centre->y(), 1 - 0.35, 1e-9);  // y up
    expectRect(Reframer::salientRegion(portrait).value(), QRectF(0.1, 0.2, 0.7, 0.3), "box around both faces");
    const QList<QRectF> regions = Reframer::salientRegions(portrait, 3);
    ASSERT_EQ(regions.size(), 3);
    expectRect(regions[0], QRectF(0.6, 0.3, 0.2, 0.2), "larger face first");
    expectRect(regions[1], QRectF(0.1, 0.2, 0.1, 0.1), "smaller face");
    expectRect(regions[2], QRectF(0.0, 0.0, 0.05, 0.05), "attention box last");

    Detections room;
    room.attention = {fromTop(0.2, 0.2, 0.2, 0.2), fromTop(0.5, 0.5, 0.2, 0.2)};
    expectRect(Reframer::salientRegion(room).value(), QRectF(0.2, 0.2, 0.5, 0.5), "attention box");
    EXPECT_NEAR(Reframer::interestCenter(room)->x(), 0.45, 1e-9);

    EXPECT_FALSE(Reframer::interestCenter(Detections{}));
    EXPECT_FALSE(Reframer::salientRegion(Detections{}));
    Detections sliver;
    // A width of exactly 0.01 is already too small, even with a height of 0.3.
    sliver.faces = {fromTop(0.5, 0.5, 0.01, 0.3)};  // the limit is strict
    EXPECT_FALSE(Reframer::salientRegion(sliver));
}

TEST(ReframerTest, regionsAreOrderedAndDuplicatesDropped)
{
    Detections found;
    found.faces = {fromTop(0.1, 0.1, 0.2, 0.2)};
    // The ratio is 1 when the overlap is divided by the small box's own area, 0.0025 / 0.0025, and
    // even a score of 0.99 doesn't save the box. Divided by the joined area it would be only about
    // 0.06.
    found.objectness = {{fromTop(0.15, 0.15, 0.05, 0.05), 0.99},  // inside the face: ratio 1
                        {fromTop(0.6, 0.6, 0.2, 0.2), 0.4},
                        {fromTop(0.6, 0.1, 0.3, 0.3), 0.8},
                        {fromTop(0.0, 0.9, 0.005, 0.05), 0.9}};  // too thin
    // The two join into one box from 0.62 to 0.8 each way, which lies within the object from 0.6
    // to 0.8 and is dropped as a duplicate.
    found.attention = {fromTop(0.62, 0.62, 0.1, 0.1), fromTop(0.7, 0.7, 0.1, 0.1)};  // inside the weaker object
    const QList<QRectF> regions = Reframer::salientRegions(found, 5);
    ASSERT_EQ(regions.size(), 3);
    expectRect(regions[0], QRectF(0.1, 0.1, 0.2, 0.2), "face");
    expectRect(regions[1], QRectF(0.6, 0.1, 0.3, 0.3), "surer object");
    expectRect(regions[2], QRectF(0.6, 0.6, 0.2, 0.2), "weaker object");

    EXPECT_EQ(Reframer::salientRegions(found, 1).size(), 1);
    EXPECT_TRUE(Reframer::salientRegions(found, 0).isEmpty());
    EXPECT_TRUE(Reframer::salientRegions(QImage(), 0).isEmpty());

    // A union overlapping nothing accepted is kept after the objects.
    Detections apart;
    apart.objectness = {{fromTop(0.0, 0.0, 0.2, 0.2), 0.5}};
    apart.attention = {fromTop(0.5, 0.5, 0.3, 0.3)};
    ASSERT_EQ(Reframer::salientRegions(apart, 3).size(), 2);
}

TEST(ReframerTest, theCropIsTheLargestWindowAroundTheSubjectInsideThePicture)
{
    struct Case {
        const char* name;
        QSize size;
        double aspect;
        QPointF centre;
        // The share of the window's height by which the window moves down. In the last case the
        // top goes from 400 - 300 = 100 to 100 + 0.12 * 600 = 172.
        double downShift;
        QRect expected;
    };
    // In the second case the centre lies 300 pixels from the top, so the window would start at 300
    // - 500 + 120 = -80 and is held at 0.
    const Case cases[] = {
        // 607.5 wide rounds to 608 and its left edge 1312.5 to 1313: moved back inside.
        {"9:16 near the right edge", {1920, 1080}, 0.5625, {0.9, 0.5}, 0, {1312, 0, 608, 1080}},
        {"headshot of a portrait, face high", {1000, 1500}, 1, {0.5, 0.8}, 0.12, {0, 0, 1000, 1000}},
        {"square with nothing found", {800, 800}, 1, {0.5, 0.5}, 0.12, {0, 0, 800, 800}},
        {"headshot pulled down", {600, 800}, 1, {0.5, 0.5}, 0.12, {0, 172, 600, 600}},
    };
    for (const Case& c : cases) {
        const QRect window = Reframer::subjectRect(c.size, c.aspect, c.centre, c.downShift);
        EXPECT_EQ(window, c.expected) << c.name;
        EXPECT_TRUE(QRect(QPoint(0, 0), c.size).contains(window)) << c.name;
    }

    QImage still(1920, 1080, QImage::Format_RGB32);
    still.fill(Qt::white);
    const QImage cut = Reframer::subjectCrop(still, 0.5625, 0.9, 0);
    EXPECT_EQ(cut.size(), QSize(608, 1080));
    QImage square(300, 300, QImage::Format_RGB32);
    square.fill(Qt::gray);
    // Equal cache keys mean that the pixels are shared and nothing was copied.
    EXPECT_EQ(Reframer::agentHeadshot(square).cacheKey(), square.cacheKey());  // the picture itself
}
