#include "Services/Composition/Compositor/ReframePreview.h"

#include "support/ColourClips.h"
#include "support/MediaFixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A 16:9 clip shown in a 9:16 frame: the picture is scaled by 160 / 90 to fill the height.
const ReframeSource wide{QSizeF(160, 90), QTransform(), 4};
constexpr QSize tall(90, 160);
constexpr double fillScale = 160.0 / 90.0;

// A wide picture whose left half is red and right half blue.
QImage halves(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::blue);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width() / 2; ++x)
            image.setPixelColor(x, y, Qt::red);
    return image;
}

TEST(ReframePreviewTest, centresTooCloseToPanHoldOneFramingForTheWholeClip)
{
    for (double other : {0.3, 0.3005}) {
        SCOPED_TRACE(other);
        const ReframePreview preview = ReframePreview::plan(wide, 0.3, other, tall);
        EXPECT_FALSE(preview.pans());
        EXPECT_EQ(preview.transformAt(0), preview.transformAt(2));
        EXPECT_EQ(preview.transformAt(4), preview.startTransform());
    }
    EXPECT_TRUE(ReframePreview::plan(wide, 0.3, 0.302, tall).pans());
}

TEST(ReframePreviewTest, theEdgeCentresKeepTheSourceEdgeFlushWithTheFrameAndThePanRunsLinearly)
{
    const ReframePreview preview = ReframePreview::plan(wide, 0, 1, tall);
    ASSERT_TRUE(preview.pans());
    EXPECT_EQ(preview.renderSize(), tall);
    EXPECT_EQ(preview.durationSeconds(), 4);

    // Centre 0: the left edge at the frame's left edge, not the source's left edge in the middle.
    EXPECT_EQ(preview.transformAt(0).map(QPointF(0, 0)), QPointF(0, 0));
    EXPECT_EQ(preview.transformAt(0).map(QPointF(0, 90)), QPointF(0, 160));
    // Centre 1: the right edge at the frame's right edge.
    EXPECT_EQ(preview.transformAt(4).map(QPointF(160, 90)), QPointF(90, 160));
    EXPECT_EQ(preview.endTransform(), preview.transformAt(9));  // held after the clip
    EXPECT_EQ(preview.startTransform(), preview.transformAt(-1));

    // Half-way, half-way across: the pan moves the picture left by 160 × k − 90 in all.
    const double travel = 160 * fillScale - 90;
    EXPECT_NEAR(preview.transformAt(2).map(QPointF(0, 0)).x(), -travel / 2, 1e-9);
    EXPECT_NEAR(preview.transformAt(1).map(QPointF(0, 0)).x(), -travel / 4, 1e-9);
    EXPECT_NEAR(preview.transformAt(1).m11(), fillScale, 1e-12);

    // A middle centre sits at the frame's middle.
    EXPECT_NEAR(ReframePreview::plan(wide, 0.5, 0.5, tall).transformAt(0).map(QPointF(80, 45)).x(), 45, 1e-9);
}

TEST(ReframePreviewTest, aClipStoredSidewaysIsFramedUprightByItsTurnedSize)
{
    // Stored 160 × 90 and turned a quarter clockwise for display: upright it is 90 × 160, the
    // frame's own shape, so it fills it at scale 1 wherever the centre is.
    const ReframeSource phone{QSizeF(160, 90), QTransform().rotate(90), 4};
    const ReframePreview preview = ReframePreview::plan(phone, 0.2, 0.9, tall);
    for (double seconds : {0.0, 2.0, 4.0}) {
        const QTransform t = preview.transformAt(seconds);
        EXPECT_EQ(t.map(QPointF(0, 0)), QPointF(90, 0));    // the stored top left shows at the top right
        EXPECT_EQ(t.map(QPointF(160, 90)), QPointF(0, 160));
    }

    // Drawn from the stored picture or from one a player turned already, the frame is the same:
    // the stored left half (red) is the upright top.
    const QImage stored = halves(QSize(160, 90));
    const QImage turned = stored.transformed(QTransform().rotate(90));
    for (const QImage& picture : {stored, turned}) {
        const QImage frame = preview.frameAt(picture, 0);
        ASSERT_EQ(frame.size(), tall);
        EXPECT_EQ(frame.pixelColor(45, 20), QColor(Qt::red));
        EXPECT_EQ(frame.pixelColor(45, 140), QColor(Qt::blue));
    }
}

TEST(ReframePreviewTest, framesShowThePartOfThePictureTheFramingChoosesOverBlack)
{
    const ReframePreview preview = ReframePreview::plan(wide, 0, 1, tall);
    const QImage picture = halves(QSize(160, 90));
    EXPECT_EQ(preview.frameAt(picture, 0).pixelColor(80, 80), QColor(Qt::red));
    EXPECT_EQ(preview.frameAt(picture, 4).pixelColor(10, 80), QColor(Qt::blue));
    const QImage middle = preview.frameAt(picture, 2);
    EXPECT_EQ(middle.pixelColor(30, 80), QColor(Qt::red));
    EXPECT_EQ(middle.pixelColor(60, 80), QColor(Qt::blue));

    // A short picture leaves black where it does not reach.
    const ReframePreview letterboxed = ReframePreview::plan({QSizeF(90, 90), QTransform(), 4}, 0.5, 0.5, QSize(90, 90));
    const QImage frame = letterboxed.frameAt(QImage(), 0);
    EXPECT_EQ(frame.pixelColor(45, 45), QColor(Qt::black));
}

TEST(ReframePreviewTest, loadingReadsTheStoredSizeTurnAndLengthAndFindsNoVideoInOtherFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    MediaFixtures::ClipOptions options;
    options.size = QSize(64, 48);
    options.seconds = 1.5;
    options.rotation = 90;
    const std::optional<ReframeSource> phone
        = ReframePreview::load(MediaFixtures::writeClip(dir.filePath("phone.mp4"), options));
    ASSERT_TRUE(phone);
    EXPECT_EQ(phone->naturalSize, QSizeF(64, 48));
    EXPECT_EQ(phone->preferredTransform.mapRect(QRectF(0, 0, 64, 48)).size(), QSizeF(48, 64));
    EXPECT_NEAR(phone->durationSeconds, 1.5, 0.15);
    // Framed by what was read, the stored left half (red) shows at the upright top.
    const QImage upright = ReframePreview::plan(*phone, 0.5, 0.5, QSize(48, 64)).frameAt(halves(QSize(64, 48)), 0);
    EXPECT_EQ(upright.pixelColor(24, 8), QColor(Qt::red));
    EXPECT_EQ(upright.pixelColor(24, 56), QColor(Qt::blue));

    // The pan runs over the picture, not over sound that goes on after it.
    const std::optional<ReframeSource> longSound = ReframePreview::load(
        ColourClips::write(dir.filePath("long-sound.mp4"), Qt::red, {.seconds = 1, .soundSeconds = 1.6}));
    ASSERT_TRUE(longSound);
    EXPECT_NEAR(longSound->durationSeconds, 1, 0.05);

    options.size = QSize();  // sound only
    EXPECT_EQ(ReframePreview::load(MediaFixtures::writeClip(dir.filePath("sound.m4a"), options)), std::nullopt);
    EXPECT_EQ(ReframePreview::load(dir.filePath("missing.mp4")), std::nullopt);
}

}  // namespace
