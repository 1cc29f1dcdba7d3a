/*
 * Checks that word timings survive being saved to a JSON sidecar beside their audio and loaded
 * again, and that doubtful sidecars load as nothing. The fixture supplies a temporary folder and
 * an audio path that need not exist as a file, because the calls work on the sidecar path derived
 * from it. Some tests go through `save`, while others put raw bytes, a pipe, a folder or an
 * oversized file where `load` will look.
 */
#include "Services/Composition/SpokenCaptions.h"

#include "support/NamedPipe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace {

class SpokenCaptionsTest : public ::testing::Test {
protected:
    // Must stay declared before `audio`, whose initializer asks it for a path; members are
    // initialized in declaration order.
    QTemporaryDir dir;
    QString audio = dir.filePath(QStringLiteral("take 1.m4a"));

    // Bypasses `save` so that a test can plant bytes `save` would not write. The file is flushed
    // and closed when `file` goes out of scope, before the caller loads it.
    void writeSidecar(const QByteArray& bytes) const
    {
        QFile file(SpokenCaptions::sidecarPath(audio));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
};

}  // namespace

TEST_F(SpokenCaptionsTest, sidecarSitsBesideTheAudioAndKeepsItsWholeName)
{
    EXPECT_EQ(SpokenCaptions::sidecarPath(QStringLiteral("/m/voice.take.m4a")),
              QStringLiteral("/m/voice.take.m4a.timings.json"));
}

TEST_F(SpokenCaptionsTest, savedWordsLoadBackEqualAndAnEmptyListIsNotAMissingSidecar)
{
    EXPECT_FALSE(SpokenCaptions::load(audio));

    // One third has no short decimal form, so it comes back equal only if times are written with
    // full double precision. The accent and the comma test the text's encoding and quoting.
    const QList<WordTiming> words{{QStringLiteral("Welcome"), 0, 0.4},
                                  {QStringLiteral("home."), 0.5, 0.9},
                                  {QStringLiteral("Café,"), 1.0 / 3.0, 12.125}};
    ASSERT_TRUE(SpokenCaptions::save(words, audio));
    EXPECT_EQ(SpokenCaptions::load(audio), words);

    // Compact, one object of exactly three keys per word.
    QFile file(SpokenCaptions::sidecarPath(audio));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains('\n'));
    const QJsonArray array = QJsonDocument::fromJson(bytes).array();
    ASSERT_EQ(array.size(), 3);
    // `QJsonObject::keys` returns sorted names, so this checks which keys exist and not their
    // order in the file.
    EXPECT_EQ(array.at(1).toObject().keys(), (QStringList{"end", "start", "text"}));

    ASSERT_TRUE(SpokenCaptions::save({}, audio));
    // An empty optional never equals a list, so this demands a loaded list with no words. It also
    // shows that the three older words were replaced.
    EXPECT_EQ(SpokenCaptions::load(audio), QList<WordTiming>{});
}

TEST_F(SpokenCaptionsTest, aMalformedSidecarLoadsAsNothingRatherThanAPartialList)
{
    // Several rows start with a sound word, so a loader that kept what it had read before the
    // fault would return one word and fail here.
    const char* cases[] = {
        R"([{"text":"a","start":0,"end":1},{"text":"b","start":1}])",       // one word without "end"
        R"([{"text":"a","start":0,"end":1},{"text":"b","start":"1","end":2}])",  // a time as a string
        R"([{"text":"a","start":0,"end":null}])",
        R"([{"text":3,"start":0,"end":1}])",
        R"([{"text":"a","start":0,"end":1}, 7])",
        R"({"text":"a","start":0,"end":1})",  // an object, not an array
        R"([{"text":"a","start":0,"end":1})",  // cut short
        "",
    };
    for (const char* bytes : cases) {
        writeSidecar(bytes);
        EXPECT_FALSE(SpokenCaptions::load(audio)) << bytes;
    }
    // Keys in any order and with white space still read.
    writeSidecar(R"([ { "end": 1.5, "text": "a", "start": 1 } ])");
    EXPECT_EQ(SpokenCaptions::load(audio), (QList<WordTiming>{{QStringLiteral("a"), 1, 1.5}}));
}

TEST_F(SpokenCaptionsTest, onlyARegularFileOfPlausibleSizeIsRead)
{
    const NamedPipe pipe(SpokenCaptions::sidecarPath(audio));
    ASSERT_TRUE(pipe.made());
    std::optional<QList<WordTiming>> loaded;
    // Opening a pipe for reading normally blocks until a writer appears, so the call runs under a
    // time limit instead of hanging the test.
    EXPECT_TRUE(pipe.returnsWithin(std::chrono::seconds(5), [&] { loaded = SpokenCaptions::load(audio); }));
    EXPECT_FALSE(loaded);

    const QString folderAudio = dir.filePath(QStringLiteral("folder.m4a"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.m4a.timings.json")));
    EXPECT_FALSE(SpokenCaptions::load(folderAudio));

    // A valid array padded with spaces past the limit.
    const QString bigAudio = dir.filePath(QStringLiteral("big.m4a"));
    QFile big(SpokenCaptions::sidecarPath(bigAudio));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write("[");
    // With the two brackets the file is two bytes over the limit and still parses as an empty
    // array, so its size is the only reason to reject it.
    big.write(QByteArray(SpokenCaptions::kMaxSidecarBytes, ' '));
    big.write("]");
    // Flushes the buffered bytes, so that `load` sees the full size on disk.
    big.close();
    EXPECT_FALSE(SpokenCaptions::load(bigAudio));
}

TEST_F(SpokenCaptionsTest, aFailedSaveIsReportedAndKeepsTheOlderSidecar)
{
    const QList<WordTiming> older{{QStringLiteral("Hi"), 0, 0.2}};
    ASSERT_TRUE(SpokenCaptions::save(older, audio));
    // JSON has no way to write NaN, so this save has to fail, and the words saved before it must
    // still load.
    const auto failed =
        SpokenCaptions::save({{QStringLiteral("x"), 0, std::numeric_limits<double>::quiet_NaN()}}, audio);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().path, SpokenCaptions::sidecarPath(audio));
    EXPECT_EQ(SpokenCaptions::load(audio), older);

    // The folder `gone` does not exist, so there is nowhere to put the sidecar.
    EXPECT_FALSE(SpokenCaptions::save(older, dir.filePath(QStringLiteral("gone/take.m4a"))));
}
