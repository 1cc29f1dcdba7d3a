#include "Platform/LimitedProcessKeeper.h"

#include <algorithm>
#include <array>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// The keeper's code after it has let go of the program's memory (below) keeps its locals on its
// own stack: a sanitizer would keep some in blocks of its own, which the keeper lets go of too.
#define QUINTARA_KEEPER_CODE [[gnu::no_sanitize_address]]

namespace LimitedProcess::Keeper {

namespace {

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
    const rlimit processor{plan.processorSeconds, plan.processorSeconds + 1};
    const rlimit space{plan.addressSpaceBytes, plan.addressSpaceBytes};
    const rlimit noCore{0, 0};
    int failure = 0;
    if (::setrlimit(RLIMIT_CPU, &processor) != 0 || ::setrlimit(RLIMIT_AS, &space) != 0
        || ::setrlimit(RLIMIT_CORE, &noCore) != 0)
        failure = errno ? errno : EPERM;
    if (failure == 0) {
        ::execve(plan.path, plan.argv, plan.envp);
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
    // Named ones ([stack], the kernel's) are kept, but for the heap: the keeper allocates nothing
    // once it lets go, and a render's heap of frames and pictures would otherwise be held twice
    // for as long as a reader runs.
    for (size_t i = inode; i < length; ++i)
        if (line[i] == '[')
            return i + 6 <= length && line[i + 1] == 'h' && line[i + 2] == 'e' && line[i + 3] == 'a'
                && line[i + 4] == 'p' && line[i + 5] == ']' && writablePrivate;
    return writablePrivate;
}

}  // namespace

QUINTARA_KEEPER_CODE void forEachLargeBlock(BlockVisit visit, void* context)
{
    constexpr uintptr_t kLargeBytes = uintptr_t(1) << 20;
    const uintptr_t stack = uintptr_t(__builtin_frame_address(0));
    const uintptr_t thread = uintptr_t(__builtin_thread_pointer());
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
                visit(start, end, context);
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

namespace {

// The keeper is a copy of the program made by fork, and every page the program writes while
// the keeper lives would be copied for it: a render rewriting its frames beside a reader of ten
// seconds would hold them twice. The runner leaves most large blocks out of the copy; the keeper
// lets go of those it was still given (buffers, arenas, other threads' stacks) but its own stack
// and thread block; those would read as zeros from then on, so it calls nothing that could look
// into them: no function not yet bound, only the kernel through syscall(), bound before.
QUINTARA_KEEPER_CODE void letGoOfProgramMemory()
{
    // Bound now, if they were not yet: syscall() and errno's place are all it calls from here on.
    ::syscall(SYS_getpid);
    [[maybe_unused]] const volatile int bound = errno;
    forEachLargeBlock([](uintptr_t start, uintptr_t end, void*) { ::syscall(SYS_madvise, start, end - start, MADV_DONTNEED); },
                      nullptr);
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
}  // namespace

int programDescriptor()
{
    static const int fd = int(::syscall(SYS_pidfd_open, ::getpid(), 0u));
    return fd;
}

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

}  // namespace LimitedProcess::Keeper
