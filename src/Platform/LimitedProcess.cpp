#include "Platform/LimitedProcess.h"

#include "Platform/LimitedProcessKeeper.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <limits>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <alloca.h>
#include <fcntl.h>
#include <linux/sched.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace LimitedProcess {

namespace {

using Keeper::ChildPlan;
using Keeper::kLookStepMs;

constexpr qsizetype kReadChunk = 64 * 1024;
// The most the child's path, arguments and environment may take on the runner's stack; more, and
// the child is given the whole program, as fork gives it.
constexpr size_t kMostOnStack = 256 * 1024;

std::mutex& childStarts()
{
    static std::mutex one;
    return one;
}

// While it lives, the program's large blocks are left out of the copies it makes of itself; the
// child's plan lies on this thread's stack, which is kept. A copy shares every page of the
// program and the kernel write-protects them all to copy them on write: a render took a fault on
// every page of its frames and its encoder's pictures that it wrote after each reader started,
// 600,000 in a 27 s film (1.7 s of processor time in the kernel), and copying the page tables of
// all those blocks held up every thread's faults meanwhile. The keeper, all that the copy runs,
// needs only its own stack and the libraries' data, every function it calls having been bound as
// the program started (it is linked so). One at a time: a second one would leave out the first's
// stack.
class LeanCopy {
public:
    LeanCopy()
        : m_held(childStarts())
    {
#if !defined(__SANITIZE_ADDRESS__)
        // (A sanitizer's own blocks, its shadow among them, are what its checks in the copy read.)
        Keeper::forEachLargeBlock(
            [](uintptr_t start, uintptr_t end, void* context) {
                if (::madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTFORK) == 0)
                    static_cast<std::vector<Block>*>(context)->push_back({start, end});
            },
            &m_marked);
#endif
    }
    LeanCopy(const LeanCopy&) = delete;
    LeanCopy& operator=(const LeanCopy&) = delete;
    ~LeanCopy()
    {
        for (const Block& block : m_marked)
            ::madvise(reinterpret_cast<void*>(block.start), block.end - block.start, MADV_DOFORK);
    }

private:
    struct Block {
        uintptr_t start;
        uintptr_t end;
    };
    std::unique_lock<std::mutex> m_held;
    std::vector<Block> m_marked;
};

// The child's path, arguments and environment (`environment` read once: another thread may set
// a variable meanwhile), laid out in one block: counted first (`into` null), then copied there.
struct ChildWords {
    const char* path = nullptr;
    char** argv = nullptr;
    char** envp = nullptr;
};

size_t layOut(char* into, const QList<QByteArray>& arguments,
              const std::vector<std::string_view>& environment, ChildWords& words)
{
    char** const pointers = reinterpret_cast<char**>(into);
    size_t pointer = 0;
    size_t at = (size_t(arguments.size()) + environment.size() + 2) * sizeof(char*);  // with each list's end
    const auto place = [&](const char* text, size_t length) {
        if (into) {
            std::memcpy(into + at, text, length);
            into[at + length] = '\0';
            pointers[pointer] = into + at;
        }
        ++pointer;
        at += length + 1;
    };
    const auto end = [&] {
        if (into)
            pointers[pointer] = nullptr;
        ++pointer;
    };
    for (const QByteArray& argument : arguments)
        place(argument.constData(), size_t(argument.size()));
    end();
    for (const std::string_view variable : environment)
        place(variable.data(), variable.size());
    end();
    if (into)
        words = {pointers[0], pointers, pointers + arguments.size() + 1};
    return at;
}

struct Descriptor {
    int fd = -1;
    Descriptor() = default;
    explicit Descriptor(int value) : fd(value) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { reset(); }
    void reset()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

bool setNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

double secondsOf(const timeval& time)
{
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

// The namespaces a child is given: a process namespace, so that nothing it starts outlives it,
// and a network of its own with nothing in it. Without privileges they come inside a user
// namespace; a kernel that refuses them all is asked no more.
std::atomic<int> namespaceTurn{0};
constexpr std::array kNamespaceChoices{
    quint64(CLONE_NEWPID | CLONE_NEWNET),
    quint64(CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNET),
    quint64(CLONE_NEWUSER | CLONE_NEWPID),
};

struct Started {
    pid_t pid = -1;
    int pidfd = -1;
    bool ownNamespace = false;
};

// A copy of this process, as fork() makes one, told of by a descriptor; `lean`: but for the
// large blocks the child has no use for, its plan's words all being on this thread's stack.
Started startChild(ChildPlan plan, bool lean)
{
    std::optional<LeanCopy> leanCopy;
    if (lean)
        leanCopy.emplace();
    for (int turn = namespaceTurn.load(); turn <= int(kNamespaceChoices.size()); ++turn) {
        const bool inNamespace = turn < int(kNamespaceChoices.size());
        int pidfd = -1;
        clone_args arguments{};
        arguments.flags = CLONE_PIDFD | (inNamespace ? kNamespaceChoices[size_t(turn)] : 0);
        arguments.pidfd = quint64(reinterpret_cast<uintptr_t>(&pidfd));
        arguments.exit_signal = SIGCHLD;
        const long pid = ::syscall(SYS_clone3, &arguments, sizeof arguments);
        if (pid == 0) {
            plan.ownNamespace = inNamespace;
            plan.ownUsers = inNamespace && (kNamespaceChoices[size_t(turn)] & CLONE_NEWUSER) != 0;
            Keeper::becomeKeeper(plan);
        }
        if (pid > 0)
            return {pid_t(pid), pidfd, inNamespace};
        const int why = errno;
        if (why == ENOSYS)
            break;
        if (!inNamespace)
            return {};
        // What the kernel or its policy refuses, it refuses again; a namespace count at its
        // limit is the moment's.
        if (why == EPERM || why == EINVAL || why == EACCES) {
            int seen = turn;
            namespaceTurn.compare_exchange_strong(seen, turn + 1);
        } else if (why != ENOSPC && why != EUSERS) {
            return {};
        }
    }
    // A kernel without clone3.
    const pid_t pid = ::fork();
    if (pid == 0)
        Keeper::becomeKeeper(plan);
    if (pid < 0)
        return {};
    return {pid, int(::syscall(SYS_pidfd_open, pid, 0u)), false};
}

}  // namespace

std::unique_lock<std::mutex> holdChildStarts()
{
    return std::unique_lock(childStarts());
}

Outcome run(const Request& request)
{
    Outcome outcome;
    const QByteArray path = request.program.toLocal8Bit();
    QList<QByteArray> arguments{path};
    for (const QString& argument : request.arguments)
        arguments.push_back(argument.toLocal8Bit());
    // The child's words go on this thread's stack, which its copy keeps; beyond what fits, it is
    // given the whole program and reads them where they are.
    std::vector<std::string_view> environment;
    for (char* const* variable = environ; variable && *variable; ++variable)
        environment.emplace_back(*variable);
    ChildWords words;
    const size_t wordBytes = layOut(nullptr, arguments, environment, words);
    const bool lean = wordBytes <= kMostOnStack;
    std::vector<char*> argv;
    if (lean) {
        // Pointers first, aligned as alloca aligns.
        layOut(static_cast<char*>(alloca(wordBytes)), arguments, environment, words);
    } else {
        for (QByteArray& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        words = {path.constData(), argv.data(), environ};
    }

    // Its standard input is a socket, so a child that stops reading costs an error here and
    // never a SIGPIPE to the whole program.
    int inputPair[2];
    int outputPipe[2];
    int statusPipe[2];
    int endingPipe[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, inputPair) != 0)
        return outcome;
    Descriptor inputOurs(inputPair[0]), inputTheirs(inputPair[1]);
    if (::pipe2(outputPipe, O_CLOEXEC) != 0)
        return outcome;
    Descriptor outputOurs(outputPipe[0]), outputTheirs(outputPipe[1]);
    if (::pipe2(statusPipe, O_CLOEXEC) != 0)
        return outcome;
    Descriptor statusOurs(statusPipe[0]), statusTheirs(statusPipe[1]);
    if (::pipe2(endingPipe, O_CLOEXEC) != 0)
        return outcome;
    Descriptor endingOurs(endingPipe[0]), endingTheirs(endingPipe[1]);
    int endPipe[2];
    if (::pipe2(endPipe, O_CLOEXEC) != 0)
        return outcome;
    Descriptor endTheirs(endPipe[0]), endOurs(endPipe[1]);
    Descriptor stopped(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (stopped.fd < 0)
        return outcome;

    Keeper::programDescriptor();
    const Started started = startChild(
        ChildPlan{rlim_t(request.limits.processorSeconds), rlim_t(request.limits.addressSpaceBytes), words.path,
                  words.argv, words.envp, inputTheirs.fd, outputTheirs.fd, statusTheirs.fd, endingTheirs.fd,
                  endTheirs.fd, ::getpid(), ::geteuid(), ::getegid(), false, false},
        lean);
    const pid_t child = started.pid;
    if (child < 0)
        return outcome;
    Descriptor childEnded(started.pidfd);

    inputTheirs.reset();
    outputTheirs.reset();
    statusTheirs.reset();
    endingTheirs.reset();
    endTheirs.reset();
    int execFailure = 0;
    ssize_t told;
    do
        told = ::read(statusOurs.fd, &execFailure, sizeof execFailure);
    while (told < 0 && errno == EINTR);
    statusOurs.reset();

    bool weKilled = false;
    // Its keeper ends the reader and what it left, and then itself; in a namespace of its own,
    // its own end ends them all at once.
    const auto killGroup = [&] {
        weKilled = true;
        endOurs.reset();
        if (started.ownNamespace)
            ::kill(child, SIGKILL);
    };
    rusage usage{};
    int keeperStatus = 0;
    // Waits without reaping first, so the group is ended while its leader's number is still ours.
    const auto reap = [&](bool block) {
        siginfo_t info{};
        int waited;
        do
            waited = ::waitid(P_PID, id_t(child), &info, WEXITED | WNOWAIT | (block ? 0 : WNOHANG));
        while (waited != 0 && errno == EINTR);
        if (waited != 0 || info.si_pid == 0)
            return false;
        ::kill(-child, SIGKILL);
        while (::wait4(child, &keeperStatus, 0, &usage) < 0 && errno == EINTR) {
        }
        return true;
    };
    if (told > 0) {
        endOurs.reset();
        reap(true);
        return outcome;
    }

    setNonBlocking(inputOurs.fd);
    setNonBlocking(outputOurs.fd);
    qsizetype written = 0;
    if (request.input.isEmpty())
        ::shutdown(inputOurs.fd, SHUT_WR);
    QByteArray chunk(kReadChunk, Qt::Uninitialized);
    std::optional<Ending> ours;
    const QDeadlineTimer deadline(request.limits.deadlineMs);
    bool reaped = false;
    const std::stop_callback tellStop(request.stop, [&stopped] {
        const quint64 one = 1;
        [[maybe_unused]] const ssize_t told = ::write(stopped.fd, &one, sizeof one);
    });

    // Whatever it said; false when it said more than a reply may hold, or was refused.
    const auto readReply = [&] {
        while (outputOurs.fd >= 0) {
            const ssize_t got = ::read(outputOurs.fd, chunk.data(), size_t(chunk.size()));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return true;  // nothing more for now
            if (got == 0) {
                outputOurs.reset();
                return true;
            }
            const QByteArrayView said(chunk.constData(), got);
            if (request.onReply) {
                if (!request.onReply(said))
                    return false;
            } else {
                if (outcome.reply.size() + got > request.maxReplyBytes)
                    return false;
                outcome.reply.append(said);
            }
        }
        return true;
    };

    while (!reaped) {
        if (request.stop.stop_requested()) {
            ours = Ending::cancelled;
            break;
        }
        if (deadline.hasExpired()) {
            ours = Ending::deadline;
            break;
        }
        pollfd watched[4];
        nfds_t count = 0;
        watched[count++] = {stopped.fd, POLLIN, 0};
        if (childEnded.fd >= 0)
            watched[count++] = {childEnded.fd, POLLIN, 0};
        if (outputOurs.fd >= 0)
            watched[count++] = {outputOurs.fd, POLLIN, 0};
        if (inputOurs.fd >= 0 && written < request.input.size())
            watched[count++] = {inputOurs.fd, POLLOUT, 0};
        const qint64 left = deadline.remainingTime() + 1;
        const qint64 wait = childEnded.fd >= 0 ? left : std::min<qint64>(kLookStepMs, left);
        ::poll(watched, count, int(std::min<qint64>(wait, std::numeric_limits<int>::max())));
        if (written < request.input.size() && inputOurs.fd >= 0) {
            const ssize_t sent = ::send(inputOurs.fd, request.input.constData() + written,
                                        size_t(request.input.size() - written), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent > 0) {
                written += sent;
                if (written == request.input.size())
                    ::shutdown(inputOurs.fd, SHUT_WR);
            } else if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                inputOurs.reset();  // it stopped reading; what it says of that is its reply
            }
        }
        if (!readReply()) {
            ours = Ending::replyRefused;
            break;
        }
        reaped = reap(false);
    }
    if (ours) {
        killGroup();
        reap(true);
    } else {
        // It has gone; what it wrote before it went is still in the pipe.
        setNonBlocking(outputOurs.fd);
        if (!readReply())
            ours = Ending::replyRefused;
    }

    // How the reader ended, as its keeper saw it; a keeper that could not tell is the reader.
    int status = keeperStatus;
    int readerStatus = 0;
    setNonBlocking(endingOurs.fd);
    if (::read(endingOurs.fd, &readerStatus, sizeof readerStatus) == ssize_t(sizeof readerStatus))
        status = readerStatus;

    outcome.processorSeconds = secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
    if (ours) {
        outcome.ending = *ours;
        outcome.reply.clear();
    } else if (WIFEXITED(status)) {
        outcome.exitCode = WEXITSTATUS(status);
        outcome.ending = outcome.exitCode == kOutOfMemoryExit ? Ending::memoryLimit : Ending::exited;
    } else if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        // Past its soft limit the kernel sends SIGXCPU, past the hard one a second later SIGKILL.
        const bool processor = signal == SIGXCPU
            || (signal == SIGKILL && !weKilled && outcome.processorSeconds >= request.limits.processorSeconds);
        outcome.ending = processor ? Ending::processorLimit : Ending::crashed;
    } else {
        outcome.ending = Ending::crashed;
    }
    if (outcome.ending != Ending::exited)
        outcome.reply.clear();
    return outcome;
}

namespace {

// The folder this program was started from. Taken once, when the program starts: after an
// upgrade has replaced the program's file, /proc/self/exe names a file that is gone, while the
// readers beside the new one are where they were.
const QString& programFolder()
{
    static const QString folder = [] {
        QByteArray target(4096, Qt::Uninitialized);
        const ssize_t length = ::readlink("/proc/self/exe", target.data(), size_t(target.size()));
        if (length <= 0 || length >= target.size())
            return QString();
        target.truncate(length);
        static constexpr QByteArrayView kGone = " (deleted)";
        if (target.endsWith(kGone) && ::access(target.constData(), F_OK) != 0)
            target.chop(kGone.size());
        return QFileInfo(QFile::decodeName(target)).absolutePath();
    }();
    return folder;
}

[[maybe_unused]] const bool programFolderTakenAtStart = !programFolder().isNull();

}  // namespace

QString ReaderProgram::path() const
{
    {
        const std::lock_guard lock(m_turn);
        if (!m_named.isEmpty())
            return m_named;
    }
    return programFolder() + u'/' + m_fileName;
}

std::optional<Failure> failureOf(const Outcome& outcome, const Subject& subject)
{
    const auto failure = [&](QString reason) { return Failure{outcome.ending, std::move(reason)}; };
    switch (outcome.ending) {
    case Ending::exited:
        return std::nullopt;
    case Ending::processorLimit:
        return failure(QStringLiteral("%1 it takes more work than any %2 needs").arg(subject.doing, subject.inputs));
    case Ending::memoryLimit:
        return failure(QStringLiteral("%1 it takes more memory than any %2 needs").arg(subject.doing, subject.inputs));
    case Ending::deadline:
        return failure(QStringLiteral("%1 it took too long").arg(subject.doing));
    case Ending::crashed:
        return failure(QStringLiteral("%1 stopped on it").arg(subject.reader));
    case Ending::replyRefused:
        return failure(QStringLiteral("%1 gave no usable answer").arg(subject.reader));
    case Ending::cancelled:
        return failure({});
    case Ending::notStarted:
        return failure(QStringLiteral("%1 %2 could not be started").arg(subject.reader, subject.program));
    }
    return failure(QStringLiteral("%1 stopped on it").arg(subject.reader));
}

void ReaderProgram::use(const QString& path)
{
    const std::lock_guard lock(m_turn);
    m_named = path;
}

void exitWhenOutOfMemory()
{
    std::set_new_handler([] { ::_exit(kOutOfMemoryExit); });
    // Qt's containers throw when their memory is refused; that is the address space limit too.
    std::set_terminate([] {
        const std::exception_ptr current = std::current_exception();
        try {
            if (current)
                std::rethrow_exception(current);
        } catch (const std::bad_alloc&) {
            ::_exit(kOutOfMemoryExit);
        } catch (...) {
        }
        std::abort();
    });
}

}  // namespace LimitedProcess
