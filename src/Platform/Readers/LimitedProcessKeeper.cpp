#include "Platform/Readers/LimitedProcessKeeper.h"

#include <algorithm>
#include <array>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace LimitedProcess::Keeper {

namespace {

// `first` then `second` into `into`, cut to its size; no allocation.
void joined(char* into, size_t size, const char* first, const char* second)
{
    size_t at = 0;
    for (const char* part : {first, second})
        for (; *part && at + 1 < size; ++part)
            into[at++] = *part;
    into[at] = '\0';
}

// False with errno saying why.
bool writeWord(const char* folder, const char* file, const char* word)
{
    char path[704];
    joined(path, sizeof path, folder, file);
    const int fd = int(::syscall(SYS_openat, AT_FDCWD, path, O_WRONLY | O_CLOEXEC));
    if (fd < 0)
        return false;
    const size_t length = std::strlen(word);
    const ssize_t done = ::syscall(SYS_write, fd, word, length);
    const int error = done < 0 ? errno : EIO;
    ::syscall(SYS_close, fd);
    if (done == ssize_t(length))
        return true;
    errno = error;
    return false;
}

// What a file of the kernel's holds, cut to the buffer, ended by a zero byte; false when it
// could not be read.
bool readText(const char* path, char* into, size_t size)
{
    const int fd = int(::syscall(SYS_openat, AT_FDCWD, path, O_RDONLY | O_CLOEXEC));
    if (fd < 0)
        return false;
    size_t at = 0;
    while (at + 1 < size) {
        const ssize_t got = ::syscall(SYS_read, fd, into + at, size - 1 - at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        at += size_t(got);
    }
    ::syscall(SYS_close, fd);
    into[at] = '\0';
    return at > 0;
}

// Whether a list of words split by any of `between` holds `word`.
bool listHolds(const char* list, const char* between, const char* word)
{
    const size_t length = std::strlen(word);
    for (const char* at = list; *at;) {
        const size_t size = std::strcspn(at, between);
        if (size == length && std::strncmp(at, word, length) == 0)
            return true;
        at += size;
        if (*at)
            ++at;
    }
    return false;
}

// Whether a reader's threads are held by a limit of its own.
bool threadsLimitedByRlimit(const ChildPlan& plan)
{
    return plan.ownUsers && plan.countsPerUserNamespace && plan.user != 0;
}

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

void writeWhole(int fd, const void* data, size_t size)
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

// Whether the launcher went before the keeper could ask to die with it. In a namespace of its
// own a keeper sees no parent's number to compare, and asks the launcher's descriptor.
bool launcherHasEnded(const ChildPlan& plan)
{
    if (!plan.ownNamespace)
        return ::getppid() != plan.launcher;
    pollfd ended{plan.launcherEnded, POLLIN, 0};
    return ended.fd >= 0 && ::poll(&ended, 1, 0) > 0;
}

// In a namespace of its own the keeper is its first process: every other process in it is the
// reader's, and goes now, before the runner is told the reader has ended.
void endNamespace()
{
    ::kill(-1, SIGKILL);
    while (::wait4(-1, nullptr, 0, nullptr) > 0 || errno == EINTR) {
    }
}

// Kills what the reader left behind: orphans come to the keeper, which is their subreaper, and
// each killed one hands its own children on to it, until none is left.
void endOrphans()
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

void tellFailure(int fd, int failure)
{
    writeStatus(fd, startFailed, failure ? failure : EPERM);
}

// Its reader's own group, made and bounded: 0, else what failed (ThreadGroups::unbounded).
int32_t makeThreadGroup(const ChildPlan& plan)
{
    using namespace ThreadGroups;
    const auto failed = [](Step step) { return unbounded(step, errno ? errno : EPERM); };
    // Handed on to the groups below the launcher's, where it is not yet; its own processes stay.
    if (plan.unifiedGroups && !writeWord(plan.threadGroups, "/cgroup.subtree_control", "+pids"))
        return failed(enable);
    if (::mkdir(plan.threadGroup, 0700) != 0)
        return failed(make);
    *plan.groupMade = 1;
    const auto undone = [&](Step step) {
        const int32_t word = failed(step);
        ::rmdir(plan.threadGroup);
        return word;
    };
    if (plan.unifiedGroups && !writeWord(plan.threadGroup, "/cgroup.type", "threaded"))
        return undone(thread);
    if (!writeWord(plan.threadGroup, "/pids.max", kMostThreadsWord))
        return undone(bound);
    return 0;
}

[[noreturn]] void becomeReader(const ChildPlan& plan, bool inGroup)
{
    // Into its own group of processes, before it makes any: a reader that cannot join it is held
    // as far as the rest allows, not refused, and the runner is told.
    if (inGroup && !writeWord(plan.threadGroup, "/cgroup.procs", "0"))
        writeStatus(plan.status, threadsUnbounded, ThreadGroups::unbounded(ThreadGroups::join, errno ? errno : EPERM));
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
    // A reader answers on its pipes: it writes no file, whatever it is handed, beyond the one
    // its caller gives it to write and what that may hold.
    const rlimit noFile{plan.fileBytes, plan.fileBytes};
    // Descriptors (and so pipes and the buffers they hold) at a bound no decoder comes near.
    const rlimit openFiles{kMostOpenFiles, kMostOpenFiles};
    int failure = 0;
    if (::setrlimit(RLIMIT_CPU, &processor) != 0 || ::setrlimit(RLIMIT_AS, &space) != 0
        || ::setrlimit(RLIMIT_CORE, &noCore) != 0 || ::setrlimit(RLIMIT_FSIZE, &noFile) != 0
        || ::setrlimit(RLIMIT_NOFILE, &openFiles) != 0)
        failure = errno ? errno : EPERM;
    // Threads, where a limit can be the reader's alone: the kernel counts processes per user and
    // user namespace, so in a user namespace of its own the count is its keeper's and its own
    // (outside one it is the user's across the machine, which no reader may be held to).
    const rlimit threads{kMostThreads, kMostThreads};
    if (failure == 0 && threadsLimitedByRlimit(plan) && ::setrlimit(RLIMIT_NPROC, &threads) != 0)
        failure = errno ? errno : EPERM;
    if (failure == 0) {
        // The file the launcher opened as it started, whatever stands at its path now.
        if (plan.program >= 0)
            ::syscall(SYS_execveat, plan.program, "", plan.argv, plan.envp, AT_EMPTY_PATH);
        else
            ::execve(plan.path, plan.argv, plan.envp);
        failure = errno;
    }
    tellFailure(plan.status, failure);
    ::_exit(127);
}

// The launcher's child for one order is a keeper, not the reader: it starts the reader, waits for
// it, ends it when the runner has done with it or has gone, ends what the reader left behind and
// tells the runner how the reader ended. In a process namespace of its own the keeper is its first
// process, whose end the kernel makes the end of every process in it, so nothing the reader starts
// outlives the keeper however it hides; and the reader is not that first process, which the
// kernel spares the signals it sends itself and its own processor limit's warning. Without a
// namespace the keeper is the subreaper of all the reader leaves, and ends each. The keeper dies
// with the program: it sees the program's end of the runner's pipe close, and ends the reader
// first; in a namespace it goes with the launcher too, told by the parent-death signal, ending
// the reader and removing its group first.
}  // namespace

void closeAllBut(int* kept, size_t count)
{
    std::sort(kept, kept + count);
    int from = 3;
    for (size_t i = 0; i < count; ++i) {
        if (kept[i] < 0)
            continue;
        closeFrom(from, kept[i] - 1);
        from = std::max(from, kept[i] + 1);
    }
    closeFrom(from, int(~0u >> 1));
}

namespace ThreadGroups {

namespace {

// The next line of a text, ended by a zero byte in place; null at its end.
char* nextLine(char*& at)
{
    if (!*at)
        return nullptr;
    char* const line = at;
    char* const end = std::strchr(at, '\n');
    if (end) {
        *end = '\0';
        at = end + 1;
    } else {
        at += std::strlen(at);
    }
    return line;
}

// A mount point as mountinfo writes it, its spaces, tabs, newlines and backslashes as "\ooo",
// made plain in place.
void unescape(char* path)
{
    char* into = path;
    for (const char* from = path; *from;) {
        if (from[0] == '\\' && from[1] >= '0' && from[1] <= '3' && from[2] >= '0' && from[2] <= '7' && from[3] >= '0'
            && from[3] <= '7') {
            *into++ = char((from[1] - '0') * 64 + (from[2] - '0') * 8 + (from[3] - '0'));
            from += 4;
        } else {
            *into++ = *from++;
        }
    }
    *into = '\0';
}

}  // namespace

bool locate(char* cgroups, char* mounts, Place& place)
{
    place.folder[0] = '\0';
    place.unified = false;
    // The group on the pids controller's own hierarchy ("N:...pids...:/path"), else the unified
    // one's ("0::/path"), where the controller is when no v1 hierarchy holds it.
    const char* path = nullptr;
    for (char* at = cgroups; char* const line = nextLine(at);) {
        char* const controllers = std::strchr(line, ':');
        char* const group = controllers ? std::strchr(controllers + 1, ':') : nullptr;
        if (!group || group[1] != '/')
            continue;
        *group = '\0';
        if (std::strcmp(line, "0:") == 0 && controllers[1] == '\0') {
            if (!path) {
                path = group + 1;
                place.unified = true;
            }
        } else if (listHolds(controllers + 1, ",", "pids")) {
            path = group + 1;
            place.unified = false;
            break;
        }
    }
    if (!path)
        return false;
    // Its hierarchy's mount whose root holds the group: "id parent dev root point options ... - type source options".
    for (char* at = mounts; char* const line = nextLine(at);) {
        char* fields[6] = {};
        size_t count = 0;
        char* word = line;
        for (; count < 6 && word; ++count) {
            fields[count] = word;
            word = std::strchr(word, ' ');
            if (word)
                *word++ = '\0';
        }
        // Past the optional fields, if any, that end with a lone "-".
        char* const dash = !word ? nullptr : std::strncmp(word, "- ", 2) == 0 ? word - 1 : std::strstr(word, " - ");
        if (count < 6 || !dash)
            continue;
        char* const type = dash + 3;
        char* const source = std::strchr(type, ' ');
        char* const options = source ? std::strchr(source + 1, ' ') : nullptr;
        if (!options)
            continue;
        *source = '\0';
        const bool ours = place.unified ? std::strcmp(type, "cgroup2") == 0
                                        : std::strcmp(type, "cgroup") == 0 && listHolds(options + 1, ",", "pids");
        if (!ours)
            continue;
        char* const root = fields[3];
        char* const point = fields[4];
        unescape(root);
        unescape(point);
        const size_t rootLength = std::strcmp(root, "/") == 0 ? 0 : std::strlen(root);
        if (std::strncmp(path, root, rootLength) != 0 || (path[rootLength] != '/' && path[rootLength] != '\0'))
            continue;
        const char* const below = std::strcmp(path + rootLength, "/") == 0 ? "" : path + rootLength;
        const int written = std::snprintf(place.folder, sizeof place.folder, "%s%s", point, below);
        if (written <= 0 || size_t(written) >= sizeof place.folder) {
            place.folder[0] = '\0';
            return false;
        }
        return true;
    }
    return false;
}

void find(Place& place)
{
    static char cgroups[16 * 1024];
    static char mounts[256 * 1024];
    place.folder[0] = '\0';
    if (!readText("/proc/self/cgroup", cgroups, sizeof cgroups) || !readText("/proc/self/mountinfo", mounts, sizeof mounts)
        || !locate(cgroups, mounts, place))
        return;
    const auto mayWrite = [&place](const char* file) {
        char path[704];
        joined(path, sizeof path, place.folder, file);
        return ::access(path, W_OK) == 0;
    };
    bool usable = ::access(place.folder, W_OK | X_OK) == 0 && mayWrite("/cgroup.procs");
    if (usable && place.unified) {
        char controllers[512];
        char path[704];
        joined(path, sizeof path, place.folder, "/cgroup.controllers");
        usable = readText(path, controllers, sizeof controllers) && listHolds(controllers, " \n", "pids")
            && mayWrite("/cgroup.subtree_control");
    }
    if (!usable)
        place.folder[0] = '\0';
}

}  // namespace ThreadGroups

// Since 5.14 the kernel counts a user's processes in each user namespace apart.
bool kernelCountsPerUserNamespace()
{
    utsname system{};
    if (::uname(&system) != 0)
        return false;
    unsigned major = 0, minor = 0;
    const char* at = system.release;
    for (; *at >= '0' && *at <= '9'; ++at)
        major = major * 10 + unsigned(*at - '0');
    if (*at++ != '.')
        return false;
    for (; *at >= '0' && *at <= '9'; ++at)
        minor = minor * 10 + unsigned(*at - '0');
    return major > 5 || (major == 5 && minor >= 14);
}

int aboveStandard(int fd)
{
    if (fd < 0)
        return fd;
    if (fd > 2) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        return fd;
    }
    return ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
}

void standardOnNull()
{
    const int nothing = ::open("/dev/null", O_RDWR);
    if (nothing < 0)
        return;
    for (int fd = 0; fd <= 2; ++fd)
        if (fd != nothing)
            ::dup2(nothing, fd);
    if (nothing > 2)
        ::close(nothing);
}

void writeStatus(int fd, StatusKind kind, int32_t value)
{
    const StatusWord word{kind, value};
    writeWhole(fd, &word, sizeof word);
}

[[noreturn]] void becomeKeeper(const ChildPlan& given)
{
    // Nothing it keeps may stand where the reader's standard three go.
    ChildPlan plan = given;
    for (int* fd : {&plan.input, &plan.output, &plan.errors, &plan.status, &plan.ending, &plan.endRequest, &plan.program})
        *fd = aboveStandard(*fd);
    // Told of its children's ends through a descriptor, beside the runner's pipe, and in a
    // namespace of its own of the launcher's end too, by the parent-death signal: it then ends its
    // reader and all in its namespace, removes their group and goes, telling nothing, as though it
    // had been killed with the launcher. The reader sets its own mask empty before it execs.
    sigset_t told;
    sigemptyset(&told);
    sigaddset(&told, SIGCHLD);
    if (plan.ownNamespace)
        sigaddset(&told, SIGTERM);
    ::sigprocmask(SIG_BLOCK, &told, nullptr);
    if (plan.ownNamespace) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (launcherHasEnded(plan))
            ::_exit(127);
    }
    if (plan.ownUsers)
        keepOwnIds(plan.user, plan.group);
    ::setsid();
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    ::signal(SIGCHLD, SIG_DFL);
    const int childEnded = aboveStandard(::signalfd(-1, &told, SFD_CLOEXEC | SFD_NONBLOCK));
    int failure = 0;
    if (childEnded < 0 || ::dup2(plan.input, 0) < 0 || ::dup2(plan.output, 1) < 0 || ::dup2(plan.errors, 2) < 0)
        failure = errno ? errno : EBADF;
    if (failure != 0) {
        tellFailure(plan.status, failure);
        ::_exit(127);
    }
    int kept[] = {plan.status, plan.ending, plan.endRequest, childEnded, plan.program};
    closeAllBut(kept, std::size(kept));
    // Its reader's own group, where no limit of the reader's own holds its threads.
    bool inGroup = false;
    if (plan.threadGroup && !threadsLimitedByRlimit(plan)) {
        const int32_t unmade = makeThreadGroup(plan);
        inGroup = unmade == 0;
        if (!inGroup)
            writeStatus(plan.status, threadsUnbounded, unmade);
    }
    const pid_t reader = ::vfork();
    if (reader == 0)
        becomeReader(plan, inGroup);
    ::close(0);
    ::close(1);
    ::close(2);
    if (plan.program >= 0)
        ::close(plan.program);
    if (reader < 0) {
        tellFailure(plan.status, errno);
        ::_exit(127);
    }
    ::close(plan.status);

    // Its number stays the reader's, and names its group, until it is reaped here.
    Ending ended{};
    bool ending = false;
    bool launcherGone = false;
    for (bool gone = false; !gone;) {
        pollfd watched[2] = {{ending ? -1 : plan.endRequest, POLLIN, 0}, {childEnded, POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0 && errno != EINTR)
            break;
        signalfd_siginfo drained[8];
        for (ssize_t got; (got = ::read(childEnded, drained, sizeof drained)) > 0;)
            for (size_t i = 0; i < size_t(got) / sizeof *drained; ++i)
                launcherGone = launcherGone || drained[i].ssi_signo == SIGTERM;
        if (!ending && (launcherGone || (watched[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0)) {
            ending = true;
            ::kill(-reader, SIGKILL);
            ::kill(reader, SIGKILL);
        }
        for (;;) {
            int seen = 0;
            rusage usage{};
            const pid_t waited = ::wait4(-1, &seen, WNOHANG, &usage);
            if (waited < 0 && errno == EINTR)
                continue;
            if (waited <= 0)
                break;
            if (waited == reader) {
                ended.status = seen;
                ended.processorMicroseconds = int64_t(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1'000'000
                    + usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
                gone = true;
                // Reaped: its number may be another's from now on.
                break;
            }
        }
    }
    if (plan.ownNamespace)
        endNamespace();
    else
        endOrphans();
    if (inGroup)
        ::rmdir(plan.threadGroup);
    if (!launcherGone)
        writeWhole(plan.ending, &ended, sizeof ended);
    ::_exit(0);
}

}  // namespace LimitedProcess::Keeper
