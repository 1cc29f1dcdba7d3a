#include "SelfTest/PrivateScratch.h"
#include "SelfTest/Promote/PromoteSections.h"
#include "Support/AppPaths.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct PromoteOutput {
    int status = -1;
    QStringList lines;
    std::string shown;
};

template <class Section>
PromoteOutput capturePromote(Section section)
{
    testing::internal::CaptureStdout();
    PromoteOutput run;
    run.status = section();
    run.lines = QString::fromStdString(testing::internal::GetCapturedStdout()).split('\n', Qt::SkipEmptyParts);
    run.shown = run.lines.join('\n').toStdString();
    return run;
}

QStringList entriesBelow(const QString& root)
{
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(it.next());
    found.sort();
    return found;
}

// Every fact of the built sections, in the order the run states them.
const QStringList kPromoteFacts = {
    "derived name appends — AI Edit",
    "blank name → AI Edit",
    "cached pair + reframe-through-source promote (2)",
    "unrendered b-roll counted missing, never generated",
    "Zivado Veziva unit skipped (renders live)",
    "provenance stamped on every promoted clip",
    "promoted clips are video media",
    "on-screen slots carry over",
    "clip files copied app-owned",
    "export mirrors promotion's cached-only accounting",
    "exported clips carry listing-named, slash-safe, scene-ordered names",
    "AI disclosure note travels with exported media",
    "stills export copies stills only, counts unreadable files",
    "stills keep their extensions + listing-named grid order",
    "provenance-carrying still brings the disclosure sidecar",
    "aiProvenance round-trips through Codable",
    "legacy photo JSON decodes with provenance nil",
    "merge carries the included native video only",
    "merge = promoted clip + carried video + orphan clip",
    "merge preserves cut order; orphan clip lands at the end, never dropped",
    "carried video is re-ID'd with its trim intact",
    "media(for:) omits the setIncluded(false) video",
    "promote derivation carries ONLY the still-checked video (real setIncluded path)",
    "app-owned carried video is claimed into the derived project's dir",
    "user-drive video stays referenced in place",
    "promoted AI clip untouched (owns its own copy already)",
    "claimed file survives source reclaim (hard link holds the data)",
    "pair resolve: A→B, A→B consumes (1,3); consumed B never acts as an A",
    "pair resolve: a dangling pointer (partner not in pool) consumes nothing",
    "pair resolve: identity survives reorder — A keeps ITS B wherever B sits",
    "pair resolve: a self-pointer is refused",
    "conform shelves exactly the consumed stills",
    "conformed H cut = clips in the stills' slots, native video + Studio still kept",
    "clips stay out of the Ririv montage",
    "consumed stills keep Ririv membership and stay in photos (cover/script)",
    "Back to Still restores both pair stills to their slots and removes the clip",
    "auto camera moves rotate with positional variety (6 distinct)",
    "resolved auto moves persist onto unset stills; explicit moves are never overwritten",
    "auto-fill: the conformed clip joins the video-only Reel film",
    "Back to Still keeps the user's per-lane exclusion (H in, V out)",
    "conform build: cached-only money guard (1 built, 1 missing, 1 studio bake declined)",
    "P3d-C: conform stamps the AI clip's fabrication tier",
    "studio bake → proxy swap: no provenance, marked, captions + link carried",
    "conform carries provenance + captions + label + vertical crop seed + still link",
    "re-conform is idempotent: a still with a conformed clip is skipped",
    "all-video cut never routes to the walkthrough (post-conform render fix)",
    "a cut with stills left (Studio/unconformed) still walks through",
    "engine off stays off regardless of media",
};

QStringList okLines(const QStringList& facts)
{
    QStringList lines;
    for (const QString& fact : facts)
        lines.append(QStringLiteral("OK: ") + fact);
    return lines;
}

// The real promoter, exports, re-homing, conform and pair rules, driven as the run drives them:
// every fact in order, and nothing of the run left in scratch or in the application's folders.
TEST(PromoteSections, BuiltSectionsStateEveryFactAndLeaveNothingBehind)
{
    TempAppRoot root;
    QDir().mkpath(AppPaths::importedMedia());
    const QString planted = QDir(AppPaths::importedMedia()).filePath(QStringLiteral("user-clip.mp4"));
    QFile(planted).open(QIODevice::WriteOnly);
    const QStringList before = entriesBelow(root.path());
    // The last run's leftovers are cleared first, whatever they hold.
    const QString stale = SelfTest::privateFolder(QStringLiteral("QuintaraPromoteTest"));
    ASSERT_FALSE(stale.isEmpty());
    QFile(QDir(stale).filePath(QStringLiteral("stale.mp4"))).open(QIODevice::WriteOnly);

    for (const char* tier : {"standard", "pro"}) {
        const PromoteOutput run = capturePromote([tier] { return SelfTest::Promote::builtSections(QString::fromLatin1(tier)); });
        EXPECT_EQ(run.status, 0) << run.shown;
        EXPECT_EQ(run.lines, okLines(kPromoteFacts)) << run.shown;
        EXPECT_FALSE(QFileInfo::exists(stale)) << "scratch folder left after a passed run";
        EXPECT_EQ(entriesBelow(root.path()), before) << "the re-homing section left files in the application's folders";
        EXPECT_TRUE(QFileInfo::exists(planted));
    }
}

// A sample the run could not write shows as a failed count check, and nothing after it runs:
// the coding section then has no promoted clip and fails rather than passing on nothing.
TEST(PromoteSections, MissingCachedClipFailsAtTheCountAndStopsThere)
{
    TempAppRoot root;
    std::optional<SelfTest::Promote::PromoteRun> prepared = SelfTest::Promote::preparePromoteRun();
    ASSERT_TRUE(prepared);
    SelfTest::Promote::PromoteRun run = *prepared;
    ASSERT_TRUE(QFile::remove(run.file("cachedA.mp4")));

    const PromoteOutput promoted = capturePromote([&run] { return SelfTest::Promote::promotionOfCachedUnits(run); });
    EXPECT_EQ(promoted.status, 1);
    EXPECT_EQ(promoted.lines, QStringList{"FAILED: cached pair + reframe-through-source promote (0)"}) << promoted.shown;
    EXPECT_FALSE(run.firstPromoted);

    const PromoteOutput coded = capturePromote([&run] { return SelfTest::Promote::provenanceCoding(run); });
    EXPECT_EQ(coded.status, 1);
    EXPECT_EQ(coded.lines.value(coded.lines.size() - 1).left(8), QStringLiteral("FAILED: ")) << coded.shown;
    // A failed run keeps its folder for a look.
    EXPECT_TRUE(QFileInfo(run.folder).isDir());
    SelfTest::removePrivateFolder(run.folder);
}

}  // namespace
