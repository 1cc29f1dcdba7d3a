/*
 * Draws small layer trees over a black frame and checks single pixels, chosen just inside and just
 * outside where each layer should land. Layer frames count y upwards from the bottom while pixel
 * rows count down from the top, so a layer at height y in the 80-row film ends at row 79 − y. The
 * helpers build one-colour layers and draw them at a given time; the last test shares one tree
 * between threads and compares the result with drawing in turn.
 */
#include "Services/Composition/Layers/LayerTree.h"

#include <QtConcurrent/QtConcurrentMap>

#include <gtest/gtest.h>

namespace {

constexpr QSize filmSize(100, 80);

QImage blackFrame(QSize size = filmSize)
{
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::black);
    return frame;
}

Layer solid(const QRectF& frame, QColor colour)
{
    Layer layer;
    layer.frame = frame;
    layer.background = colour;
    return layer;
}

// The frame after drawing `layers` at `seconds`.
QImage drawn(const QList<Layer>& layers, double seconds = 0, QSize size = filmSize)
{
    // The tree keeps the film's size even when the frame has another, which is how the scaling
    // test gets a mismatch between the two.
    LayerTree tree(filmSize);
    tree.add(layers);
    QImage frame = blackFrame(size);
    tree.drawOver(frame, seconds);
    return frame;
}

TEST(LayerTreeTest, layersSitFromTheBottomLeftCornerAndLaterLayersCoverEarlierOnes)
{
    // Frame (10, 10, 20, 20) with y upwards is rows 50…69 from the top.
    const QImage frame = drawn({solid({10, 10, 20, 20}, Qt::red), solid({20, 10, 20, 20}, Qt::blue)});
    EXPECT_EQ(frame.pixelColor(12, 60), QColor(Qt::red));
    // Column 25 lies in both squares, red over columns 10…29 and blue over 20…39, so it shows that
    // the layer added later is on top.
    EXPECT_EQ(frame.pixelColor(25, 60), QColor(Qt::blue));
    EXPECT_EQ(frame.pixelColor(12, 45), QColor(Qt::black));
    EXPECT_EQ(frame.pixelColor(12, 72), QColor(Qt::black));
}

TEST(LayerTreeTest, opacityScaleAndLiftTakeTheirAnimatedValues)
{
    Layer layer = solid({40, 30, 20, 20}, Qt::white);  // rows 30…49, columns 40…59
    // This value holds until the fade begins at 1 s. With the default left in place, the check at
    // 0.5 s would depend on that default.
    layer.opacity = 0;
    layer.animations.add(LayerAnimation::fromTo("in", LayerKeyPath::opacity, 0, 1, 1, 1));
    layer.animations.add(LayerAnimation::fromTo("grow", LayerKeyPath::scale, 2, 1, 1, 1));
    layer.animations.add(LayerAnimation::fromTo("rise", LayerKeyPath::translationY, 20, 0, 1, 1));

    EXPECT_EQ(drawn({layer}, 0.5), blackFrame());  // opacity 0 before the fade

    // At 1 s: fully transparent still; at 1.5 s half strength, 1.5 × size about the centre,
    // lifted 10 pixels.
    const QImage middle = drawn({layer}, 1.5);
    // Half opacity of white over black is about 128 of 255; the margin of 2 allows for rounding.
    EXPECT_NEAR(middle.pixelColor(50, 30).red(), 128, 2);  // centre lifted from row 40 to 30
    EXPECT_NEAR(middle.pixelColor(36, 30).red(), 128, 2);  // scaled out past column 40
    // The 20-pixel square has grown to 30, so around row 30 it covers rows 15…44. Without the lift
    // it would cover rows 25…54 and include row 47, so this pixel tells the two apart.
    EXPECT_EQ(middle.pixelColor(50, 47).red(), 0);         // below the lifted square

    const QImage settled = drawn({layer}, 5);
    EXPECT_EQ(settled.pixelColor(41, 48), QColor(Qt::white));
    EXPECT_EQ(settled.pixelColor(38, 40), QColor(Qt::black));
    EXPECT_EQ(settled.pixelColor(50, 51), QColor(Qt::black));
}

TEST(LayerTreeTest, aMaskShowsOnlyItsRectangleAsItsWidthGrowsFromTheLeft)
{
    Layer layer = solid({10, 0, 80, 80}, Qt::green);
    LayerMask mask;
    // The mask is placed in the layer's own coordinates, so its x of 0 is film column 10. At 2 s,
    // half-way through the sweep from 1 s to 3 s, it is 40 wide and shows film columns 10…49:
    // column 48 is green and 52 black.
    mask.frame = QRectF(0, 0, 0, 80);
    mask.animations.add(LayerAnimation::fromTo("sweep", LayerKeyPath::boundsWidth, 0, 80, 1, 2));
    layer.mask = mask;

    EXPECT_EQ(layer.stateAt(0).mask, QRectF(0, 0, 0, 80));
    EXPECT_EQ(layer.stateAt(2).mask, QRectF(0, 0, 40, 80));
    EXPECT_EQ(drawn({layer}, 0), blackFrame());  // nothing shows through an empty mask

    const QImage half = drawn({layer}, 2);
    EXPECT_EQ(half.pixelColor(12, 40), QColor(Qt::green));
    EXPECT_EQ(half.pixelColor(48, 70), QColor(Qt::green));
    EXPECT_EQ(half.pixelColor(52, 40), QColor(Qt::black));
}

TEST(LayerTreeTest, anImageIsStretchedOverItsFrameAndAFrameOfAnotherSizeIsDrawnOnScaled)
{
    QImage picture(2, 1, QImage::Format_ARGB32_Premultiplied);
    picture.setPixelColor(0, 0, Qt::red);
    picture.setPixelColor(1, 0, Qt::blue);
    Layer layer;
    layer.frame = QRectF(0, 0, 100, 20);  // the bottom 20 rows
    layer.contents = picture;

    const QImage full = drawn({layer});
    // The two pixels are stretched to 50 columns each. The samples keep well away from column 50,
    // where smoothing could mix the colours.
    EXPECT_EQ(full.pixelColor(10, 70), QColor(Qt::red));
    EXPECT_EQ(full.pixelColor(90, 70), QColor(Qt::blue));
    EXPECT_EQ(full.pixelColor(10, 50), QColor(Qt::black));

    // At half the film's size the layer's bottom 20 rows become rows 30…39, so row 37 is inside
    // and row 25 outside.
    const QImage small = drawn({layer}, 0, QSize(50, 40));
    EXPECT_EQ(small.pixelColor(5, 37), QColor(Qt::red));
    EXPECT_EQ(small.pixelColor(45, 37), QColor(Qt::blue));
    EXPECT_EQ(small.pixelColor(5, 25), QColor(Qt::black));
}

TEST(LayerTreeTest, framesDrawnOnSeveralThreadsAtOnceMatchFramesDrawnOneByOne)
{
    QImage picture(40, 40, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(200, 120, 40));
    Layer layer;
    layer.frame = QRectF(20, 20, 40, 40);
    layer.contents = picture;
    layer.animations.add(LayerAnimation::fromTo("in", LayerKeyPath::opacity, 0, 1, 0, 1));
    layer.animations.add(LayerAnimation::fromTo("pop", LayerKeyPath::scale, 0.5, 1, 0, 1, TimingCurve::easeOut));
    LayerTree tree(filmSize);
    tree.add({solid({0, 0, 100, 10}, Qt::blue), layer});

    QList<double> times;
    // The times run from 0 to 31/24, about 1.29 s, so they cover both the running animations and
    // the settled state after 1 s.
    for (int i = 0; i < 32; ++i)
        times.append(i / 24.0);
    const auto draw = [&tree](double seconds) {
        QImage frame = blackFrame();
        tree.drawOver(frame, seconds);
        return frame;
    };
    // The call waits for every frame, so the reference to the tree stays valid, and it keeps the
    // order of the times, so the results can be compared by index.
    const QList<QImage> together = QtConcurrent::blockingMapped(times, draw);
    ASSERT_EQ(together.size(), times.size());
    for (qsizetype i = 0; i < times.size(); ++i)
        EXPECT_EQ(together[i], draw(times[i])) << times[i];
}

}  // namespace
