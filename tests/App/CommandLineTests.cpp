/*
 * Checks how the command line picks a row from its table, refuses unknown options, words its help
 * and reports from its beat and scan routines. Matching is tried on the small sampleRows, so those
 * cases stay apart from the real table, while order, value counts and help are checked on the real
 * one. Routines are run inside the test process by dispatchCaptured, which finds the row as the
 * program would and collects what it prints. No window or child process is started.
 */
#include "App/CommandLine.h"

#include "support/ClickTrack.h"
#include "support/MediaFixtures.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Gives the sample rows a routine that is not null. The tests only look these rows up, so the
// returned status is never read.
int noRoutine(const QStringList&)
{
    return 0;
}

// Rows shaped like the real ones: flags alone, one with a value, one with four, and a flag that
// begins with another's name.
const QList<CommandLine::Row> sampleRows{
    {"--selftest", 0, "", noRoutine},
    {"--analyze-beats", 1, "", noRoutine},
    {"--card-proof", 4, "", noRoutine},
    {"--selftest-ai", 0, "", noRoutine},
    // Read by the application: never run here.
    {"--open-listing", 1, "", nullptr},
};

// The -1 is what a test sees when no row matched and nothing was run.
struct CapturedRun {
    int status = -1;
    QStringList lines;
};

CapturedRun dispatchCaptured(const QStringList& arguments)
{
    const auto command = CommandLine::find(CommandLine::table(), arguments);
    if (!command) {
        // A failure is recorded by hand because ASSERT cannot be used in a function that returns a
        // value. The early return comes before the capture starts, so no capture is left open.
        ADD_FAILURE() << "no row matched " << arguments.join(' ').toStdString();
        return {};
    }
    // GoogleTest allows one standard output capture at a time, and GetCapturedStdout ends it. The
    // routine has to run between the two calls.
    testing::internal::CaptureStdout();
    CapturedRun run;
    run.status = command->run();
    // Empty parts are skipped, so the newline at the end of the output does not count as a line.
    run.lines = QString::fromStdString(testing::internal::GetCapturedStdout()).split('\n', Qt::SkipEmptyParts);
    return run;
}

}  // namespace

TEST(CommandLineTest, theFirstRowPresentWinsAndAValueFlagWithoutItsValuesIsPassedOver)
{
    struct Case {
        QStringList arguments;  // after the program's path
        const char* flag;       // nullptr: no row matches and the application starts
        QStringList values;
    };
    // In the last case --card-proof stands before --selftest-ai in the table but has one value of
    // its four, so it is passed over and --selftest-ai wins. With "a b c --selftest-ai" after it,
    // the four are complete and it takes the flag as a value.
    const Case cases[] = {
        {{}, nullptr, {}},
        {{"--open-listing", "Harbor", "--demo-trim"}, nullptr, {}},
        {{"--analyze-beats"}, nullptr, {}},
        {{"--analyze-beats=song.wav"}, nullptr, {}},
        {{"--SELFTEST"}, nullptr, {}},
        {{"--analyze-beats", "song.wav"}, "--analyze-beats", {"song.wav"}},
        {{"--analyze-beats", "a.wav", "--analyze-beats", "b.wav"}, "--analyze-beats", {"a.wav"}},
        // A value is taken verbatim, even when it looks like a flag.
        {{"--analyze-beats", "--selftest-ai"}, "--analyze-beats", {"--selftest-ai"}},
        // Table order decides, not argument order.
        {{"--selftest-ai", "--selftest"}, "--selftest", {}},
        {{"--card-proof", "a", "b", "c"}, nullptr, {}},
        {{"--card-proof", "a", "b", "c", "--selftest-ai"}, "--card-proof", {"a", "b", "c", "--selftest-ai"}},
        {{"--card-proof", "a", "b", "c", "d", "e"}, "--card-proof", {"a", "b", "c", "d"}},
        {{"--analyze-beats", "--card-proof", "a", "b", "c"}, "--analyze-beats", {"--card-proof"}},
        {{"--selftest-ai", "--card-proof", "a"}, "--selftest-ai", {}},
    };
    for (const Case& c : cases) {
        const auto command = CommandLine::find(sampleRows, QStringList{"/usr/bin/quintara"} + c.arguments);
        const std::string name = c.arguments.join(' ').toStdString();
        if (!c.flag) {
            // The text after << is evaluated only when the check fails, and then command does hold
            // a row to read.
            EXPECT_FALSE(command) << name << " ran " << command->row->flag;
            continue;
        }
        // Fatal, because the lines below read through command.
        ASSERT_TRUE(command) << name;
        // Compares the characters of the two flags and not their addresses.
        EXPECT_STREQ(command->row->flag, c.flag) << name;
        EXPECT_EQ(command->values, c.values) << name;
    }
    // The program's own path is an argument like any other.
    EXPECT_TRUE(CommandLine::find(sampleRows, {"--selftest"}));
}

TEST(CommandLineTest, beatAnalysisPrintsTheStrongestLagsThenTheGrid)
{
    QTemporaryDir dir;
    const QString clicks = ClickTrack::write(dir.filePath(QStringLiteral("clicks.wav")), {.bpm = 120, .seconds = 10});
    ASSERT_FALSE(clicks.isEmpty());

    // Six lags and the grid line, the same seven lines as in a run of the whole program.
    const CapturedRun run = dispatchCaptured({"quintara", "--analyze-beats", clicks});
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 7) << run.lines.join('\n').toStdString();
    for (const QString& line : run.lines.first(6))
        EXPECT_TRUE(line.startsWith(QStringLiteral("lag "))) << line.toStdString();
    const QRegularExpression grid(QString::fromUtf8(
        R"(^bpm (\d+\.\d\d) · beat (\d\.\d{3})s · firstBeatOffset (\d\.\d{3})s · duration (\d+\.\d)s$)"));
    const QRegularExpressionMatch match = grid.match(run.lines.last());
    ASSERT_TRUE(match.hasMatch()) << run.lines.last().toStdString();
    EXPECT_NEAR(match.captured(1).toDouble(), 120, 1.0);
    // At 120 beats a minute a beat lasts 60 / 120 = 0.5 s, and the estimate may miss by 5 ms.
    EXPECT_NEAR(match.captured(2).toDouble(), 0.5, 0.005);
    // The first beat has to lie within the first beat's length, or an earlier one would have been
    // passed by.
    EXPECT_LT(match.captured(3).toDouble(), 0.5);
    EXPECT_EQ(match.captured(4), QStringLiteral("10.0"));
}

TEST(CommandLineTest, aFailedBeatAnalysisNamesTheFileAndStillSucceeds)
{
    QTemporaryDir dir;
    // The track is a valid file of half a second, so this case fails on its length and the other
    // two on their paths.
    const QString shortTrack = ClickTrack::write(dir.filePath(QStringLiteral("short.wav")), {.bpm = 120, .seconds = 0.5});
    ASSERT_FALSE(shortTrack.isEmpty());
    struct Case {
        QString path;
        const char* line;
    };
    // Only the last part of the path is printed. For "folder/" that is "folder", without the
    // slash, and a blank in a name is kept as it is.
    const Case cases[] = {
        {dir.filePath(QStringLiteral("missing song.wav")), "analysis FAILED for missing song.wav"},
        {shortTrack, "analysis FAILED for short.wav"},
        {dir.filePath(QStringLiteral("folder/")), "analysis FAILED for folder"},
    };
    for (const Case& c : cases) {
        const CapturedRun run = dispatchCaptured({"quintara", "--analyze-beats", c.path});
        // Status 0 goes with the failure line, so the line alone tells a failed analysis from a
        // good one.
        EXPECT_EQ(run.status, 0) << c.line;
        EXPECT_EQ(run.lines, QStringList{QString::fromUtf8(c.line)});
    }
}

TEST(CommandLineTest, theProcessRowsKeepTheFixedOrderAndTheirValueCounts)
{
    // Every flag the command line will ever have, in the order rows are tried, with its values.
    const QList<std::pair<const char*, int>> order{
        {"--selftest", 0}, {"--analyze-beats", 1}, {"--diag-render", 1}, {"--card-proof", 4}, {"--diag-voice", 1},
        {"--diag-refine", 1}, {"--selftest-ai", 0}, {"--selftest-migrate", 0}, {"--selftest-speech", 0},
        {"--selftest-ledger", 0}, {"--selftest-overlays", 0}, {"--selftest-feed", 0}, {"--selftest-pulse", 0},
        {"--ping-sample", 1}, {"--selftest-icon", 0}, {"--selftest-holidays", 0}, {"--selftest-coordinator", 0},
        {"--selftest-select", 0}, {"--selftest-roster", 0}, {"--selftest-glyphs", 0}, {"--selftest-branding", 0},
        {"--selftest-userprofile", 0}, {"--selftest-agentchat", 0}, {"--selftest-sweep", 0},
        {"--selftest-shotplan", 0}, {"--selftest-depth", 0}, {"--selftest-depthmodel", 0},
        {"--selftest-parallaxwire", 0}, {"--selftest-parallaxclip", 0}, {"--selftest-parallaxcompare", 0},
        {"--selftest-transition", 0}, {"--selftest-zoomramp", 0}, {"--selftest-kling", 0},
        {"--selftest-kling-broll", 0}, {"--selftest-parallax", 0}, {"--selftest-badge", 0}, {"--selftest-lookup", 0},
        {"--selftest-trimpreview", 0}, {"--selftest-clipeffects", 0}, {"--selftest-promote", 0},
        {"--selftest-trimland", 0}, {"--selftest-autopick", 0}, {"--selftest-speedmath", 0},
        {"--selftest-backup", 0}, {"--selftest-heal", 0}, {"--selftest-seal", 0}, {"--selftest-seal-record", 0},
        {"--selftest-errors", 0}, {"--selftest-motionprompt", 0}, {"--selftest-motion", 0}, {"--selftest-cards", 0},
        {"--selftest-outro", 0}, {"--selftest-thumb", 0}, {"--diag-scan", 1}, {"--diag-thumb-video", 1},
        {"--diag-clip", 1}, {"--selftest-video", 0}, {"--selftest-speedramp", 0}, {"--selftest-cliptools", 0},
    };
    // The next place in order that a row may match. Each search starts there, so a row that is
    // swapped or listed twice finds nothing ahead of it and fails, while entries of order that the
    // table does not have are just stepped over.
    qsizetype next = 0;
    for (const CommandLine::Row& row : CommandLine::table()) {
        // Rows without a routine are read by the application and have no place in this order.
        if (!row.routine)
            continue;
        const auto at = std::find_if(order.begin() + next, order.end(),
                                     [&](const auto& known) { return std::strcmp(known.first, row.flag) == 0; });
        // Must stay fatal and ahead of the next check, which reads through at.
        ASSERT_NE(at, order.end()) << row.flag << " is unknown or out of order";
        EXPECT_EQ(row.valueCount, at->second) << row.flag;
        // A match at place 0 moves next to 1, so the same entry cannot be used again.
        next = at - order.begin() + 1;
    }
    const QStringList program{"quintara"};
    // With both present, only the full self-test runs; a value flag without its value gives way.
    EXPECT_STREQ(CommandLine::find(CommandLine::table(), program + QStringList{"--selftest-ai", "--selftest"})->row->flag,
                 "--selftest");
    // --diag-render comes first in the table but has no value here, so the search goes on to
    // --selftest-ai.
    EXPECT_STREQ(CommandLine::find(CommandLine::table(), program + QStringList{"--selftest-ai", "--diag-render"})->row->flag,
                 "--selftest-ai");
    // A value joined with "=" does not make a match, and --demo-trim is no row with a routine, so
    // the application would start.
    EXPECT_FALSE(CommandLine::find(CommandLine::table(), program + QStringList{"--diag-render=Harbor", "--demo-trim"}));
}

TEST(CommandLineTest, anOptionNoOneReadsIsNamedAndValuesAndQtsOwnOptionsAreNot)
{
    struct Case {
        QStringList arguments;  // after the program's path
        const char* unknown;    // nullptr: every option is known
    };
    // Several cases turn on what counts as a value. After --open-listing the word "--Harbor" is
    // its value and is not reported, and "--odd" is the value of --style. With two unknown options
    // the first is named, as "--bogus" is.
    const Case cases[] = {
        {{}, nullptr},
        {{"--selftest-motoin"}, "--selftest-motoin"},
        {{"--SELFTEST"}, "--SELFTEST"},
        {{"listing", "--bogus", "--also-bogus"}, "--bogus"},
        {{"--diag-render=Harbor"}, "--diag-render=Harbor"},
        {{"--holiday"}, "--holiday"},
        // What the application reads itself, a value whatever it looks like included.
        {{"--open-listing", "--Harbor", "--demo-trim", "--holiday=christmas"}, nullptr},
        {{"--open-listing"}, nullptr},
        // A row given without its value gives way to the application, as it always has.
        {{"--diag-scan"}, nullptr},
        // Qt's own options, with one dash or two, and their values.
        {{"-platform", "offscreen", "--platform", "offscreen", "--style", "--odd", "--style=Fusion"}, nullptr},
        {{"--reverse", "--qwindowgeometry", "640x480", "-stylesheet", "a.qss", "--display", ":1"}, nullptr},
        {{"--platform-x"}, "--platform-x"},
        // Single dashes and plain words are no options of ours; a bare "--" ends the options.
        {{"-x", "file.jpg"}, nullptr},
        {{"--", "--not-an-option"}, nullptr},
    };
    for (const Case& c : cases) {
        // The program's path is put in front, as in a real argument list.
        const auto unknown = CommandLine::unknownOption(CommandLine::table(), QStringList{"quintara"} + c.arguments);
        const std::string name = c.arguments.join(' ').toStdString();
        if (!c.unknown) {
            // unknown is read only if the check fails, which is just when it holds a name.
            EXPECT_FALSE(unknown) << name << " refused " << unknown->toStdString();
            continue;
        }
        ASSERT_TRUE(unknown) << name;
        EXPECT_EQ(*unknown, QString::fromLatin1(c.unknown)) << name;
    }
    // The full text is pinned, with the newline at its end, since the program prints it to the
    // user as it stands.
    EXPECT_EQ(CommandLine::unknownOptionText(QStringLiteral("--x")),
              QStringLiteral("Unknown option \"--x\".\nRun \"quintara --help\" for the list of options.\n"));
}

TEST(CommandLineTest, theHelpListsEveryRowOnALineOfItsOwnInTableOrder)
{
    const QStringList lines = CommandLine::helpText(CommandLine::table()).split(u'\n', Qt::SkipEmptyParts);
    // One line for each row and one for the usage line. The count is fatal because the loop below
    // reads lines by index.
    ASSERT_EQ(lines.size(), CommandLine::table().size() + 1);
    EXPECT_EQ(lines.first(), QStringLiteral("Usage: quintara [option]"));
    // The flag, the names of its values, at least two blanks, then what it does.
    const QRegularExpression shape(QStringLiteral(R"(^  (\S+(?: [<\[]\S+[>\]])*) {2,}(\S.*)$)"));
    for (qsizetype i = 0; i < CommandLine::table().size(); ++i) {
        const CommandLine::Row& row = CommandLine::table()[i];
        const QRegularExpressionMatch match = shape.match(lines[i + 1]);
        // For --card-proof the first capture runs from the flag to "<background>" and the second
        // starts at "Draws". The two blanks or more between them mark where the value names end.
        ASSERT_TRUE(match.hasMatch()) << lines[i + 1].toStdString();
        EXPECT_TRUE(match.captured(1).startsWith(QString::fromLatin1(row.flag))) << lines[i + 1].toStdString();
        // The line's description need only be the end of the row's help text, so that text may
        // hold something more in front of it.
        EXPECT_TRUE(QString::fromUtf8(row.help).endsWith(match.captured(2))) << row.flag;
    }
    // contains looks for the whole line, so this pins the indent, the value names and the gap of
    // two blanks.
    EXPECT_TRUE(lines.contains(QStringLiteral("  --card-proof <primary> <accent> <mode> <background>  Draws title-card "
                                              "proofs in those colours.")));
    EXPECT_FALSE(lines.filter(QRegularExpression(QStringLiteral("^  --holiday=<key> +Shows "))).isEmpty());
}

TEST(CommandLineTest, theScanReportListsAcceptedFilesInOrderAndSkippedOnesByReason)
{
    QTemporaryDir dir;
    // Returns nothing, as ASSERT_TRUE needs. The file closes when the lambda ends, so its bytes
    // are on disk before the scan.
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // "shot 10" is written before "shot 9", and plain text order would also put it first. The
    // report must list 9 before 10, so numbers in names are compared as numbers.
    ASSERT_FALSE(MediaFixtures::writeJpeg(dir.filePath(QStringLiteral("shot 10.jpg")), QSize(8, 8)).isEmpty());
    ASSERT_FALSE(MediaFixtures::writeJpeg(dir.filePath(QStringLiteral("shot 9.jpg")), QSize(8, 8)).isEmpty());
    write("notes.txt", "words");
    write("more.txt", "words");

    const CapturedRun run = dispatchCaptured({"quintara", "--diag-scan", dir.path()});
    EXPECT_EQ(run.status, 0);
    // Both text files fall under one reason, their extension, with a count of 2, and their names
    // are not printed.
    EXPECT_EQ(run.lines, (QStringList{R"(accepted: ["shot 9.jpg", "shot 10.jpg"])", R"(skipped: ["txt": 2])"}));

    // A second folder of its own, since the first now holds files. With nothing to report, both
    // lines are still printed.
    QTemporaryDir empty;
    EXPECT_EQ(dispatchCaptured({"quintara", "--diag-scan", empty.path()}).lines,
              (QStringList{"accepted: []", "skipped: [:]"}));
}
