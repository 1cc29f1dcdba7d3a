#include "Platform/LimitedProcess.h"

#include <QByteArray>
#include <QList>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <linux/landlock.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// Linked into the reader programs only, the one place libseccomp is linked.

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

struct Filter {
    scmp_filter_ctx context = seccomp_init(SCMP_ACT_ALLOW);
    bool whole = context != nullptr;
    ~Filter()
    {
        if (context)
            seccomp_release(context);
    }
    void refuse(int call, int error = EACCES)
    {
        whole = whole && seccomp_rule_add(context, SCMP_ACT_ERRNO(error), call, 0) == 0;
    }
    void refuseWhen(int call, scmp_arg_cmp test, int error = EACCES)
    {
        whole = whole && seccomp_rule_add(context, SCMP_ACT_ERRNO(error), call, 1, test) == 0;
    }
};

// An open that may write, make or empty a file, whose flags are argument `flags`.
void refuseWritingOpens(Filter& filter, int call, unsigned flags)
{
    const auto masked = [flags](scmp_datum_t mask, scmp_datum_t value) {
        return scmp_arg_cmp{flags, SCMP_CMP_MASKED_EQ, mask, value};
    };
    filter.refuseWhen(call, masked(O_ACCMODE, O_WRONLY));
    filter.refuseWhen(call, masked(O_ACCMODE, O_RDWR));
    filter.refuseWhen(call, masked(O_ACCMODE, O_ACCMODE));
    for (const scmp_datum_t flag : {scmp_datum_t(O_CREAT), scmp_datum_t(O_TRUNC), scmp_datum_t(O_APPEND),
                                    scmp_datum_t(__O_TMPFILE)})
        filter.refuseWhen(call, masked(flag, flag));
}

// Allows what a decoder does with what it holds (memory, threads, reads and writes on the
// descriptors it has, time) and refuses what reaches beyond it: opening files (all of them, or
// with Landlock every one that may write, Landlock refusing the rest outside the system's
// folders), changing files by name or through a descriptor's owner and mode, sockets, programs,
// processes of its own, namespaces, tracing, other processes' memory, kernel interfaces that
// do the same out of the filter's sight, and typing into a terminal.
bool filterCalls(bool pathsRestricted)
{
    Filter filter;
    if (pathsRestricted) {
        refuseWritingOpens(filter, SCMP_SYS(open), 1);
        refuseWritingOpens(filter, SCMP_SYS(openat), 2);
    } else {
        filter.refuse(SCMP_SYS(open));
        filter.refuse(SCMP_SYS(openat));
    }
    // Its flags lie where a filter cannot look; the C library then asks openat.
    filter.refuse(SCMP_SYS(openat2), ENOSYS);
    for (const int call : {
             SCMP_SYS(creat), SCMP_SYS(open_by_handle_at), SCMP_SYS(name_to_handle_at),
             SCMP_SYS(unlink), SCMP_SYS(unlinkat), SCMP_SYS(rename), SCMP_SYS(renameat), SCMP_SYS(renameat2),
             SCMP_SYS(link), SCMP_SYS(linkat), SCMP_SYS(symlink), SCMP_SYS(symlinkat), SCMP_SYS(mkdir),
             SCMP_SYS(mkdirat), SCMP_SYS(rmdir), SCMP_SYS(mknod), SCMP_SYS(mknodat), SCMP_SYS(truncate),
             SCMP_SYS(chmod), SCMP_SYS(fchmod), SCMP_SYS(fchmodat), SCMP_SYS(chown), SCMP_SYS(fchown),
             SCMP_SYS(lchown), SCMP_SYS(fchownat), SCMP_SYS(utime), SCMP_SYS(utimes), SCMP_SYS(utimensat),
             SCMP_SYS(futimesat), SCMP_SYS(setxattr), SCMP_SYS(lsetxattr), SCMP_SYS(fsetxattr),
             SCMP_SYS(removexattr), SCMP_SYS(lremovexattr), SCMP_SYS(fremovexattr),
             SCMP_SYS(socket), SCMP_SYS(socketpair), SCMP_SYS(connect), SCMP_SYS(bind), SCMP_SYS(listen),
             SCMP_SYS(accept), SCMP_SYS(accept4),
             SCMP_SYS(execve), SCMP_SYS(execveat), SCMP_SYS(fork), SCMP_SYS(vfork),
             SCMP_SYS(unshare), SCMP_SYS(setns), SCMP_SYS(mount), SCMP_SYS(umount2), SCMP_SYS(pivot_root),
             SCMP_SYS(chroot), SCMP_SYS(ptrace), SCMP_SYS(process_vm_readv), SCMP_SYS(process_vm_writev),
             SCMP_SYS(pidfd_open), SCMP_SYS(pidfd_getfd),
             SCMP_SYS(io_uring_setup), SCMP_SYS(io_uring_enter), SCMP_SYS(io_uring_register), SCMP_SYS(bpf),
             SCMP_SYS(perf_event_open), SCMP_SYS(keyctl), SCMP_SYS(add_key), SCMP_SYS(request_key),
             SCMP_SYS(kexec_load), SCMP_SYS(kexec_file_load), SCMP_SYS(init_module), SCMP_SYS(finit_module),
             SCMP_SYS(delete_module), SCMP_SYS(fsopen), SCMP_SYS(fsmount), SCMP_SYS(open_tree),
             SCMP_SYS(move_mount)})
        filter.refuse(call);
    // Threads are clones that share the process; any other clone is a process of its own. The
    // C library asks clone when clone3, whose flags a filter cannot see, is not there.
    filter.refuseWhen(SCMP_SYS(clone), scmp_arg_cmp{0, SCMP_CMP_MASKED_EQ, CLONE_THREAD, 0});
    for (const scmp_datum_t space : {scmp_datum_t(CLONE_NEWUSER), scmp_datum_t(CLONE_NEWNS), scmp_datum_t(CLONE_NEWPID),
                                     scmp_datum_t(CLONE_NEWNET), scmp_datum_t(CLONE_NEWIPC), scmp_datum_t(CLONE_NEWUTS),
                                     scmp_datum_t(CLONE_NEWCGROUP)})
        filter.refuseWhen(SCMP_SYS(clone), scmp_arg_cmp{0, SCMP_CMP_MASKED_EQ, space, space});
    filter.refuse(SCMP_SYS(clone3), ENOSYS);
    // Every process the user may signal, at once.
    filter.refuseWhen(SCMP_SYS(kill), scmp_arg_cmp{0, SCMP_CMP_MASKED_EQ, 0xffffffffu, 0xffffffffu}, EPERM);
    for (const scmp_datum_t request : {scmp_datum_t(TIOCSTI), scmp_datum_t(TIOCLINUX)})
        filter.refuseWhen(SCMP_SYS(ioctl), scmp_arg_cmp{1, SCMP_CMP_MASKED_EQ, 0xffffffffu, request}, EPERM);
    return filter.whole && seccomp_load(filter.context) == 0;
}

}  // namespace

bool confine()
{
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return false;
    return filterCalls(restrictPaths());
}

}  // namespace LimitedProcess
