#include "Services/Composition/MediaTools/ClipAnalyzer.h"
#include "Platform/Media/MediaProbe.h"
#include "Platform/Media/MediaReadProcess.h"
#include "Services/Composition/MediaTools/ClipEffects.h"
#include "support/MediaFixtures.h"
#include "support/PatternClips.h"

#include <gtest/gtest.h>

#include <QFile>

#include <stop_token>

namespace {

class ClipAnalyzerTest : public MediaFixtures::ClipFolderTest {};

}  // namespace

TEST_F(ClipAnalyzerTest, MeasuresPicturesAndSound)
{
    MediaFixtures::ClipOptions film;
    film.seconds = 2;
    EXPECT_NEAR(ClipAnalyzer::duration(clip("film.mp4", film)), 2, 0.1);

    MediaFixtures::ClipOptions voice;
    voice.size = QSize();
    voice.seconds = 1.5;
    EXPECT_NEAR(ClipAnalyzer::duration(clip("voice.m4a", voice)), 1.5, 0.1);
}

TEST_F(ClipAnalyzerTest, AnythingUnreadableLastsNothing)
{
    QFile text(path("notes.mp4"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a film");
    text.close();
    for (const QString& p : {path("missing.mp4"), text.fileName(), QString(), QStringLiteral("https://example.com/a.mp4")})
        EXPECT_EQ(ClipAnalyzer::duration(p), 0) << p.toStdString();
}

// A clip cut off in its fragments is measured as far as it goes; a stop ends the reading with
// the neutral answers.
TEST_F(ClipAnalyzerTest, AStopEndsTheReadingOfADamagedClip)
{
    MediaFixtures::ClipOptions film;
    film.seconds = 2;
    const QString damaged = MediaFixtures::writeDamagedFragmentedClip(path("cut.mp4"), film);
    ASSERT_FALSE(damaged.isEmpty());
    EXPECT_GT(ClipAnalyzer::duration(damaged), 0);
    EXPECT_EQ(ClipAnalyzer::frameRate(damaged), 10);
    EXPECT_TRUE(ClipAnalyzer::frame(damaged, 0.3, 64).has_value());

    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_EQ(ClipAnalyzer::duration(damaged, stopped.get_token()), 0);
    EXPECT_EQ(ClipAnalyzer::frameRate(damaged, stopped.get_token()), 30);
    EXPECT_FALSE(ClipAnalyzer::frame(damaged, 0.3, 64, stopped.get_token()).has_value());
}

namespace {

constexpr int kFps = 8;  // two frames per sample at four samples a second
const QSize kClipSize(128, 72);

// The window of a wide texture whose left edge is at `left`.
QImage view(const QImage& wide, int left)
{
    return wide.copy(QRect(left, 0, kClipSize.width(), kClipSize.height()));
}

QByteArray flat(int width, int height, int grey)
{
    return QByteArray(qsizetype(width) * height, char(grey));
}

}  // namespace

TEST_F(ClipAnalyzerTest, MeasuresFrameRateAndFrames)
{
    MediaFixtures::ClipOptions film;
    film.frameRate = 12;
    film.size = QSize(64, 48);
    film.rotation = 90;
    const QString made = clip("turned.mp4", film);
    EXPECT_NEAR(ClipAnalyzer::frameRate(made), 12, 0.01);
    const auto picture = ClipAnalyzer::frame(made, -1, 32);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), QSize(24, 32));  // upright, boxed

    MediaFixtures::ClipOptions voice;
    voice.size = QSize();
    EXPECT_EQ(ClipAnalyzer::frameRate(clip("voice.m4a", voice)), 30);
    EXPECT_EQ(ClipAnalyzer::frameRate(path("missing.mp4")), 30);
    EXPECT_FALSE(ClipAnalyzer::frame(path("missing.mp4"), 0, 64));
}

TEST_F(ClipAnalyzerTest, ScoringPartsFollowTheirDefinitions)
{
    EXPECT_EQ(ClipAnalyzer::normalized({2, 2, 2}), (QList<double>{0, 0, 0}));
    EXPECT_EQ(ClipAnalyzer::normalized({1, 3}), (QList<double>{0, 1}));
    EXPECT_TRUE(ClipAnalyzer::normalized({}).isEmpty());

    // A 2 × 2 frame with one bright pixel: two of its four pairs differ by 255.
    const QByteArray corner("\xff\0\0\0", 4);
    EXPECT_DOUBLE_EQ(ClipAnalyzer::gradientEnergy(corner, 2, 2), 2 * 255.0 * 255.0 / 4);
    EXPECT_EQ(ClipAnalyzer::gradientEnergy(flat(1, 5, 9), 1, 5), 0);

    EXPECT_FALSE(ClipAnalyzer::estimateShift(flat(8, 20, 1), flat(8, 20, 1), 8, 20));
    EXPECT_FALSE(ClipAnalyzer::estimateShift(flat(20, 20, 1), flat(20, 19, 1), 20, 20));
    const QImage grey = PatternClips::texture(QSize(80, 30)).convertToFormat(QImage::Format_Grayscale8);
    const auto bytes = [&](int left) {
        QByteArray out;
        for (int y = 0; y < 30; ++y)
            out.append(reinterpret_cast<const char*>(grey.constScanLine(y)) + left, 40);
        return out;
    };
    EXPECT_EQ(ClipAnalyzer::estimateShift(bytes(10), bytes(10), 40, 30), QPoint(0, 0));
    // The view moved left, so the content moved towards larger columns.
    EXPECT_EQ(ClipAnalyzer::estimateShift(bytes(10), bytes(7), 40, 30), QPoint(3, 0));
}

TEST_F(ClipAnalyzerTest, NothingToChooseAnswersTheStart)
{
    const QString grey = PatternClips::write(path("grey.mp4"), kClipSize, kFps, 3 * kFps + 1, [](int) {
        QImage image(kClipSize, QImage::Format_RGB32);
        image.fill(QColor(128, 128, 128));
        return image;
    });
    ASSERT_FALSE(grey.isEmpty());
    // 3.125 s against a 3.1 s window: not longer by more than 0.05 s.
    EXPECT_EQ(ClipAnalyzer::bestInPoint(grey, 3.1, 4), 0);
    EXPECT_EQ(ClipAnalyzer::bestInPoint(path("missing.mp4"), 1, 4), 0);
    // Flat grey scores only the early penalty: the first start at or after 0.9 s wins.
    EXPECT_DOUBLE_EQ(ClipAnalyzer::bestInPoint(grey, 1, 4), 1.0);

    std::stop_source stop;
    stop.request_stop();
    EXPECT_EQ(ClipAnalyzer::bestInPoint(grey, 1, 4, stop.get_token()), 0);
}

TEST_F(ClipAnalyzerTest, TheBestStartSkipsDarknessAndPrefersASteadyPan)
{
    const QImage wide = PatternClips::texture(QSize(kClipSize.width() + 200, kClipSize.height()));
    const QImage still = view(wide, 0);
    // Four dark seconds, then four bright still ones.
    const QString darkThenBright = PatternClips::write(path("dark.mp4"), kClipSize, kFps, 8 * kFps, [&](int i) {
        if (i < 4 * kFps) {
            QImage dark(kClipSize, QImage::Format_RGB32);
            dark.fill(QColor(8, 8, 8));
            return dark;
        }
        return still;
    });
    ASSERT_FALSE(darkThenBright.isEmpty());
    const double afterDark = ClipAnalyzer::bestInPoint(darkThenBright, 2, 4);
    EXPECT_GE(afterDark, 4.0);
    EXPECT_LE(afterDark, 6.0);

    // Four seconds shaking left and right, then four panning steadily one way.
    const QString shakyThenSteady = PatternClips::write(path("pan.mp4"), kClipSize, kFps, 8 * kFps, [&](int i) {
        const int sample = i / 2;
        if (i < 4 * kFps)
            return view(wide, 40 + (sample % 2) * 8);
        return view(wide, 40 + (i - 4 * kFps) * 2);
    });
    ASSERT_FALSE(shakyThenSteady.isEmpty());
    const double steady = ClipAnalyzer::bestInPoint(shakyThenSteady, 2, 4);
    EXPECT_GE(steady, 4.0);
    EXPECT_LE(steady, 6.0);

    // The same steady pan first: it wins from its earliest start past the early penalty.
    const QString steadyThenShaky = PatternClips::write(path("pan2.mp4"), kClipSize, kFps, 8 * kFps, [&](int i) {
        if (i < 4 * kFps)
            return view(wide, 40 + i * 2);
        return view(wide, 40 + ((i / 2) % 2) * 8);
    });
    ASSERT_FALSE(steadyThenShaky.isEmpty());
    EXPECT_LE(ClipAnalyzer::bestInPoint(steadyThenShaky, 2, 4), 2.0);
}

// The looks at a clip whose decoder would hold more than the program may spend (8K) decode it in
// the media reader, each run of pictures a reading of its own; a small clip is decoded here and
// starts no reading once admitted.
TEST_F(ClipAnalyzerTest, AnEightKClipIsLookedAtInTheMediaReaderAndASmallOneHere)
{
    struct Case {
        const char* name;
        QSize size;
        bool inReader;
    };
    const Case cases[] = {{"eight-k.mp4", QSize(7680, 4320), true}, {"small.mp4", QSize(320, 180), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MediaFixtures::ClipOptions twoFrames;
        twoFrames.size = c.size;
        twoFrames.seconds = 0.2;
        twoFrames.audioSampleRate = 0;
        const QString made = clip(QString::fromLatin1(c.name), twoFrames);
        ASSERT_TRUE(Media::probe(made).has_value());  // so that only decoding is counted
        const qint64 admitted = MediaReadProcess::readsStarted();
        ClipAnalyzer::bestInPoint(made, 0.05, 10);
        const qint64 sampled = MediaReadProcess::readsStarted();
        EXPECT_EQ(sampled > admitted, c.inReader) << "best in-point";
        ClipEffects::dominantMotion(made, 0);
        EXPECT_EQ(MediaReadProcess::readsStarted() > sampled, c.inReader) << "dominant motion";
    }
}
