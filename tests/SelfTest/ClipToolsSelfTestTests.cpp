/*
 * Runs the clip-tools self-test inside the test process and holds its printed report to a fixed
 * transcript. captureClipTools buffers stdout, hands the routine a time reader and returns the
 * status with the printed lines, which the tests then compare. One test demands a complete pass
 * with nothing left on disk, one blocks the scratch folder, and one hands in readers that are
 * wrong or missing. Tests that get as far as the disk sections build their temporary roots before
 * the run starts.
 */
#include "SelfTest/ClipToolsSelfTest.h"
#include "SelfTest/PrivateScratch.h"
#include "support/TempAppRoot.h"
#include "support/TempDirScope.h"

#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Everything a run can leave in its scratch base: the sections' short-lived folders and the
// renders' work folder.
QStringList scratchLeftovers()
{
    // Hidden entries are asked for too, so a dot file counts as a leftover. A folder that does not
    // exist gives an empty list, so the check holds whether the base was emptied or removed.
    return QDir(SelfTest::privateBase()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
}

// Lists folders as well as files at every depth, so an empty folder made by a run shows up in the
// comparison just as a new file does.
QStringList entriesBelow(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

struct ClipToolsOutput {
    // Neither 0 nor 1, the two statuses the tests expect, so a value that was not set cannot look
    // like a result.
    int status = -1;
    QStringList lines;
    // The same lines as one std::string, which gtest's failure messages can stream directly.
    std::string shown;
};

ClipToolsOutput captureClipTools(const SelfTest::ClipToolsInputs& inputs)
{
    // The capture has to start before the run. GetCapturedStdout below both reads and ends it,
    // which lets the next call start a new one; gtest allows one stdout capture at a time.
    testing::internal::CaptureStdout();
    ClipToolsOutput run;
    run.status = SelfTest::runClipTools(inputs);
    // Skipping empty parts drops the piece after the last newline, so "a\nb\n" counts as two lines
    // and not three. The tests rely on these counts.
    run.lines = QString::fromStdString(testing::internal::GetCapturedStdout()).split('\n', Qt::SkipEmptyParts);
    run.shown = run.lines.join('\n').toStdString();
    return run;
}

// Reads typed times the way the trim sheet does: "12.5", "12.5s" or "m:ss.s".
std::optional<double> typedTime(const QString& text)
{
    QString plain = text.trimmed();
    if (plain.endsWith(u's'))
        plain.chop(1);
    // Stays 0 when there is no colon, so "12.5" and "12.5s" both give 12.5. "1:02.5" splits into 1
    // and "02.5" and gives 1 * 60 + 2.5 = 62.5.
    double minutes = 0;
    if (const qsizetype colon = plain.indexOf(u':'); colon >= 0) {
        bool ok = false;
        minutes = plain.left(colon).toDouble(&ok);
        if (!ok)
            return std::nullopt;
        // Only the first colon splits. "1:2:3" leaves "2:3" for the seconds, which does not parse,
        // so the whole text is refused.
        plain = plain.mid(colon + 1);
    }
    bool ok = false;
    const double seconds = plain.toDouble(&ok);
    // Empty or non-numeric text ends as nullopt and not as zero, which is the difference
    // garbageAsZero wipes out.
    return ok ? std::optional<double>(minutes * 60 + seconds) : std::nullopt;
}

// Mistakes a reader could make: minutes taken as seconds, a unit refused, text read as zero.
std::optional<double> minutesIgnored(const QString& text)
{
    // "1:30" becomes "130" and reads as 130 seconds where 90 is right. Text without a colon still
    // reads correctly. The copy is needed because replace changes the string in place.
    return typedTime(QString(text).replace(u':', QString()));
}
std::optional<double> unitRefused(const QString& text)
{
    // "12.5s" gives nullopt while "12.5" still gives 12.5, so only an input with the unit exposes
    // this reader.
    return text.endsWith(u's') ? std::nullopt : typedTime(text);
}
std::optional<double> garbageAsZero(const QString& text)
{
    // "abc" gives 0.0, and this reader never returns nullopt. Valid times pass through unchanged.
    return typedTime(text).value_or(0.0);
}

}  // namespace

TEST(ClipToolsSelfTestTest, everySectionPassesInOrderAgainstTheRealServicesAndLeavesNothingBehind)
{
    TempAppRoot root;
    TempDirScope temp;
    // Taken once the temporary roots stand and before the run, so a difference afterwards can only
    // come from the run.
    const QStringList appEntriesBefore = entriesBelow(root.path());
    const ClipToolsOutput run = captureClipTools({typedTime});
    // Stops here on a failed run, because the leftover checks below are about a run that passed.
    ASSERT_EQ(run.status, 0) << run.shown;
    EXPECT_EQ(scratchLeftovers(), QStringList{}) << "a passed run leaves a folder behind";
    EXPECT_EQ(entriesBelow(root.path()), appEntriesBefore) << "the grabbed still, or a folder made for it, stays among the app's folders";
    // Catches a run that prints a failure and still returns 0.
    EXPECT_TRUE(run.lines.filter(QRegularExpression(QStringLiteral("^FAILED"))).isEmpty()) << run.shown;
    // The render lines carry measured lengths, so they are held to their pattern.
    const QStringList expected{
        QStringLiteral("^OK: ClipTiming math — speed halves/doubles, freeze adds, ramp composes, mirror maps$"),
        QStringLiteral("^OK: ProjectPhoto round-trip — speedRamp \\+ all Tier 1/2 tools persist$"),
        QStringLiteral("^OK: duplicate as second shot — placed after the original in every cut, membership inherited$"),
        QStringLiteral("^OK: cut lists — one fact per lane; P3c flips hold as amended \\(video seeds \\+ fills the films, "
                       "stills to Ririv, legacy frozen\\)$"),
        QStringLiteral("^OK: folder walk prunes Velloran's True/originals/annotations, keeps room subfolders, "
                       "honors direct picks$"),
        QStringLiteral("^OK: build-room add — addToCut appends, refuses duplicates and strangers$"),
        QStringLiteral("^OK: P3d-B — films refuse new stills, Ririv takes them, setFilm honors legacy grace$"),
        QStringLiteral("^OK: P3d-C — the 4K gate is data-driven: recorded tiers rule, legacy blocks, Studio passes$"),
        QStringLiteral("^OK: blueprints — SOP assembly, caps, confirmed-tags law, setFilm hygiene, agent override, "
                       "starter shape$"),
        QStringLiteral("^OK: Build & Preview rung 1 — caption words, fill-empty finishing, decode tolerance, SM-1 "
                       "recorder$"),
        QStringLiteral("^OK: Kling quality ladder — priced tiers, tier-rotated cache identity, standard default$"),
        QStringLiteral("^OK: fabrication pool — the Factory authors over the library; bench honored; render walks untouched$"),
        QStringLiteral("^OK: opt-out lane state migrates to explicit cuts once, then never again$"),
        QStringLiteral("^OK: ListingTag filename tier — codes, sub-codes, V suffix; DJI/IMG never false-parse$"),
        QStringLiteral("^OK: ListingTag carriers — sidecar beats filename, code authoritative, Codable rides$"),
        QStringLiteral("^OK: zone tier — SOP rank order holds; broad zones carry their room lists$"),
        QStringLiteral("^OK: safe-to-format verify — identical passes; truncation and tail corruption fail$"),
        QStringLiteral("^OK: vision tier mapping — subjects hit their zones, noise maps to nothing$"),
        QStringLiteral("^OK: write side — embed \\+ sidecar round-trip through the reader; delivery names hold; cover "
                       "PNG stamped; vision never stamps$"),
        QStringLiteral("^OK: duplicate never inherits the pair pointer; the original keeps its B$"),
        QStringLiteral("^OK: legacy pairWithNext migrates to pairs-by-ID once, then never again$"),
        QStringLiteral("^OK: reverse — 3.00s window → 3\\.\\d\\ds backwards \\(head matches source tail\\)$"),
        QStringLiteral("^OK: constant speed \\+ freeze — 6.00s source → 4\\.\\d\\ds on screen \\(expected 4.5\\)$"),
        QStringLiteral("^OK: beat target — remapped clip lands on 4\\.\\d\\ds \\(asked 4.2\\)$"),
        QStringLiteral("^OK: rotate/flip — 90°\\+mirror renders [23]\\.\\d\\ds \\(expected 3\\)$"),
        QStringLiteral("^OK: loop — 2.00s unit fills [45]\\.\\d\\ds \\(pass 2 repeats the window\\)$"),
        QStringLiteral("^OK: ping-pong — 2.00s unit bounces to [45]\\.\\d\\ds \\(backward pass verified\\)$"),
        QStringLiteral("^OK: punch-in — 1.5× zoomed fill renders [23]\\.\\d\\ds \\(expected 3\\)$"),
        QStringLiteral("^OK: grab frame — 720×1280 rotated still matches the source moment$"),
        QStringLiteral("^All clip-tools self-tests passed\\.$"),
    };
    // The loop indexes run.lines by the positions of expected, so the sizes must agree first or a
    // short report would be read past its end.
    ASSERT_EQ(run.lines.size(), expected.size()) << run.shown;
    // Matching position by position pins the order of the sections as well as their text. The
    // patterns are anchored at both ends, so extra text on a line fails, while a part such as
    // "[23]\.\d\d" accepts any length from 2.00 to 3.99.
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(QRegularExpression(expected[i]).match(run.lines[i]).hasMatch()) << run.lines[i].toStdString();
}

// A fixture that cannot be written fails the run at the first section that needs one, never
// passing the sections it could not do.
TEST(ClipToolsSelfTestTest, aScratchBaseThatCannotBeMadeFailsTheRunAtTheFolderWalk)
{
    TempAppRoot root;
    TempDirScope temp;
    // A plain file takes the name the scratch folder needs, and a folder cannot be made where a
    // file of that name stands. The name ends in the user id, so it has to be built at run time.
    QFile blocker(temp.filePath(QStringLiteral("quintara-selftest-%1").arg(::getuid())));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const ClipToolsOutput run = captureClipTools({typedTime});
    EXPECT_EQ(run.status, 1) << run.shown;
    // Guards last() below, which must not be called on an empty list.
    ASSERT_FALSE(run.lines.isEmpty());
    EXPECT_EQ(run.lines.last(), QStringLiteral("FAILED: Velloran prune fixture failed: no private scratch folder could be made"))
        << run.shown;
    // Exactly one FAILED line shows that the run stopped there and did not go on to fail the later
    // sections too.
    EXPECT_EQ(run.lines.filter(QStringLiteral("FAILED")).size(), 1) << run.shown;
    EXPECT_EQ(run.lines.size(), 5) << "the four model sections before the walk pass: " << run.shown;
}

// The handed-in reader is the one planted fault this routine can take from outside: each
// mistake stops the run at the round-trip section with one FAILED line, and nothing runs after.
TEST(ClipToolsSelfTestTest, aWrongTimeReaderFailsTheRoundTripSectionAndStopsTheRun)
{
    // Pairs one reader with the exact last line the run must print for it.
    struct Case {
        SelfTest::ClipToolsInputs inputs;
        const char* failedLine;
    };
    // Three readers give wrong answers and share one message; the null one is reported separately,
    // so a forgotten reader can be told from a faulty one.
    const Case cases[] = {
        {{minutesIgnored}, "FAILED: readout time parser wrong"},
        {{unitRefused}, "FAILED: readout time parser wrong"},
        {{garbageAsZero}, "FAILED: readout time parser wrong"},
        {{nullptr}, "FAILED: the readout time parser was not handed in"},
    };
    for (const Case& c : cases) {
        const ClipToolsOutput run = captureClipTools(c.inputs);
        EXPECT_EQ(run.status, 1) << run.shown;
        // One OK line for the timing math and one FAILED line: a third would mean that the run
        // went on after the failure.
        ASSERT_EQ(run.lines.size(), 2) << run.shown;
        EXPECT_TRUE(run.lines.first().startsWith(QStringLiteral("OK: ClipTiming math"))) << run.shown;
        EXPECT_EQ(run.lines.last(), QString::fromUtf8(c.failedLine)) << run.shown;
    }
}
