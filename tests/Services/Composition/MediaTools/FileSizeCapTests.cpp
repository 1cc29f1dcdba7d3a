/*
 * Checks how a film is brought under a size limit: first the bitrate arithmetic on its own, then
 * apply() on real films in a temporary folder. The film tests compare bytes, probe the result and
 * list the folder, so a leftover working file fails them as surely as a damaged film. Captured log
 * lines tell a quiet refusal from a reported failure.
 */
#include "Services/Composition/MediaTools/FileSizeCap.h"
#include "Platform/Log.h"
#include "Platform/Media/MediaProbe.h"
#include "support/MediaFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <stop_token>

namespace {

// A megabyte here is 1024 * 1024 bytes; the tests use it to turn file sizes into limits.
constexpr double kBytesPerMB = 1048576.0;

class FileSizeCapTest : public MediaFixtures::ClipFolderTest {
protected:
    // A second of noise at 320 × 180: far more bytes than a re-encoding at the lowest bitrate.
    QString noisyFilm(const QString& name, bool withAudio = true)
    {
        MediaFixtures::ClipOptions options;
        options.size = QSize(320, 180);
        options.frameRate = 30;
        options.seconds = 1;
        options.noise = true;
        // A sample rate of 0 makes a film without an audio track.
        options.audioSampleRate = withAudio ? 48000 : 0;
        return clip(name, options);
    }

    // Reads the whole file for comparison; one that can't be opened reads as empty.
    static QByteArray bytes(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The fixture's small film: 64 × 48, a second long, with audio at 48 kHz.
    QString smallFilm(const QString& name) { return clip(name); }
};

TEST_F(FileSizeCapTest, bitrateSharesTheLimitOverTheFilmWithAFloor)
{
    struct Case {
        double capMB;
        double seconds;
        bool hasAudio;
        qint64 expected;
    };
    // 50 MB over 60 s is 6,990,506 bits a second; 88% of that is 6,151,645, and audio takes off
    // another 96,000. For 10 MB over 300 s the same sum gives about 246,000, so the floor of
    // 1,000,000 applies.
    const Case cases[] = {
        {50, 60, true, 6'055'645},
        {50, 60, false, 6'151'645},
        {10, 300, true, 1'000'000},  // the floor
        {1, 0.01, false, 73'819'750},  // a film shorter than 0.1 s is spread over 0.1 s
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileSizeCap::bitrate(c.capMB, c.seconds, c.hasAudio), c.expected)
            << c.capMB << " MB, " << c.seconds << " s";
}

TEST_F(FileSizeCapTest, theFirstPassKeepsTheUsualRateUnlessTheLengthAlreadyBreaksTheLimit)
{
    struct Case {
        const char* name;
        std::optional<double> capMB;
        double seconds;
        qint64 audio;
        qint64 expected;
    };
    // Here the audio rate is passed in: 6,151,645 - 192,000 = 5,959,645. The smaller of that and
    // the usual 16,000,000 wins, but never less than the floor. Without a usable limit or length
    // there is nothing to share out and the usual rate stands.
    const Case cases[] = {
        {"a limit the usual rate keeps", 500, 60, 192'000, 16'000'000},
        {"a limit it would break", 50, 60, 192'000, 5'959'645},
        {"the floor", 10, 300, 192'000, 1'000'000},
        {"no limit", std::nullopt, 60, 192'000, 16'000'000},
        {"a limit of 0", 0, 60, 192'000, 16'000'000},
        {"no length", 50, 0, 192'000, 16'000'000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileSizeCap::firstPassBitRate(c.capMB, c.seconds, 16'000'000, c.audio), c.expected) << c.name;
}

TEST_F(FileSizeCapTest, aFilmOverItsLimitIsReencodedInPlace)
{
    for (const bool withAudio : {true, false}) {
        SCOPED_TRACE(withAudio ? "with audio" : "without audio");
        const QString film = noisyFilm(QStringLiteral("film.mp4"), withAudio);
        const qint64 before = QFileInfo(film).size();
        Log::Capture log;

        FileSizeCap::apply(film, double(before) / 2 / kBytesPerMB);

        // Asks that the film shrank, not that it reached half its size, since the bitrate has a
        // floor.
        EXPECT_LT(QFileInfo(film).size(), before);
        const auto info = Media::probe(film);
        ASSERT_TRUE(info);
        ASSERT_TRUE(info->firstVideo());
        EXPECT_EQ(info->firstVideo()->codec, QStringLiteral("h264"));
        // One second at 30 frames a second: no frame may be lost or doubled on the way.
        EXPECT_EQ(info->firstVideo()->frameCount, 30);
        EXPECT_EQ(info->displaySize(), QSize(320, 180));
        EXPECT_NEAR(info->durationSeconds, 1.0, 0.1);
        ASSERT_EQ(info->hasAudio(), withAudio);
        if (withAudio) {
            EXPECT_EQ(info->firstAudio()->codec, QStringLiteral("aac"));
            // The source has 48 kHz, so 44.1 kHz shows that the audio was encoded anew and not
            // copied.
            EXPECT_EQ(info->firstAudio()->sampleRate, 44100);
            EXPECT_EQ(info->firstAudio()->channels, 2);
        }
        EXPECT_EQ(files(), QStringList{QStringLiteral("film.mp4")});
        EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
        // The next round writes a film of the same name and must start from a clean folder.
        QFile::remove(film);
    }
}

TEST_F(FileSizeCapTest, aFilmOfExactlyTheLimitIsLeftAloneAndOneByteMoreIsNot)
{
    const QString film = smallFilm(QStringLiteral("film.mp4"));
    const QByteArray original = bytes(film);
    // Dividing by a power of two is exact in a double, so the limit stands for precisely this many
    // bytes and the comparison at the boundary is not blurred by rounding.
    const double exactMB = double(original.size()) / kBytesPerMB;

    FileSizeCap::apply(film, exactMB);
    EXPECT_EQ(bytes(film), original);

    // One byte less in the limit puts the unchanged film over it.
    FileSizeCap::apply(film, double(original.size() - 1) / kBytesPerMB);
    EXPECT_NE(bytes(film), original);
    const auto info = Media::probe(film);
    ASSERT_TRUE(info && info->firstAudio());
    EXPECT_EQ(info->firstAudio()->sampleRate, 44100);
    EXPECT_EQ(files(), QStringList{QStringLiteral("film.mp4")});
}

TEST_F(FileSizeCapTest, whatCannotOrNeedNotBeCappedIsLeftAsItWas)
{
    MediaFixtures::ClipOptions tenthOfASecond;
    tenthOfASecond.frameRate = 30;
    tenthOfASecond.seconds = 0.1;
    tenthOfASecond.audioSampleRate = 0;
    const QString shortFilm = MediaFixtures::writeClip(path(QStringLiteral("short.mp4")), tenthOfASecond);
    ASSERT_FALSE(shortFilm.isEmpty());
    const QString text = path(QStringLiteral("notes.mp4"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, 'x'));
    }
    const QString film = smallFilm(QStringLiteral("film.mp4"));
    // Its index is at the front, so it opens; reading stops in a packet cut in half.
    const QString cutShort = smallFilm(QStringLiteral("cut.mp4"));
    // Keeps 60% of the bytes.
    ASSERT_TRUE(QFile::resize(cutShort, QFileInfo(cutShort).size() * 6 / 10));
    std::stop_source cancelled;
    // The stop is requested before apply() is called, so this case covers a token that is already
    // stopped on entry.
    cancelled.request_stop();

    // A film too short to encode and a cancelled run end without a log line; a file that can't be
    // read or decoded leaves exactly one.
    struct Case {
        const char* name;
        QString file;
        std::stop_token stop;
        bool logged;
    };
    const Case cases[] = {
        {"a film of 0.1 s", shortFilm, {}, false},
        {"not a film", text, {}, true},
        {"a film cut short", cutShort, {}, true},
        {"cancelled", film, cancelled.get_token(), false},
    };
    // Taken once the case files exist, so any extra file found later came from apply().
    const QStringList before = files();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray original = bytes(c.file);
        Log::Capture log;
        // This limit is about one byte, so each of the files is over it and being small enough
        // can't be why it was left alone.
        FileSizeCap::apply(c.file, 0.000001, c.stop);
        EXPECT_EQ(bytes(c.file), original);
        EXPECT_EQ(files(), before);
        EXPECT_EQ(log.lines().size(), c.logged ? 1 : 0) << log.lines().join('\n').toStdString();
        if (c.logged) {
            EXPECT_TRUE(log.lines().constFirst().startsWith(QStringLiteral("Quintara: ")));
        }
    }

    // A missing file has no bytes to compare, so it is checked apart: nothing is created, and the
    // log names it.
    Log::Capture log;
    FileSizeCap::apply(path(QStringLiteral("missing.mp4")), 1);
    EXPECT_EQ(files(), before);
    EXPECT_TRUE(log.contains(QStringLiteral("missing.mp4")));
}

}  // namespace
