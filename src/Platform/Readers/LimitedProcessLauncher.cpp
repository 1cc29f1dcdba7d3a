#include "Platform/Readers/LimitedProcessKeeper.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <linux/sched.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace LimitedProcess {

namespace Keeper {

namespace {

// Beyond what any reader's arguments and environment take (the kernel refuses an exec of more
// than a quarter of the stack's limit).
constexpr uint64_t kMostWordsBytes = uint64_t(64) << 20;

// The namespaces a keeper is given: a process namespace, so that nothing the reader starts
// outlives it, a network of its own with nothing in it, and System V shared memory of its own.
// Without privileges they come inside a user namespace; what the kernel or its policy refuses is
// asked no more, down to no namespace at all.
constexpr std::array kNamespaceChoices{
    uint64_t(CLONE_NEWPID | CLONE_NEWNET | CLONE_NEWIPC),
    uint64_t(CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNET | CLONE_NEWIPC),
    uint64_t(CLONE_NEWUSER | CLONE_NEWPID),
};
size_t namespaceTurn = 0;
// Where clone3 answers ENOSYS (an older kernel, or a sandbox whose filter makes the C library fall
// back), clone itself takes the same flags.
bool withoutClone3 = false;
// Asked once, as the launcher starts.
bool countsPerUserNamespace = false;
ThreadGroups::Place groupPlace;
// The group the next keeper makes for its reader: named by the launcher, the moment it started
// and its count of orders.
char threadGroup[704];
unsigned long ordersTaken = 0;
unsigned long long launcherStart = 0;

// When this process started, in the kernel's ticks since the machine did: with its number, no
// other process's, now or later.
unsigned long long startTicks()
{
    char stat[1024];
    const int fd = ::open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    const ssize_t got = ::read(fd, stat, sizeof stat - 1);
    ::close(fd);
    if (got <= 0)
        return 0;
    stat[got] = '\0';
    // The 22nd field; the second, the program's name in parentheses, may hold anything.
    const char* at = std::strrchr(stat, ')');
    for (int field = 2; at && field < 22; ++field) {
        at = std::strchr(at + 1, ' ');
    }
    return at ? std::strtoull(at + 1, nullptr, 10) : 0;
}

// "<folder>/quintara-reader-<launcher>-<start>-<count>": no two keepers of any launcher share
// one, however the launchers' numbers come round again.
const char* groupOf(pid_t launcher, unsigned long order)
{
    std::snprintf(threadGroup, sizeof threadGroup, "%s/quintara-reader-%d-%llu-%lu", groupPlace.folder, int(launcher),
                  launcherStart, order);
    return threadGroup;
}

struct Started {
    pid_t pid = -1;
    uint64_t flags = 0;
    int handle = -1;  // its pidfd, or -1
};

// A copy of the launcher in the namespaces it may have; 0 in the copy.
Started forkKeeper()
{
    for (size_t turn = namespaceTurn; turn < kNamespaceChoices.size();) {
        const uint64_t flags = kNamespaceChoices[turn];
        long pid;
        int handle = -1;
        if (!withoutClone3) {
            clone_args arguments{};
            arguments.flags = flags | CLONE_PIDFD;
            arguments.pidfd = uint64_t(uintptr_t(&handle));
            arguments.exit_signal = SIGCHLD;
            pid = ::syscall(SYS_clone3, &arguments, sizeof arguments);
            if (pid < 0 && errno == ENOSYS) {
                withoutClone3 = true;
                continue;
            }
        } else {
            // As fork does, in a process with no other thread: the child returns here on this stack.
            pid = ::syscall(SYS_clone, flags | SIGCHLD, nullptr, nullptr, nullptr, nullptr);
            if (pid > 0)
                handle = int(::syscall(SYS_pidfd_open, pid, 0u));
        }
        if (pid > 0)
            return {pid_t(pid), flags, handle};
        if (pid == 0)
            return {0, flags, -1};
        // What the kernel or its policy refuses, it refuses again; a namespace count at its limit
        // is the moment's.
        const int why = errno;
        if (why == EPERM || why == EINVAL || why == EACCES)
            namespaceTurn = ++turn;
        else if (why == ENOSPC || why == EUSERS)
            ++turn;
        else
            return {};
    }
    const pid_t pid = ::fork();
    return {pid, 0, pid > 0 ? int(::syscall(SYS_pidfd_open, pid, 0u)) : -1};
}

void closeAll(const std::array<int, passedCount>& passed)
{
    for (const int fd : passed)
        if (fd >= 0)
            ::close(fd);
}

// The words of an order, read in the keeper: pointers into the memory file's mapping.
bool readWords(const char* base, uint64_t size, ChildPlan& plan)
{
    WordCounts counts{};
    std::memcpy(&counts, base, sizeof counts);
    const uint64_t strings = uint64_t(counts.arguments) + counts.environment + 1;
    if (counts.arguments == 0 || strings > size)
        return false;
    void* const table = ::mmap(nullptr, size_t(strings + 2) * sizeof(char*), PROT_READ | PROT_WRITE,
                               MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (table == MAP_FAILED)
        return false;
    char** const pointers = static_cast<char**>(table);
    size_t at = sizeof counts;
    size_t pointer = 0;
    for (uint64_t i = 0; i < strings; ++i) {
        const void* const end = std::memchr(base + at, '\0', size_t(size) - at);
        if (!end)
            return false;
        pointers[pointer++] = const_cast<char*>(base + at);
        at = size_t(static_cast<const char*>(end) - base) + 1;
        // The path, the arguments and the environment, each list ended by a null.
        if (i == counts.arguments)
            pointers[pointer++] = nullptr;
        if (i == strings - 1)
            pointers[pointer++] = nullptr;
    }
    plan.path = pointers[0];
    plan.argv = pointers + 1;
    plan.envp = pointers + 1 + counts.arguments + 1;
    return true;
}

[[noreturn]] void keep(const Order& order, const char* words, const std::array<int, passedCount>& passed,
                       const Started& started, int launcherEnded, pid_t launcher, int program,
                       volatile unsigned char* groupMade)
{
    ChildPlan plan{};
    plan.program = program;
    plan.errors = passed[errors];
    plan.processorSeconds = rlim_t(order.processorSeconds);
    plan.addressSpaceBytes = rlim_t(order.addressSpaceBytes);
    plan.fileBytes = rlim_t(order.fileBytes);
    plan.input = passed[input];
    plan.output = passed[output];
    plan.status = passed[status];
    plan.ending = passed[ending];
    plan.endRequest = passed[endRequest];
    plan.launcherEnded = launcherEnded;
    plan.launcher = launcher;
    plan.user = ::geteuid();
    plan.group = ::getegid();
    plan.ownNamespace = (started.flags & CLONE_NEWPID) != 0;
    plan.ownUsers = (started.flags & CLONE_NEWUSER) != 0;
    plan.countsPerUserNamespace = countsPerUserNamespace;
    plan.threadGroup = groupMade ? threadGroup : nullptr;
    plan.groupMade = groupMade;
    plan.threadGroups = groupPlace.folder;
    plan.unifiedGroups = groupPlace.unified;
    if (!readWords(words, order.wordsBytes, plan)) {
        writeStatus(plan.status, startFailed, E2BIG);
        ::_exit(127);
    }
    becomeKeeper(plan);
}

// One order off the socket, with its descriptors; false when the program has gone.
bool takeOrder(int orders, Order& order, std::array<int, passedCount>& passed, bool& whole)
{
    passed.fill(-1);
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * passedCount) + CMSG_SPACE(sizeof(int) * 4)];
    iovec part{&order, sizeof order};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t got;
    do
        got = ::recvmsg(orders, &message, MSG_CMSG_CLOEXEC);
    while (got < 0 && errno == EINTR);
    if (got <= 0)
        return false;
    int count = 0;
    bool extra = false;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS)
            continue;
        const size_t fds = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t i = 0; i < fds; ++i) {
            int fd;
            std::memcpy(&fd, CMSG_DATA(header) + i * sizeof(int), sizeof fd);
            if (count < passedCount)
                passed[size_t(count++)] = fd;
            else {
                ::close(fd);
                extra = true;
            }
        }
    }
    whole = got == ssize_t(sizeof order) && order.magic == kOrderMagic && count == passedCount && !extra
        && (message.msg_flags & (MSG_CTRUNC | MSG_TRUNC)) == 0;
    return true;
}

// A path below `folder` with no step that is empty, "." or "..".
bool isPlainBelow(const char* path, const char* folder)
{
    const size_t length = std::strlen(folder);
    if (std::strncmp(path, folder, length) != 0 || path[length] == '\0')
        return false;
    for (const char* step = path + length;;) {
        const char* const end = std::strchr(step, '/');
        const size_t size = end ? size_t(end - step) : std::strlen(step);
        if (size == 0 || (size == 1 && step[0] == '.') || (size == 2 && step[0] == '.' && step[1] == '.'))
            return false;
        if (!end)
            return true;
        step = end + 1;
    }
}

// The program the order names, among those the launcher may start: its file, kByPath for one
// below a folder it may start programs from, else -1.
constexpr int kByPath = -2;
int programOf(const char* words, uint64_t size, const Reader* readers, size_t count)
{
    const char* const base = words + sizeof(WordCounts);
    const size_t left = size_t(size) - sizeof(WordCounts);
    if (!std::memchr(base, '\0', left))
        return -1;
    for (size_t i = 0; i < count; ++i) {
        if (readers[i].folder && isPlainBelow(base, readers[i].path))
            return kByPath;
        if (!readers[i].folder && readers[i].file >= 0 && std::strcmp(base, readers[i].path) == 0)
            return readers[i].file;
    }
    return -1;
}

// The words of an order in the launcher's memory, which its keeper inherits: mapped from their
// memory file, or read whole from the pipe a runner that may write no file sends them on (its
// writer closed before the order was sent).
char* takeWords(int fd, uint64_t size)
{
    if (size < sizeof(WordCounts) || size > kMostWordsBytes)
        return nullptr;
    void* const mapped = ::mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped != MAP_FAILED)
        return static_cast<char*>(mapped);
    void* const copy = ::mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (copy == MAP_FAILED)
        return nullptr;
    char* const into = static_cast<char*>(copy);
    for (size_t at = 0; at < size;) {
        const ssize_t got = ::read(fd, into + at, size_t(size) - at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ::munmap(copy, size_t(size));
            return nullptr;
        }
        at += size_t(got);
    }
    return into;
}

// The keepers whose readers have groups, each by its pidfd and its order's number: as one ends
// its group goes, whoever ended it, if its keeper made it (a keeper tells so in memory the
// launcher shares with it); where the keeper removed it, this finds none to remove. A launcher
// removes only the groups its keepers made, never one that stood at the name before.
class KeptGroups {
public:
    static constexpr size_t kMost = 1024;
    // How often a refused group is tried again, kRetryMs apart.
    static constexpr int kMostTries = 50;
    static constexpr int kRetryMs = 100;

    // A place for the next keeper's word, told whether it made its group; null when every place
    // is taken (its reader then has no group) or none could be shared.
    volatile unsigned char* reserve()
    {
        if (!m_made) {
            void* const shared = ::mmap(nullptr, kMost, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
            if (shared == MAP_FAILED)
                return nullptr;
            m_made = static_cast<volatile unsigned char*>(shared);
        }
        for (size_t i = 0; i < kMost; ++i)
            if (!m_kept[i].used) {
                m_reserved = i;
                m_made[i] = 0;
                return m_made + i;
            }
        return nullptr;
    }

    // The keeper started for the place reserved last, by its pidfd; without one (-1) the place
    // is let go.
    void add(int handle, unsigned long order)
    {
        if (m_reserved >= kMost)
            return;
        if (handle < 0) {
            m_reserved = kMost;
            return;
        }
        m_kept[m_reserved] = {true, handle, order, 0};
        m_reserved = kMost;
        ++m_count;
    }

    bool empty() const { return m_count == 0; }

    // The pidfds of the keepers still running; how many there are.
    size_t watch(pollfd* into) const
    {
        size_t count = 0;
        for (const Kept& kept : m_kept)
            if (kept.used && kept.tries == 0)
                into[count++] = {kept.handle, POLLIN, 0};
        return count;
    }

    // Whether a group that was refused waits to be removed again.
    bool waiting() const
    {
        return std::any_of(std::begin(m_kept), std::end(m_kept), [](const Kept& kept) { return kept.used && kept.tries > 0; });
    }

    // Each group whose keeper has ended is removed, and forgotten once it is gone or has been
    // refused too often (what its reader left still in it, after the keeper was killed).
    void removeEnded(pid_t launcher)
    {
        for (size_t i = 0; i < kMost; ++i) {
            Kept& kept = m_kept[i];
            if (!kept.used)
                continue;
            pollfd ended{kept.handle, POLLIN, 0};
            if (kept.tries == 0 && ::poll(&ended, 1, 0) <= 0)
                continue;
            if (!m_made[i] || ::rmdir(groupOf(launcher, kept.order)) == 0 || errno != EBUSY || ++kept.tries > kMostTries) {
                ::close(kept.handle);
                kept = {};
                --m_count;
            }
        }
    }

private:
    struct Kept {
        bool used = false;
        int handle = -1;
        unsigned long order = 0;
        int tries = 0;
    };
    Kept m_kept[kMost];
    volatile unsigned char* m_made = nullptr;
    size_t m_reserved = kMost;
    size_t m_count = 0;
};

KeptGroups keptGroups;

}  // namespace

// The launcher holds nothing of the program's but what it was as it started: its descriptors go
// but the socket and the files of the programs it may start; its standard error is not the
// program's either, so nothing it starts writes there.
[[noreturn]] void serve(int orders, const char* const* paths, const int* files, size_t count)
{
    const pid_t launcher = ::getpid();
    // The socket and the programs' files stand above the standard three, which its keepers make
    // their readers' own: one that landed there (a program started with one of them closed) would
    // be overwritten.
    Reader readers[kMostReaders];
    count = std::min(count, kMostReaders);
    int kept[kMostReaders + 1];
    kept[0] = orders = aboveStandard(orders);
    // The programs' files were taken as the program started: an order names one by its path, and
    // what runs is the file that stood there then, whatever stands there now.
    for (size_t i = 0; i < count; ++i) {
        const size_t length = std::strlen(paths[i]);
        const bool folder = length > 1 && paths[i][length - 1] == '/';
        readers[i] = {paths[i], folder ? -1 : aboveStandard(files[i]), folder};
        kept[i + 1] = readers[i].file;
    }
    standardOnNull();
    closeAllBut(kept, count + 1);
    countsPerUserNamespace = kernelCountsPerUserNamespace();
    ThreadGroups::find(groupPlace);
    launcherStart = startTicks();
    // A keeper in a namespace of its own asks this whether the launcher went before it could ask
    // to die with it.
    const int launcherEnded = int(::syscall(SYS_pidfd_open, launcher, 0u));
    // Its keepers are taken by the kernel as they end: no one waits for them here.
    struct sigaction reaped {};
    reaped.sa_handler = SIG_IGN;
    reaped.sa_flags = SA_NOCLDWAIT;
    ::sigaction(SIGCHLD, &reaped, nullptr);
    // A runner that has given up on a start (its stop, its deadline) has closed the pipe this
    // answers on; the answer is lost, not the launcher. Its keepers inherit this, and each reader
    // is given the default again.
    ::signal(SIGPIPE, SIG_IGN);
    // A key pressed at the terminal is the program's to take; the launcher goes when it goes.
    ::setpgid(0, 0);
    for (;;) {
        static pollfd watched[1 + KeptGroups::kMost];
        watched[0] = {orders, POLLIN, 0};
        const size_t keepers = keptGroups.watch(watched + 1);
        if (::poll(watched, nfds_t(1 + keepers), keptGroups.waiting() ? KeptGroups::kRetryMs : -1) < 0 && errno != EINTR)
            ::_exit(0);
        keptGroups.removeEnded(launcher);
        if ((watched[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
            continue;
        Order order{};
        std::array<int, passedCount> passed{};
        bool whole = false;
        if (!takeOrder(orders, order, passed, whole)) {
            // The program has gone, and its keepers are ending their readers: their groups go
            // with them, within a bound.
            for (int turn = 0; !keptGroups.empty() && turn < 20; ++turn) {
                ::poll(watched, nfds_t(keptGroups.watch(watched)), KeptGroups::kRetryMs);
                keptGroups.removeEnded(launcher);
            }
            ::_exit(0);
        }
        // Every order is answered: a start's answer that ends with no word tells the runner the
        // launcher ended with its order.
        if (!whole) {
            if (passed[status] >= 0)
                writeStatus(passed[status], startFailed, EPROTO);
            closeAll(passed);
            continue;
        }
        char* const said = takeWords(passed[words], order.wordsBytes);
        const int program = said ? programOf(said, order.wordsBytes, readers, count) : -1;
        if (program == -1) {
            writeStatus(passed[status], startFailed, said ? EACCES : E2BIG);
            if (said)
                ::munmap(said, size_t(order.wordsBytes));
            closeAll(passed);
            continue;
        }
        const unsigned long taken = ++ordersTaken;
        volatile unsigned char* const groupMade = groupPlace.folder[0] ? keptGroups.reserve() : nullptr;
        if (groupMade)
            groupOf(launcher, taken);
        const Started started = forkKeeper();
        if (started.pid == 0) {
            ::close(orders);
            keep(order, said, passed, started, launcherEnded, launcher, program == kByPath ? -1 : program, groupMade);
        }
        if (groupMade)
            keptGroups.add(started.handle, taken);
        else if (started.handle >= 0)
            ::close(started.handle);
        ::munmap(said, size_t(order.wordsBytes));
        if (started.pid < 0)
            writeStatus(passed[status], startFailed, errno ? errno : EAGAIN);
        else
            writeStatus(passed[status], keeperStarted, started.pid);
        closeAll(passed);
    }
}

}  // namespace Keeper

namespace {

// The argument that makes this program's file the launcher alone, when a launcher is made again
// after the first has ended: the program's own main hands it on at once (startLauncher), before
// anything of the program's starts.
constexpr char kLauncherOnly[] = "--quintara-launcher-only";
// Where the launcher made again finds its socket, and the programs' files after it, in the order
// of its arguments.
constexpr int kOrdersDescriptor = 3;
constexpr int kFirstReaderDescriptor = kOrdersDescriptor + 1;
using Keeper::kMostReaders;
// What the program holds for its launchers stands above every number a launcher made again is
// given its own at, so that no handing on overwrites another.
constexpr int kFirstHeld = kFirstReaderDescriptor + int(kMostReaders);

// The file names of the program's readers, which lie beside it.
constexpr const char* kReaderFiles[] = {"quintara-media-read", "quintara-still-read", "quintara-svg-draw"};

struct Launcher {
    std::mutex turn;
    bool started = false;
    int orders = -1;
    pid_t pid = -1;
    int ended = -1;  // its pidfd, readable once it has ended
    int generation = 0;
    int programFile = -1;  // this program's file, opened as it started
    std::vector<std::string> readers;
    std::vector<int> readerFiles;  // each reader's file, opened as the program started; -1 for a folder
};

Launcher& launcher()
{
    static Launcher* const state = new Launcher;
    return *state;
}

// A descriptor of ours moved to kFirstHeld or above; -1 stays -1.
int held(int fd)
{
    if (fd < 0 || fd >= kFirstHeld)
        return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, kFirstHeld);
    ::close(fd);
    return moved;
}

bool hasEnded(const Launcher& state)
{
    if (state.pid <= 0)
        return true;
    // A launcher that is ending has let its socket go before its pidfd tells so (and before its
    // keepers are told): its end of the socket closed is its end.
    if (state.orders >= 0) {
        pollfd socket{state.orders, 0, 0};
        if (::poll(&socket, 1, 0) > 0 && (socket.revents & (POLLHUP | POLLERR)) != 0)
            return true;
    }
    if (state.ended >= 0) {
        pollfd gone{state.ended, POLLIN, 0};
        return ::poll(&gone, 1, 0) > 0;
    }
    siginfo_t seen{};
    return ::waitid(P_PID, id_t(state.pid), &seen, WEXITED | WNOHANG | WNOWAIT) != 0 || seen.si_pid == state.pid;
}

// The launcher that ended is taken back (it was this process's child) and forgotten.
void forget(Launcher& state)
{
    if (state.orders >= 0)
        ::close(state.orders);
    if (state.ended >= 0)
        ::close(state.ended);
    if (state.pid > 0)
        while (::waitpid(state.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    state.orders = -1;
    state.ended = -1;
    state.pid = -1;
}

void adopt(Launcher& state, int orders, pid_t pid)
{
    state.orders = held(orders);
    state.pid = pid;
    state.ended = int(::syscall(SYS_pidfd_open, pid, 0u));
    ++state.generation;
}

// Another launcher, from the program's file as it started, by a spawn that copies nothing of the
// program: it runs nothing of the program's but its main's first call, and is handed the files of
// the programs it may start as the program opened them, never their paths to open again.
void spawnAgain(Launcher& state)
{
    if (state.programFile < 0)
        return;
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0)
        return;
    pair[1] = held(pair[1]);
    const std::string file = "/proc/self/fd/" + std::to_string(state.programFile);
    std::vector<std::string> numbers;
    const size_t count = std::min(state.readers.size(), kMostReaders);
    for (size_t i = 0; i < count; ++i)
        numbers.push_back(state.readerFiles[i] >= 0 ? std::to_string(kFirstReaderDescriptor + int(i)) : "-");
    std::vector<char*> arguments{const_cast<char*>("quintara-launcher"), const_cast<char*>(kLauncherOnly)};
    for (size_t i = 0; i < count; ++i) {
        arguments.push_back(numbers[i].data());
        arguments.push_back(state.readers[i].data());
    }
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // Every source is at kFirstHeld or above, every number given below it.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&actions, 0, 1);
    posix_spawn_file_actions_adddup2(&actions, 0, 2);
    posix_spawn_file_actions_adddup2(&actions, pair[1], kOrdersDescriptor);
    for (size_t i = 0; i < count; ++i)
        if (state.readerFiles[i] >= 0)
            posix_spawn_file_actions_adddup2(&actions, state.readerFiles[i], kFirstReaderDescriptor + int(i));
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    pid_t pid = -1;
    const int failed = pair[1] < 0 ? EBADF : ::posix_spawn(&pid, file.c_str(), &actions, &attributes, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (pair[1] >= 0)
        ::close(pair[1]);
    if (failed != 0) {
        ::close(pair[0]);
        return;
    }
    adopt(state, pair[0], pid);
}

// This process's arguments, when it was started as the launcher alone.
std::optional<std::vector<std::string>> launcherOnlyArguments()
{
    const int listed = ::open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
    if (listed < 0)
        return std::nullopt;
    std::string all;
    char chunk[4096];
    for (ssize_t got; (got = ::read(listed, chunk, sizeof chunk)) > 0;)
        all.append(chunk, size_t(got));
    ::close(listed);
    std::vector<std::string> words;
    for (size_t at = 0; at < all.size();) {
        const size_t end = all.find('\0', at);
        words.push_back(all.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? all.size() : end + 1;
    }
    if (words.size() < 2 || words[1] != kLauncherOnly)
        return std::nullopt;
    return std::vector<std::string>(words.begin() + 2, words.end());
}

[[noreturn]] void serveReaders(int orders, const std::vector<std::string>& readers, const std::vector<int>& files)
{
    std::vector<const char*> paths;
    for (const std::string& reader : readers)
        paths.push_back(reader.c_str());
    Keeper::serve(orders, paths.data(), files.data(), std::min(paths.size(), files.size()));
}

// A launcher made again is told each program's file number and its path, a pair of words each
// ("-" for a folder's, or a file the program could not open).
[[noreturn]] void serveAsLauncherMadeAgain(const std::vector<std::string>& words)
{
    std::vector<std::string> readers;
    std::vector<int> files;
    for (size_t i = 0; i + 1 < words.size(); i += 2) {
        files.push_back(words[i] == "-" ? -1 : std::atoi(words[i].c_str()));
        readers.push_back(words[i + 1]);
    }
    serveReaders(kOrdersDescriptor, readers, files);
}

}  // namespace

LauncherLink launcherLink()
{
    Launcher& state = launcher();
    const std::lock_guard lock(state.turn);
    if (!state.started)
        return {};
    if (hasEnded(state)) {
        forget(state);
        spawnAgain(state);
    }
    // The caller's own reference to the socket: a launcher made again meanwhile closes the one
    // held here, never a number a sender is writing to.
    const int orders = state.orders < 0 ? -1 : ::fcntl(state.orders, F_DUPFD_CLOEXEC, kFirstHeld);
    return {orders, state.generation};
}

bool launcherLost(int generation)
{
    Launcher& state = launcher();
    const std::lock_guard lock(state.turn);
    return state.generation != generation || hasEnded(state);
}

void endLauncher(int generation)
{
    Launcher& state = launcher();
    const std::lock_guard lock(state.turn);
    if (state.generation != generation || state.pid <= 0 || state.ended < 0)
        return;
    // Through its pidfd alone: the launcher is this process's child, but a number is only a
    // number.
    ::syscall(SYS_pidfd_send_signal, state.ended, SIGKILL, nullptr, 0u);
    forget(state);
}

bool hasLauncher()
{
    Launcher& state = launcher();
    const std::lock_guard lock(state.turn);
    return state.started;
}

pid_t launcherProcess()
{
    Launcher& state = launcher();
    const std::lock_guard lock(state.turn);
    return state.pid;
}

void openClosedStandardDescriptors()
{
    // In order: each closed one is the lowest free number, so /dev/null opens onto it.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        const int opened = ::open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

void startLauncher(const QStringList& alsoReaders)
{
    if (const auto words = launcherOnlyArguments())
        serveAsLauncherMadeAgain(*words);
    Launcher& state = launcher();
    const std::lock_guard lock(state.turn);
    if (state.started)
        return;
    state.started = true;
    for (const char* file : kReaderFiles)
        state.readers.push_back((programFolder() + u'/' + QLatin1StringView(file)).toLocal8Bit().toStdString());
    for (const QString& reader : alsoReaders)
        state.readers.push_back(reader.toLocal8Bit().toStdString());
    if (state.readers.size() > kMostReaders)
        state.readers.resize(kMostReaders);
    // The files of the programs the launcher may start are taken now, once: every launcher, the
    // first and each made again, starts these files, whatever stands at their paths later.
    for (const std::string& reader : state.readers) {
        const bool folder = reader.size() > 1 && reader.back() == '/';
        state.readerFiles.push_back(folder ? -1 : held(::open(reader.c_str(), O_PATH | O_CLOEXEC)));
    }
    state.programFile = held(::open("/proc/self/exe", O_RDONLY | O_CLOEXEC));
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0)
        return;
    const pid_t program = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pair[0]);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != program)
            ::_exit(0);
        serveReaders(pair[1], state.readers, state.readerFiles);
    }
    ::close(pair[1]);
    if (pid < 0) {
        ::close(pair[0]);
        return;
    }
    adopt(state, pair[0], pid);
}

}  // namespace LimitedProcess
