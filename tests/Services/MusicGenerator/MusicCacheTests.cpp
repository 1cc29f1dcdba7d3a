/*
 * Pins how generated music is keyed, stored and found again, and what sound the stub generator
 * writes. The cache tests run under a TempAppRoot: a key worked out from a request goes into a
 * file name in the Generated folder, and the lookup, the directory listing and MusicLibrary must
 * then agree on that one file. The generator tests need no folder and check the WAV bytes and the
 * raw samples separately.
 */
#include "Services/MusicGenerator/MusicCache.h"

#include "Services/MusicGenerator/StubMusicGenerator.h"
#include "Services/MusicLibrary/MusicLibrary.h"
#include "Support/AppPaths.h"
#include "support/FakeMusicService.h"
#include "support/TempAppRoot.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The base request of the key tests, 30 seconds long. The variants below copy it and change a
// single field.
const MusicRequest calm{QStringLiteral("Calm piano"), 30'000, true};

class MusicCacheTest : public ::testing::Test {
protected:
    // Declared before cache, so it is constructed first and destroyed last. The cache takes its
    // directory from AppPaths while it is being constructed, so the temporary root has to be in
    // place by then.
    TempAppRoot root;
    MusicCache cache;

    // Hidden entries are included so that a leftover dot-file from an aborted store would be
    // counted too.
    QStringList files() const { return QDir(cache.directory()).entryList(QDir::Files | QDir::Hidden); }
    // A failed ASSERT here ends only this helper, not the calling test. The content is a single
    // byte that is no audio, which shows that the lookup goes by file name and does not inspect
    // the data.
    void touch(const QString& name) const
    {
        QFile file(cache.directory() + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
};

TEST(MusicCacheKey, isTheDigestPrefixOfEveryFieldJoinedByBars)
{
    const QString key = MusicCache::key(calm, QStringLiteral("elevenlabs"), QStringLiteral("music_v1"));
    // The order and spelling of the fields are fixed here: milliseconds as plain digits and the
    // flag as "true". Any change to them gives every request a new key, and tracks already stored
    // would no longer be found. Twenty hex digits are the first 10 bytes of the digest.
    const QByteArray digest =
        QCryptographicHash::hash("Calm piano|30000|true|elevenlabs|music_v1", QCryptographicHash::Sha256).toHex();
    EXPECT_EQ(key, QString::fromLatin1(digest.left(20)));

    // Flag, duration (30000 against 30001), provider and model are varied one at a time, so a
    // field dropped from the digest makes its variant equal to key.
    MusicRequest vocal = calm;
    vocal.instrumental = false;
    MusicRequest longer = calm;
    longer.durationMs += 1;
    const QStringList others{
        MusicCache::key(vocal, QStringLiteral("elevenlabs"), QStringLiteral("music_v1")),
        MusicCache::key(longer, QStringLiteral("elevenlabs"), QStringLiteral("music_v1")),
        MusicCache::key(calm, QStringLiteral("stub"), QStringLiteral("music_v1")),
        MusicCache::key(calm, QStringLiteral("elevenlabs"), QStringLiteral("music_v2")),
    };
    for (const QString& other : others)
        EXPECT_NE(other, key);

    const QString empty = MusicCache::key({}, {}, {});
    EXPECT_EQ(empty.size(), 20);
    EXPECT_EQ(empty, empty.toLower());
    // fromHex skips characters that are not hex digits, so the round trip gives back the same text
    // only if the whole key is lower-case hex.
    EXPECT_TRUE(QByteArray::fromHex(empty.toLatin1()).toHex() == empty.toLatin1());
}

TEST_F(MusicCacheTest, livesInTheMusicFoldersGeneratedFolderAndFindsATrackByKeyAndExtension)
{
    EXPECT_EQ(cache.directory(), AppPaths::musicLibrary() + QStringLiteral("/Generated"));
    EXPECT_TRUE(QDir(cache.directory()).exists());

    const QString key = MusicCache::key(calm, QStringLiteral("elevenlabs"), QStringLiteral("music_v1"));
    touch(QStringLiteral("AI Calm ") + key + QStringLiteral(".wav"));
    // Only the .wav exists so far, so a matching key is not enough: the extension has to match as
    // well, though without regard to case, as the MP3 lookup below shows.
    EXPECT_FALSE(cache.cachedTrackURL(key, QStringLiteral("mp3")));
    touch(QStringLiteral("AI Calm ") + key + QStringLiteral(".mp3"));
    EXPECT_EQ(cache.cachedTrackURL(key, QStringLiteral("MP3")),
              cache.directory() + QStringLiteral("/AI Calm ") + key + QStringLiteral(".mp3"));
    EXPECT_FALSE(cache.cachedTrackURL(MusicCache::key(calm, QStringLiteral("stub"), QStringLiteral("x")),
                                      QStringLiteral("mp3")));
    // An empty string is contained in every file name, so without a check of its own this lookup
    // would return the .mp3 written above.
    EXPECT_FALSE(cache.cachedTrackURL(QString(), QStringLiteral("mp3")));
}

TEST_F(MusicCacheTest, aMissingFolderFindsNothing)
{
    // Nothing can be created under /proc on Linux, so the folder stays absent even if the
    // constructor tries to make it.
    const MusicCache elsewhere(QStringLiteral("/proc/quintara-no-such/Generated"));
    EXPECT_FALSE(elsewhere.cachedTrackURL(QStringLiteral("0123456789abcdef0123"), QStringLiteral("mp3")));
}

TEST_F(MusicCacheTest, storesOnlyAudioUnderItsNameAndTheLibraryShowsIt)
{
    const QString key = MusicCache::key(calm, QStringLiteral("stub"), QStringLiteral("stub-bed-120"));
    const auto stored = cache.store(FakeMusicService::track(), key, QStringLiteral("Calm / 2:30 \\ piano"),
                                    QStringLiteral("wav"));
    ASSERT_TRUE(stored) << stored.error().description().toStdString();
    EXPECT_EQ(QFileInfo(*stored).fileName(), QStringLiteral("AI Calm - 2-30 - piano ") + key + QStringLiteral(".wav"));
    EXPECT_EQ(files(), QStringList{QFileInfo(*stored).fileName()});
    EXPECT_EQ(cache.cachedTrackURL(key, QStringLiteral("wav")), *stored);
    EXPECT_EQ(MusicLibrary::tracks(), QStringList{*stored});
    EXPECT_EQ(MusicLibrary::displayName(*stored), QStringLiteral("AI Calm - 2-30 - piano"));

    // Nothing that is not sound is kept, not even a temporary.
    for (const QByteArray& notAudio : {FakeMusicService::page().body, FakeMusicService::jsonMessage().body, QByteArray()}) {
        // The key is derived from the refused bytes, so each round looks up a key of its own.
        const QString other = MusicCache::key({QString::fromLatin1(notAudio), 1, true}, {}, {});
        const auto refused = cache.store(notAudio, other, QStringLiteral("Bad"), QStringLiteral("mp3"));
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().general.kind, VideoGeneratorError::Kind::badResponse);
        EXPECT_FALSE(cache.cachedTrackURL(other, QStringLiteral("mp3")));
    }
    EXPECT_EQ(files().size(), 1);
}

TEST_F(MusicCacheTest, refusesNamesThatCouldLeaveTheFolder)
{
    // A well-formed key of 20 lower-case hex digits. Each case spoils the key or the extension and
    // leaves the other valid.
    const QString key = QStringLiteral("0123456789abcdef0123");
    const struct {
        QString key;
        QString ext;
    } cases[] = {
        {QStringLiteral("../../escape"), QStringLiteral("wav")},
        {key.toUpper(), QStringLiteral("wav")},
        {key, QStringLiteral("wav/../../x")},
        {key, QString()},
    };
    for (const auto& c : cases) {
        // The same audio is stored successfully below, so a refusal here comes from the names and
        // not from the data.
        const auto refused = cache.store(FakeMusicService::track(), c.key, QStringLiteral("x"), c.ext);
        EXPECT_FALSE(refused) << c.key.toStdString() << " " << c.ext.toStdString();
    }
    EXPECT_TRUE(files().isEmpty());
    // A label's slashes become hyphens, so it cannot leave the folder either.
    const auto stored = cache.store(FakeMusicService::track(), key, QStringLiteral("../../up"), QStringLiteral("wav"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(QFileInfo(*stored).absolutePath(), cache.directory());
}

TEST(StubMusicGenerator, writesTheBedAsAMonoWavWithAKickEveryHalfSecond)
{
    const auto wav = StubMusicGenerator().generate({QStringLiteral("ignored"), 2000, true});
    ASSERT_TRUE(wav);
    // Two seconds at 44,100 samples a second are 88,200 samples of two bytes each, after a 44-byte
    // header.
    ASSERT_EQ(wav->size(), 44 + 88200 * 2);
    EXPECT_EQ(wav->left(4), "RIFF");
    EXPECT_EQ(wav->mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(wav->mid(36, 4), "data");

    const std::vector<qint16> samples = StubMusicGenerator::samples(2000);
    ASSERT_EQ(samples.size(), 88200u);
    // The loudest stretch of each beat is its kick, in its first 0.12 s; after that only the bed.
    const auto peak = [&](double from, double to) {
        int loudest = 0;
        // Seconds become sample indices with the end left out: 0.625 to 1.0 covers 27562 up to
        // 44099. The last beat ends at 88200, exactly the vector's size, so the loop stays inside
        // it.
        for (auto i = size_t(from * 44100); i < size_t(to * 44100); ++i)
            loudest = std::max(loudest, std::abs(int(samples[i])));
        return loudest;
    };
    for (double beat : {0.0, 0.5, 1.0, 1.5}) {
        SCOPED_TRACE(beat);
        EXPECT_GT(peak(beat, beat + 0.06), 8000);
        // Starts 5 ms after the kick has ended. The limit works out as 5440 + 1, the one allowing
        // for rounding of a sample.
        EXPECT_LE(peak(beat + 0.125, beat + 0.5), int(0.17 * 32000) + 1);
    }
    EXPECT_TRUE(StubMusicGenerator::samples(-5).empty());
    // One millisecond is 44.1 samples, and the fraction is cut off.
    EXPECT_EQ(StubMusicGenerator::samples(1).size(), 44u);
}

}  // namespace
