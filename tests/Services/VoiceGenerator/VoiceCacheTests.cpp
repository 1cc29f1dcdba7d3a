/*
 * Checks how generated voice takes are kept as files and found again. A request is hashed to a
 * key, the key and a readable label form the file name, and lookup goes by key and extension while
 * the label is free to change. The fixture works in a temporary application root, and some tests
 * put files in the folder directly to set up states that store would not leave. Display names and
 * the preset voices are checked without the fixture.
 */
#include "Services/VoiceGenerator/VoiceCache.h"
#include "Services/VoiceGenerator/VoiceOption.h"
#include "Support/AppPaths.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace voiceCacheTest {

class VoiceCacheTest : public ::testing::Test {
protected:
    // Hidden files are listed too, so a leftover temporary file would break an exact comparison.
    QStringList files() const { return QDir(VoiceCache::directory()).entryList(QDir::Files | QDir::Hidden); }
    void place(const QString& name, const QByteArray& bytes) const
    {
        QFile file(QDir(VoiceCache::directory()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A file that cannot be opened reads as empty, so compare the result with non-empty bytes.
    QByteArray read(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Members are built in this order, so the temporary root is in place before the cache, and it
    // is taken down after it.
    TempAppRoot root;
    VoiceCache cache;
    const QString key = VoiceCache::key({"Welcome home.", "21m00Tcm4TlvDq8ikWAM"}, "elevenlabs", "model");
};

TEST_F(VoiceCacheTest, TheFolderLiesUnderTheApplicationFolder)
{
    EXPECT_EQ(VoiceCache::directory(), AppPaths::applicationFolder() + "/Voiceover");
    EXPECT_TRUE(VoiceCache::directory().startsWith(root.path() + "/"));
    EXPECT_TRUE(QFileInfo(VoiceCache::directory()).isDir());
}

TEST_F(VoiceCacheTest, TheKeyDependsOnEveryInputAndIsAHashPrefix)
{
    const QRegularExpression shape(QStringLiteral("^[0-9a-f]{20}$"));
    const VoiceRequest base{"Welcome home.", "voice-a"};
    const QString reference = VoiceCache::key(base, "elevenlabs", "model");
    // Each entry changes one input of the reference. The first adds just a trailing space, so the
    // text must be hashed untrimmed.
    const QStringList others = {
        VoiceCache::key({"Welcome home. ", "voice-a"}, "elevenlabs", "model"),
        VoiceCache::key({"Welcome home.", "voice-b"}, "elevenlabs", "model"),
        VoiceCache::key(base, "offline", "model"),
        VoiceCache::key(base, "elevenlabs", "model-2"),
    };
    // A set drops duplicates, so equal sizes mean that the four keys also differ from one another.
    EXPECT_EQ(QSet<QString>(others.begin(), others.end()).size(), others.size());
    for (const QString& other : others)
        EXPECT_NE(other, reference);
    // Empty inputs must still give a key of the full shape.
    for (const QString& k : others + QStringList{reference, VoiceCache::key({}, {}, {})})
        EXPECT_TRUE(shape.match(k).hasMatch()) << k.toStdString();
    // SHA-256 of "a|b|c|d", first 20 hex digits.
    EXPECT_EQ(VoiceCache::key({"a", "b"}, "c", "d"), QStringLiteral("b54856b7a8705958e132"));
}

TEST_F(VoiceCacheTest, StoringUnderANewLabelReplacesTheOldFile)
{
    const auto first = cache.store("first", key, "Rachel · Warm", "mp3");
    ASSERT_TRUE(first);
    EXPECT_EQ(QFileInfo(*first).fileName(), "VO Rachel · Warm " + key + ".mp3");
    const auto second = cache.store("second", key, "Rachel · Luxury", "mp3");
    ASSERT_TRUE(second);
    // The exact list shows that the file under the old label is gone. Were it left, one key would
    // have two takes.
    EXPECT_EQ(files(), QStringList{"VO Rachel · Luxury " + key + ".mp3"});
    EXPECT_EQ(cache.cachedPath(key, "mp3"), *second);
    EXPECT_EQ(read(*second), "second");
}

TEST_F(VoiceCacheTest, LabelsCannotLeaveTheFolder)
{
    // Slash, colon, backslash and line break each become a dash. The dots may stay, since without
    // a separator they cannot climb out of the folder.
    const auto stored = cache.store("x", key, "a/b:c\\d\n../..", "mp3");
    ASSERT_TRUE(stored);
    EXPECT_EQ(QFileInfo(*stored).fileName(), "VO a-b-c-d-..-.. " + key + ".mp3");
    EXPECT_EQ(QFileInfo(*stored).absolutePath(), VoiceCache::directory());

    // A key goes into the file name as it is, so anything but 20 lowercase hex digits is refused:
    // a path, an empty string, capitals, or 21 digits.
    for (const QString& bad : {QString("../../etc/x"), QString(), key.toUpper(), key + "0"})
        EXPECT_FALSE(cache.store("x", bad, "l", "mp3")) << bad.toStdString();
    EXPECT_FALSE(cache.store("x", key, "l", "mp3/../x"));
}

TEST_F(VoiceCacheTest, AFailedWriteKeepsTheEarlierTake)
{
    ASSERT_TRUE(cache.store("first", key, "Rachel", "mp3"));
    // A folder where the new file should go makes the write fail.
    ASSERT_TRUE(QDir().mkpath(VoiceCache::directory() + "/VO Adam " + key + ".mp3"));
    // The old take may be removed only once the new one is written; in the other order this
    // failure would lose both.
    EXPECT_FALSE(cache.store("second", key, "Adam", "mp3"));
    EXPECT_EQ(read(VoiceCache::directory() + "/VO Rachel " + key + ".mp3"), "first");
}

TEST_F(VoiceCacheTest, LookupMatchesKeyAndExtensionInAnyCase)
{
    EXPECT_FALSE(cache.cachedPath(key, "mp3"));
    place("VO Rachel " + key + ".mp3", "a");
    // The timings share the key, so a lookup by key alone could return this file in place of the
    // audio.
    place("VO Rachel " + key + ".timings.json", "[]");
    place("VO Other 0123456789abcdef0123.mp3", "b");
    EXPECT_EQ(cache.cachedPath(key, "MP3"), VoiceCache::directory() + "/VO Rachel " + key + ".mp3");
    EXPECT_FALSE(cache.cachedPath(key, "wav"));
    // An empty string is contained in every file name, so an empty key must be a miss and not
    // match the first file.
    EXPECT_FALSE(cache.cachedPath("", "mp3"));

    // Several files of one key: the last name in plain order wins.
    place("VO Zed " + key + ".mp3", "z");
    EXPECT_EQ(cache.cachedPath(key, "mp3"), VoiceCache::directory() + "/VO Zed " + key + ".mp3");
}

TEST_F(VoiceCacheTest, AMissingFolderIsAMissNotAFailure)
{
    // The folder goes while the cache object lives on, so neither lookup nor store may rely on its
    // having been there at the start.
    ASSERT_TRUE(QDir(VoiceCache::directory()).removeRecursively());
    EXPECT_FALSE(cache.cachedPath(key, "mp3"));
    EXPECT_TRUE(cache.store("again", key, "Rachel", "mp3"));
}

TEST(VoiceCacheNames, DisplayNamesDropKeyAndExtension)
{
    // A trailing key is dropped in either case and runs of spaces shrink to one. Nineteen digits,
    // or a last character that is not hex, do not make a key and stay visible. A name that is
    // nothing but a key is shown whole, and only the last extension goes, so "Mr. Smith" keeps its
    // dot.
    const QList<std::pair<QString, QString>> cases = {
        {"/x/VO Rachel · Warm 0123456789abcdef0123.mp3", "VO Rachel · Warm"},
        {"/x/VO  Rachel   Warm 0123456789ABCDEF0123.mp3", "VO Rachel Warm"},
        {"/x/0123456789abcdef0123.mp3", "0123456789abcdef0123"},
        {"/x/VO Rachel 0123456789abcdef012x.mp3", "VO Rachel 0123456789abcdef012x"},
        {"/x/VO Rachel 0123456789abcdef012.mp3", "VO Rachel 0123456789abcdef012"},
        {"/x/imported-2024 take.m4a", "Imported voiceover"},
        {"/x/VO Mr. Smith 0123456789abcdef0123.mp3", "VO Mr. Smith"},
    };
    for (const auto& [path, shown] : cases)
        EXPECT_EQ(VoiceCache::displayName(path), shown) << path.toStdString();
}

TEST(VoiceOptions, PresetsInMenuOrder)
{
    const QList<VoiceOption>& presets = VoiceOption::presets();
    // The size is asserted first because the indexing below needs four entries.
    ASSERT_EQ(presets.size(), 4);
    EXPECT_EQ(presets[0], (VoiceOption{"21m00Tcm4TlvDq8ikWAM", "Rachel — warm female"}));
    EXPECT_EQ(presets[1], (VoiceOption{"pNInz6obpgDQGcFmaJgB", "Adam — warm male"}));
    EXPECT_EQ(presets[2], (VoiceOption{"EXAVITQu4vr4xnSDxMaL", "Sarah — friendly female"}));
    EXPECT_EQ(presets[3], (VoiceOption{"onwK4e9ZLuTAKqWW03F9", "Daniel — narrator male"}));
}

}  // namespace voiceCacheTest
