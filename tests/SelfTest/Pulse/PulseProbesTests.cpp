/*
 * Checks the media and image probes against inputs whose answers are known beforehand: clips and a
 * tone written into the fixture's folder, and images filled in memory. Each measuring probe is
 * tried on readable input, and several also on input they cannot measure, where a fixed neutral
 * value is expected. Frame extraction is judged by the names and number of the PNG files it leaves
 * in a folder.
 */
#include "SelfTest/Pulse/PulseProbes.h"

#include "support/AudioFixtures.h"
#include "support/MediaFixtures.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using namespace SelfTest::Pulse;

QImage pulseProbeImage(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// A probe that cannot measure answers a neutral value the calling check rejects, never a
// plausible one.
class PulseProbesTest : public MediaFixtures::ClipFolderTest {};

TEST_F(PulseProbesTest, unreadableMediaReadsAsNeutralValues)
{
    const QString missing = path(QStringLiteral("missing.mp4"));
    EXPECT_EQ(videoSeconds(missing), 0);
    EXPECT_EQ(trackSize(missing), QSizeF(0, 0));
    EXPECT_FALSE(tinySample(missing, 0.5));

    // A missing file and a readable file without pictures are separate cases. The assertion on the
    // written path makes sure the second case really has a tone to open.
    AudioFixtures::Tone tone;
    tone.seconds = 1;
    const QString audio = AudioFixtures::writeWav(path(QStringLiteral("tone.wav")), tone);
    ASSERT_FALSE(audio.isEmpty());
    EXPECT_EQ(trackSize(audio), QSizeF(0, 0)) << "an audio-only file has no video track";
    EXPECT_FALSE(tinySample(audio, 0.5));
}

TEST_F(PulseProbesTest, measuresAClip)
{
    MediaFixtures::ClipOptions options;
    options.size = QSize(64, 48);
    options.seconds = 2.0;
    options.audioSampleRate = 0;
    const QString film = clip(QStringLiteral("grey.mp4"), options);
    EXPECT_NEAR(videoSeconds(film), 2.0, 0.15);
    EXPECT_EQ(trackSize(film), QSizeF(64, 48));
    const std::optional<QByteArray> sample = tinySample(film, 0.5);
    ASSERT_TRUE(sample);
    // The 256 bytes make 64 pixels at four bytes each, and byte 3 is the first pixel's alpha.
    EXPECT_EQ(sample->size(), 256);
    EXPECT_EQ(uchar(sample->at(3)), 255) << "opaque frames sample opaque";
}

TEST(PulseBandLumaTest, measuresTheBandAndRefusesAnEmptyOne)
{
    EXPECT_DOUBLE_EQ(bandLuma(pulseProbeImage(QSize(20, 50), Qt::white), 0, 0.12), 1.0);
    EXPECT_DOUBLE_EQ(bandLuma(pulseProbeImage(QSize(20, 50), Qt::black), 0, 0.12), 0.0);
    // A band with equal ends covers no rows, so there is nothing to average. The answer -1 lies
    // outside the 0 to 1 range of real results and cannot be mistaken for black.
    EXPECT_EQ(bandLuma(pulseProbeImage(QSize(20, 50), Qt::white), 0.5, 0.5), -1);

    // `from` and `to` count up from the bottom edge: a black top twelfth over a white body.
    QImage split = pulseProbeImage(QSize(10, 100), Qt::white);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 10; ++x)
            split.setPixel(x, y, qRgb(0, 0, 0));
    // Of 100 rows, 0.88 to 1.0 counted from the bottom is image rows 0 to 11, exactly the black
    // ones. Counting from the top would give white here and a mixed value on the next line.
    EXPECT_DOUBLE_EQ(bandLuma(split, 0.88, 1.0), 0.0);
    EXPECT_DOUBLE_EQ(bandLuma(split, 0, 0.12), 1.0);
    // The upper half: twelve black rows over 38 white ones.
    EXPECT_DOUBLE_EQ(bandLuma(split, 0.5, 1.0), 38.0 / 50);
}

TEST(PulseMeanRgbTest, averagesEachColour)
{
    const Rgb red = meanRGB(pulseProbeImage(QSize(64, 64), QColor::fromRgbF(0.8f, 0.2f, 0.2f)));
    EXPECT_NEAR(red.red, 0.8, 0.01);
    EXPECT_NEAR(red.green, 0.2, 0.01);
    EXPECT_NEAR(red.blue, 0.2, 0.01);
}

TEST_F(PulseProbesTest, framesOfAShortFilmEveryTenthThenWholeSeconds)
{
    MediaFixtures::ClipOptions options;
    options.frameRate = 10;
    options.seconds = 2.5;
    options.audioSampleRate = 0;
    const QString film = clip(QStringLiteral("short.mp4"), options);
    const QString frames = path(QStringLiteral("frames"));
    ASSERT_TRUE(QDir().mkpath(frames));
    extractFrames(film, frames);
    // 0, 0.1 … 2.4, and 0, 1, 2 again (one step a second), which overwrite their twins.
    const QStringList written = QDir(frames).entryList({QStringLiteral("f-*.png")}, QDir::Files, QDir::Name);
    // Ten frames a second over 2.5 seconds gives 25 names. The three whole-second frames reuse
    // existing names, so the folder does not hold 28.
    ASSERT_EQ(written.size(), 25) << written.join(u' ').toStdString();
    // The seconds are padded to two digits, so sorting by name is also sorting by time.
    EXPECT_EQ(written.first(), QStringLiteral("f-00.00s.png"));
    EXPECT_EQ(written.last(), QStringLiteral("f-02.40s.png"));
    // The folder still holds the first film's frames, so an unchanged count of 25 means no new
    // name was added.
    extractFrames(path(QStringLiteral("missing.mp4")), frames);
    EXPECT_EQ(QDir(frames).entryList(QDir::Files).size(), 25) << "nothing is written for a film that cannot be read";
}

}  // namespace
