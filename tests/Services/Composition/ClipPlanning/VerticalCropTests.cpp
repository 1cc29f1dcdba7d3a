/*
 * Checks the 9:16 window cut from a still and the arithmetic that turns a rectangle inside a frame
 * into a camera keyframe. Named tables drive both calculations, and the case name is printed when
 * a value differs. A painted two-tone image then shows that the cut takes its pixels from the side
 * the centre points to.
 */
#include "Services/Composition/ClipPlanning/CropKeyframe.h"
#include "Services/Composition/ClipPlanning/VerticalCrop.h"

#include <QColor>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Red on the left half, blue on the right, so a cut shows which side it came from.
QImage cropTwoToneStill(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The painter is a temporary, so it has finished with the image before the return. Subtracting
    // the half from the width covers the last column when the width is odd.
    QPainter(&image).fillRect(QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()), Qt::blue);
    return image;
}

}  // namespace

TEST(VerticalCropTest, windowIsTheLargest9By16AroundTheCentreInsideTheStill)
{
    struct Case {
        const char* name;
        QSize still;
        QPointF center;
        QRect expected;
    };
    // A 1280 x 960 still gives a window 960 * 9 / 16 = 540 wide, starting at 640 - 270 = 370. For
    // 122 x 64 the window is 36 wide and starts at 30.5 - 18 = 12.5, which becomes 13.
    const Case cases[] = {
        {"4000 x 3000 loaded at 1280, centred", {1280, 960}, {0.5, 0.5}, {370, 0, 540, 960}},
        {"held at the left edge", {1280, 960}, {0.0, 0.5}, {0, 0, 540, 960}},
        {"held at the right edge", {1280, 960}, {1.0, 0.5}, {740, 0, 540, 960}},
        {"already 9:16 is whole", {540, 960}, {0.5, 0.5}, {0, 0, 540, 960}},
        {"fractions round to whole pixels", {400, 300}, {0.5, 0.5}, {116, 0, 169, 300}},
        {"a half pixel rounds away from zero", {122, 64}, {0.25, 0.5}, {13, 0, 36, 64}},
        {"tall still, centred vertically", {300, 1000}, {0.5, 0.5}, {0, 233, 300, 533}},
        {"tall still, y counts from the bottom: top", {300, 1000}, {0.5, 1.0}, {0, 0, 300, 533}},
        {"tall still, y counts from the bottom: bottom", {300, 1000}, {0.5, 0.0}, {0, 467, 300, 533}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VerticalCrop::rect(c.still, c.center), c.expected) << c.name;
}

TEST(VerticalCropTest, cutTakesThePixelsOfItsWindowAndLeavesA9By16StillWhole)
{
    const QImage wide = cropTwoToneStill({1280, 960});
    // The centre falls at pixel 128, less than half a window from the edge, so the window is held
    // at 0 to 539, short of the blue that starts at 640.
    const QImage left = VerticalCrop::apply(wide, {0.1, 0.5});
    const QImage right = VerticalCrop::apply(wide, {0.9, 0.5});
    EXPECT_EQ(left.size(), QSize(540, 960));
    EXPECT_EQ(QColor(left.pixel(539, 480)), QColor(Qt::red));
    EXPECT_EQ(QColor(right.pixel(0, 480)), QColor(Qt::blue));

    const QImage upright = cropTwoToneStill({540, 960});
    // An equal cache key means the same image data came back, not a fresh copy.
    EXPECT_EQ(VerticalCrop::apply(upright, {0.5, 0.5}).cacheKey(), upright.cacheKey());
    EXPECT_TRUE(VerticalCrop::apply(QImage(), {0.5, 0.5}).isNull());
}

TEST(CropKeyframeTest, placesTheRectangleInTheRoomItsFrameLeaves)
{
    struct Case {
        const char* name;
        QRectF frame;
        QRectF rect;
        CameraKeyframe expected;
    };
    // Position is the offset divided by the room left over: (200 - 100) / (400 - 200) = 0.5
    // across, with zoom 400 / 200 = 2. Room of one pixel or less gives 0.5.
    const Case cases[] = {
        {"inside, zoomed twice", {100, 50, 400, 300}, {200, 100, 200, 150}, {0.5, 50.0 / 150, 2.0}},
        {"at the top-left corner", {100, 50, 400, 300}, {100, 50, 300, 200}, {0.0, 0.0, 400.0 / 300}},
        {"at the bottom-right corner", {0, 0, 400, 300}, {100, 100, 300, 200}, {1.0, 1.0, 400.0 / 300}},
        {"no room across is centred", {0, 0, 400, 300}, {0, 20, 400, 200}, {0.5, 0.2, 1.0}},
        {"a pixel of room is centred", {0, 0, 400, 300}, {1, 0, 399, 299}, {0.5, 0.5, 400.0 / 399}},
        {"a pixel and a half is not", {0, 0, 400, 300}, {1.5, 0, 398.5, 300}, {1.0, 0.5, 400.0 / 398.5}},
        {"no width shows the whole frame", {0, 0, 400, 300}, {10, 10, 0, 0}, {10.0 / 400, 10.0 / 300, 1.0}},
    };
    for (const Case& c : cases) {
        const CameraKeyframe keyframe = CropKeyframe::keyframe(c.frame, c.rect);
        EXPECT_DOUBLE_EQ(keyframe.cx, c.expected.cx) << c.name;
        EXPECT_DOUBLE_EQ(keyframe.cy, c.expected.cy) << c.name;
        EXPECT_DOUBLE_EQ(keyframe.zoom, c.expected.zoom) << c.name;
    }
}
