/*
 * Drives the clip-promote self-test, first as a whole and then section by section, and compares
 * what it prints and leaves on disk with fixed expectations. The whole run must state the listed
 * facts in order, close with its passing line and leave the folders as they were. The section
 * tests call single steps on a prepared run, whose record carries results from one step to the
 * next. Output goes through capturePromote(), and folders that a section leaves on purpose are
 * removed by the test itself.
 */
#include "SelfTest/PrivateScratch.h"
#include "Models/Branding/CardTypography.h"
#include "SelfTest/Promote/PromoteSections.h"
#include "SelfTest/Promote/PromoteSelfTest.h"
#include "Support/AppPaths.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct PromoteOutput {
    int status = -1;
    QStringList lines;
    // The joined text of all lines, streamed into assertions so that a failure shows the whole
    // run.
    std::string shown;
};

// Takes any callable that returns an exit status, so a lambda can bind the tier or the run that a
// section needs.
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

// Lists files and folders at every depth, hidden ones included. The iterator promises no order, so
// the paths are sorted to let two snapshots be compared directly.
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
    "new projects seed without the Tour row",
    "untouched Tour row is retired on decode",
    "even a user-enabled Tour row is retired on decode (no render path exists for it)",
    "per-shot engine: override wins, lane default fills, pulse always local",
    "cutUsesAI: AI-default lane true; studio-default lane true via one override",
    "cutUsesAI: AI lane goes false when every shot overrides to Studio",
    "pair authoring claims the next AI still, skipping per-shot Studio stills",
    "pair walk skips per-shot Studio stills (A pairs across to the next AI shot)",
    "clipEngine round-trips through Codable",
    "legacy photo decodes with clipEngine nil (lane default)",
    "team resolves through the primary agent",
    "brokerage cascades through the team's license holder",
    "an explicit project brokerage still outranks the team's",
    "no team → falls back to the agent's direct brokerage",
    "TeamProfile round-trips through Codable",
    "agents decode with the new team link (optional, additive)",
    "license numbers + EHO opt-out round-trip through Codable",
    "EHO mark draws real ink in the outro's corner (# → # shades)",
    "choreographed outro keeps the footer + EHO ink (# shades)",
    "prominence flag rides the outro card",
    "outroSpecs carries prominence + EHO onto the footer slide (portrait: false)",
    "outroSpecs carries prominence + EHO onto the footer slide (portrait: true)",
    "thirteen curated type pairings ship (the 09-13 full-sheet expansion)",
    "signature-look fields round-trip through FormatStyle",
    "cascade entrance reveals over time (early # < resting # lit px)",
    "write-on reveals the script address left to right",
    "outroSpec carries the pairing + entrance",
    "outro cascade: chrome on from frame one, identity reveals over time (# → # lit px)",
    "outro write-on sweeps the name layer left to right",
    "outroSpecs carries pairing + entrance + hold onto every slide (portrait: false)",
    "outroSpecs carries pairing + entrance + hold onto every slide (portrait: true)",
    "introSpec carries the card hold",
    "entranceClock is identity when the hold has room",
    "entranceClock compresses a short hold: the clock reaches rest at 90% of the hold",
    "choreography guard: a 1.5s cascade card fully rests by 90% of its hold (# px)",
    "filename: deliverable-first with the address following",
    "filename: illegal chars sanitized, modifiers ride in parens",
    "filename: honest fallbacks when name/address are empty",
    "safeFileComponent strips the full Windows-illegal set",
    "feature-reel estimate follows the output's mediaSelection, not the whole cut",
    "output-name migration: untouched stock renames, user rename survives",
    "metadata stamp: embedded title survives the passthrough re-mux",
};

// A measured number stands at each "#".
bool factMatches(const QString& line, const QString& fact)
{
    // The fact is escaped first because its text holds characters such as "(", "+" and "." that
    // would otherwise act as pattern syntax.
    QString pattern = QRegularExpression::escape(QStringLiteral("OK: ") + fact);
    // Escaping turns "#" into "\#", which the first replacement handles; the second covers a "#"
    // left bare. "(# → # shades)" then matches a line with "(2 → 31 shades)", and negative numbers
    // match too.
    pattern.replace(QStringLiteral("\\#"), QStringLiteral("-?\\d+")).replace(u'#', QStringLiteral("-?\\d+"));
    // The anchors make the whole line count, so text added before or after a fact is a mismatch.
    return QRegularExpression(QStringLiteral("^") + pattern + QStringLiteral("$")).match(line).hasMatch();
}

// The facts of a whole run with the font lines taken out; those are checked on their own.
void expectFacts(const QStringList& lines, const std::string& shown)
{
    QStringList facts;
    QStringList faces;
    // Lines about pairing faces go to one list and all others to the second, which keeps its
    // printed order for the comparison by position.
    for (const QString& line : lines)
        (line.startsWith(QStringLiteral("OK: pairing '")) ? faces : facts).append(line);
    // The extra one is the closing line. The check also guards the loop below, which reads
    // facts[i] for every expected fact; when it fails, only this helper returns and the calling
    // test goes on.
    ASSERT_EQ(facts.size(), kPromoteFacts.size() + 1) << shown;
    for (qsizetype i = 0; i < kPromoteFacts.size(); ++i)
        EXPECT_TRUE(factMatches(facts[i], kPromoteFacts[i])) << facts[i].toStdString() << " vs " << kPromoteFacts[i].toStdString();
    EXPECT_EQ(facts.last(), QStringLiteral("Clip-promote self-test passed."));
    // Each pairing has to account for four lines, so thirteen pairings make 52.
    EXPECT_EQ(faces.size(), 4 * CardTypography::all().size()) << shown;
}

// The real promoter, exports, re-homing, conform and pair rules, driven as the run drives them:
// every fact in order, and nothing of the run left in scratch or in the application's folders.
TEST(PromoteSelfTest, StatesEveryFactThenClosesAndLeavesNothingBehind)
{
    TempAppRoot root;
    // The folder is made before the snapshot is taken, so it belongs to the expected state and is
    // not mistaken for something the run left.
    QDir().mkpath(AppPaths::importedMedia());
    const QString planted = QDir(AppPaths::importedMedia()).filePath(QStringLiteral("user-clip.mp4"));
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(planted).open(QIODevice::WriteOnly);
    // Taken after the user's clip is planted: a run that deletes the clip changes the list just as
    // one that adds a file does.
    const QStringList before = entriesBelow(root.path());
    // The last run's leftovers are cleared first, whatever they hold.
    const QString stale = SelfTest::privateFolder(QStringLiteral("QuintaraPromoteTest"));
    ASSERT_FALSE(stale.isEmpty());
    QFile(QDir(stale).filePath(QStringLiteral("stale.mp4"))).open(QIODevice::WriteOnly);

    // Twice, so the second run also starts where a passed one ended; the tier only names clips.
    for (const char* tier : {"standard", "pro"}) {
        // The pointer is captured by value, and the same facts are expected for both tiers.
        const PromoteOutput run = capturePromote([tier] { return SelfTest::runPromote(QString::fromLatin1(tier)); });
        EXPECT_EQ(run.status, 0) << run.shown;
        expectFacts(run.lines, run.shown);
        // The path was taken before the first run; its absence shows that a passed run removes the
        // folder itself and not just the files in it.
        EXPECT_FALSE(QFileInfo::exists(stale)) << "scratch folder left after a passed run";
        // The rest of a stamp folder's name varies, so the private base is searched by prefix.
        EXPECT_EQ(QDir(SelfTest::privateBase()).entryList({QStringLiteral("qn-meta-*")}, QDir::AllEntries), QStringList{})
            << "stamp folder left after a passed run";
        // Equality works both ways: nothing may be added, and nothing that was there may be gone.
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
    // The sections get this one copy by reference and change it, so each sees what the previous
    // one left in the record.
    SelfTest::Promote::PromoteRun run = *prepared;
    // The sample is removed after the preparation and before the first section, so the promotion
    // finds the run prepared but this clip gone.
    ASSERT_TRUE(QFile::remove(run.file("cachedA.mp4")));

    const PromoteOutput promoted = capturePromote([&run] { return SelfTest::Promote::promotionOfCachedUnits(run); });
    EXPECT_EQ(promoted.status, 1);
    // The figure in brackets is the number of promoted clips: 0 here against the 2 of a full run.
    // As the only line, it also shows that the section stopped there.
    EXPECT_EQ(promoted.lines, QStringList{"FAILED: cached pair + reframe-through-source promote (0)"}) << promoted.shown;
    // The empty field is what the coding section meets next; it has to fail on it and not go on
    // without a clip.
    EXPECT_FALSE(run.firstPromoted);

    const PromoteOutput coded = capturePromote([&run] { return SelfTest::Promote::provenanceCoding(run); });
    EXPECT_EQ(coded.status, 1);
    // value() gives an empty string for an index outside the list, so a section that printed
    // nothing fails the comparison instead of reading out of range. The number 8 is the length of
    // "FAILED: ".
    EXPECT_EQ(coded.lines.value(coded.lines.size() - 1).left(8), QStringLiteral("FAILED: ")) << coded.shown;
    // A failed run keeps its folder for a look.
    EXPECT_TRUE(QFileInfo(run.folder).isDir());
    // Nothing else clears the folder after a failed section, so the test does it once the folder
    // has been checked.
    SelfTest::removePrivateFolder(run.folder);
}

// Older records name their kind "photo"; the engine check must not pass only because such a
// record is refused, so the same record with today's kind has to decode without an engine.
TEST(PromoteSections, LegacyRecordWithoutEngineDecodesWithNone)
{
    // Only the kind differs between the two records decoded here, so this one shows that the rest
    // of the record is readable.
    const std::optional<ProjectPhoto> current = SelfTest::Promote::decodeLegacyEngineRecord(QStringLiteral("still"));
    ASSERT_TRUE(current);
    EXPECT_EQ(current->kind, MediaKind::still);
    EXPECT_EQ(current->path, QStringLiteral("/tmp/z.jpg"));
    EXPECT_FALSE(current->clipEngine);
    const std::optional<ProjectPhoto> legacy = SelfTest::Promote::decodeLegacyEngineRecord(QStringLiteral("photo"));
    // Both outcomes are accepted for the old kind: the record is refused, or it decodes without an
    // engine. An engine that appears from nowhere is the failure.
    EXPECT_TRUE(!legacy || !legacy->clipEngine);
}

// Hidden files are included, so a leftover with a leading dot would show up. Folders are not
// listed.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

bool isPng(const QString& path, QSize size)
{
    QImage image;
    // A missing or unreadable file fails at load(), and the size is compared only after that
    // succeeds.
    return image.load(path, "PNG") && image.size() == size;
}

// The proof switches write whole PNGs where they are told and nothing beside them, and the kept
// stamp names its film, which stays with its folder.
TEST(PromoteSections, ProofAndStampSwitchesWriteWholeFiles)
{
    TempAppRoot root;
    const QString proofs = root.filePath(QStringLiteral("proofs"));
    const QString eho = root.filePath(QStringLiteral("eho.png"));
    // The sections are told where to write through the environment, which belongs to the whole
    // process and so reaches whatever runs until the variables are cleared.
    qputenv("QN_DUMP_EHO", eho.toLocal8Bit());
    qputenv("QN_DUMP_CARDS", proofs.toLocal8Bit());
    qputenv("QN_KEEP_STAMP", "1");
    // All three sections run before the first check, while the switches are set; their results are
    // kept and judged afterwards.
    const PromoteOutput marked = capturePromote([] { return SelfTest::Promote::equalHousingMark(); });
    const PromoteOutput cards = capturePromote([] { return SelfTest::Promote::cardChoreography(); });
    const PromoteOutput stamp = capturePromote([] { return SelfTest::Promote::metadataStamp(); });
    // The variables are cleared ahead of the assertions, because a failing ASSERT leaves the test
    // at once and would hand them on to later tests.
    qunsetenv("QN_DUMP_EHO");
    qunsetenv("QN_DUMP_CARDS");
    qunsetenv("QN_KEEP_STAMP");

    EXPECT_EQ(marked.status, 0) << marked.shown;
    EXPECT_TRUE(isPng(eho, QSize(1920, 1080)));
    // The proofs folder lies in the same root but is not counted, since only files are listed.
    EXPECT_EQ(filesIn(root.path()), QStringList{"eho.png"});

    EXPECT_EQ(cards.status, 0) << cards.shown;
    // One card for the signature outro and one for each pairing are expected, and the exact
    // comparison below rejects any other file.
    QStringList expected{QStringLiteral("card-outro-signature.png")};
    for (const CardTypography& pairing : CardTypography::all())
        expected.append(QStringLiteral("card-%1.png").arg(pairing.id));
    // entryList() returns names in sorted order, so the expected names have to be sorted as well.
    expected.sort();
    EXPECT_EQ(filesIn(proofs), expected);
    EXPECT_TRUE(isPng(QDir(proofs).filePath(QStringLiteral("card-outro-signature.png")), QSize(1920, 1080)));

    ASSERT_EQ(stamp.status, 0) << stamp.shown;
    ASSERT_FALSE(stamp.lines.isEmpty());
    // Cutting off the label leaves the path. The next check confirms that the label was really
    // there.
    const QString shownPath = stamp.lines.first().mid(QStringLiteral("  stamp file: ").size());
    EXPECT_TRUE(stamp.lines.first().startsWith(QStringLiteral("  stamp file: ")));
    EXPECT_TRUE(QFileInfo(shownPath).isFile());
    EXPECT_TRUE(shownPath.startsWith(SelfTest::privateBase() + u'/'));
    // The folder may hold the film alone, so a working file left beside it would fail here.
    EXPECT_EQ(filesIn(QFileInfo(shownPath).path()), QStringList{"stamp.mp4"});
    // The keep switch made the section leave this folder behind, so it is removed here.
    SelfTest::removePrivateFolder(QFileInfo(shownPath).path());
}

}  // namespace
