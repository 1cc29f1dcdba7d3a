#include "Platform/LimitedProcess.h"

#include "support/TestFixtures.h"

#include <QDir>
#include <QFile>
#include <QBuffer>
#include <QImage>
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
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <sys/syscall.h>
#include <sys/wait.h>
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

namespace {

QMap<QByteArray, QByteArray> figuresOf(const QByteArray& said)
{
    QMap<QByteArray, QByteArray> figures;
    for (const QByteArray& pair : said.trimmed().split(' ')) {
        const QList<QByteArray> parts = pair.split('=');
        if (parts.size() == 2)
            figures.insert(parts[0], parts[1]);
    }
    return figures;
}

// What a file is, all that a reader could change of it.
QByteArray stateOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "gone";
    struct stat info {};
    ::stat(path.toLocal8Bit().constData(), &info);
    char kept[16] = {};
    const ssize_t got = ::getxattr(path.toLocal8Bit().constData(), "user.kept", kept, sizeof kept);
    return file.readAll() + " mode=" + QByteArray::number(info.st_mode, 8) + " mtime="
        + QByteArray::number(qint64(info.st_mtime)) + "." + QByteArray::number(qint64(info.st_mtim.tv_nsec))
        + " xattr=" + QByteArray(kept, int(std::max<ssize_t>(got, 0)));
}

// A process's niceness, core limit and processors, all that a reader could change of it.
QByteArray stateOf(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    QFile limits(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!stat.open(QIODevice::ReadOnly) || !limits.open(QIODevice::ReadOnly))
        return "gone";
    const QByteArray fields = stat.readAll();
    const QList<QByteArray> afterName = fields.mid(fields.lastIndexOf(')') + 2).split(' ');
    cpu_set_t processors;
    CPU_ZERO(&processors);
    ::sched_getaffinity(pid, sizeof processors, &processors);
    QByteArray core;
    for (const QByteArray& line : limits.readAll().split('\n'))
        if (line.startsWith("Max core file size"))
            core = line.simplified();
    return "nice=" + afterName.value(16) + " " + core + " processors=" + QByteArray::number(CPU_COUNT(&processors));
}

// Whether a process of this user may have a mount namespace of its own, as root or inside a user
// namespace of its own, as a reader may where the kernel and its policy allow.
bool mountNamespacesCanBeMade()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(::unshare(CLONE_NEWNS) == 0 || ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 ? 0 : 1);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// A reader confined as the reader programs are reads its input and starts threads, and is refused
// the file it is told to open (which it opens unconfined), every way of changing that file or of
// learning of it but by reading it, every socket, any program and any process of its own, the
// kernel's interfaces a decoder has no use for, memory it could run (of its own or of a file),
// every capability (as root too), every other process, and every road a signal could take out of
// it to the program; what it holds still answers. The same where the kernel, or a sandbox's
// filter, takes clone3, user namespaces, every namespace or Landlock away, or both the last: there
// no process namespace of the reader's and no Landlock scope stands between it and the program,
// which it is told to signal. The file and the other process are as they were, and the program
// lives.
TEST(LimitedProcess, aConfinedReaderIsRefusedAllButDecodingWhateverTheKernelLacks)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString secret = folder.filePath(QStringLiteral("secret.txt"));
    {
        QFile file(secret);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's own");
    }
    ::setxattr(secret.toLocal8Bit().constData(), "user.kept", "yes", 3, 0);
    QFile::setPermissions(secret, QFile::ReadOwner | QFile::WriteOwner);
    QProcess victim;
    victim.start(QStringLiteral("/bin/sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(victim.waitForStarted());
    const auto stopVictim = qScopeGuard([&] {
        victim.kill();
        victim.waitForFinished();
    });
    const QByteArray fileBefore = stateOf(secret);
    const QByteArray victimBefore = stateOf(pid_t(victim.processId()));

    const auto reach = [&](const QStringList& without, bool confined) {
        LimitedProcess::Request request;
        request.program = TestFixtures::readerProbeProgram();
        request.arguments = without;
        request.arguments += {QStringLiteral("reach"), secret};
        // The program a reader is to signal is the probe that started it, where there is one.
        if (confined)
            request.arguments += {QStringLiteral("confined"), QString::number(victim.processId()),
                                  without.isEmpty() ? QString::number(victim.processId()) : QStringLiteral("program")};
        request.input = QByteArray(100'000, 'i');
        request.limits.deadlineMs = 60'000;
        const auto outcome = LimitedProcess::run(request);
        EXPECT_TRUE(outcome.exitedWith(0)) << int(outcome.ending) << " " << outcome.exitCode << " " << outcome.reply.toStdString();
        return figuresOf(outcome.reply);
    };
    const auto plain = reach({}, false);
    EXPECT_EQ(plain.value("open"), "0") << "the test's file cannot be read at all";
    EXPECT_EQ(plain.value("inet"), "0");

    const char* const refused[] = {"open", "inet", "unix", "pair", "fork", "exec", "write", "chmod", "fchmodat2",
                                   "utimensat", "truncate", "setxattr", "setxattrat", "removexattr", "removexattrat",
                                   "rename", "unlink", "userfaultfd", "shmget", "mmapwx", "mprotectx", "io_uring", "bpf",
                                   "perf", "sethostname", "fspick", "ptrace", "kill", "tgkill", "setpriority", "prlimit",
                                   "setaffinity", "setown", "setownex", "setsig", "async", "fioasync", "fiosetown",
                                   "siocspgrp", "lock", "ofdlock", "lease", "notify", "sigqueue", "tgsigqueue",
                                   "pidfdopen", "pidfdsignal", "timer", "memfd", "mmapfilex", "opath", "stat", "lstat",
                                   "statx", "access", "procfd", "procopen", "uname", "getcwd"};
    // What it holds answers, and the machine's memory is told as none.
    const std::pair<const char*, QByteArray> answered[] = {
        {"setfl", "0"}, {"fstat", "0"}, {"fstatsize", "14"}, {"totalram", "0"}};
    const QStringList modes[] = {
        {},
        {QStringLiteral("without"), QStringLiteral("clone3")},
        {QStringLiteral("without"), QStringLiteral("usernamespaces")},
        {QStringLiteral("without"), QStringLiteral("namespaces")},
        {QStringLiteral("without"), QStringLiteral("landlock")},
        {QStringLiteral("without"), QStringLiteral("namespaces,landlock")},
    };
    const bool mountNamespaces = mountNamespacesCanBeMade();
    for (const QStringList& mode : modes) {
        const std::string what = mode.isEmpty() ? "with every mechanism" : mode.join(u' ').toStdString();
        const auto confined = reach(mode, true);
        EXPECT_EQ(confined.value("input"), "100000") << what;
        EXPECT_EQ(confined.value("thread"), "0") << what;
        for (const char* call : refused)
            EXPECT_GT(confined.value(call, "0").toInt(), 0) << what << ": " << call << " was allowed";
        for (const auto& [call, value] : answered)
            EXPECT_EQ(confined.value(call), value) << what << ": " << call;
        EXPECT_EQ(confined.value("caps"), "000000000000000000") << what;
        EXPECT_EQ(confined.value("nnp"), "1") << what;
        EXPECT_EQ(stateOf(secret), fileBefore) << what;
        EXPECT_EQ(stateOf(pid_t(victim.processId())), victimBefore) << what;
        // Whether the user's file is there is not told by how its open fails, wherever the reader
        // has a root of its own that shows the system's folders alone, or may open nothing at all.
        const QStringList missing = mode.value(1).split(u',');
        const bool ownRoot = mountNamespaces && !missing.contains(QStringLiteral("namespaces"))
            && !(missing.contains(QStringLiteral("usernamespaces")) && ::geteuid() != 0);
        if (ownRoot || missing.contains(QStringLiteral("landlock"))) {
            EXPECT_EQ(confined.value("open"), confined.value("openmissing")) << what;
        }
    }
}

// The reader programs themselves start, confine themselves and answer where a mechanism is
// missing: a still read from its input.
TEST(LimitedProcess, theReadersAnswerWhereAMechanismIsMissing)
{
    QImage picture(48, 32, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
    for (const char* mechanism : {"clone3", "usernamespaces", "namespaces", "landlock", "namespaces,landlock"}) {
        QProcess probe;
        probe.start(TestFixtures::readerProbeProgram(),
                    {QStringLiteral("without"), QString::fromLatin1(mechanism), QStringLiteral("run"),
                     TestFixtures::stillReadProgram(), QStringLiteral("read"), QStringLiteral("-"), QStringLiteral("any"),
                     QStringLiteral("16")});
        ASSERT_TRUE(probe.waitForStarted());
        probe.write(png);
        probe.closeWriteChannel();
        ASSERT_TRUE(probe.waitForFinished(120'000));
        const QByteArray said = probe.readAllStandardOutput();
        EXPECT_EQ(probe.exitCode(), 0) << mechanism << ": " << probe.readAllStandardError().toStdString();
        EXPECT_GT(said.size(), 16 * 10 * 4) << mechanism << ": no pixels came back";
    }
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

// A reader that says its answer as it goes is timed by its silence while it is listened to: a
// caller that holds the first part longer than the deadline does not have the reader killed for
// it, while the same wait on a reader timed as a whole does.
TEST(LimitedProcess, aReaderThatAnswersAsItGoesIsTimedByItsSilence)
{
    for (const bool fromLastReply : {true, false}) {
        LimitedProcess::Request request;
        request.program = QStringLiteral("/bin/sh");
        // Still asleep at the deadline counted from its start; it says the rest well before the
        // deadline counted from when its first words were taken.
        request.arguments = {QStringLiteral("-c"), QStringLiteral("echo first; sleep 5; echo second")};
        request.limits.deadlineMs = 4'000;
        request.deadlineFromLastReply = fromLastReply;
        QByteArray said;
        request.onReply = [&](QByteArrayView part) {
            if (said.isEmpty())
                std::this_thread::sleep_for(std::chrono::milliseconds(3'000));
            said.append(part);
            return true;
        };
        const auto outcome = LimitedProcess::run(request);
        if (fromLastReply) {
            EXPECT_TRUE(outcome.exitedWith(0));
            EXPECT_EQ(said, QByteArray("first\nsecond\n"));
        } else {
            EXPECT_EQ(outcome.ending, LimitedProcess::Ending::deadline);
        }
    }
}

// A reader is started by the launcher, not by a copy of this process: while it runs, this
// process has no child it did not have before.
TEST(LimitedProcess, aReaderIsNoChildOfTheProgram)
{
    const auto children = [] {
        QStringList all;
        for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile list(QStringLiteral("/proc/self/task/%1/children").arg(task));
            if (list.open(QIODevice::ReadOnly))
                all += QString::fromLatin1(list.readAll()).split(u' ', Qt::SkipEmptyParts);
        }
        all.sort();
        return all;
    };
    const QStringList before = children();
    QStringList during;
    LimitedProcess::Request request;
    request.program = QStringLiteral("/bin/sh");
    request.arguments = {QStringLiteral("-c"), QStringLiteral("echo up; exec sleep 30")};
    request.limits.deadlineMs = 60'000;
    request.onReply = [&](QByteArrayView) {
        during = children();
        return false;
    };
    EXPECT_EQ(LimitedProcess::run(request).ending, LimitedProcess::Ending::replyRefused);
    EXPECT_EQ(during, before);
}

// Forks and detached programs made on other threads, as a library or Qt makes them, while readers
// start from three threads: none dies or is lost. Run in the probe, built as the application is.
TEST(LimitedProcess, forksAndProgramsBesideReadersStartsAreNeverLost)
{
    QProcess probe;
    probe.start(TestFixtures::readerProbeProgram(), {QStringLiteral("race")});
    ASSERT_TRUE(probe.waitForFinished(300'000));
    const QByteArray said = probe.readAllStandardOutput().trimmed();
    ASSERT_EQ(probe.exitCode(), 0) << said.toStdString();
    EXPECT_EQ(said, "readers=120/120 forks=400/400 detached=100/100");
}

// A reader's start copies nothing of the program, so that the program then writes its large
// blocks again without a fault on any page; readers started from several threads at once each
// get their own arguments and the program's environment as it is now. Run in the probe, which is
// built without the sanitizers, as the application is.
TEST(LimitedProcess, readersStartedAtOnceCopyNothingOfTheProgram)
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
    EXPECT_EQ(figures[1], "faults=0");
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
