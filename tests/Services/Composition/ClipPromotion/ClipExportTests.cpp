/*
 * Exports clips and stills into a temporary folder, then reads the folder back to check file
 * names, counts and the disclosure note. Clip tests describe a cut as a list of units, and the
 * render cache's lookup function tells the export which of them have a file. Still tests reuse the
 * same folders but start from small photos written to disk. The summary wording is also checked by
 * itself, from hand-filled outcomes.
 */
#include "Services/Composition/ClipPromotion/ClipExport.h"
#include "Services/Composition/ClipPromotion/DisclosureNote.h"
#include "Services/Composition/ClipPromotion/PromotionOutcome.h"
#include "Services/Composition/ClipPromotion/StillExport.h"
#include "support/MediaFixtures.h"
#include "support/RenderCacheFixture.h"
#include "support/StillFixtures.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using ClipPromoter::Outcome;
using Cache = RenderCacheFixture;

// A marker text stands for a file that could not be opened, so a missing note can't pass for an
// empty one.
QString exportedFileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<unreadable>");
}

class ClipExportTest : public ::testing::Test {
protected:
    ClipExportTest() { QDir().mkpath(out); }
    // Hidden files are listed too, so a leftover dot file would make the exact comparisons fail.
    // Sorting by name gives the expected lists a fixed order.
    QStringList exported() const { return QDir(out).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QString note() const { return exportedFileText(QDir(out).filePath(QStringLiteral("AI Disclosure.txt"))); }

    // The root must stay declared first: the cache and the output path are both built from it, and
    // members are initialised in the order they are declared. The constructor body creates the
    // output folder after that.
    TempAppRoot root;
    Cache cache{root.filePath(QStringLiteral("RenderCache"))};
    QString out = root.filePath(QStringLiteral("out"));
};

TEST_F(ClipExportTest, numbersClipsByTheirPlaceInTheCutAndLeavesTheNoteWithTheNameAsWritten)
{
    // Only the first and last units are exportable: the second has no rendered file and the third
    // is a live shot. Both still use up a number, so the files are 01 and 04, not 01 and 02.
    const QList<ClipUnit> units = {Cache::pair(cache.clip(QStringLiteral("a"))),
                                   Cache::bRoll(cache.clip(QStringLiteral("b"), false)),
                                   Cache::studio(QStringLiteral("/s.jpg")), Cache::pair(cache.clip(QStringLiteral("d")))};
    const Outcome outcome = ClipPromoter::exportClips(units, QStringLiteral("12 Elm St/Unit 4"), cache.lookupFunction(), out);

    // The four counts are clips promoted, videos carried along, clips not rendered and live shots.
    EXPECT_EQ(outcome, (Outcome{2, 0, 1, 1, std::nullopt, QString(), false}));
    EXPECT_EQ(exported(), (QStringList{QStringLiteral("12 Elm St-Unit 4 — 01.mp4"), QStringLiteral("12 Elm St-Unit 4 — 04.mp4"),
                                       QStringLiteral("AI Disclosure.txt")}));
    // The slash becomes a dash in file names only; the note quotes the listing name unchanged.
    EXPECT_EQ(note(), QStringLiteral("These clips were generated with AI camera motion (Kling) by Quintara\n"
                                     "from photos/footage of: 12 Elm St/Unit 4\n"
                                     "Disclose AI-generated media as your MLS, board, or platform requires."));
    EXPECT_EQ(outcome.summary(), QStringLiteral("Promoted 2 clips · 1 not rendered yet (run Fabricate All first) · "
                                                "1 Zivado Veziva shot render live — not promotable"));
}

TEST_F(ClipExportTest, aReframeIsFoundThroughItsSourceAndABlankNameGivesClip)
{
    // The name is three spaces, so blank means blank after trimming, not just empty.
    const QList<ClipUnit> units = {Cache::reframe(cache.clip(QStringLiteral("h")))};
    const Outcome outcome = ClipPromoter::exportClips(units, QStringLiteral("   "), cache.lookupFunction(), out);
    EXPECT_EQ(outcome.promoted, 1);
    EXPECT_EQ(exported(), (QStringList{QStringLiteral("AI Disclosure.txt"), QStringLiteral("Clip — 01.mp4")}));
}

TEST_F(ClipExportTest, nothingExportedWritesNothing)
{
    const Outcome none = ClipPromoter::exportClips({}, QStringLiteral("Elm"), cache.lookupFunction(), out);
    EXPECT_EQ(none, Outcome{});
    EXPECT_EQ(none.summary(), QStringLiteral("Promoted 0 clips"));
    // Unlike the empty list above, this one has a unit to export, but its clip has no file. It is
    // counted as missing and the folder stays empty.
    const Outcome missing = ClipPromoter::exportClips({Cache::pair(cache.clip(QStringLiteral("x"), false))},
                                                      QStringLiteral("Elm"), cache.lookupFunction(), out);
    EXPECT_EQ(missing.missing, 1);
    EXPECT_TRUE(exported().isEmpty()) << "no clip, no note";
}

TEST_F(ClipExportTest, aListingNamedToClimbOutStaysInTheFolderAndReplacesOnlyItsOwnNames)
{
    // The name "../x" ends up as "-x", so this is the very file the export will write. Placing it
    // beforehand shows that an earlier export is replaced and not numbered around.
    QFile::copy(*cache.lookup(cache.clip(QStringLiteral("a"))), QDir(out).filePath(QStringLiteral("-x — 01.mp4")));
    root.writeFile(QStringLiteral("out/keep.txt"), "mine");
    root.writeFile(QStringLiteral("out/AI Disclosure.txt"), "old note");
    const Outcome outcome =
        ClipPromoter::exportClips({Cache::pair(cache.clip(QStringLiteral("a")))}, QStringLiteral("../x"), cache.lookupFunction(), out);
    EXPECT_EQ(outcome.promoted, 1);
    EXPECT_EQ(exported(), (QStringList{QStringLiteral("-x — 01.mp4"), QStringLiteral("AI Disclosure.txt"),
                                       QStringLiteral("keep.txt")}));
    // This is where the clip would land if the listing name were joined to the folder as a path.
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("x — 01.mp4"))));
    // The old note does not end this way, so the ending is enough to show it was replaced.
    EXPECT_TRUE(note().endsWith(QStringLiteral("requires.")));
    EXPECT_EQ(exportedFileText(QDir(out).filePath(QStringLiteral("keep.txt"))), QStringLiteral("mine"));
}

TEST_F(ClipExportTest, aNoteThatCannotBeWrittenIsReported)
{
    // A folder in the note's place: the note cannot replace it.
    QDir(out).mkpath(QStringLiteral("AI Disclosure.txt/inside"));
    const Outcome outcome =
        ClipPromoter::exportClips({Cache::pair(cache.clip(QStringLiteral("a")))}, QStringLiteral("Elm"), cache.lookupFunction(), out);
    // The clip still counts as promoted: a failed note sets its own flag and adds a part to the
    // summary, but does not undo the copy.
    EXPECT_EQ(outcome.promoted, 1);
    EXPECT_TRUE(outcome.noteFailed);
    EXPECT_EQ(outcome.summary(), QStringLiteral("Promoted 1 clip · “AI Disclosure.txt” couldn’t be written"));
}

TEST(PromotionSummary, readsWordForWord)
{
    // Parts with a zero count drop out of the sentence, except the promoted count, which is shown
    // even as "0 clips". The rows cover both singular and plural; "render" also changes with the
    // number of shots.
    const struct {
        Outcome outcome;
        QString expected;
    } cases[] = {
        {{1, 0, 0, 0, {}, {}, false}, QStringLiteral("Promoted 1 clip")},
        {{3, 1, 2, 1, {}, {}, false},
         QStringLiteral("Promoted 3 clips · 1 video clip carried along · 2 not rendered yet (run Fabricate All first) · "
                        "1 Zivado Veziva shot render live — not promotable")},
        {{0, 2, 0, 3, {}, {}, false},
         QStringLiteral("Promoted 0 clips · 2 video clips carried along · 3 Zivado Veziva shots render live — not promotable")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.outcome.summary(), c.expected);
}

// Adds real 8 x 6 JPEG stills under src/, apart from the output folder, so that source files never
// show up in the exported list. Passing a provenance marks the still as AI-made.
class StillExportTest : public ClipExportTest {
protected:
    ProjectPhoto still(const QString& name, std::optional<QString> provenance = std::nullopt)
    {
        ProjectPhoto item = ProjectPhoto::make(
            MediaFixtures::writeJpeg(root.filePath(QStringLiteral("src/") + name), {8, 6}), MediaKind::still);
        item.aiProvenance = provenance;
        return item;
    }
};

TEST_F(StillExportTest, anAIStillBringsTheStillsNoteAndPlainStillsLeaveAnOldNoteAlone)
{
    // One AI still among plain ones is enough to bring the note.
    const QList<ProjectPhoto> withAI = {still(QStringLiteral("a.jpg")), still(QStringLiteral("frame.jpg"), QStringLiteral("kling"))};
    const Outcome outcome = ClipPromoter::exportStills(withAI, QStringLiteral("Elm / Oak"), out);
    EXPECT_EQ(outcome.promoted, 2);
    EXPECT_FALSE(outcome.noteFailed);
    EXPECT_EQ(note(), QStringLiteral("Some of these stills were captured from AI-generated clips (Kling) by\n"
                                     "Quintara, from photos/footage of: Elm / Oak\n"
                                     "Disclose AI-generated media as your MLS, board, or platform requires."));

    // With no AI still in the batch, the export neither rewrites nor removes a note that is
    // already there.
    root.writeFile(QStringLiteral("out/AI Disclosure.txt"), "old note");
    ClipPromoter::exportStills({still(QStringLiteral("b.jpg"))}, QStringLiteral("Elm"), out);
    EXPECT_EQ(note(), QStringLiteral("old note"));
}

TEST_F(StillExportTest, anAIStillWhoseCopyFailedBringsNoNote)
{
    // The path names a file that was never written, so the copy fails. As this is the only AI
    // still, nothing AI-made reaches the folder and no note is due. The second still is named 02
    // because numbers follow the place in the list.
    ProjectPhoto gone = ProjectPhoto::make(root.filePath(QStringLiteral("gone.jpg")), MediaKind::still);
    gone.aiProvenance = QStringLiteral("kling");
    const Outcome outcome = ClipPromoter::exportStills({gone, still(QStringLiteral("a.jpg"))}, QStringLiteral("Elm"), out);
    EXPECT_EQ(outcome.promoted, 1);
    EXPECT_EQ(outcome.missing, 1);
    EXPECT_EQ(exported(), QStringList{QStringLiteral("Elm — 02.jpg")}) << "the failed still keeps its number";
}

TEST_F(StillExportTest, aHostileTagCodeNamesAFileInsideTheFolder)
{
    ProjectPhoto tagged = still(QStringLiteral("a.jpg"));
    MediaTag tag;
    // The zone goes into the exported file name, so its slashes must not survive there as folder
    // separators.
    tag.zone = QStringLiteral("../../escape");
    tag.source = MediaTag::Source::xmp;
    tag.confidence = 1;
    tagged.tag = tag;
    // Planning yields the names without copying anything. The export below must then produce
    // exactly the planned name, which ties the two steps together.
    const QList<ClipPromoter::StillCopy> copies = ClipPromoter::planStills({tagged}, QStringLiteral("Elm"));
    ASSERT_EQ(copies.size(), 1);
    EXPECT_FALSE(copies[0].name.contains(u'/')) << copies[0].name.toStdString();

    const Outcome outcome = ClipPromoter::exportStills({tagged}, QStringLiteral("Elm"), out);
    EXPECT_EQ(outcome.promoted, 1);
    EXPECT_EQ(exported(), QStringList{copies[0].name});
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("escape"))));
}

TEST_F(StillExportTest, aTagThatCannotBeEmbeddedGoesIntoASidecar)
{
    // Not an image at all: the copy goes through, the tag cannot go inside it.
    ProjectPhoto odd = ProjectPhoto::make(root.writeFile(QStringLiteral("src/odd.jpg"), "not a picture"), MediaKind::still);
    MediaTag tag;
    tag.zone = QStringLiteral("K");
    tag.index = 1;
    tag.source = MediaTag::Source::manual;
    tag.confidence = 1;
    odd.tag = tag;
    const Outcome outcome = ClipPromoter::exportStills({odd}, QStringLiteral("Elm"), out);
    EXPECT_EQ(outcome.promoted, 1);
    // The two files are the copied still and the sidecar holding its tag.
    EXPECT_EQ(exported().size(), 2) << exported().join(u',').toStdString();
}

TEST_F(StillExportTest, aStillsNoteThatCannotBeWrittenIsReported)
{
    // The still below needs its AI provenance: without it no note would be attempted and nothing
    // could fail.
    QDir(out).mkpath(QStringLiteral("AI Disclosure.txt/inside"));
    const Outcome outcome =
        ClipPromoter::exportStills({still(QStringLiteral("f.jpg"), QStringLiteral("kling"))}, QStringLiteral("Elm"), out);
    EXPECT_EQ(outcome.promoted, 1);
    EXPECT_TRUE(outcome.noteFailed);
}

}  // namespace
