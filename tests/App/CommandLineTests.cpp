#include "App/CommandLine.h"

#include "support/ClickTrack.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

int noRoutine(const QStringList&)
{
    return 0;
}

// Rows shaped like the real ones: flags alone, one with a value, one with four, and a flag that
// begins with another's name.
const QList<CommandLine::Row> sampleRows{
    {"--selftest", 0, noRoutine},
    {"--analyze-beats", 1, noRoutine},
    {"--card-proof", 4, noRoutine},
    {"--selftest-ai", 0, noRoutine},
};

struct CapturedRun {
    int status = -1;
    QStringList lines;
};

CapturedRun dispatchCaptured(const QStringList& arguments)
{
    const auto command = CommandLine::find(CommandLine::table(), arguments);
    if (!command) {
        ADD_FAILURE() << "no row matched " << arguments.join(' ').toStdString();
        return {};
    }
    testing::internal::CaptureStdout();
    CapturedRun run;
    run.status = command->run();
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
            EXPECT_FALSE(command) << name << " ran " << command->row->flag;
            continue;
        }
        ASSERT_TRUE(command) << name;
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
    EXPECT_NEAR(match.captured(2).toDouble(), 0.5, 0.005);
    EXPECT_LT(match.captured(3).toDouble(), 0.5);
    EXPECT_EQ(match.captured(4), QStringLiteral("10.0"));
}

TEST(CommandLineTest, aFailedBeatAnalysisNamesTheFileAndStillSucceeds)
{
    QTemporaryDir dir;
    const QString shortTrack = ClickTrack::write(dir.filePath(QStringLiteral("short.wav")), {.bpm = 120, .seconds = 0.5});
    ASSERT_FALSE(shortTrack.isEmpty());
    struct Case {
        QString path;
        const char* line;
    };
    const Case cases[] = {
        {dir.filePath(QStringLiteral("missing song.wav")), "analysis FAILED for missing song.wav"},
        {shortTrack, "analysis FAILED for short.wav"},
        {dir.filePath(QStringLiteral("folder/")), "analysis FAILED for folder"},
    };
    for (const Case& c : cases) {
        const CapturedRun run = dispatchCaptured({"quintara", "--analyze-beats", c.path});
        EXPECT_EQ(run.status, 0) << c.line;
        EXPECT_EQ(run.lines, QStringList{QString::fromUtf8(c.line)});
    }
}
