/*
 * Checks which files the music library lists, in what order, and how it words names and durations.
 * The listing tests write small files below a temporary music folder and compare bare file names,
 * because the folder's full path differs between runs. The name and duration tests are plain
 * tables of input and expected text and touch no files.
 */
#include "Services/MusicLibrary/MusicLibrary.h"

#include "Support/AppPaths.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <limits>

namespace {

QStringList fileNames(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths)
        names.append(QFileInfo(path).fileName());
    return names;
}

class MusicLibraryTest : public ::testing::Test {
protected:
    TempAppRoot root;

    // The relative path may contain folders; mkpath creates the missing ones first, since opening
    // a file does not.
    void put(const QString& relative)
    {
        const QString path = AppPaths::musicLibrary() + u'/' + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("audio");
    }
};

TEST_F(MusicLibraryTest, listsBothFoldersTogetherInNaturalOrderOfTheirNames)
{
    put(QStringLiteral("Track 10.mp3"));
    put(QStringLiteral("Track 2.MP3"));
    put(QStringLiteral("Generated/AI Calm 0123456789abcdef0123.mp3"));
    put(QStringLiteral("Generated/track 3.wav"));
    put(QStringLiteral("ambient.aif"));
    put(QStringLiteral("Bright.aiff"));
    put(QStringLiteral("Lounge.m4a"));
    // Case is ignored and digits compare as numbers, so 2, 3 and 10 follow each other although
    // "track 3.wav" is lower case and lies in Generated. Sorting by full path would have split the
    // two folders.
    EXPECT_EQ(fileNames(MusicLibrary::tracks()),
              (QStringList{"AI Calm 0123456789abcdef0123.mp3", "ambient.aif", "Bright.aiff", "Lounge.m4a",
                           "Track 2.MP3", "track 3.wav", "Track 10.mp3"}));
}

TEST_F(MusicLibraryTest, leavesOutOtherFilesHiddenFilesSubfoldersAndDeeperFiles)
{
    put(QStringLiteral("Keep.mp3"));
    // "Folder.mp3/inside.mp3" also creates a directory whose own name ends in an audio extension;
    // neither it nor the file inside may be listed. "Generated/Deeper" shows that the search goes
    // no further than the Generated folder itself.
    for (const char* skipped : {"song.flac", "song.ogg", "clip.mp4", "noextension", ".hidden.mp3",
                                "Folder.mp3/inside.mp3", "Generated/Deeper/deep.mp3"})
        put(QString::fromUtf8(skipped));
    EXPECT_EQ(fileNames(MusicLibrary::tracks()), QStringList{"Keep.mp3"});
}

TEST_F(MusicLibraryTest, aFolderThatCannotBeListedContributesNothing)
{
    // The standard folders are made by the listing itself, so the music folder starts empty.
    EXPECT_TRUE(MusicLibrary::tracks().isEmpty());
    EXPECT_TRUE(QDir(AppPaths::musicLibrary()).exists());

    // A file where the generated folder should be: its listing fails, the music folder's stands.
    put(QStringLiteral("Generated"));
    put(QStringLiteral("Dropped.wav"));
    EXPECT_EQ(fileNames(MusicLibrary::tracks()), QStringList{"Dropped.wav"});
}

TEST(MusicLibraryNames, displayNameDropsOnlyATrailingCacheKey)
{
    // A key is dropped only if it is exactly 20 hex digits of either case with other text before
    // it. 19 or 21 digits, or a "g" among them, leave the name whole, and a name that is nothing
    // but a key is kept so that something remains to show. Runs of spaces shrink to one, and only
    // the last extension goes, so "v1.2 mix" keeps its dot.
    const struct {
        const char* file;
        const char* shown;
    } cases[] = {
        {"/m/Sunny Morning.mp3", "Sunny Morning"},
        {"/m/AI Calm piano 0123456789abcdef0123.mp3", "AI Calm piano"},
        {"/m/AI Calm 0123456789ABCDEF0123.mp3", "AI Calm"},
        {"/m/0123456789abcdef0123.mp3", "0123456789abcdef0123"},
        {"/m/AI Calm 0123456789abcdef012.mp3", "AI Calm 0123456789abcdef012"},
        {"/m/AI Calm 0123456789abcdef01234.mp3", "AI Calm 0123456789abcdef01234"},
        {"/m/AI Calm 0123456789abcdefg123.mp3", "AI Calm 0123456789abcdefg123"},
        {"/m/  Slow   Jazz  .mp3", "Slow Jazz"},
        {"/m/v1.2 mix.wav", "v1.2 mix"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MusicLibrary::displayName(QString::fromUtf8(c.file)), QString::fromUtf8(c.shown)) << c.file;
}

TEST(MusicLibraryNames, mmssRoundsHalvesUpAndNeverGoesNegative)
{
    // Rounding comes before the split into minutes and seconds, so 59.5 becomes 60 and reads
    // "1:00" instead of "0:60". Minutes do not roll over into hours, and negative or NaN input
    // reads "0:00".
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "0:00"},      {59.4, "0:59"},  {59.5, "1:00"}, {61, "1:01"},
        {600, "10:00"},   {3600, "60:00"}, {-3, "0:00"},   {std::numeric_limits<double>::quiet_NaN(), "0:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MusicLibrary::mmss(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}

}  // namespace
