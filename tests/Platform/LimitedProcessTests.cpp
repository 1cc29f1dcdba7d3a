#include "Platform/LimitedProcess.h"

#include "support/TestFixtures.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QScopeGuard>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>
#include <utility>

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

LimitedProcess::Outcome shell(const QString& script, const QByteArray& input = {}, LimitedProcess::Limits limits = {})
{
    LimitedProcess::Request request;
    request.program = QStringLiteral("/bin/sh");
    request.arguments = {QStringLiteral("-c"), script};
    request.input = input;
    request.limits = limits;
    return LimitedProcess::run(request);
}

}  // namespace

// The input is written while the reply is read: a child that echoes a megabyte would fill both
// pipes and wait on its parent forever if the two were done one after the other.
TEST(LimitedProcess, writesItsInputWhileReadingItsReply)
{
    QByteArray input(1 << 20, 'x');
    input[12345] = 'y';
    const auto echoed = shell(QStringLiteral("cat; exit 3"), input, {.deadlineMs = 30'000});
    EXPECT_TRUE(echoed.exitedWith(3));
    EXPECT_EQ(echoed.reply, input);
}

// It keeps nothing of ours: only its three standard descriptors, and a group and session that
// are not ours. Its own number is read from /proc, which counts as this process does.
TEST(LimitedProcess, runsInAGroupOfItsOwnWithOnlyItsStandardDescriptors)
{
    const auto seen = shell(QStringLiteral("read -r own rest < /proc/self/stat; cut -d' ' -f5,6 /proc/$own/stat; ls /proc/$own/fd"));
    ASSERT_TRUE(seen.exitedWith(0)) << seen.reply.toStdString();
    const QList<QByteArray> lines = seen.reply.trimmed().split('\n');
    ASSERT_GE(lines.size(), 1);
    const QList<QByteArray> groupAndSession = lines[0].split(' ');
    ASSERT_EQ(groupAndSession.size(), 2) << lines[0].toStdString();
    EXPECT_NE(groupAndSession[0].toLong(), long(::getpgrp())) << "its group is ours";
    EXPECT_NE(groupAndSession[1].toLong(), long(::getsid(0))) << "its session is ours";
    EXPECT_EQ(lines.mid(1), (QList<QByteArray>{"0", "1", "2"}));
}

// What a reader starts ends with it, even what leaves its group and session, whether the reader
// waits for it or not; and a reader ends with the program that started it.
TEST(LimitedProcess, aReaderTakesWhatItStartsWithItAndDiesWithTheProgram)
{
    struct Case {
        const char* what;
        QString script;
        LimitedProcess::Limits limits;
    };
    const QString leaver = QStringLiteral("setsid -f sh -c 'read -r own rest < /proc/self/stat; echo $own; exec sleep 30' | head -n 1");
    const Case cases[] = {
        {"left behind", leaver, {}},
        {"left behind by a reader killed at its deadline", leaver + QStringLiteral("; sleep 30"), {.deadlineMs = 1'000}},
    };
    for (const Case& c : cases) {
        LimitedProcess::Request request;
        request.program = QStringLiteral("/bin/sh");
        request.arguments = {QStringLiteral("-c"), c.script};
        request.limits = c.limits;
        QByteArray said;
        request.onReply = [&said](QByteArrayView part) {
            said.append(part);
            return true;
        };
        LimitedProcess::run(request);
        const pid_t left = pid_t(said.trimmed().toLong());
        ASSERT_GT(left, 1) << c.what << ": " << said.toStdString();
        EXPECT_EQ(::kill(left, 0), -1) << c.what << ": it still runs";
    }

    QProcess program;
    program.start(TestFixtures::readerProbeProgram(), {QStringLiteral("outlive")});
    ASSERT_TRUE(program.waitForFinished(30'000));
    const pid_t reader = pid_t(program.readAllStandardOutput().trimmed().toLong());
    ASSERT_GT(reader, 1);
    // Its end comes from the kernel, after the program's: waited for, not timed.
    const int ended = int(::syscall(SYS_pidfd_open, reader, 0u));
    if (ended >= 0) {
        pollfd gone{ended, POLLIN, 0};
        EXPECT_EQ(::poll(&gone, 1, 20'000), 1) << "the reader outlived the program";
        ::close(ended);
    } else {
        EXPECT_EQ(errno, ESRCH);
    }
}

// A reader confined as the reader programs are reads its input and starts threads, and is
// refused the file it is told to open (which it opens unconfined), every socket, any program
// and any process of its own.
TEST(LimitedProcess, aConfinedReaderReachesNoFileSocketProgramOrProcess)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString secret = folder.filePath(QStringLiteral("secret.txt"));
    {
        QFile file(secret);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's own");
    }
    const auto reach = [&](bool confined) {
        LimitedProcess::Request request;
        request.program = TestFixtures::readerProbeProgram();
        request.arguments = {QStringLiteral("reach"), secret};
        if (confined)
            request.arguments.push_back(QStringLiteral("confined"));
        request.input = QByteArray(100'000, 'i');
        const auto outcome = LimitedProcess::run(request);
        EXPECT_TRUE(outcome.exitedWith(0)) << int(outcome.ending) << " " << outcome.exitCode;
        QMap<QByteArray, int> said;
        for (const QByteArray& pair : outcome.reply.trimmed().split(' ')) {
            const QList<QByteArray> parts = pair.split('=');
            if (parts.size() == 2)
                said.insert(parts[0], parts[1].toInt());
        }
        return said;
    };
    const auto plain = reach(false);
    EXPECT_EQ(plain.value("open", -1), 0) << "the test's file cannot be read at all";
    EXPECT_EQ(plain.value("inet", -1), 0);

    const auto confined = reach(true);
    EXPECT_EQ(confined.value("input", -1), 100'000);
    EXPECT_EQ(confined.value("thread", -1), 0);
    for (const char* refused : {"open", "inet", "unix", "pair", "fork", "exec"})
        EXPECT_GT(confined.value(refused, 0), 0) << refused << " was allowed";
}

TEST(LimitedProcess, tellsApartHowItEnded)
{
    using LimitedProcess::Ending;
    struct Case {
        const char* what;
        QString script;
        LimitedProcess::Limits limits;
        Ending ending;
    };
    const Case cases[] = {
        {"past its processor time", QStringLiteral("while :; do :; done"), {.processorSeconds = 1}, Ending::processorLimit},
        {"past the wall deadline, with a child of its own", QStringLiteral("sleep 30 & wait"), {.deadlineMs = 150},
         Ending::deadline},
        {"by a fault", QStringLiteral("kill -SEGV $$"), {}, Ending::crashed},
        {"refusing memory", QStringLiteral("exit %1").arg(LimitedProcess::kOutOfMemoryExit), {}, Ending::memoryLimit},
        {"saying too much", QStringLiteral("head -c 3000000 /dev/zero"), {}, Ending::replyRefused},
    };
    for (const Case& c : cases) {
        const auto outcome = shell(c.script, {}, c.limits);
        EXPECT_EQ(outcome.ending, c.ending) << c.what;
        EXPECT_TRUE(outcome.reply.isEmpty()) << c.what;
    }
}

// The keeper is a copy of this process: while its reader runs it must not hold our heap, which a
// render rewrites frame after frame and which would then be held twice. The heap is grown by hand,
// so that it is the C library's heap whatever allocator the build uses.
TEST(LimitedProcess, theKeeperLetsGoOfTheHeapWhileItsReaderRuns)
{
    constexpr intptr_t kGrown = intptr_t(64) << 20;
    void* const grown = ::sbrk(kGrown);
    ASSERT_NE(grown, reinterpret_cast<void*>(-1));
    const auto shrink = qScopeGuard([&] { ::sbrk(-kGrown); });
    std::memset(grown, 0x5a, size_t(kGrown));

    // The keeper is the child of this thread; the kilobytes of its heap that are resident, read
    // while the reader sleeps.
    const QString children = QStringLiteral("/proc/self/task/%1/children").arg(::syscall(SYS_gettid));
    std::atomic<bool> running = true;
    std::atomic<long> leastKB = -1;
    std::thread watcher([&] {
        while (running) {
            QFile list(children);
            if (list.open(QIODevice::ReadOnly)) {
                const QByteArray pid = list.readAll().trimmed().split(' ').value(0);
                QFile maps(QStringLiteral("/proc/%1/smaps").arg(QString::fromLatin1(pid)));
                if (!pid.isEmpty() && maps.open(QIODevice::ReadOnly)) {
                    long kb = 0;
                    bool inHeap = false;
                    for (const QByteArray& line : maps.readAll().split('\n')) {
                        // A mapping's line begins with its address, a field's with its capitalised name.
                        if (!line.isEmpty() && ((line.front() >= '0' && line.front() <= '9') || (line.front() >= 'a' && line.front() <= 'f')))
                            inHeap = line.trimmed().endsWith("[heap]");
                        else if (inHeap && line.startsWith("Rss:"))
                            kb += line.mid(4).trimmed().split(' ').value(0).toLong();
                    }
                    if (kb > 0 && (leastKB < 0 || kb < leastKB))
                        leastKB = kb;
                    else if (kb == 0)
                        leastKB = 0;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const auto outcome = shell(QStringLiteral("sleep 1"));
    running = false;
    watcher.join();
    EXPECT_TRUE(outcome.exitedWith(0));
    ASSERT_GE(leastKB.load(), 0) << "the keeper was never seen";
    EXPECT_LT(leastKB.load(), kGrown / 1024 / 2) << "the keeper held the heap";
}

// A reader's start leaves the program's large blocks out of its copy, so that the program then
// writes them again without a fault on every page; readers started from several threads at
// once each get their own arguments and the program's environment as it is now. Run in the
// probe, which is built without the sanitizers, as the application is.
TEST(LimitedProcess, readersStartedAtOnceLeaveTheProgramsBlocksToIt)
{
    QProcess probe;
    probe.start(TestFixtures::readerProbeProgram(), {QStringLiteral("rewrite")});
    ASSERT_TRUE(probe.waitForFinished(120'000));
    const QByteArray said = probe.readAllStandardOutput().trimmed();
    ASSERT_EQ(probe.exitCode(), 0) << said.toStdString();
    const QList<QByteArray> figures = said.split(' ');
    ASSERT_EQ(figures.size(), 2) << said.toStdString();
    EXPECT_EQ(figures[0], "right=12");
    // 16,384 pages; a copy of the whole program costs a fault on each.
    EXPECT_LT(figures[1].mid(7).toLong(), 2048) << said.toStdString();
}

TEST(LimitedProcess, isCancelledByItsCallerAndReportsAProgramThatCannotStart)
{
    std::stop_source stop;
    stop.request_stop();
    LimitedProcess::Request request;
    request.program = QStringLiteral("/bin/sleep");
    request.arguments = {QStringLiteral("30")};
    request.stop = stop.get_token();
    EXPECT_EQ(LimitedProcess::run(request).ending, LimitedProcess::Ending::cancelled);

    // A stop while it runs reaches it at once, not at its deadline.
    std::stop_source later;
    std::promise<void> started;
    std::thread stopper([&] {
        started.get_future().wait();
        later.request_stop();
    });
    request.program = QStringLiteral("/bin/sh");
    request.arguments = {QStringLiteral("-c"), QStringLiteral("echo started; exec sleep 60")};
    request.limits.deadlineMs = 120'000;
    request.stop = later.get_token();
    bool told = false;
    request.onReply = [&](QByteArrayView) {
        if (!std::exchange(told, true))
            started.set_value();
        return true;
    };
    const auto stopped = LimitedProcess::run(request);
    stopper.join();
    EXPECT_EQ(stopped.ending, LimitedProcess::Ending::cancelled);

    request.onReply = {};
    request.arguments = {QStringLiteral("30")};
    request.program = QStringLiteral("/nonexistent/reader");
    request.stop = {};
    EXPECT_EQ(LimitedProcess::run(request).ending, LimitedProcess::Ending::notStarted);
}

// The reader programs lie beside the program as it started, also once an upgrade has replaced
// the program's file (a copy of the tests' reader here, which then looks for one).
TEST(LimitedProcess, findsItsReadersWhereTheProgramStartedAfterAnUpgrade)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString copy = folder.filePath(QStringLiteral("quintara"));
    ASSERT_TRUE(QFile::copy(TestFixtures::readerProbeProgram(), copy));
    LimitedProcess::Request request;
    request.program = copy;
    request.arguments = {QStringLiteral("upgraded")};
    const auto outcome = LimitedProcess::run(request);
    ASSERT_TRUE(outcome.exitedWith(0)) << int(outcome.ending) << " " << outcome.exitCode;
    EXPECT_EQ(QString::fromLocal8Bit(outcome.reply.trimmed()), QDir(folder.path()).canonicalPath() + QStringLiteral("/quintara-media-read"));
}
