/*
 * Writes exception traces to disk and reads them back, first by calling the writer directly and
 * then by letting exceptions end a process. The direct calls fix the layout: a UTC time, the type
 * with its reason, an empty line, then the stack frames. The last test installs the handler inside
 * death test children and reads from the parent what each child left at the shared path.
 */
#include "Support/AppPaths.h"
#include "Support/ExceptionLog.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <execinfo.h>

#include <csignal>
#include <functional>
#include <stdexcept>

namespace {

// A file that cannot be opened reads as an empty string, which split turns into one empty line, so
// a missing trace shows up as too few lines.
QString readExceptionTrace(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Not derived from std::exception, so it has no what() text and its trace has to say that there is
// no reason.
struct ExceptionLogTestFailure {};

// Death tests catch what their statement throws, so the exception has to leave a noexcept
// frame to reach the terminate handler, as one leaving a worker thread would.
void escapeUncaught(const std::function<void()>& thrower) noexcept
{
    thrower();
}

}  // namespace

TEST(ExceptionLogTest, filePathMakesTheApplicationFolder)
{
    TempAppRoot root;
    EXPECT_EQ(ExceptionLog::filePath(), AppPaths::applicationFolder() + QStringLiteral("/last-uncaught-exception.txt"));
    EXPECT_TRUE(QFileInfo(AppPaths::applicationFolder()).isDir());
}

TEST(ExceptionLogTest, writesTheTraceAndReplacesAnEarlierOne)
{
    TempAppRoot root;
    const QByteArray path = QFile::encodeName(root.filePath(QStringLiteral("trace.txt")));
    void* frames[4];
    const int count = backtrace(frames, 4);
    ASSERT_GT(count, 1);

    // The time is in seconds since 1970: 1740848709 is 20148 whole days plus 61509 seconds, which
    // is 17:05:09 on 1 March 2025 in UTC, whatever the local time zone.
    ASSERT_TRUE(ExceptionLog::writeTrace(path.constData(), 1740848709, "std::runtime_error", "disk gone", frames, count));
    const QStringList lines = readExceptionTrace(QString::fromUtf8(path)).split(u'\n');
    ASSERT_EQ(lines.size(), 3 + count);  // no line feed after the last frame
    EXPECT_EQ(lines.at(0), QStringLiteral("2025-03-01 17:05:09 +0000"));
    EXPECT_EQ(lines.at(1), QStringLiteral("std::runtime_error: disk gone"));
    EXPECT_EQ(lines.at(2), QString());
    EXPECT_FALSE(lines.last().isEmpty());

    // A null reason and an empty one must read the same. One frame gives four lines, fewer than
    // the trace already there, so leftovers of the longer text would show in the size.
    for (const char* reason : {static_cast<const char*>(nullptr), ""}) {
        ASSERT_TRUE(ExceptionLog::writeTrace(path.constData(), 0, "Oops", reason, frames, 1));
        const QStringList replaced = readExceptionTrace(QString::fromUtf8(path)).split(u'\n');
        ASSERT_EQ(replaced.size(), 4);
        EXPECT_EQ(replaced.at(0), QStringLiteral("1970-01-01 00:00:00 +0000"));
        EXPECT_EQ(replaced.at(1), QStringLiteral("Oops: (no reason)"));
    }
    // Hidden files are listed too, so a temporary file left over from replacing the trace would be
    // noticed.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("trace.txt")});
}

TEST(ExceptionLogTest, aReasonQuotingAKeyIsStoredWithoutIt)
{
    TempAppRoot root;
    const QByteArray path = QFile::encodeName(root.filePath(QStringLiteral("trace.txt")));
    // Zero frames with a null frame pointer is a valid call, and the reason is still written.
    ASSERT_TRUE(ExceptionLog::writeTrace(path.constData(), 0, "std::runtime_error",
                                         "request failed: Authorization: Key sk-live-0a1b2c3d4e5f", nullptr, 0));
    const QString trace = readExceptionTrace(QString::fromUtf8(path));
    EXPECT_FALSE(trace.contains(QStringLiteral("sk-live"))) << trace.toStdString();
    EXPECT_TRUE(trace.contains(QStringLiteral("std::runtime_error: request failed: key header: [key]"))) << trace.toStdString();
}

TEST(ExceptionLogTest, aFolderThatCannotBeWrittenLeavesNoFile)
{
    TempAppRoot root;
    const QByteArray path = QFile::encodeName(root.filePath(QStringLiteral("missing/trace.txt")));
    EXPECT_FALSE(ExceptionLog::writeTrace(path.constData(), 0, "E", "r", nullptr, 0));
    EXPECT_FALSE(QFileInfo::exists(QString::fromUtf8(path)));
}

TEST(ExceptionLogTest, anUncaughtExceptionLeavesItsTraceAndEndsTheProcess)
{
    TempAppRoot root;
    // Asked for in the parent, which also creates the application folder before either child needs
    // to write into it.
    const QString path = ExceptionLog::filePath();
    EXPECT_EXIT(
        {
            ExceptionLog::install();
            escapeUncaught([] { throw std::runtime_error("listing store exploded"); });
        },
        ::testing::KilledBySignal(SIGABRT), "");
    const QStringList lines = readExceptionTrace(path).split(u'\n');
    // The number of frames depends on the build, so this asks for at least one after the three
    // heading lines.
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.at(1), QStringLiteral("std::runtime_error: listing store exploded"));

    EXPECT_EXIT(
        {
            ExceptionLog::install();
            escapeUncaught([] { throw ExceptionLogTestFailure{}; });
        },
        ::testing::KilledBySignal(SIGABRT), "");
    // The type sits in an unnamed namespace, so its printed name carries a prefix and just the
    // ending can be compared. This trace has also replaced that of the first child.
    EXPECT_TRUE(readExceptionTrace(path).split(u'\n').at(1).endsWith(QStringLiteral("ExceptionLogTestFailure: (no reason)")));
}
