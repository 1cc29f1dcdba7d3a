#include "Platform/Readers/LimitedProcess.h"

#include "Platform/Readers/LimitedProcessKeeper.h"
#include "Platform/Log.h"
#include "support/MediaFixtures.h"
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
#include <vector>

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
// blocks again without the fault on each page that a copy would cost; readers started from several threads at once each
// get their own arguments and the variables of the program's environment a reader is given, as
// they are now. Run in the probe, which is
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
    // The block is 16,384 pages, and a copy of the program costs a fault on each when it is
    // written again. The kernel takes a few of its own meanwhile on a busy machine (a page
    // moved to compact memory, or reclaimed and brought back), which copy nothing: a
    // sixteenth of the pages lies far above those few and far below any copy.
    ASSERT_TRUE(figures[1].startsWith("faults=")) << said.toStdString();
    bool number = false;
    const long faults = figures[1].sliced(7).toLong(&number);
    ASSERT_TRUE(number) << said.toStdString();
    EXPECT_LT(faults, 16'384 / 16) << said.toStdString();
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
    // Started as a program of its own: the launcher starts no copy of a reader.
    QProcess upgraded;
    upgraded.start(copy, {QStringLiteral("upgraded")});
    ASSERT_TRUE(upgraded.waitForFinished(60'000));
    ASSERT_EQ(upgraded.exitCode(), 0) << upgraded.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromLocal8Bit(upgraded.readAllStandardOutput().trimmed()),
              QDir(folder.path()).canonicalPath() + QStringLiteral("/quintara-media-read"));
}

namespace {

LimitedProcess::Outcome probe(const QString& verb, LimitedProcess::Limits limits = {})
{
    LimitedProcess::Request request;
    request.program = TestFixtures::readerProbeProgram();
    request.arguments = {verb};
    request.limits = limits;
    return LimitedProcess::run(request);
}

// The keepers the launcher runs now: its children.
QList<pid_t> keepers()
{
    const pid_t launcher = LimitedProcess::launcherProcess();
    QFile list(QStringLiteral("/proc/%1/task/%1/children").arg(launcher));
    QList<pid_t> found;
    if (list.open(QIODevice::ReadOnly))
        for (const QByteArray& number : list.readAll().simplified().split(' '))
            if (number.toInt() > 0)
                found.push_back(pid_t(number.toInt()));
    return found;
}

}  // namespace

// A reader has none of the program's variables but those it needs by name (the tests' fonts reach
// it), and may write no file: its file size limit is nothing.
TEST(LimitedProcess, aReaderHasAnEnvironmentOfItsOwnAndWritesNoFile)
{
    qputenv("QUINTARA_TEST_SECRET", "sk-the-program-s-own");
    qputenv("MY_API_KEY", "another");
    qputenv("LC_QTOKEN", "sk-named-like-the-locale");
    qputenv("LC_MEASUREMENT", "C");
    const auto unset = qScopeGuard([] {
        qunsetenv("QUINTARA_TEST_SECRET");
        qunsetenv("MY_API_KEY");
        qunsetenv("LC_QTOKEN");
        qunsetenv("LC_MEASUREMENT");
    });
    const auto outcome = probe(QStringLiteral("surroundings"));
    ASSERT_TRUE(outcome.exitedWith(0)) << int(outcome.ending);
    const QList<QByteArray> lines = outcome.reply.trimmed().split('\n');
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), "fsize=0");
    // Its standard error is a pipe of its own, never the program's.
    struct stat ours {};
    ASSERT_EQ(::fstat(2, &ours), 0);
    EXPECT_TRUE(lines.value(1).startsWith("stderr=pipe ")) << lines.value(1).toStdString();
    EXPECT_NE(lines.value(1), QByteArray("stderr=pipe ") + QByteArray::number(qulonglong(ours.st_dev)) + ':'
                                  + QByteArray::number(qulonglong(ours.st_ino)));
    for (const char* name : {"QUINTARA_TEST_SECRET", "MY_API_KEY", "LC_QTOKEN", "PATH", "LD_PRELOAD", "LD_LIBRARY_PATH"})
        EXPECT_FALSE(lines.contains(name)) << name << " reached the reader";
    for (const char* name : {"FONTCONFIG_FILE", "QT_QPA_PLATFORM", "FC_LANG", "LC_MEASUREMENT"})
        EXPECT_TRUE(lines.contains(name)) << name << " did not reach the reader";
}

// What a reader writes to its standard error is no part of the program's: each line is logged
// under the reader's name, cut, and a run's lines end at a bound.
TEST(LimitedProcess, whatAReaderSaysOnItsStandardErrorIsLoggedUnderItsNameBounded)
{
    const Log::Capture log;
    const auto outcome = probe(QStringLiteral("chatter"), {.deadlineMs = 60'000});
    ASSERT_TRUE(outcome.exitedWith(0)) << int(outcome.ending);
    EXPECT_EQ(outcome.reply, "done\n");
    const QStringList lines = log.lines();
    const QString said = QStringLiteral("Quintara: quintara-reader-probe said: ");
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().startsWith(said + QStringLiteral("probe-long lll"))) << lines.first().toStdString();
    EXPECT_LT(lines.first().size(), said.size() + 300);
    // What could make a log's line read otherwise, or end it, is shown by its number.
    EXPECT_EQ(lines.value(1).toStdString(),
              (said + QStringLiteral("probe-controls \\x1b[31m\\x09\\x7f \\u0085\\u009b \\u2028\\u2029 \\u202egnp\\u2066 \\u200f end"))
                  .toStdString());
    // And so is every character that shows nothing or hides what it holds (zero-width spaces and
    // joiners, the soft hyphen, tags); letters of any script are shown as they are.
    EXPECT_EQ(lines.value(2).toStdString(),
              (said + QStringLiteral("probe-format a\\u200bb\\u00adc\\u2060d\\ufeff \\u061c\\u200e \\U000e0041\\U000e007f "
                                     "\u00e9\u4e2d end"))
                  .toStdString());
    EXPECT_EQ(lines.value(3).toStdString(), (said + QStringLiteral("probe-line 0")).toStdString());
    EXPECT_EQ(lines.last().toStdString(), "Quintara: quintara-reader-probe said more, which is left out.");
    qsizetype bytes = 0;
    for (const QString& line : lines)
        bytes += line.size() - said.size();
    EXPECT_LT(bytes, 5'000);
}

// A launcher stopped from outside holds a run no longer than its deadline: it is taken for dead
// and ended, and the run is answered by the one made in its place, as when it is killed. A keeper
// stopped from outside ends its run as one past its deadline, and is killed; the next run is
// answered.
TEST(LimitedProcess, aStoppedLauncherOrKeeperEndsTheRunAtItsDeadline)
{
    const pid_t launcher = LimitedProcess::launcherProcess();
    ASSERT_GT(launcher, 0);
    {
        const int stopped = int(::syscall(SYS_pidfd_open, launcher, 0u));
        ASSERT_GE(stopped, 0);
        const auto goOn = qScopeGuard([stopped] {
            ::syscall(SYS_pidfd_send_signal, stopped, SIGCONT, nullptr, 0u);
            ::close(stopped);
        });
        ASSERT_EQ(::syscall(SYS_pidfd_send_signal, stopped, SIGSTOP, nullptr, 0u), 0);
        const auto outcome = shell(QStringLiteral("echo up"), {}, {.deadlineMs = 1'500});
        EXPECT_TRUE(outcome.exitedWith(0)) << "with the launcher stopped: " << int(outcome.ending);
        EXPECT_EQ(outcome.reply, "up\n");
        pollfd gone{stopped, POLLIN, 0};
        EXPECT_EQ(::poll(&gone, 1, 0), 1) << "the stopped launcher was left";
        EXPECT_NE(LimitedProcess::launcherProcess(), launcher);
        EXPECT_TRUE(shell(QStringLiteral("echo up"), {}, {.deadlineMs = 60'000}).exitedWith(0)) << "after the launcher was ended";
    }

    // Runs side by side, each waiting on the stopped launcher, are each answered by another.
    {
        const pid_t second = LimitedProcess::launcherProcess();
        ASSERT_GT(second, 0);
        const int stopped = int(::syscall(SYS_pidfd_open, second, 0u));
        ASSERT_GE(stopped, 0);
        const auto goOn = qScopeGuard([stopped] {
            ::syscall(SYS_pidfd_send_signal, stopped, SIGCONT, nullptr, 0u);
            ::close(stopped);
        });
        ASSERT_EQ(::syscall(SYS_pidfd_send_signal, stopped, SIGSTOP, nullptr, 0u), 0);
        std::vector<std::future<LimitedProcess::Outcome>> runs;
        for (int run = 0; run < 4; ++run)
            runs.push_back(std::async(std::launch::async, [run] {
                return shell(QStringLiteral("echo %1").arg(run), {}, {.deadlineMs = 1'500});
            }));
        for (int run = 0; run < 4; ++run) {
            const auto outcome = runs[size_t(run)].get();
            EXPECT_TRUE(outcome.exitedWith(0)) << "run " << run << ": " << int(outcome.ending);
            EXPECT_EQ(outcome.reply, QByteArray::number(run) + '\n');
        }
    }

    LimitedProcess::Request request;
    request.program = QStringLiteral("/bin/sh");
    request.arguments = {QStringLiteral("-c"), QStringLiteral("echo up; exec sleep 60")};
    request.limits.deadlineMs = 2'000;
    int stoppedKeeper = -1;
    request.onReply = [&](QByteArrayView) {
        if (stoppedKeeper < 0) {
            const QList<pid_t> running = keepers();
            if (running.size() == 1 && ::kill(running.first(), SIGSTOP) == 0)
                stoppedKeeper = int(::syscall(SYS_pidfd_open, running.first(), 0u));
        }
        return true;
    };
    EXPECT_EQ(LimitedProcess::run(request).ending, LimitedProcess::Ending::deadline) << "with its keeper stopped";
    ASSERT_GE(stoppedKeeper, 0) << "no keeper was found to stop";
    pollfd gone{stoppedKeeper, POLLIN, 0};
    EXPECT_EQ(::poll(&gone, 1, 20'000), 1) << "the stopped keeper was left";
    ::close(stoppedKeeper);
    EXPECT_TRUE(shell(QStringLiteral("echo up")).exitedWith(0)) << "after the keeper was killed";
}

// A launcher killed from outside, idle or under a run, is made again at the next start and taken
// back (no zombie is left); a run killed under each of its tries ends with a reason that names
// the program's readers, never one that blames the input.
TEST(LimitedProcess, aKilledLauncherIsMadeAgainAndBlamesNoInput)
{
    for (const bool underARun : {false, true}) {
        const pid_t launcher = LimitedProcess::launcherProcess();
        ASSERT_GT(launcher, 0);
        if (underARun) {
            LimitedProcess::Request request;
            request.program = QStringLiteral("/bin/sh");
            request.arguments = {QStringLiteral("-c"), QStringLiteral("echo up; sleep 2; echo done")};
            request.limits.deadlineMs = 60'000;
            request.onReply = [&](QByteArrayView) {
                ::kill(launcher, SIGKILL);
                return true;
            };
            const auto outcome = LimitedProcess::run(request);
            // Without namespaces its keeper lives on and ends it as it would have ended.
            EXPECT_TRUE(outcome.exitedWith(0) || outcome.ending == LimitedProcess::Ending::readersLost)
                << int(outcome.ending);
            if (const auto failure = LimitedProcess::failureOf(outcome, {QStringLiteral("reading"), QStringLiteral("photo"),
                                                                         QStringLiteral("its reader"), request.program})) {
                EXPECT_FALSE(failure->inputsOwnCost());
                EXPECT_EQ(failure->reason,
                          QStringLiteral("the program's reader programs were stopped or ended from outside while reading it"));
            }
        } else {
            ASSERT_EQ(::kill(launcher, SIGKILL), 0);
            const int ended = int(::syscall(SYS_pidfd_open, launcher, 0u));
            pollfd gone{ended, POLLIN, 0};
            EXPECT_EQ(::poll(&gone, 1, 20'000), 1);
            ::close(ended);
        }
        const auto again = shell(QStringLiteral("echo again"));
        EXPECT_TRUE(again.exitedWith(0)) << underARun << " " << int(again.ending);
        EXPECT_EQ(again.reply, "again\n");
        EXPECT_NE(LimitedProcess::launcherProcess(), launcher);
        EXPECT_EQ(::waitpid(launcher, nullptr, WNOHANG), -1) << "the dead launcher was not taken back";
        EXPECT_EQ(errno, ECHILD);
    }
    // A launcher made again starts readers confined as the first did.
    const auto confined = probe(QStringLiteral("surroundings"));
    EXPECT_TRUE(confined.exitedWith(0)) << int(confined.ending);
    EXPECT_TRUE(confined.reply.startsWith("fsize=0\n"));
}

// The launcher starts only the programs it was given as it started, by those very paths: any
// other, another path to one of them, a link or a copy of one is refused (here, outside the
// folder the tests' scripts are started from: beside the tests' reader, in the temporary folder
// that folder lies below, and out of it by "..").
TEST(LimitedProcess, theLauncherStartsOnlyTheProgramsItWasGiven)
{
    QTemporaryDir folder(QFileInfo(TestFixtures::readerProbeProgram()).absolutePath() + QStringLiteral("/launcher-XXXXXX"));
    QTemporaryDir temporary;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(temporary.isValid());
    const QString copy = folder.filePath(QStringLiteral("quintara-media-read"));
    ASSERT_TRUE(QFile::copy(TestFixtures::readerProbeProgram(), copy));
    const QString temporaryCopy = temporary.filePath(QStringLiteral("quintara-media-read"));
    ASSERT_TRUE(QFile::copy(TestFixtures::readerProbeProgram(), temporaryCopy));
    const QString link = folder.filePath(QStringLiteral("sh"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/bin/sh"), link));
    const QString outOfScripts = TestFixtures::scriptFolder() + QStringLiteral("/../../../../../../../../bin/sh");
    for (const QString& program :
         {QStringLiteral("/bin/true"), QStringLiteral("/bin/../bin/sh"), copy, temporaryCopy, link, outOfScripts}) {
        LimitedProcess::Request request;
        request.program = program;
        request.arguments = {QStringLiteral("-c"), QStringLiteral("echo ran")};
        const auto outcome = LimitedProcess::run(request);
        EXPECT_EQ(outcome.ending, LimitedProcess::Ending::notStarted) << program.toStdString();
        EXPECT_TRUE(outcome.reply.isEmpty()) << program.toStdString();
    }
}

// A reader killed by a signal its runner did not send (as the kernel's out-of-memory killer
// sends) is tried once more before its input is refused, however much of its answer was handed
// on: what it says again is not handed twice, and a second answer that differs from what was
// handed is refused as lost. A process that never started a launcher says so.
TEST(LimitedProcess, aReaderKilledFromOutsideIsTriedOnceMore)
{
    struct Case {
        const char* what;
        bool handedAsItComes;
        const char* firstTry;
        const char* secondTry;
        LimitedProcess::Ending ending;
        QByteArray said;
    };
    const Case cases[] = {
        {"kept whole", false, "", "echo second", LimitedProcess::Ending::exited, "second\n"},
        {"handed on in part", true, "echo first; sleep 1;", "echo first; echo second", LimitedProcess::Ending::exited,
         "first\nsecond\n"},
        {"said otherwise the second time", true, "echo first; sleep 1;", "echo other; echo second",
         LimitedProcess::Ending::readersLost, "first\n"},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        LimitedProcess::Request request;
        request.program = QStringLiteral("/bin/sh");
        request.arguments = {QStringLiteral("-c"),
                             QStringLiteral("if [ -e \"$1\" ]; then %1; else : > \"$1\"; %2 kill -KILL $$; fi")
                                 .arg(QLatin1StringView(c.secondTry), QLatin1StringView(c.firstTry)),
                             QStringLiteral("sh"), folder.filePath(QStringLiteral("tried"))};
        QByteArray said;
        if (c.handedAsItComes)
            request.onReply = [&said](QByteArrayView part) {
                said.append(part);
                return true;
            };
        const auto outcome = LimitedProcess::run(request);
        EXPECT_EQ(outcome.ending, c.ending) << c.what;
        EXPECT_EQ(c.handedAsItComes ? said : outcome.reply, c.said) << c.what;
    }

    QProcess unlaunched;
    unlaunched.start(TestFixtures::readerProbeProgram(), {QStringLiteral("unlaunched")});
    ASSERT_TRUE(unlaunched.waitForFinished(60'000));
    EXPECT_EQ(unlaunched.readAllStandardOutput().trimmed().toInt(), int(LimitedProcess::Ending::noLauncher));
}

// Reads one after another with the launcher killed under some: once, under reads in a row, and
// several times within one read. Every read is answered whole, each part of it handed on once.
TEST(LimitedProcess, aReadInFlightWhenItsLauncherEndsIsAnsweredByTheNext)
{
    const int killsUnderRead[] = {0, 1, 0, 1, 1, 1, 0, 3, 0};
    for (size_t read = 0; read < std::size(killsUnderRead); ++read) {
        int kills = killsUnderRead[read];
        LimitedProcess::Request request;
        request.program = QStringLiteral("/bin/sh");
        request.arguments = {QStringLiteral("-c"), QStringLiteral("echo a; sleep 0.5; echo b; sleep 0.5; echo c")};
        request.limits.deadlineMs = 60'000;
        QByteArray said;
        request.onReply = [&](QByteArrayView part) {
            said.append(part);
            if (kills > 0) {
                --kills;
                const int launcher = int(::syscall(SYS_pidfd_open, LimitedProcess::launcherProcess(), 0u));
                ::syscall(SYS_pidfd_send_signal, launcher, SIGKILL, nullptr, 0u);
                pollfd gone{launcher, POLLIN, 0};
                ::poll(&gone, 1, 20'000);
                ::close(launcher);
            }
            return true;
        };
        const auto outcome = LimitedProcess::run(request);
        EXPECT_TRUE(outcome.exitedWith(0)) << "read " << read << ": " << int(outcome.ending);
        EXPECT_EQ(said, "a\nb\nc\n") << "read " << read;
    }

    // Reads side by side, some starting and some answering as the launcher is killed under one.
    constexpr int kThreads = 3, kReads = 12;
    std::atomic<int> answered = 0;
    std::vector<std::thread> readers;
    for (int t = 0; t < kThreads; ++t) {
        readers.emplace_back([t, &answered] {
            for (int read = 0; read < kReads; ++read) {
                LimitedProcess::Request request;
                request.program = QStringLiteral("/bin/sh");
                request.arguments = {QStringLiteral("-c"), QStringLiteral("echo a; sleep 0.1; echo b")};
                request.limits.deadlineMs = 60'000;
                QByteArray said;
                bool killed = t != 0 || read % 3 != 1;
                request.onReply = [&](QByteArrayView part) {
                    said.append(part);
                    if (!std::exchange(killed, true)) {
                        const int launcher = int(::syscall(SYS_pidfd_open, LimitedProcess::launcherProcess(), 0u));
                        ::syscall(SYS_pidfd_send_signal, launcher, SIGKILL, nullptr, 0u);
                        ::close(launcher);
                    }
                    return true;
                };
                if (LimitedProcess::run(request).exitedWith(0) && said == "a\nb\n")
                    ++answered;
            }
        });
    }
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(answered.load(), kThreads * kReads);
}

// A program started with any of its standard descriptors closed, as some launchers and services
// start programs, still starts its readers, from its first launcher and from one made again: a
// photo and a clip are read by the reader programs each time.
TEST(LimitedProcess, aProgramStartedWithoutAStandardDescriptorStartsItsReaders)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString photo = MediaFixtures::writeJpeg(folder.filePath(QStringLiteral("photo.jpg")), QSize(64, 48));
    const QString clip = MediaFixtures::writeClip(folder.filePath(QStringLiteral("clip.mp4")));
    for (const char* closed : {"0<&-", "1>&-", "2>&-", "0<&- 1>&-", "0<&- 2>&-", "1>&- 2>&-", "0<&- 1>&- 2>&-"}) {
        QProcess program;
        program.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"), QStringLiteral("exec \"$@\" ") + QLatin1StringView(closed), QStringLiteral("sh"),
                       TestFixtures::readerProbeProgram(), QStringLiteral("standard"), TestFixtures::stillReadProgram(), photo,
                       TestFixtures::mediaReadProgram(), clip});
        ASSERT_TRUE(program.waitForFinished(120'000));
        EXPECT_EQ(program.exitCode(), 0) << closed << " closed";
    }
}

// A launcher made again starts the readers' files the program found as it started, not what was
// moved over one of them since.
TEST(LimitedProcess, aLauncherMadeAgainStartsTheReaderFilesThatStoodAsTheProgramStarted)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString reader = folder.filePath(QStringLiteral("reader"));
    const QString other = folder.filePath(QStringLiteral("other"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/echo"), reader));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/false"), other));
    QProcess program;
    program.start(TestFixtures::readerProbeProgram(), {QStringLiteral("replaced"), reader, other});
    ASSERT_TRUE(program.waitForFinished(60'000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.readAllStandardOutput(), "said\n");
}

namespace {

// Where this process's launcher makes its readers' groups; empty where it may make none.
LimitedProcess::Keeper::ThreadGroups::Place groupPlace()
{
    LimitedProcess::Keeper::ThreadGroups::Place place{};
    LimitedProcess::Keeper::ThreadGroups::find(place);
    return place;
}

// Why a launcher here may make no group for its readers.
constexpr char kNoGroup[] = "this process's group (/proc/self/cgroup) is on no pids hierarchy it may make groups in "
                            "(cgroup v1: a writable pids group; v2: pids in cgroup.controllers and a writable folder, "
                            "cgroup.procs and cgroup.subtree_control)";

// Why no bound holds a reader's threads here, for a test that cannot check one.
std::string noBound()
{
    return std::string("no bound on a reader's threads can be had here: ")
        + (::geteuid() == 0 ? "as root no process limit holds" : "no user namespace of its own holds its process count")
        + ", and " + kNoGroup;
}

// A reader's group, by the folder its launcher makes groups in, from the lines of the reader's
// /proc/self/cgroup; empty when it has none.
QString readerGroup(const QByteArray& lines, const QString& folder)
{
    for (const QByteArray& line : lines.split('\n')) {
        const qsizetype at = line.lastIndexOf("/quintara-reader-");
        if (at >= 0 && (line.contains("pids") || line.startsWith("0::")))
            return folder + QString::fromUtf8(line.mid(at).trimmed());
    }
    return {};
}

// The keepers' readers running now, each by its keeper, with its group.
QList<std::pair<pid_t, QString>> readersWithGroups(const QString& folder)
{
    QList<std::pair<pid_t, QString>> found;
    for (const pid_t keeper : keepers()) {
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(keeper));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& number : children.readAll().simplified().split(' ')) {
            QFile groups(QStringLiteral("/proc/%1/cgroup").arg(QString::fromLatin1(number)));
            if (number.toInt() > 0 && groups.open(QIODevice::ReadOnly))
                found.append({keeper, readerGroup(groups.readAll(), folder)});
        }
    }
    return found;
}

// Whether a folder goes within a bound of looks: a group is removed by its keeper or launcher as
// soon as it is empty, but not by the run's end.
bool goes(const QString& folder)
{
    for (int look = 0; look < 400 && QFileInfo::exists(folder); ++look)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    return !QFileInfo::exists(folder);
}

}  // namespace

// A reader may hold only so many descriptors, and make only so many threads: by a process limit
// of its own where the kernel counts its processes apart (a user namespace of its own, for a user
// the kernel holds to it), else in a pids group of its own, on cgroup v1 or v2, where the program
// may make one; the log tells of a group that could not be had.
TEST(LimitedProcess, aReaderHoldsFewThreadsAndDescriptors)
{
    const Log::Capture log;
    const auto outcome = probe(QStringLiteral("swarm"), {.deadlineMs = 60'000});
    ASSERT_TRUE(outcome.exitedWith(0)) << int(outcome.ending);
    const auto figures = figuresOf(outcome.reply);
    EXPECT_GT(figures.value("descriptors").toInt(), 0);
    EXPECT_LE(figures.value("descriptors").toInt(), int(LimitedProcess::Keeper::kMostOpenFiles));
    const int threads = figures.value("threads").toInt();
    EXPECT_GT(threads, 0);
    const bool ownLimit = figures.value("nproc") == QByteArray::number(qulonglong(LimitedProcess::Keeper::kMostThreads));
    const bool ownGroup = figures.value("group") == "own";
    const auto place = groupPlace();
    // Where this process may make a pids group, the reader has one or a limit of its own.
    if (place.folder[0] != '\0') {
        EXPECT_TRUE(ownLimit || ownGroup) << place.folder << ": " << outcome.reply.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("threads are not bounded"))) << log.lines().join(u'\n').toStdString();
    }
    if (!ownLimit && !ownGroup)
        GTEST_SKIP() << noBound() << "; the reader made " << threads << " threads";
    EXPECT_LT(threads, int(LimitedProcess::Keeper::kMostThreads)) << outcome.reply.toStdString();
}

// A reader's group goes as the reader does, however its run ends: by the runner's stop, by its
// keeper killed (the run tried once more), or by its launcher killed (tried on the next); and a
// launcher removes no group it did not make, though it is empty and named as a reader's.
TEST(LimitedProcess, aReadersGroupGoesWithItAndNoOthers)
{
    const auto place = groupPlace();
    QString probeGroup;
    {
        const auto outcome = shell(QStringLiteral("cat /proc/self/cgroup"));
        ASSERT_TRUE(outcome.exitedWith(0)) << int(outcome.ending);
        probeGroup = readerGroup(outcome.reply, QString::fromLocal8Bit(place.folder));
    }
    if (place.folder[0] == '\0' || probeGroup.isEmpty())
        GTEST_SKIP() << (place.folder[0] == '\0' ? std::string("its readers have no groups: ") + kNoGroup
                                                 : std::string("a reader's threads are held by a process limit of its own"));
    EXPECT_TRUE(goes(probeGroup)) << probeGroup.toStdString();

    // Another launcher's, as a launcher that was killed would have left it: made as each case
    // that starts a launcher in place of the one it kills starts. Another program on the machine
    // may remove it meanwhile; a launcher that removed what it did not make would each time.
    const QString others = QString::fromLocal8Bit(place.folder) + QStringLiteral("/quintara-reader-1-1-1");
    const auto removeOthers = qScopeGuard([&others] { QDir().rmdir(others); });
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    enum class End { stopped, keeperKilled, launcherKilled };
    int othersKept = 0;
    int run = 0;
    for (const End end : {End::stopped, End::keeperKilled, End::launcherKilled, End::launcherKilled, End::launcherKilled}) {
        std::stop_source stop;
        LimitedProcess::Request request;
        request.program = QStringLiteral("/bin/sh");
        // Tried again, it says more than it said before, which is handed on.
        const QString tried = folder.filePath(QStringLiteral("tried-%1").arg(run++));
        request.arguments = {QStringLiteral("-c"),
                             QStringLiteral("echo up; if [ -e \"$1\" ]; then echo again; else : > \"$1\"; fi; exec sleep 60"),
                             QStringLiteral("sh"), tried};
        request.limits.deadlineMs = 60'000;
        request.stop = stop.get_token();
        if (end == End::launcherKilled)
            ASSERT_TRUE(QDir().mkpath(others)) << others.toStdString();
        QStringList groups;
        request.onReply = [&](QByteArrayView) {
            // Its keeper runs one reader: the shell, which has said its word before it sleeps.
            const auto running = readersWithGroups(QString::fromLocal8Bit(place.folder));
            for (const auto& [keeper, group] : running)
                if (!groups.contains(group))
                    groups.append(group);
            if (groups.size() > 1 || end == End::stopped || running.size() != 1) {
                stop.request_stop();
            } else if (end == End::keeperKilled) {
                ::kill(running.first().first, SIGKILL);
            } else {
                const int launcher = int(::syscall(SYS_pidfd_open, LimitedProcess::launcherProcess(), 0u));
                ::syscall(SYS_pidfd_send_signal, launcher, SIGKILL, nullptr, 0u);
                ::close(launcher);
            }
            return true;
        };
        EXPECT_EQ(LimitedProcess::run(request).ending, LimitedProcess::Ending::cancelled) << int(end);
        if (end == End::launcherKilled && QFileInfo::exists(others))
            ++othersKept;
        EXPECT_EQ(groups.size(), end == End::stopped ? 1 : 2) << int(end);
        for (const QString& group : groups) {
            EXPECT_FALSE(group.isEmpty()) << int(end);
            EXPECT_TRUE(goes(group)) << int(end) << ": " << group.toStdString();
        }
    }
    EXPECT_GT(othersKept, 0) << "a launcher removed a group it did not make";
}

// A reader whose group cannot be had runs held by its other limits, and the log says so: here
// its group's name is taken before its keeper can make it.
TEST(LimitedProcess, aReaderWhoseGroupCannotBeHadIsToldInTheLog)
{
    const auto place = groupPlace();
    QString group;
    LimitedProcess::Request request;
    request.program = QStringLiteral("/bin/sh");
    request.arguments = {QStringLiteral("-c"), QStringLiteral("echo up; exec sleep 60")};
    std::stop_source stop;
    request.stop = stop.get_token();
    request.onReply = [&](QByteArrayView) {
        for (const auto& [keeper, its] : readersWithGroups(QString::fromLocal8Bit(place.folder)))
            group = its;
        stop.request_stop();
        return true;
    };
    LimitedProcess::run(request);
    if (place.folder[0] == '\0' || group.isEmpty())
        GTEST_SKIP() << (place.folder[0] == '\0' ? std::string("its readers have no groups: ") + kNoGroup
                                                 : std::string("a reader's threads are held by a process limit of its own"));
    // "…-<count>": the next order's is the count after it.
    const qsizetype dash = group.lastIndexOf(u'-');
    const QString next = group.left(dash + 1) + QString::number(group.mid(dash + 1).toULong() + 1);
    ASSERT_TRUE(QDir().mkdir(next)) << next.toStdString();
    const auto removeNext = qScopeGuard([&next] { QDir().rmdir(next); });
    const Log::Capture log;
    const auto outcome = shell(QStringLiteral("echo up"));
    EXPECT_TRUE(outcome.exitedWith(0)) << int(outcome.ending);
    EXPECT_TRUE(log.contains(QStringLiteral("Quintara: sh's threads are not bounded: its group of processes could not be made ("
                                            "File exists).")))
        << log.lines().join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(next)) << "a group the launcher did not make was removed";
}

// Where a launcher makes its readers' groups, from what this process's /proc/self/cgroup and
// /proc/self/mountinfo say: the pids controller's own hierarchy where one holds it, else the
// unified one (cgroup v2), through the mount whose root holds the group.
TEST(LimitedProcess, findsTheGroupItsReadersGroupsAreMadeIn)
{
    const QByteArray hybrid =
        "24 1 0:21 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw,mode=755\n"
        "25 24 0:22 / /sys/fs/cgroup/unified rw,relatime shared:4 - cgroup2 cgroup2 rw\n"
        "26 24 0:23 / /sys/fs/cgroup/systemd rw,relatime - cgroup cgroup rw,xattr,name=systemd\n"
        "27 24 0:24 / /sys/fs/cgroup/cpu,pids rw,relatime shared:9 - cgroup cgroup rw,cpu,pids\n";
    const QByteArray unified = "30 1 0:26 / /sys/fs/cgroup rw,nosuid - cgroup2 cgroup2 rw,nsdelegate\n";
    struct Case {
        const char* what;
        QByteArray cgroups;
        QByteArray mounts;
        const char* folder;  // null: none
        bool unified;
    };
    const Case cases[] = {
        {"v1 at its root", "3:cpu,pids:/\n1:name=systemd:/\n0::/\n", hybrid, "/sys/fs/cgroup/cpu,pids", false},
        {"v1 below it", "3:cpu,pids:/user.slice/a b\n0::/user.slice\n", hybrid, "/sys/fs/cgroup/cpu,pids/user.slice/a b", false},
        {"no v1 hierarchy with pids", "1:name=systemd:/\n0::/\n", hybrid.first(hybrid.indexOf("27 24")),
         "/sys/fs/cgroup/unified", true},
        {"v2", "0::/user.slice/user-1000.slice/user@1000.service/app.slice/quintara.scope\n", unified,
         "/sys/fs/cgroup/user.slice/user-1000.slice/user@1000.service/app.slice/quintara.scope", true},
        {"v2 in a namespace of its own", "0::/\n", unified, "/sys/fs/cgroup", true},
        {"v2 through a mount of a group", "0::/docker/c1/inner\n",
         "40 1 0:26 /docker/c1 /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n", "/sys/fs/cgroup/inner", true},
        {"v2 outside every mount", "0::/docker/c2\n", "40 1 0:26 /docker/c1 /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n",
         nullptr, true},
        {"v2 at a point with a space", "0::/a\n", "41 1 0:26 / /mnt/c\\040g rw shared:1 - cgroup2 none rw\n", "/mnt/c g/a",
         true},
        {"no groups", "", unified, nullptr, false},
    };
    for (const Case& c : cases) {
        QByteArray cgroups = c.cgroups;
        QByteArray mounts = c.mounts;
        LimitedProcess::Keeper::ThreadGroups::Place place{};
        const bool found = LimitedProcess::Keeper::ThreadGroups::locate(cgroups.data(), mounts.data(), place);
        EXPECT_EQ(found, c.folder != nullptr) << c.what;
        EXPECT_EQ(std::string(place.folder), std::string(c.folder ? c.folder : "")) << c.what;
        if (found)
            EXPECT_EQ(place.unified, c.unified) << c.what;
    }
}
