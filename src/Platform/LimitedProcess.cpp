#include "Platform/LimitedProcess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>
#include <optional>
#include <vector>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <linux/sched.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace LimitedProcess {

namespace {

constexpr qsizetype kReadChunk = 64 * 1024;

// The keeper's code after it has let go of the program's memory (below) keeps its locals on its
// own stack: a sanitizer would keep some in blocks of its own, which the keeper lets go of too.
#define QUINTARA_KEEPER_CODE [[gnu::no_sanitize_address]]
// Without a descriptor that tells of the child's end, the child is looked at this often.
constexpr int kLookStepMs = 20;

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

// Between fork and exec only calls that are safe in a signal handler may run; the same holds
// for the whole life of the keeper below, a copy of this program made while other threads ran.
void closeFrom(int first, int last)
{
    if (first > last)
        return;
    if (::syscall(SYS_close_range, unsigned(first), unsigned(last), 0u) == 0)
        return;
    rlimit open{};
    const int top = ::getrlimit(RLIMIT_NOFILE, &open) == 0 && open.rlim_cur != RLIM_INFINITY ? int(open.rlim_cur) : 65536;
    for (int fd = first; fd <= std::min(last, top); ++fd)
        ::close(fd);
}

// Every descriptor above 2 goes but the three named.
void closeAllBut(std::array<int, 3> kept)
{
    std::sort(kept.begin(), kept.end());
    int from = 3;
    for (const int fd : kept) {
        closeFrom(from, fd - 1);
        from = std::max(from, fd + 1);
    }
    closeFrom(from, int(~0u >> 1));
}

QUINTARA_KEEPER_CODE void writeWhole(int fd, const void* data, size_t size)
{
    const char* from = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t done = ::syscall(SYS_write, fd, from, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return;
        from += done;
        size -= size_t(done);
    }
}

// This process, as a descriptor that a child can ask whether it has ended: in a namespace of
// its own a child sees no parent's number to compare. Opened once, before any child.
int programDescriptor()
{
    static const int fd = int(::syscall(SYS_pidfd_open, ::getpid(), 0u));
    return fd;
}

bool programHasEnded(int parent, bool ownNamespace)
{
    if (!ownNamespace)
        return ::getppid() != parent;
    pollfd ended{programDescriptor(), POLLIN, 0};
    return ended.fd >= 0 && ::poll(&ended, 1, 0) > 0;
}

// Kills what the reader left behind: orphans come to the keeper, which is their subreaper, and
// each killed one hands its own children on to it, until none is left.
QUINTARA_KEEPER_CODE void endOrphans()
{
    for (;;) {
        const int listed = int(::syscall(SYS_openat, AT_FDCWD, "/proc/thread-self/children", O_RDONLY | O_CLOEXEC));
        if (listed < 0)
            break;
        char numbers[4096];
        const ssize_t got = ::syscall(SYS_read, listed, numbers, sizeof numbers - 1);
        ::syscall(SYS_close, listed);
        if (got <= 0)
            break;
        long pid = 0;
        for (ssize_t i = 0; i <= got; ++i) {
            if (i < got && numbers[i] >= '0' && numbers[i] <= '9') {
                pid = pid * 10 + (numbers[i] - '0');
            } else if (pid > 0) {
                ::syscall(SYS_kill, pid, SIGKILL);
                pid = 0;
            }
        }
        while (::syscall(SYS_wait4, -1, nullptr, 0, nullptr) < 0 && errno == EINTR) {
        }
    }
    while (::syscall(SYS_wait4, -1, nullptr, WNOHANG, nullptr) > 0) {
    }
}

struct ChildPlan {
    const Request* request;
    const char* path;
    char* const* argv;
    int input;
    int output;
    int status;   // the reader's exec failure, else closed at its exec
    int ending;   // the reader's wait status, from the keeper
    int endRequest;  // readable or closed when the runner has done with the reader
    pid_t parent;
    uid_t user;
    gid_t group;
    bool ownNamespace;
    bool ownUsers;
};

// "id id 1": the one id, mapped to itself. No allocation, no locale.
size_t mapLine(char* into, unsigned long id)
{
    char digits[24];
    size_t count = 0;
    do {
        digits[count++] = char('0' + id % 10);
        id /= 10;
    } while (id > 0);
    size_t at = 0;
    for (int twice = 0; twice < 2; ++twice) {
        for (size_t i = count; i > 0; --i)
            into[at++] = digits[i - 1];
        into[at++] = ' ';
    }
    into[at++] = '1';
    into[at++] = '\n';
    return at;
}

bool writeFile(const char* path, const char* text, size_t size)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool whole = ::write(fd, text, size) == ssize_t(size);
    ::close(fd);
    return whole;
}

// In a user namespace of its own the child is still its user: its files, and its name in them.
void keepOwnIds(uid_t user, gid_t group)
{
    char line[64];
    writeFile("/proc/self/uid_map", line, mapLine(line, user));
    writeFile("/proc/self/setgroups", "deny", 4);
    writeFile("/proc/self/gid_map", line, mapLine(line, group));
}

[[noreturn]] void becomeReader(const ChildPlan& plan)
{
    // Its keeper waits, suspended, until it has exec'd: no keeper can end before this is set.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A group of its own, which its keeper ends without ending itself.
    ::setpgid(0, 0);
    sigset_t all;
    sigemptyset(&all);
    ::sigprocmask(SIG_SETMASK, &all, nullptr);
    ::signal(SIGXCPU, SIG_DFL);
    ::signal(SIGPIPE, SIG_DFL);
    const rlim_t seconds = rlim_t(plan.request->limits.processorSeconds);
    const rlimit processor{seconds, seconds + 1};
    const rlimit space{rlim_t(plan.request->limits.addressSpaceBytes), rlim_t(plan.request->limits.addressSpaceBytes)};
    const rlimit noCore{0, 0};
    int failure = 0;
    if (::setrlimit(RLIMIT_CPU, &processor) != 0 || ::setrlimit(RLIMIT_AS, &space) != 0
        || ::setrlimit(RLIMIT_CORE, &noCore) != 0)
        failure = errno ? errno : EPERM;
    if (failure == 0) {
        ::close(plan.ending);
        ::execv(plan.path, plan.argv);
        failure = errno;
    }
    writeWhole(plan.status, &failure, sizeof failure);
    ::_exit(127);
}

QUINTARA_KEEPER_CODE uintptr_t readHex(const char* line, size_t length, size_t& at)
{
    uintptr_t value = 0;
    for (; at < length; ++at) {
        const char c = line[at];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            break;
        value = value * 16 + uintptr_t(digit);
    }
    return value;
}

// Whether one line of /proc/self/maps is a writable private mapping of no file (the heap, a
// buffer, a thread's stack), and where it lies.
QUINTARA_KEEPER_CODE bool anonymousWritable(const char* line, size_t length, uintptr_t& start, uintptr_t& end, bool& ofAFile)
{
    size_t at = 0;
    start = readHex(line, length, at);
    ++at;
    end = readHex(line, length, at);
    ++at;
    if (at + 4 > length)
        return false;
    const bool writablePrivate = line[at] == 'r' && line[at + 1] == 'w' && line[at + 3] == 'p';
    // offset, device, inode: a file's inode is not 0
    int field = 0;
    size_t inode = 0;
    for (at += 4; at < length && field < 3; ++at) {
        if (line[at] == ' ' && line[at + 1] != ' ') {
            ++field;
            if (field == 3)
                inode = at + 1;
        }
    }
    ofAFile = inode == 0 || !(line[inode] == '0' && (inode + 1 >= length || line[inode + 1] == ' '));
    if (ofAFile)
        return false;
    // Named ones ([heap], [stack], the kernel's) are kept: the heap holds the C library's and
    // the dynamic linker's own books.
    for (size_t i = inode; i < length; ++i)
        if (line[i] == '[')
            return false;
    return writablePrivate;
}

// The keeper is a copy of the program made by fork, and every page the program writes while
// the keeper lives would be copied for it: a render rewriting its frames beside a reader of ten
// seconds would hold them twice. The keeper lets go of the large blocks it shares (buffers,
// arenas, other threads' stacks) but its own stack and thread block; those would read as zeros
// from then on, so it calls nothing that could look into them: no function not yet bound, only
// the kernel through syscall(), bound before. What lies right after a library (its data past
// its file) and the named mappings are kept.
QUINTARA_KEEPER_CODE void letGoOfProgramMemory()
{
    constexpr uintptr_t kLargeBytes = uintptr_t(1) << 20;
    const uintptr_t stack = uintptr_t(__builtin_frame_address(0));
    const uintptr_t thread = uintptr_t(__builtin_thread_pointer());
    ::syscall(SYS_getpid);
    const int maps = int(::syscall(SYS_openat, AT_FDCWD, "/proc/self/maps", O_RDONLY | O_CLOEXEC));
    if (maps < 0)
        return;
    char buffer[8192];
    size_t held = 0;
    uintptr_t fileEnd = 0;
    for (;;) {
        const ssize_t got = ::syscall(SYS_read, maps, buffer + held, sizeof buffer - held);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        held += size_t(got);
        size_t from = 0;
        for (size_t i = 0; i < held; ++i) {
            if (buffer[i] != '\n')
                continue;
            uintptr_t start = 0, end = 0;
            bool ofAFile = false;
            if (anonymousWritable(buffer + from, i - from, start, end, ofAFile) && end - start >= kLargeBytes
                && start != fileEnd && !(stack >= start && stack < end) && !(thread >= start && thread < end))
                ::syscall(SYS_madvise, start, end - start, MADV_DONTNEED);
            if (ofAFile)
                fileEnd = end;
            from = i + 1;
        }
        if (from == 0 && held == sizeof buffer)
            from = held;  // a line longer than the buffer: no mapping of ours
        // By hand: a call to memmove could be one not yet bound.
        volatile char* const into = buffer;
        for (size_t i = from; i < held; ++i)
            into[i - from] = buffer[i];
        held -= from;
    }
    ::syscall(SYS_close, maps);
}

// The runner's child is a keeper, not the reader: it starts the reader, waits for it, ends it
// when the runner has done with it or has gone, ends what the reader left behind and tells the
// runner how the reader ended. In a process namespace of its own the keeper is its first
// process, whose end the kernel makes the end of every process in it, so nothing the reader
// starts outlives the keeper however it hides; and the reader is not that first process, which
// the kernel spares the signals it sends itself and its own processor limit's warning. Without
// a namespace the keeper is the subreaper of all the reader leaves, and ends each. The keeper
// dies with the program (in a namespace, by the parent-death signal; without one, it sees the
// program's end of the runner's pipe close, and ends the reader first), and the reader with it.
QUINTARA_KEEPER_CODE [[noreturn]] void becomeKeeper(const ChildPlan& plan)
{
    // What it needs once it has let go of the program's memory, where the plan may lie.
    const int ending = plan.ending;
    const int endRequest = plan.endRequest;
    const bool ownNamespace = plan.ownNamespace;
    if (plan.ownNamespace) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (programHasEnded(plan.parent, plan.ownNamespace))
            ::_exit(127);
    }
    if (plan.ownUsers)
        keepOwnIds(plan.user, plan.group);
    ::setsid();
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    ::signal(SIGCHLD, SIG_DFL);
    int failure = 0;
    if (::dup2(plan.input, 0) < 0 || ::dup2(plan.output, 1) < 0)
        failure = errno ? errno : EBADF;
    if (failure != 0) {
        writeWhole(plan.status, &failure, sizeof failure);
        ::_exit(127);
    }
    closeAllBut({plan.status, plan.ending, plan.endRequest});
    const pid_t reader = ::vfork();
    if (reader == 0)
        becomeReader(plan);
    ::close(0);
    ::close(1);
    if (reader < 0) {
        failure = errno;
        writeWhole(plan.status, &failure, sizeof failure);
        ::_exit(127);
    }
    ::close(plan.status);
    letGoOfProgramMemory();

    // Its number stays the reader's, and names its group, until it is reaped here.
    const int readerEnded = int(::syscall(SYS_pidfd_open, reader, 0u));
    int status = 0;
    bool told = false;
    for (bool ended = false; !ended;) {
        pollfd watched[2];
        watched[0].fd = told ? -1 : endRequest;
        watched[0].events = POLLIN;
        watched[0].revents = 0;
        watched[1].fd = readerEnded;
        watched[1].events = POLLIN;
        watched[1].revents = 0;
        timespec step{0, long(kLookStepMs) * 1'000'000};
        ::syscall(SYS_ppoll, watched, readerEnded >= 0 ? 2 : 1, readerEnded >= 0 ? nullptr : &step, nullptr, 0);
        if (!told && (watched[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            told = true;
            ::syscall(SYS_kill, -reader, SIGKILL);
            ::syscall(SYS_kill, reader, SIGKILL);
        }
        for (;;) {
            int seen = 0;
            const pid_t gone = pid_t(::syscall(SYS_wait4, -1, &seen, WNOHANG, nullptr));
            if (gone < 0 && errno == EINTR)
                continue;
            if (gone <= 0)
                break;
            if (gone == reader) {
                status = seen;
                ended = true;
                // Reaped: its number may be another's from now on.
                break;
            }
        }
    }
    if (!ownNamespace)
        endOrphans();
    writeWhole(ending, &status, sizeof status);
    ::syscall(SYS_exit_group, 0);
    __builtin_unreachable();
}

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

// A copy of this process, as fork() makes one, told of by a descriptor.
Started startChild(ChildPlan plan)
{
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
            becomeKeeper(plan);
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
        becomeKeeper(plan);
    if (pid < 0)
        return {};
    return {pid, int(::syscall(SYS_pidfd_open, pid, 0u)), false};
}

}  // namespace

Outcome run(const Request& request)
{
    Outcome outcome;
    const QByteArray path = request.program.toLocal8Bit();
    QList<QByteArray> arguments{path};
    for (const QString& argument : request.arguments)
        arguments.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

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

    programDescriptor();
    const Started started = startChild(ChildPlan{&request, path.constData(), argv.data(), inputTheirs.fd,
                                                 outputTheirs.fd, statusTheirs.fd, endingTheirs.fd, endTheirs.fd, ::getpid(), ::geteuid(),
                                                 ::getegid(), false, false});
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
        writeWhole(stopped.fd, &one, sizeof one);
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
}

}  // namespace LimitedProcess
