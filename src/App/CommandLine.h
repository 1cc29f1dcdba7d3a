#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The command line of the process: a fixed table of flags tried in order, the first one present
// wins and runs its routine instead of the application. A routine returns the exit status.
namespace CommandLine {

using Routine = int (*)(const QStringList& values);

struct Row {
    // A flag ending in "=" is given with its value in the same argument ("--holiday=<key>").
    const char* flag;
    int valueCount;  // the arguments right after the flag that it takes; 0 for a flag alone
    // Its line of --help: the names of the values it reads first, each in angle brackets (square
    // ones when it may be left out), then what it does.
    const char* help;
    // None for an option that the entry or the application reads itself: the row runs nothing
    // and is here so that --help lists it and it counts as known.
    Routine routine;
    // Draws text or images (cards, frames, films), so it runs under a QGuiApplication; a row
    // that draws nothing runs under a QCoreApplication.
    bool draws = true;
};

struct Command {
    const Row* row = nullptr;
    QStringList values;  // verbatim, even when one begins with "--"

    int run() const { return row->routine(values); }
};

// The first row, in table order, that the arguments (the program's path first) ask for. A flag
// must be a whole argument, anywhere in the list, so "--flag=value" matches nothing; a flag with
// values is read at its first occurrence, and is passed over when too few arguments follow it.
// None when no row matches: then the application starts. Rows without a routine never match.
std::optional<Command> find(const QList<Row>& table, const QStringList& arguments);

// The process's rows, in the order they are tried.
const QList<Row>& table();

// What --help prints: a usage line, then one line per row in table order, the flag with the
// names of its values in one column and what it does in the next.
QString helpText(const QList<Row>& table);

// The first argument (after the program's path) that begins with "--" and that no one reads: no
// row's flag, and none of the options Qt takes itself, which Qt reads with one dash or two. The
// values of a known option are passed over, whatever they look like, and a bare "--" ends the
// options. None when every option is known. Only asked when no row runs.
std::optional<QString> unknownOption(const QList<Row>& table, const QStringList& arguments);
// The two lines that refuse it, each ended by a line break.
QString unknownOptionText(const QString& option);

// The full self-test: the ledger board and vision writer pins, then the end-to-end render of the
// sample listing on the local road, 16:9 and 9:16.
int selfTest(const QStringList& values);
// The full self-test's steps, each answering its exit status.
struct SelfTestSteps {
    int (*ledgerPins)();
    int (*visionPins)();
    std::function<int()> endToEnd;
};
// The pins in order, then the end-to-end run; the first step that fails ends it with its
// status, so a failed pin is the last line and nothing renders.
int selfTestInOrder(const SelfTestSteps& steps);
// The end-to-end render on the AI-clip road, with the offline clip generator.
int selfTestAI(const QStringList& values);
// The overlay self-test, handed the word budget and the reference card's keys it cannot see.
int selfTestOverlays(const QStringList& values);
// The render diagnostic on the listing named by the value; reads the process's other arguments.
int diagRender(const QStringList& values);
// The render coordinator's life cycle over one real request, run on the main thread's event loop.
int selfTestCoordinator(const QStringList& values);
// Older stored forms of listings, presets and branding still decode and migrate; in memory and
// a private scratch folder.
int selfTestMigrate(const QStringList& values);
// The listing store's backup and recovery conventions, on files in a private scratch folder.
int selfTestBackup(const QStringList& values);
// The healing of stored paths into a moved application folder, in a private scratch folder.
int selfTestHeal(const QStringList& values);
// Lists the media a scan of the folder accepts and the files it skips, by reason.
int diagScan(const QStringList& values);

// Analyses the tempo of an audio or video file, listing the strongest beat lengths, then prints
// its grid or that it failed. The outcome is only in the printed line: the status is 0 either way.
int analyzeBeats(const QStringList& values);

}  // namespace CommandLine
