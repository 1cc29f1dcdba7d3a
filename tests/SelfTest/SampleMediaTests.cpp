/*
 * Writes sample photos, a logo and short clips to a temporary folder, reads them back and compares
 * size, colour, transparency and frame count with the expected values. Colours are compared with a
 * tolerance where the picture has gone through lossy JPEG or video encoding. The red measure used
 * on the clip's frames has its own test on images built in memory.
 */
#include "SelfTest/SampleMedia.h"

#include "support/FilmProbe.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets its own fixture object and so its own folder, which is removed with everything in
// it when the test ends.
class SampleMediaTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private:
    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(SampleMediaTest, stillsAreNumberedByTheirColoursAndReplaceWhatWasThere)
{
    const QString first = path("still-0.jpg");
    // The text left at the target path cannot be decoded as an image. If writePhoto kept or
    // appended to it, the size check on the picture read back would fail.
    QFile stale(first);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("not a picture");
    stale.close();

    ASSERT_TRUE(SampleMedia::writePhoto(QStringLiteral("12 Harbour Lane"), 0, first));
    ASSERT_TRUE(SampleMedia::writePhoto(QStringLiteral("12 Harbour Lane"), 5, path("still-5.jpg")));
    const QImage zero(first);
    const QImage five(path("still-5.jpg"));
    ASSERT_EQ(zero.size(), QSize(2400, 1600));
    // Top colours: red 0.3 against about 0.717; the label card sits in the middle only.
    const QColor topZero = FilmProbe::meanColor(zero, QRect(0, 0, 2400, 100));
    const QColor topFive = FilmProbe::meanColor(five, QRect(0, 0, 2400, 100));
    EXPECT_NEAR(topZero.redF(), 0.3, 0.04);
    EXPECT_NEAR(topFive.redF(), 0.717, 0.04);
    EXPECT_GT(topZero.blueF(), topFive.blueF() + 0.1);
}

TEST_F(SampleMediaTest, logoIsAWhiteRingOnTransparency)
{
    ASSERT_TRUE(SampleMedia::writeLogo(path("logo.png")));
    const QImage logo(path("logo.png"));
    ASSERT_EQ(logo.size(), QSize(400, 400));
    // The corner lies outside the ring, so it shows the transparent background.
    EXPECT_EQ(qAlpha(logo.pixel(2, 2)), 0);
    EXPECT_EQ(logo.pixelColor(200, 12), QColor(Qt::white));  // on the ring's stroke, at its top
}

TEST_F(SampleMediaTest, clipHasThirtyFramesASecondFromBluishToReddish)
{
    const struct {
        double seconds;
        qint64 frames;
    } cases[] = {{1.0, 30}, {0.1, 3}};
    // Both rounds write to the same path, so the 0.1 second clip must fully replace the 30 frames
    // before it. Its expected count is 0.1 × 30 = 3.
    for (const auto& c : cases) {
        const QString clip = path("clip.mp4");
        ASSERT_TRUE(SampleMedia::synthesizeVideo(clip, c.seconds)) << c.seconds;
        const FilmProbe::Facts facts = FilmProbe::read(clip);
        EXPECT_EQ(facts.size, QSize(1280, 720));
        EXPECT_EQ(facts.frames, c.frames) << c.seconds;
        EXPECT_FALSE(facts.hasAudio);
    }
    const QString clip = path("clip.mp4");
    ASSERT_TRUE(SampleMedia::synthesizeVideo(clip, 1.0));
    const QImage first = FilmProbe::frameAt(clip, 0);
    // Frame 0 starts at 0, so the last of 30 frames starts at 29/30 of a second. Asking for 1.0
    // would be past it.
    const QImage last = FilmProbe::frameAt(clip, 29.0 / 30);
    EXPECT_LT(SampleMedia::meanRed(first), SampleMedia::meanRed(last) - 0.3);
}

TEST(SampleMedia, meanRedIsMeasuredOnAReductionToAtMost32Square)
{
    QImage black(64, 64, QImage::Format_RGB32);
    black.fill(Qt::black);
    EXPECT_EQ(SampleMedia::meanRed(black), 0);

    // Left half red, right half black: the reduction keeps the halves, whatever the size.
    QImage halves(10, 40, QImage::Format_RGB32);
    halves.fill(Qt::black);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 5; ++x)
            halves.setPixelColor(x, y, Qt::red);
    // Full red over five of the ten columns and none over the rest averages (1 + 0) / 2.
    EXPECT_NEAR(SampleMedia::meanRed(halves), 0.5, 0.01);
    // A null image has no pixels to average and reads as 0, the same as black.
    EXPECT_EQ(SampleMedia::meanRed(QImage()), 0);
}
