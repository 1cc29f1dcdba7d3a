#include "Platform/Readers/LimitedProcess.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/landlock.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysinfo.h>
#include <ucontext.h>
#include <unistd.h>

// Linked into the reader programs only, the one place libseccomp is linked. The calls a trapped
// signal answers are read from the registers of this machine's processors.
#if !defined(__x86_64__)
#error "the reader's answers to trapped calls read x86-64 registers"
#endif

namespace LimitedProcess {

namespace {

// Landlock's rights, by the version of its interface that brought them; the system's header may
// be older than the kernel.
constexpr quint64 kFsRightsOfVersion1 = (quint64(1) << 13) - 1;
constexpr quint64 kFsRefer = quint64(1) << 13;         // version 2
constexpr quint64 kFsTruncate = quint64(1) << 14;      // version 3
constexpr quint64 kFsIoctlDevice = quint64(1) << 15;   // version 5
constexpr quint64 kNetBindAndConnectTcp = 0b11;        // version 4
constexpr quint64 kScopeUnixAndSignals = 0b11;         // version 6
constexpr quint64 kFsRead = LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR;

struct LandlockRuleset {
    quint64 handledFs = 0;
    quint64 handledNet = 0;
    quint64 scoped = 0;
};

// Folders that hold nothing of the user's but fonts and their settings, and that Qt reads lazily,
// at a first drawing of text or of a picture inside a document: fonts, their configuration and
// cache, image plugins and the libraries they load. Read only.
QList<QByteArray> systemReadFolders()
{
    QList<QByteArray> folders{"/usr", "/etc/fonts", "/etc/ld.so.cache", "/var/cache/fontconfig"};
    const QByteArray home = qgetenv("HOME");
    const QByteArray dataHome = qEnvironmentVariableIsEmpty("XDG_DATA_HOME") ? home + "/.local/share" : qgetenv("XDG_DATA_HOME");
    const QByteArray cacheHome = qEnvironmentVariableIsEmpty("XDG_CACHE_HOME") ? home + "/.cache" : qgetenv("XDG_CACHE_HOME");
    const QByteArray configHome = qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME") ? home + "/.config" : qgetenv("XDG_CONFIG_HOME");
    if (!home.isEmpty())
        folders += {home + "/.fonts", dataHome + "/fonts", cacheHome + "/fontconfig", configHome + "/fontconfig"};
    if (const QByteArray file = qgetenv("FONTCONFIG_FILE"); file.startsWith('/'))
        folders.push_back(file);
    for (const QByteArray& path : qgetenv("FONTCONFIG_PATH").split(':'))
        if (path.startsWith('/'))
            folders.push_back(path);
    return folders;
}

bool writeWhole(const char* path, const QByteArray& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool whole = ::write(fd, text.constData(), size_t(text.size())) == ssize_t(text.size());
    ::close(fd);
    return whole;
}

// A path that names the same place beneath another root: absolute, with no step back or aside.
bool isPlainPath(const QByteArray& path)
{
    if (!path.startsWith('/'))
        return false;
    for (const QByteArray& step : path.split('/'))
        if (step == "." || step == "..")
            return false;
    return true;
}

// A place for a folder or a file of the old root to be shown at, in the new root.
bool makeMountPoint(const QByteArray& path, bool folder)
{
    for (qsizetype slash = path.indexOf('/', 1); slash > 0; slash = path.indexOf('/', slash + 1))
        if (::mkdir(path.left(slash).constData(), 0755) != 0 && errno != EEXIST)
            return false;
    if (folder)
        return ::mkdir(path.constData(), 0755) == 0 || errno == EEXIST;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    return fd >= 0 && ::close(fd) == 0;
}

// Where a mount namespace can be made (as root, or in a user namespace of its own), the process
// sees a root of its own that holds the system's read folders alone: a path beyond them is not
// there at all, so that an open of the user's file fails as one of a missing file does, and
// nothing tells whether it is there. The folders are opened before anything is mounted, as some
// lie where the new root is made. False where no namespace is given, or the kernel refuses a
// step: Landlock and the filter then stand alone.
bool showOnlySystemFolders(const QList<QByteArray>& folders)
{
    const uid_t user = ::geteuid();
    const gid_t group = ::getegid();
    if (::unshare(CLONE_NEWNS) != 0) {
        // (Both are refused to a process that runs threads: a reader confines itself before any.)
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        // Still its own user, whose files are the user's: a file made in the new root needs it.
        if (!writeWhole("/proc/self/uid_map", QByteArray::number(user) + ' ' + QByteArray::number(user) + " 1\n")
            || !writeWhole("/proc/self/setgroups", "deny")
            || !writeWhole("/proc/self/gid_map", QByteArray::number(group) + ' ' + QByteArray::number(group) + " 1\n"))
            return false;
    }
    // Nothing mounted here is seen by any other process.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    struct Shown {
        QByteArray path;
        int fd;
        bool folder;
    };
    QList<Shown> shown;
    for (const QByteArray& path : folders) {
        // One beneath a folder already shown is there with it.
        const bool beneathShown = std::any_of(shown.cbegin(), shown.cend(), [&path](const Shown& each) {
            return each.folder && path.startsWith(each.path + '/');
        });
        if (!isPlainPath(path) || beneathShown)
            continue;
        const int fd = ::open(path.constData(), O_PATH | O_CLOEXEC);
        struct stat info {};
        if (fd >= 0 && ::fstat(fd, &info) == 0 && (S_ISDIR(info.st_mode) || S_ISREG(info.st_mode)))
            shown.push_back({path, fd, S_ISDIR(info.st_mode)});
        else if (fd >= 0)
            ::close(fd);
    }
    const auto closeShown = [&shown] {
        for (const Shown& each : shown)
            ::close(each.fd);
    };
    constexpr char kRoot[] = "/tmp";
    if (::mount("none", kRoot, "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, "size=64k,mode=0755") != 0) {
        closeShown();
        return false;
    }
    bool whole = true;
    for (const Shown& each : shown) {
        const QByteArray at = kRoot + each.path;
        const QByteArray from = "/proc/self/fd/" + QByteArray::number(each.fd);
        whole = whole && makeMountPoint(at, each.folder)
            && ::mount(from.constData(), at.constData(), nullptr, MS_BIND | MS_REC, nullptr) == 0;
    }
    closeShown();
    // A root that lacks a folder the reader may need is not taken; nor is the old one left hidden.
    if (!whole || ::chdir(kRoot) != 0 || ::syscall(SYS_pivot_root, ".", ".") != 0) {
        ::chdir("/");
        ::umount2(kRoot, MNT_DETACH);
        return false;
    }
    ::umount2(".", MNT_DETACH);
    return ::chdir("/") == 0;
}

// Every file beyond those folders, and every change to any file, is refused; no TCP, and no
// signal or abstract socket beyond this process's own. False when the kernel has no Landlock.
bool restrictPaths()
{
    const long version = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (version < 1)
        return false;
    LandlockRuleset rules;
    rules.handledFs = kFsRightsOfVersion1 | (version >= 2 ? kFsRefer : 0) | (version >= 3 ? kFsTruncate : 0)
        | (version >= 5 ? kFsIoctlDevice : 0);
    rules.handledNet = version >= 4 ? kNetBindAndConnectTcp : 0;
    rules.scoped = version >= 6 ? kScopeUnixAndSignals : 0;
    const size_t size = version >= 6 ? sizeof(LandlockRuleset) : version >= 4 ? 2 * sizeof(quint64) : sizeof(quint64);
    const int ruleset = int(::syscall(SYS_landlock_create_ruleset, &rules, size, 0u));
    if (ruleset < 0)
        return false;
    for (const QByteArray& folder : systemReadFolders()) {
        const int fd = ::open(folder.constData(), O_PATH | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        // A file takes only a file's rights.
        const bool isFolder = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
        landlock_path_beneath_attr beneath{isFolder ? kFsRead : quint64(LANDLOCK_ACCESS_FS_READ_FILE), fd};
        ::syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &beneath, 0u);
        ::close(fd);
    }
    const bool restricted = ::syscall(SYS_landlock_restrict_self, ruleset, 0u) == 0;
    ::close(ruleset);
    return restricted;
}

// Refused by default: what is not allowed below answers EPERM, as a call the process may not make.
struct Filter {
    scmp_filter_ctx context = seccomp_init(SCMP_ACT_ERRNO(EPERM));
    bool whole = context != nullptr;
    ~Filter()
    {
        if (context)
            seccomp_release(context);
    }
    void allow(int call)
    {
        // A call this library's tables do not know on this machine is one no decoder here makes.
        if (call < 0)
            return;
        whole = whole && seccomp_rule_add(context, SCMP_ACT_ALLOW, call, 0) == 0;
    }
    template <typename... Tests>
    void allowWhen(int call, Tests... tests)
    {
        if (call < 0)
            return;
        whole = whole && seccomp_rule_add(context, SCMP_ACT_ALLOW, call, sizeof...(Tests), tests...) == 0;
    }
    void trap(int call)
    {
        if (call < 0)
            return;
        whole = whole && seccomp_rule_add(context, SCMP_ACT_TRAP, call, 0) == 0;
    }
    void answer(int call, int error)
    {
        if (call < 0)
            return;
        whole = whole && seccomp_rule_add(context, SCMP_ACT_ERRNO(error), call, 0) == 0;
    }
};

// What a decoder does with what it holds: memory, threads, reads and writes on the descriptors it
// has, time, and facts about itself.
constexpr int kHeldCalls[] = {
    SCMP_SYS(read), SCMP_SYS(readv), SCMP_SYS(pread64), SCMP_SYS(preadv), SCMP_SYS(preadv2), SCMP_SYS(write),
    SCMP_SYS(writev), SCMP_SYS(pwrite64), SCMP_SYS(pwritev), SCMP_SYS(pwritev2), SCMP_SYS(lseek), SCMP_SYS(close),
    SCMP_SYS(close_range), SCMP_SYS(dup), SCMP_SYS(dup2), SCMP_SYS(dup3), SCMP_SYS(ftruncate),
    SCMP_SYS(fallocate), SCMP_SYS(fsync), SCMP_SYS(fdatasync), SCMP_SYS(fadvise64), SCMP_SYS(shutdown),
    SCMP_SYS(recvfrom), SCMP_SYS(pipe), SCMP_SYS(pipe2), SCMP_SYS(eventfd), SCMP_SYS(eventfd2),
    SCMP_SYS(poll), SCMP_SYS(ppoll), SCMP_SYS(select), SCMP_SYS(pselect6), SCMP_SYS(epoll_create),
    SCMP_SYS(epoll_create1), SCMP_SYS(epoll_ctl), SCMP_SYS(epoll_wait), SCMP_SYS(epoll_pwait), SCMP_SYS(epoll_pwait2),
    SCMP_SYS(timerfd_create), SCMP_SYS(timerfd_settime), SCMP_SYS(timerfd_gettime),
    // What it knows of the files it holds (opening them is below; of a path, nothing) and of itself
    SCMP_SYS(fstat), SCMP_SYS(fstatfs), SCMP_SYS(getdents64), SCMP_SYS(umask), SCMP_SYS(getpid), SCMP_SYS(gettid),
    SCMP_SYS(getppid), SCMP_SYS(getuid), SCMP_SYS(geteuid), SCMP_SYS(getgid), SCMP_SYS(getegid), SCMP_SYS(getresuid),
    SCMP_SYS(getresgid), SCMP_SYS(getgroups), SCMP_SYS(getpgrp), SCMP_SYS(getpgid), SCMP_SYS(getsid),
    SCMP_SYS(getrlimit), SCMP_SYS(getrusage), SCMP_SYS(times), SCMP_SYS(capget), SCMP_SYS(getcpu),
    SCMP_SYS(getrandom),
    // Memory, with the tests on running it below
    SCMP_SYS(munmap), SCMP_SYS(mremap), SCMP_SYS(madvise), SCMP_SYS(brk), SCMP_SYS(msync), SCMP_SYS(mincore),
    SCMP_SYS(membarrier),
    // Threads and their waits
    SCMP_SYS(futex), SCMP_SYS(futex_waitv), SCMP_SYS(set_robust_list), SCMP_SYS(get_robust_list), SCMP_SYS(rseq),
    SCMP_SYS(set_tid_address), SCMP_SYS(arch_prctl), SCMP_SYS(sched_yield), SCMP_SYS(sched_getparam),
    SCMP_SYS(sched_getscheduler), SCMP_SYS(sched_get_priority_max), SCMP_SYS(sched_get_priority_min),
    SCMP_SYS(exit), SCMP_SYS(exit_group), SCMP_SYS(wait4), SCMP_SYS(waitid), SCMP_SYS(restart_syscall),
    // Signals and time, its own: timers that signal are the interval timers, whose signal only
    // ever goes to the process itself
    SCMP_SYS(rt_sigaction), SCMP_SYS(rt_sigprocmask), SCMP_SYS(rt_sigreturn), SCMP_SYS(rt_sigsuspend),
    SCMP_SYS(rt_sigtimedwait), SCMP_SYS(rt_sigpending), SCMP_SYS(sigaltstack), SCMP_SYS(clock_gettime),
    SCMP_SYS(clock_getres), SCMP_SYS(clock_nanosleep), SCMP_SYS(nanosleep), SCMP_SYS(gettimeofday), SCMP_SYS(time),
    SCMP_SYS(getitimer), SCMP_SYS(setitimer), SCMP_SYS(alarm),
};

// What it may do with a descriptor it holds: its flags but the one that signals its owner, copies
// of it and a pipe's size. Never an owner to signal, a signal to send, a lease, a watch or a lock.
constexpr scmp_datum_t kDescriptorCommands[] = {F_GETFD, F_SETFD, F_GETFL, F_DUPFD, F_DUPFD_CLOEXEC,
                                                F_GETPIPE_SZ, F_SETPIPE_SZ, F_GET_SEALS};

// The terminal's questions a library asks of its standard descriptors; never typing into one.
constexpr scmp_datum_t kAskedOfDescriptors[] = {TCGETS, TIOCGWINSZ, FIONREAD, FIONBIO, FIOCLEX, FIONCLEX};

// A thread's name, and what it may ask of itself.
constexpr scmp_datum_t kOwnSettings[] = {PR_SET_NAME, PR_GET_NAME, PR_GET_DUMPABLE, PR_CAPBSET_READ,
                                         PR_GET_NO_NEW_PRIVS, PR_GET_SECCOMP, 0x53564d41 /* PR_SET_VMA */};

constexpr scmp_datum_t kNamespaceFlags = CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWPID | CLONE_NEWNET | CLONE_NEWIPC
    | CLONE_NEWUTS | CLONE_NEWCGROUP | CLONE_NEWTIME;

// Opens that only read a file's bytes, whose flags are argument `flags`: with Landlock every other
// file than the system's folders is refused to them too.
void allowReadingOpens(Filter& filter, int call, unsigned flags)
{
    // (O_TMPFILE holds O_DIRECTORY's bit too, which a folder's listing opens with.)
    // O_PATH, which Landlock lets through to any path, tells whether a file is there and, with
    // fstat, all about it.
    constexpr scmp_datum_t kRefused = O_ACCMODE | O_CREAT | O_TRUNC | O_APPEND | (__O_TMPFILE & ~O_DIRECTORY) | O_PATH;
    filter.allowWhen(call, scmp_arg_cmp{flags, SCMP_CMP_MASKED_EQ, kRefused, O_RDONLY});
}

// The calls the filter hands here, answered as the kernel would have for what the reader holds:
// the metadata of a held descriptor (an empty path), and a machine with no memory to tell of.
// Any other path is refused. Whatever the reader makes of this handler, it may make only the
// calls the filter allows.
void answerTrapped(int, siginfo_t* trapped, void* context)
{
    const int kept = errno;
    greg_t* const registers = static_cast<ucontext_t*>(context)->uc_mcontext.gregs;
    long answer = -EPERM;
    if (trapped->si_syscall == SYS_newfstatat) {
        const auto* const path = reinterpret_cast<const char*>(registers[REG_RSI]);
        if (path && path[0] == '\0' && (registers[REG_R10] & AT_EMPTY_PATH) != 0)
            answer = ::syscall(SYS_fstat, registers[REG_RDI], registers[REG_RDX]) == 0 ? 0 : -errno;
    } else if (trapped->si_syscall == SYS_sysinfo) {
        auto* const facts = reinterpret_cast<struct sysinfo*>(registers[REG_RDI]);
        *facts = {};
        facts->mem_unit = 1;
        answer = 0;
    }
    registers[REG_RAX] = answer;
    errno = kept;
}

bool answerTrappedCalls()
{
    struct sigaction answering {};
    answering.sa_sigaction = answerTrapped;
    answering.sa_flags = SA_SIGINFO;
    sigemptyset(&answering.sa_mask);
    return ::sigaction(SIGSYS, &answering, nullptr) == 0;
}

// Allows what a decoder does with what it holds and refuses everything else: opening files (all of
// them, or with Landlock every one that may write, Landlock refusing the rest outside the system's
// folders), changing any file, sockets, programs, processes of its own, namespaces, tracing, other
// processes (signals, limits, priorities, processors, and owners of its descriptors to signal),
// shared memory, any memory made runnable, a path's metadata, and the kernel's interfaces a
// decoder has no use for.
bool filterCalls(bool pathsRestricted)
{
    Filter filter;
    for (const int call : kHeldCalls)
        filter.allow(call);
    if (pathsRestricted) {
        allowReadingOpens(filter, SCMP_SYS(open), 1);
        allowReadingOpens(filter, SCMP_SYS(openat), 2);
    }
    // Its flags lie where a filter cannot look; the C library then asks openat.
    filter.answer(SCMP_SYS(openat2), ENOSYS);
    // Memory runs only what was loaded before this: no mapping of a file, of memory or of a library
    // loaded now may run, so nothing the reader writes or is given ever does.
    filter.allowWhen(SCMP_SYS(mmap), scmp_arg_cmp{2, SCMP_CMP_MASKED_EQ, PROT_EXEC, 0});
    filter.allowWhen(SCMP_SYS(mprotect), scmp_arg_cmp{2, SCMP_CMP_MASKED_EQ, PROT_EXEC, 0});
    for (const scmp_datum_t command : kDescriptorCommands)
        filter.allowWhen(SCMP_SYS(fcntl), scmp_arg_cmp{1, SCMP_CMP_MASKED_EQ, 0xffffffffu, command});
    filter.allowWhen(SCMP_SYS(fcntl), scmp_arg_cmp{1, SCMP_CMP_MASKED_EQ, 0xffffffffu, F_SETFL},
                     scmp_arg_cmp{2, SCMP_CMP_MASKED_EQ, O_ASYNC, 0});
    // A path's metadata is refused (what a file is and whether it is there), and that of a held
    // descriptor answered: the C library asks the latter as newfstatat with an empty path, which
    // a filter cannot read, so the call is answered here (answerTrapped); Qt asks statx first and
    // takes fstat where the kernel has no statx.
    filter.trap(SCMP_SYS(newfstatat));
    filter.answer(SCMP_SYS(statx), ENOSYS);
    // The C library's sort asks the machine's memory, and sorts in place when told none.
    filter.trap(SCMP_SYS(sysinfo));
    // Threads are clones that share the process and enter no namespace; any other clone is a
    // process of its own. The C library asks clone when clone3, whose flags a filter cannot see,
    // is not there.
    filter.allowWhen(SCMP_SYS(clone), scmp_arg_cmp{0, SCMP_CMP_MASKED_EQ, CLONE_THREAD | kNamespaceFlags, CLONE_THREAD});
    filter.answer(SCMP_SYS(clone3), ENOSYS);
    // Itself, and no other process: signals, limits and processors by its own number (0 is its own
    // too where a call takes it).
    const scmp_datum_t self = scmp_datum_t(::getpid());
    filter.allowWhen(SCMP_SYS(kill), scmp_arg_cmp{0, SCMP_CMP_EQ, self, 0});
    filter.allowWhen(SCMP_SYS(tgkill), scmp_arg_cmp{0, SCMP_CMP_EQ, self, 0});
    for (const scmp_datum_t own : {scmp_datum_t(0), self}) {
        filter.allowWhen(SCMP_SYS(prlimit64), scmp_arg_cmp{0, SCMP_CMP_EQ, own, 0});
        filter.allowWhen(SCMP_SYS(sched_getaffinity), scmp_arg_cmp{0, SCMP_CMP_EQ, own, 0});
        filter.allowWhen(SCMP_SYS(sched_setaffinity), scmp_arg_cmp{0, SCMP_CMP_EQ, own, 0});
    }
    for (const scmp_datum_t request : kAskedOfDescriptors)
        filter.allowWhen(SCMP_SYS(ioctl), scmp_arg_cmp{1, SCMP_CMP_MASKED_EQ, 0xffffffffu, request});
    for (const scmp_datum_t option : kOwnSettings)
        filter.allowWhen(SCMP_SYS(prctl), scmp_arg_cmp{0, SCMP_CMP_EQ, option, 0});
    return filter.whole && seccomp_load(filter.context) == 0;
}

// No capability is left to it, as root too: none it holds, none an exec could give it back.
bool dropCapabilities()
{
    for (int capability = 0; capability < 64; ++capability)
        ::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0);
    ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[2] = {};
    return ::syscall(SYS_capset, &header, none) == 0;
}

}  // namespace

bool confine()
{
    // Qt's regular expressions would compile to memory both writable and runnable, which is
    // refused below: they are read as written instead.
    qputenv("QT_ENABLE_REGEXP_JIT", "0");
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return false;
    showOnlySystemFolders(systemReadFolders());
    const bool pathsRestricted = restrictPaths();
    return dropCapabilities() && answerTrappedCalls() && filterCalls(pathsRestricted);
}

}  // namespace LimitedProcess
