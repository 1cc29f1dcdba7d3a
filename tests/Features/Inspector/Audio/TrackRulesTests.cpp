/*
 * Checks how music tracks are labelled, timed, deleted, cleared from a project and exported.
 * TrackFit and MusicLibrary::mmss are tested as pure functions over a table of lengths. The
 * TrackFiles tests work on real files under a temporary root, because they depend on links, parent
 * folders and what is left on disk afterwards. Clearing a track changes the project's fields and
 * is tested with paths alone.
 */
#include "Features/Inspector/Audio/TrackFiles.h"
#include "Features/Inspector/Audio/TrackFit.h"
#include "Services/MusicLibrary/MusicLibrary.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// U+FE0E asks for the text form of the warning sign instead of a colour emoji, and the two leading
// spaces belong to the label.
const QString kShortFlag = QStringLiteral("  \u26A0\uFE0E short");

// A file that cannot be opened gives the same empty array as an empty file, so the tests here
// compare against known content.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(TrackRules, RowLabelsAndFitCaptionAroundHalfASecond)
{
    struct Case {
        std::optional<double> track;
        double needed;
        QString row;
        bool loops;
    };
    const Case cases[] = {
        {std::nullopt, 30.6, QStringLiteral("Sunset"), false},
        {30.0, 30.5, QStringLiteral("Sunset \u2014 0:30"), false},
        {30.0, 30.6, QStringLiteral("Sunset \u2014 0:30") + kShortFlag, true},
        {30.0, 0, QStringLiteral("Sunset \u2014 0:30"), false},
        {0.0, 0, QStringLiteral("Sunset \u2014 0:00"), false},
        {0.0, 0.6, QStringLiteral("Sunset \u2014 0:00") + kShortFlag, true},
        {95.4, 60, QStringLiteral("Sunset \u2014 1:35"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrackFit::rowLabel(QStringLiteral("Sunset"), c.track, c.needed), c.row);
        // caption needs a real length, so the loops value of the row without a track is not
        // checked.
        if (c.track) {
            EXPECT_EQ(TrackFit::caption(*c.track, c.needed).loops, c.loops) << c.row.toStdString();
        }
    }
    EXPECT_EQ(TrackFit::caption(30, 0).text,
              QStringLiteral("This track is 0:30 \u2014 covers the \u2248 0:00 cut (trimmed and faded at render)."));
    // The needed time is rounded for display, so 30.6 s appears as 0:31 while the decision uses
    // the unrounded value.
    EXPECT_EQ(TrackFit::caption(30, 30.6).text,
              QStringLiteral("This track is 0:30 \u2014 the cut needs \u2248 0:31, so it will LOOP with an audible "
                             "restart. Pick a longer track or generate one (auto-sized to fit)."));
}

TEST(TrackRules, MinutesAndSeconds)
{
    EXPECT_EQ(MusicLibrary::mmss(95.4), QStringLiteral("1:35"));
    // Rounding comes before the split into minutes and seconds, so 59.5 s turns into 1:00 and not
    // 0:60. Negative lengths are shown as zero.
    EXPECT_EQ(MusicLibrary::mmss(59.5), QStringLiteral("1:00"));
    EXPECT_EQ(MusicLibrary::mmss(-3), QStringLiteral("0:00"));
}

TEST(TrackRules, OnlyTracksOfTheLibraryMayBeDeleted)
{
    TempAppRoot root;
    const QString library = root.filePath(QStringLiteral("Music"));
    const QString inLibrary = root.writeFile(QStringLiteral("Music/Sunset.mp3"), "a");
    const QString generated = root.writeFile(QStringLiteral("Music/Generated/Pulse 0123456789abcdef0123.mp3"), "b");
    const QString outside = root.writeFile(QStringLiteral("Elsewhere/Mine.mp3"), "c");
    const QString link = QDir(library).filePath(QStringLiteral("Link.mp3"));
    ASSERT_TRUE(QFile::link(outside, link));
    // Both this path and the link begin with the library folder as text, yet both lead to the file
    // outside it. A plain prefix comparison would let them through, so the check has to look at
    // where a path really ends up.
    const QString climbing = library + QStringLiteral("/../Elsewhere/Mine.mp3");

    EXPECT_TRUE(TrackFiles::isLibraryTrack(inLibrary, library));
    EXPECT_TRUE(TrackFiles::isLibraryTrack(generated, library));
    // The file need not exist for its path to count as part of the library.
    EXPECT_TRUE(TrackFiles::isLibraryTrack(QDir(library).filePath(QStringLiteral("Gone.mp3")), library));
    EXPECT_FALSE(TrackFiles::isLibraryTrack(outside, library));
    EXPECT_FALSE(TrackFiles::isLibraryTrack(link, library));
    EXPECT_FALSE(TrackFiles::isLibraryTrack(climbing, library));

    // Removal applies the same rule itself and returns false without touching the file, so a
    // caller that did not check first cannot delete a user's own track.
    EXPECT_FALSE(TrackFiles::removeLibraryTrack(outside, library));
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_TRUE(TrackFiles::removeLibraryTrack(inLibrary, library));
    EXPECT_FALSE(QFile::exists(inLibrary));
}

TEST(TrackRules, ClearingATrackClearsEveryLaneThatNamesItPingIncluded)
{
    Project project = Project::make(QStringLiteral("Harbor View"), QStringLiteral("4 Quay St"));
    const QString track = QStringLiteral("/music/Sunset.mp3");
    project.horizontalMusicTrackPath = track;
    project.verticalMusicTrackPath = track;
    project.ririvMusicTrackPath = track;
    project.pingMusicTrackPath = track;
    // The copy is taken before clearing, so it starts with the same four paths. Its vertical lane
    // then names another track, and that one must survive: lanes are compared one by one.
    Project other = project;
    other.verticalMusicTrackPath = QStringLiteral("/music/Other.mp3");
    TrackFiles::clearTrack(project, track);
    TrackFiles::clearTrack(other, track);
    EXPECT_EQ(project.horizontalMusicTrackPath, std::nullopt);
    EXPECT_EQ(project.verticalMusicTrackPath, std::nullopt);
    EXPECT_EQ(project.ririvMusicTrackPath, std::nullopt);
    EXPECT_EQ(project.pingMusicTrackPath, std::nullopt);
    EXPECT_EQ(other.verticalMusicTrackPath, QStringLiteral("/music/Other.mp3"));
}

TEST(TrackRules, ExportReplacesTheTargetOnlyWithACompleteCopy)
{
    TempAppRoot root;
    const QString source = root.writeFile(QStringLiteral("Music/Sunset 0123456789abcdef0123.MP3"), "new track");
    const QString target = root.writeFile(QStringLiteral("Out/Sunset.MP3"), "old file");
    // The cache key of 20 hex digits and the space before it are dropped from the suggested name,
    // while the suffix keeps its case.
    EXPECT_EQ(TrackFiles::exportName(source), QStringLiteral("Sunset.MP3"));

    EXPECT_FALSE(TrackFiles::exportCopy(root.filePath(QStringLiteral("Music/Gone.mp3")), target).has_value());
    EXPECT_EQ(fileBytes(target), QByteArray("old file"));
    // Hidden files are listed too, so a half-written temporary file left beside the target would
    // raise the count above 1.
    EXPECT_EQ(QDir(root.filePath(QStringLiteral("Out"))).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // The target already exists here, and QFile::copy by itself refuses to overwrite, so the
    // export has to replace the file.
    ASSERT_TRUE(TrackFiles::exportCopy(source, target).has_value());
    EXPECT_EQ(fileBytes(target), QByteArray("new track"));
}
