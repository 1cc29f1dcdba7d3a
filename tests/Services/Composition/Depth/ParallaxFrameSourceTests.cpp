/*
 * Checks the path from a still photo marked for parallax to a function that returns the frame for
 * a given second. A fake depth estimator is installed through a scope object before make or
 * prepare is called, so the depth map, or the error, is known to the test. prepare gives the
 * renderer with its settings open to inspection and make gives the frame function; comparing the
 * two shows that seconds become the right progress.
 */
#include "Services/Composition/Depth/ParallaxFrameSource.h"

#include "support/FakeDepthEstimator.h"

#include <QUuid>

#include <gtest/gtest.h>

#include <thread>

namespace {

RenderJob::Photo parallaxPhotoOf(MediaKind kind, bool parallax)
{
    auto photo = RenderJob::Photo::make(QUuid::createUuid(), QStringLiteral("/photos/kitchen.jpg"), kind, QString());
    photo.parallax = parallax;
    return photo;
}

// A map that is near on the right, far on the left, and in between elsewhere.
DepthMap slopedDepthMap()
{
    return DepthMap{{0.0f, 0.4f, 0.6f, 1.0f, 0.2f, 0.5f, 0.7f, 0.9f}, 4, 2};
}

QImage checkeredStill(int width, int height)
{
    // Tiles of 7 by 5 pixels in two colours give the picture detail; on a flat picture, frames
    // taken at different moments would look the same and comparing them would prove nothing.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, ((x / 7 + y / 5) % 2) ? qRgb(230, 200, 40) : qRgb(20, 60, 160));
    return image;
}

}  // namespace

TEST(ParallaxFrameSourceTest, onlyAStillMarkedForParallaxAsksForDepth)
{
    const auto estimator = std::make_shared<FakeDepthEstimator>(slopedDepthMap());
    SharedDepthEstimatorScope scope(estimator);
    const QImage still = checkeredStill(60, 40);
    const struct {
        MediaKind kind;
        bool parallax;
    } cases[] = {{MediaKind::still, false}, {MediaKind::video, true}, {MediaKind::video, false}};
    for (const auto& c : cases) {
        EXPECT_FALSE(ParallaxFrameSource::make(parallaxPhotoOf(c.kind, c.parallax), still, QSize(32, 18), 4));
        EXPECT_FALSE(ParallaxFrameSource::prepare(parallaxPhotoOf(c.kind, c.parallax), still, QSize(32, 18)));
    }
    // Still zero after three refused photos went through both make and prepare, so the refusal
    // comes before the estimator is asked.
    EXPECT_EQ(estimator->calls(), 0);

    const FrameSource source = ParallaxFrameSource::make(parallaxPhotoOf(MediaKind::still, true), still, QSize(32, 18), 4);
    ASSERT_TRUE(source);
    EXPECT_EQ(estimator->paths(), QStringList{QStringLiteral("/photos/kitchen.jpg")});
    EXPECT_EQ(source(1).size(), QSize(32, 18));
}

TEST(ParallaxFrameSourceTest, aStillWithoutDepthGetsNoSource)
{
    for (const DepthError& error : {DepthError::modelMissing(), DepthError::noDepth(),
                                    DepthError::fileFailed(FileError::fromErrno(QStringLiteral("read"), QStringLiteral("/x"), ENOENT))}) {
        // A new estimator for each error starts the count at zero, so a count of 1 shows that
        // depth was asked for and that its failure, not an early refusal, left the source empty.
        const auto estimator = std::make_shared<FakeDepthEstimator>(std::unexpected(error));
        SharedDepthEstimatorScope scope(estimator);
        EXPECT_FALSE(ParallaxFrameSource::make(parallaxPhotoOf(MediaKind::still, true), checkeredStill(60, 40), QSize(32, 18), 4));
        EXPECT_EQ(estimator->calls(), 1);
    }
}

TEST(ParallaxFrameSourceTest, theRendererIsPreparedWithTheFilmsAmplitudesAtTheWorkingSize)
{
    SharedDepthEstimatorScope scope(std::make_shared<FakeDepthEstimator>(slopedDepthMap()));
    const struct {
        QSize still, working;
    } cases[] = {{{4400, 2000}, {2200, 1000}}, {{1000, 800}, {1000, 800}}};
    for (const auto& c : cases) {
        QImage still(c.still, QImage::Format_ARGB32_Premultiplied);
        still.fill(qRgb(90, 120, 150));
        const auto renderer = ParallaxFrameSource::prepare(parallaxPhotoOf(MediaKind::still, true), still, QSize(1080, 1920));
        ASSERT_TRUE(renderer);
        EXPECT_EQ(QSize(renderer->workW, renderer->workH), c.working);
        // Four bytes a pixel. The sample below starts at half the byte count rounded down to a
        // multiple of 4, hence at a pixel's first byte; the fill of 90, 120, 150 reads 5a, 78, 96
        // in hex.
        EXPECT_EQ(renderer->work.size(), qsizetype(c.working.width()) * c.working.height() * 4);
        // Drawn once, smoothly: a flat still stays its own colour (red, green, blue, alpha).
        EXPECT_EQ(renderer->work.mid(renderer->work.size() / 2 / 4 * 4, 4), QByteArray::fromHex("5a7896ff"));
        EXPECT_EQ(renderer->depth, slopedDepthMap());
        EXPECT_EQ(renderer->renderSize, QSizeF(1080, 1920));
        EXPECT_EQ(renderer->pushAmp, 0.05);
        EXPECT_EQ(renderer->parallaxAmp, 0.1);
        EXPECT_EQ(renderer->overscan, 1.06);
    }
}

TEST(ParallaxFrameSourceTest, secondsBecomeTheShareOfThePushClampedToTheSegment)
{
    SharedDepthEstimatorScope scope(std::make_shared<FakeDepthEstimator>(slopedDepthMap()));
    const auto photo = parallaxPhotoOf(MediaKind::still, true);
    const QImage still = checkeredStill(90, 60);
    const QSize size(48, 27);
    const auto renderer = ParallaxFrameSource::prepare(photo, still, size);
    ASSERT_TRUE(renderer);
    // If the first and last frames were equal, the comparisons below would pass whatever the
    // progress.
    ASSERT_NE(renderer->frame(0), renderer->frame(1));

    // Progress is seconds over duration, held between 0 and 1: 2 of 4 gives 0.5, while 5 of 4
    // gives 1. A zero or negative duration gives 0, even for a positive second.
    const struct {
        double duration, seconds, progress;
    } cases[] = {
        {4, 2, 0.5}, {4, -1, 0}, {4, 5, 1}, {4, 4, 1}, {4, 0, 0}, {0, 3, 0}, {0, 0, 0}, {-2, 1, 0},
    };
    for (const auto& c : cases) {
        const FrameSource source = ParallaxFrameSource::make(photo, still, size, c.duration);
        ASSERT_TRUE(source);
        EXPECT_EQ(source(c.seconds), renderer->frame(c.progress)) << c.duration << " s, at " << c.seconds;
    }
}

TEST(ParallaxFrameSourceTest, severalThreadsMayAskForFramesAtOnce)
{
    SharedDepthEstimatorScope scope(std::make_shared<FakeDepthEstimator>(slopedDepthMap()));
    const FrameSource source =
        ParallaxFrameSource::make(parallaxPhotoOf(MediaKind::still, true), checkeredStill(120, 80), QSize(64, 36), 2);
    ASSERT_TRUE(source);
    const double times[] = {0, 0.4, 0.9, 1.3, 2};
    QList<QImage> serial;
    for (const double t : times)
        serial.append(source(t));

    // Each time asked for by three threads at once, every thread keeping its own answer.
    constexpr size_t rounds = 3;
    // Sized before the threads start, so that each writes to its own element and the storage does
    // not move. With 5 times and 3 rounds, index 7 asks for times[7 % 5], the third time.
    std::vector<QImage> concurrent(rounds * std::size(times));
    {
        // The threads join when this vector is destroyed, so its scope has to end before the
        // results are read.
        std::vector<std::jthread> threads;
        for (size_t i = 0; i < concurrent.size(); ++i)
            threads.emplace_back([&, i] { concurrent[i] = source(times[i % std::size(times)]); });
    }
    for (size_t i = 0; i < concurrent.size(); ++i)
        EXPECT_EQ(concurrent[i], serial[i % std::size(times)]) << times[i % std::size(times)];
}
