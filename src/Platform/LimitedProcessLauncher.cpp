#include "Platform/LimitedProcessKeeper.h"

#include <algorithm>
#include <array>
#include <utility>
#include <atomic>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <linux/sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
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

struct Started {
    pid_t pid = -1;
    uint64_t flags = 0;
};

// A copy of the launcher in the namespaces it may have; 0 in the copy.
Started forkKeeper()
{
    for (size_t turn = namespaceTurn; turn < kNamespaceChoices.size();) {
        const uint64_t flags = kNamespaceChoices[turn];
        long pid;
        if (!withoutClone3) {
            clone_args arguments{};
            arguments.flags = flags;
            arguments.exit_signal = SIGCHLD;
            pid = ::syscall(SYS_clone3, &arguments, sizeof arguments);
            if (pid < 0 && errno == ENOSYS) {
                withoutClone3 = true;
                continue;
            }
        } else {
            // As fork does, in a process with no other thread: the child returns here on this stack.
            pid = ::syscall(SYS_clone, flags | SIGCHLD, nullptr, nullptr, nullptr, nullptr);
        }
        if (pid >= 0)
            return {pid_t(pid), flags};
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
    return {::fork(), 0};
}

void closeAll(const std::array<int, passedCount>& passed)
{
    for (const int fd : passed)
        if (fd >= 0)
            ::close(fd);
}

// The words of an order, read in the keeper: pointers into the memory file's mapping.
bool readWords(int fd, uint64_t size, ChildPlan& plan)
{
    if (size < sizeof(WordCounts) || size > kMostWordsBytes)
        return false;
    void* const mapped = ::mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED)
        return false;
    const char* const base = static_cast<const char*>(mapped);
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

[[noreturn]] void keep(const Order& order, const std::array<int, passedCount>& passed, const Started& started,
                       int launcherEnded, pid_t launcher)
{
    ChildPlan plan{};
    plan.processorSeconds = rlim_t(order.processorSeconds);
    plan.addressSpaceBytes = rlim_t(order.addressSpaceBytes);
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
    if (!readWords(passed[words], order.wordsBytes, plan)) {
        const int failure = E2BIG;
        [[maybe_unused]] const ssize_t told = ::write(plan.status, &failure, sizeof failure);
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

}  // namespace

// The launcher holds nothing of the program's but what it was as it started: its descriptors go
// but the socket and the standard error, which the readers share with the program.
[[noreturn]] void serve(int orders)
{
    const pid_t launcher = ::getpid();
    const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nothing >= 0) {
        ::dup2(nothing, 0);
        ::dup2(nothing, 1);
        ::close(nothing);
    }
    for (const auto& [first, last] : {std::pair{3u, unsigned(orders) - 1}, std::pair{unsigned(orders) + 1, ~0u}})
        if (first <= last && ::syscall(SYS_close_range, first, last, 0u) != 0)
            for (unsigned fd = first; fd <= std::min(last, 65535u); ++fd)
                ::close(int(fd));
    // A keeper in a namespace of its own asks this whether the launcher went before it could ask
    // to die with it.
    const int launcherEnded = int(::syscall(SYS_pidfd_open, launcher, 0u));
    // Its keepers are taken by the kernel as they end: no one waits for them here.
    struct sigaction reaped {};
    reaped.sa_handler = SIG_IGN;
    reaped.sa_flags = SA_NOCLDWAIT;
    ::sigaction(SIGCHLD, &reaped, nullptr);
    // A key pressed at the terminal is the program's to take; the launcher goes when it goes.
    ::setpgid(0, 0);
    for (;;) {
        Order order{};
        std::array<int, passedCount> passed{};
        bool whole = false;
        if (!takeOrder(orders, order, passed, whole))
            ::_exit(0);
        if (!whole) {
            closeAll(passed);
            continue;
        }
        const Started started = forkKeeper();
        if (started.pid == 0) {
            ::close(orders);
            keep(order, passed, started, launcherEnded, launcher);
        }
        if (started.pid < 0) {
            const int failure = errno ? errno : EAGAIN;
            [[maybe_unused]] const ssize_t told = ::write(passed[status], &failure, sizeof failure);
        }
        closeAll(passed);
    }
}

}  // namespace Keeper

namespace {

std::atomic<int> launcherOrders{-1};

}  // namespace

int launcherSocket()
{
    return launcherOrders.load();
}

void startLauncher()
{
    if (launcherOrders.load() >= 0)
        return;
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0)
        return;
    const pid_t program = ::getpid();
    const pid_t launcher = ::fork();
    if (launcher == 0) {
        ::close(pair[0]);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != program)
            ::_exit(0);
        Keeper::serve(pair[1]);
    }
    ::close(pair[1]);
    if (launcher < 0) {
        ::close(pair[0]);
        return;
    }
    launcherOrders.store(pair[0]);
}

}  // namespace LimitedProcess
