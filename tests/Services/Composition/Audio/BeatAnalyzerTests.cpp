#include "Services/Composition/Audio/BeatAnalyzer.h"
#include "support/ClickTrack.h"
#include "support/MediaFixtures.h"
#include "support/MediaShapes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

namespace {

constexpr double kAnalysisFrame = 256.0 / 11025;

// The tempo that a beat of `frames` envelope frames stands for.
double tempoOfLag(double frames)
{
    return 60 / (frames * kAnalysisFrame);
}

class BeatAnalyzerTest : public ::testing::Test {
protected:
    QString track(const QString& name, const ClickTrack::Options& options)
    {
        const QString made = ClickTrack::write(m_dir.filePath(name), options);
        EXPECT_FALSE(made.isEmpty()) << name.toStdString();
        return made;
    }

    QTemporaryDir m_dir;
};

// Correlations by lag, flat unless set.
QList<double> lagScores(std::initializer_list<std::pair<int, double>> set)
{
    QList<double> c(BeatAnalyzer::longestLag + 1, 0.1);
    for (const auto& [lag, score] : set)
        c[lag] = score;
    return c;
}

}  // namespace

TEST_F(BeatAnalyzerTest, FindsTheTempoAndBeatsOfAClickTrack)
{
    const auto analysis = BeatAnalyzer::analyze(track("clicks.wav", {.bpm = 120, .seconds = 30, .firstClick = 0.3}));
    ASSERT_TRUE(analysis);
    // Between the tempi of whole lags 22 and 21 frames, and close to the truth.
    EXPECT_GT(analysis->bpm, 117.5);
    EXPECT_LT(analysis->bpm, 123.0);
    EXPECT_NEAR(analysis->bpm, 120, 1.0);
    EXPECT_NEAR(analysis->duration, 30, 0.01);
    // The envelope rises as soon as a click enters its window, a frame's length ahead of it.
    const double beat = 60 / analysis->bpm;
    const double early = std::fmod(0.3 - analysis->firstBeatOffset + 10 * beat, beat);
    EXPECT_LT(early, 1024.0 / 11025 + 2 * kAnalysisFrame) << analysis->firstBeatOffset;
    EXPECT_LT(analysis->firstBeatOffset, beat);
}

TEST_F(BeatAnalyzerTest, FindsSlowAndFastTempi)
{
    for (double bpm : {72.0, 95.0, 150.0}) {
        const auto analysis = BeatAnalyzer::analyze(track("tempo.wav", {.bpm = bpm, .seconds = 20, .channels = 2}));
        ASSERT_TRUE(analysis) << bpm;
        EXPECT_NEAR(analysis->bpm, bpm, bpm * 0.03) << bpm;
    }
}

TEST_F(BeatAnalyzerTest, NeedsAboutTwoSecondsOfAudio)
{
    EXPECT_FALSE(BeatAnalyzer::analyze(track("two.wav", {.seconds = 2})));
    EXPECT_TRUE(BeatAnalyzer::analyze(track("three.wav", {.seconds = 3})));
}

TEST_F(BeatAnalyzerTest, SilenceStillHasAGrid)
{
    // Every correlation is 0: the shortest lag wins unrefined and the first phase wins.
    const auto analysis = BeatAnalyzer::analyze(track("silence.wav", {.bpm = 0, .seconds = 3}));
    ASSERT_TRUE(analysis);
    EXPECT_NEAR(analysis->bpm, tempoOfLag(14), 1e-9);
    EXPECT_NEAR(analysis->bpm, 184.6, 0.05);
    EXPECT_EQ(analysis->firstBeatOffset, 0);
    EXPECT_NEAR(analysis->duration, 3, 0.01);
}

// Samples of a float recording that are no number or infinite are analysed as silence: the beat
// around them is found, where before every level after the first was no number and the track
// got the tempo of silence. A track of nothing else has no beat to give.
TEST_F(BeatAnalyzerTest, SamplesThatAreNoNumberAreLeftOutOfTheBeat)
{
    for (const int every : {997, 31}) {
        SCOPED_TRACE(every);
        const auto analysis =
            BeatAnalyzer::analyze(track("damaged.wav", {.bpm = 120, .seconds = 12, .channels = 2, .notFiniteEvery = every}));
        ASSERT_TRUE(analysis);
        EXPECT_NEAR(analysis->bpm, 120, 1.0);
        EXPECT_GT(std::abs(analysis->bpm - tempoOfLag(14)), 10);
    }
    EXPECT_FALSE(BeatAnalyzer::analyze(track("lost.wav", {.bpm = 120, .seconds = 4, .notFiniteEvery = 1})));

    std::vector<float> mono(11025 * 6, 0.0f);
    for (size_t at = 0; at < mono.size(); at += 11025 / 2)
        for (size_t i = 0; i < 100 && at + i < mono.size(); ++i)
            mono[at + i] = 0.8f;
    for (size_t i = 7; i < mono.size(); i += 101)
        mono[i] = std::numeric_limits<float>::quiet_NaN();
    const auto samples = BeatAnalyzer::analyzeSamples(mono);
    ASSERT_TRUE(samples);
    EXPECT_NEAR(samples->bpm, 120, 1.5);
}

TEST_F(BeatAnalyzerTest, ReadsAtMostThreeMinutes)
{
    const auto analysis = BeatAnalyzer::analyze(track("long.wav", {.bpm = 120, .seconds = 200, .sampleRate = 11025}));
    ASSERT_TRUE(analysis);
    EXPECT_NEAR(analysis->duration, 180, 0.1);
}

// A small file may hold minutes of 384 kHz sound in many channels, each second of which costs as
// much to bring to the analysis rate as minutes of a song's: less of such a track is read.
TEST(BeatAnalyzerReading, readsLessOfATrackDenserThanHiResStereo)
{
    struct Case {
        int rate;
        int channels;
        double seconds;
    };
    const Case cases[] = {
        {44100, 2, 180}, {192000, 2, 180}, {384000, 2, 90}, {384000, 8, 22.5}, {384000, 16, 11.25}, {4000000, 16, 10}, {0, 0, 180},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(BeatAnalyzer::secondsRead(c.rate, c.channels), c.seconds) << c.rate << " Hz, " << c.channels;
}

TEST_F(BeatAnalyzerTest, UnreadableOrSilentFilesGiveNothing)
{
    QFile text(m_dir.filePath("notes.wav"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not audio at all");
    text.close();
    MediaFixtures::ClipOptions pictureOnly;
    pictureOnly.audioSampleRate = 0;
    pictureOnly.seconds = 4;
    const QString clip = MediaFixtures::writeClip(m_dir.filePath("picture.mp4"), pictureOnly);
    ASSERT_FALSE(clip.isEmpty());

    for (const QString& path : {m_dir.filePath("missing.wav"), text.fileName(), clip})
        EXPECT_FALSE(BeatAnalyzer::analyze(path)) << path.toStdString();
}

TEST_F(BeatAnalyzerTest, DebugListsTheStrongestLags)
{
    const QString path = track("debug.wav", {.bpm = 120, .seconds = 10});
    testing::internal::CaptureStdout();
    const auto analysis = BeatAnalyzer::analyze(path, true);
    const QStringList lines = QString::fromStdString(testing::internal::GetCapturedStdout()).split('\n', Qt::SkipEmptyParts);
    ASSERT_TRUE(analysis);
    ASSERT_EQ(lines.size(), 6);
    const QRegularExpression form(QStringLiteral(R"(^lag \d\.\d{3}s \(\d+\.\d BPM\) score \d+\.\d{4}$)"));
    for (const QString& line : lines)
        EXPECT_TRUE(form.match(line).hasMatch()) << line.toStdString();

    testing::internal::CaptureStdout();
    BeatAnalyzer::analyze(path);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(BeatAnalyzerTest, ALongLagIsHalvedOnlyWhenItsHalfIsNearlyAsStrong)
{
    struct Case {
        const char* name;
        QList<double> scores;
        double lag;
    };
    const Case cases[] = {
        {"halved, then refined around 20", lagScores({{40, 1.0}, {19, 0.5}, {20, 0.9}, {21, 0.7}}), 20 + 1.0 / 6},
        {"half too weak", lagScores({{40, 1.0}, {20, 0.79}}), 40},
        {"27 is never halved", lagScores({{27, 1.0}, {13, 0.99}}), 27},
        {"the smaller of equal lags", lagScores({{18, 0.7}, {30, 0.7}}), 18},
        {"a shift of a whole frame is not trusted", lagScores({{13, 1.0}, {14, 0.5}, {15, 0.1}}), 14},
        {"refined towards the stronger neighbour", lagScores({{24, 0.5}, {25, 1.0}, {26, 0.75}}), 25 + 1.0 / 6},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(BeatAnalyzer::beatLag(c.scores), c.lag, 1e-9) << c.name;
}

TEST_F(BeatAnalyzerTest, BeatsAreCountedUpToTheEnd)
{
    const BeatAnalyzer::Analysis analysis{120, 0.25, 10};
    EXPECT_EQ(analysis.beats(2.0), (QList<double>{0.25, 0.75, 1.25, 1.75}));
    EXPECT_EQ(analysis.beats(1.75), (QList<double>{0.25, 0.75, 1.25}));
    EXPECT_TRUE(analysis.beats(0.25).isEmpty());
    EXPECT_TRUE((BeatAnalyzer::Analysis{0, 0, 10}.beats(5)).isEmpty());
    EXPECT_TRUE((BeatAnalyzer::Analysis{-60, 0, 10}.beats(5)).isEmpty());
}

// A frame of a file garbled past its sync word costs the tempo nothing: the file's tempo is the
// whole file's, its frame heard as silence where it lay. Dolby Digital as a bare stream, as a
// recorder writes it, and AAC.
TEST_F(BeatAnalyzerTest, AFileWithOneDamagedFrameHasTheWholeFilesTempo)
{
    for (const auto& [name, muxer, encoder] : {std::tuple{"beats.ac3", "ac3", "ac3"}, std::tuple{"beats.m4a", "ipod", "aac"}}) {
        SCOPED_TRACE(name);
        const QString whole = MediaShapes::writeBareSound(m_dir.filePath(QStringLiteral("whole-") + QLatin1String(name)),
                                                          muxer, encoder, 20, 120);
        const QString damaged = MediaShapes::writeBareSound(m_dir.filePath(QLatin1String(name)), muxer, encoder, 20, 120);
        ASSERT_FALSE(whole.isEmpty());
        ASSERT_FALSE(damaged.isEmpty());
        const QList<QPair<qint64, int>> frames = MediaShapes::samplesOf(damaged);
        ASSERT_GT(frames.size(), 100);
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const auto [at, size] = frames[frames.size() / 2];
        ASSERT_TRUE(file.seek(at + 2) && file.write(QByteArray(size - 2, char(0xA7))) == size - 2);
        file.close();

        const auto plain = BeatAnalyzer::analyze(whole);
        const auto analysed = BeatAnalyzer::analyze(damaged);
        ASSERT_TRUE(plain);
        ASSERT_TRUE(analysed);
        EXPECT_NEAR(analysed->bpm, plain->bpm, 1.0);
        EXPECT_NEAR(analysed->duration, plain->duration, 0.1);
    }
}
