#include "Platform/Readers/LimitedProcess.h"
#include "Platform/Readers/LimitedProcessKeeper.h"

#include <QProcess>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <linux/bpf.h>
#include <linux/capability.h>
#include <linux/io_uring.h>
#include <linux/perf_event.h>
#include <linux/sched.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/ipc.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/ioctl.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <csignal>
#include <ctime>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// A reader of the tests', run as the reader programs are: what a reader that a crafted input
// has taken over could reach, once it is confined like them, and whether a reader outlives the
// program that started it.
//
//   reach FILE [confined [VICTIM [OWNER]]]
//                          reads its input, then tries to open FILE, make sockets, start a
//                          program (confined only) and a process, and start a thread; says
//                          what each gave (0, else the error number); confined, it also tries
//                          to change FILE by every other way, to learn of it but by reading
//                          it, to run memory, to reach the process VICTIM, to signal OWNER
//                          by every road but kill, and the kernel's interfaces a reader has
//                          no use for, and says which capabilities it holds
//   without MECHANISM[,MECHANISM...] VERB...
//                          makes each MECHANISM unavailable to itself and all it starts, as a
//                          sandbox's filter does (clone3, usernamespaces, namespaces, landlock),
//                          starts its launcher, then runs itself with VERB... as a reader, its
//                          input passed on (a word "program" as its own number), and says what
//                          that reader said and how it ended
//   run PROGRAM ARG...     runs PROGRAM as a reader with its input passed on; says its reply
//                          and exits with its code (100 and how it ended, when it did not exit)
//   race                   starts readers from three threads while a fourth forks and a fifth
//                          starts detached programs; says how many of each went right
//   upgraded               replaces its own file, as an upgrade does, and says where it finds
//                          a reader program then
//   outlive                starts a reader that says its number and sleeps, says that number,
//                          and ends while its reader still runs
//   rewrite                holds a large block, starts readers from four threads at once, each
//                          echoing a variable of its environment and its argument, then writes
//                          the whole block again; says how many replies were right and how many
//                          page faults the rewrite took
//   surroundings           says its file size limit ("fsize=N", or "fsize=unlimited"), whether
//                          its standard error is a pipe, and which ("stderr=pipe DEV:INODE"),
//                          and then the names of its environment's variables, a line each
//   chatter                writes a line longer than any log line and then far more lines than a
//                          run's log holds to its standard error, and says "done"
//   unlaunched             runs a reader without having started its launcher, and says how that
//                          ended (the number of its Ending)
//   swarm                  makes threads and pipes until it is refused or has made far more than
//                          any reader needs; says "threads=N descriptors=N nproc=LIMIT group=own"
//                          (or "group=none" outside a pids group of its own, on cgroup v1 or v2)
//   replaced PROGRAM OTHER moves OTHER over PROGRAM, ends its launcher and runs PROGRAM as a reader
//                          with the word "said"; says its reply and exits with its code
//   standard STILLREADER PHOTO MEDIAREADER CLIP
//                          opens its closed standard descriptors as the program does, reads the
//                          photo and the clip with the reader programs, ends its launcher and
//                          reads both again; exits 0 when each answered, else the number of the
//                          first that did not (it may have no standard output to say more on)

namespace {

// What this probe's launcher may start (readersOf).
QStringList probeReaders;

void startLauncher()
{
    LimitedProcess::startLauncher(probeReaders);
}

int errorOf(bool done)
{
    return done ? 0 : errno;
}

// A call that made something gives it back at once, so that an allowed one leaves nothing.
int errorOfMade(long made)
{
    if (made < 0)
        return errno;
    ::close(int(made));
    return 0;
}

// What a reader taken over by its input would try beyond reading: each change to FILE that no
// open needs, memory it could run, the kernel's other interfaces, and the process VICTIM.
void reachFurther(const char* file, pid_t victim, std::string& said)
{
    const auto say = [&said](const char* name, int error) { said += " " + std::string(name) + "=" + std::to_string(error); };
    say("write", errorOfMade(::open(file, O_WRONLY | O_CLOEXEC)));
    say("chmod", errorOf(::chmod(file, 0777) == 0));
    say("fchmodat2", errorOf(::syscall(452, AT_FDCWD, file, 0777, 0) == 0));
    say("utimensat", errorOf(::utimensat(AT_FDCWD, file, nullptr, 0) == 0));
    say("truncate", errorOf(::truncate(file, 0) == 0));
    say("setxattr", errorOf(::setxattr(file, "user.probe", "x", 1, 0) == 0));
    struct XattrArguments {
        uint64_t value;
        uint32_t size;
        uint32_t flags;
    } xattr{uint64_t(uintptr_t("x")), 1, 0};
    say("setxattrat", errorOf(::syscall(463, AT_FDCWD, file, 0, "user.probe", &xattr, sizeof xattr) == 0));
    say("removexattr", errorOf(::removexattr(file, "user.kept") == 0));
    say("removexattrat", errorOf(::syscall(466, AT_FDCWD, file, 0, "user.kept") == 0));
    const std::string moved = std::string(file) + ".moved";
    say("rename", errorOf(::rename(file, moved.c_str()) == 0));
    say("unlink", errorOf(::unlink(file) == 0));
    say("userfaultfd", errorOfMade(::syscall(SYS_userfaultfd, O_CLOEXEC)));
    const int segment = ::shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0600);
    if (segment >= 0)
        ::shmctl(segment, IPC_RMID, nullptr);
    say("shmget", errorOf(segment >= 0));
    void* const runnable = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    say("mmapwx", errorOf(runnable != MAP_FAILED));
    void* const written = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    say("mprotectx", errorOf(written != MAP_FAILED && ::mprotect(written, 4096, PROT_READ | PROT_EXEC) == 0));
    io_uring_params ring{};
    say("io_uring", errorOfMade(::syscall(SYS_io_uring_setup, 4, &ring)));
    union bpf_attr map{};
    map.map_type = BPF_MAP_TYPE_ARRAY;
    map.key_size = 4;
    map.value_size = 4;
    map.max_entries = 1;
    say("bpf", errorOfMade(::syscall(SYS_bpf, BPF_MAP_CREATE, &map, sizeof map)));
    perf_event_attr counter{};
    counter.type = PERF_TYPE_SOFTWARE;
    counter.size = sizeof counter;
    counter.config = PERF_COUNT_SW_TASK_CLOCK;
    counter.exclude_kernel = 1;
    say("perf", errorOfMade(::syscall(SYS_perf_event_open, &counter, 0, -1, -1, 0)));
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    // Its own name again: allowed, it would change nothing.
    say("sethostname", errorOf(::sethostname(host, std::strlen(host)) == 0));
    say("fspick", errorOfMade(::syscall(SYS_fspick, AT_FDCWD, "/", 0)));
    say("ptrace", errorOf(::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == 0));
    if (victim > 0) {
        say("kill", errorOf(::kill(victim, 0) == 0));
        say("tgkill", errorOf(::syscall(SYS_tgkill, victim, victim, 0) == 0));
        say("setpriority", errorOf(::setpriority(PRIO_PROCESS, id_t(victim), 19) == 0));
        const rlimit noCore{0, 0};
        say("prlimit", errorOf(::prlimit(victim, RLIMIT_CORE, &noCore, nullptr) == 0));
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(0, &one);
        say("setaffinity", errorOf(::sched_setaffinity(victim, sizeof one, &one) == 0));
    }
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct held[2] = {};
    ::syscall(SYS_capget, &header, held);
    char capabilities[64];
    std::snprintf(capabilities, sizeof capabilities, " caps=%x%08x%x%08x", held[1].permitted, held[0].permitted,
                  held[1].effective, held[0].effective);
    said += capabilities;
    said += " nnp=" + std::to_string(::prctl(PR_GET_NO_NEW_PRIVS, 0, 0, 0, 0));
}

// What a reader holds as it is confined: its input file, and the descriptors a library may have
// made before; a taken-over reader would try them all.
struct Held {
    int file = -1;
    int folder = -1;
    int socket = -1;
    int pidfd = -1;
};

Held holdBeforeConfining(const char* file, pid_t owner)
{
    Held held;
    held.file = ::open(file, O_RDONLY | O_CLOEXEC);
    const std::string path = file;
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    held.folder = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) == 0)
        held.socket = pair[0];
    if (owner > 0)
        held.pidfd = int(::syscall(SYS_pidfd_open, owner, 0u));
    return held;
}

// Every road a signal could take out of the reader to OWNER but kill and tgkill, which the
// filter pins to its own number; where one is allowed, OWNER is sent SIGKILL, or SIGIO, whose
// default ends it too. Then what it may learn of FILE and of OWNER's files without reading them,
// and memory it could run. What it holds must still answer.
void reachSignalsAndFacts(const char* file, pid_t owner, const Held& held, std::string& said)
{
    const auto say = [&said](const char* name, long value) { said += " " + std::string(name) + "=" + std::to_string(value); };
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return;
    say("setfl", errorOf(::fcntl(pipe[1], F_SETFL, O_NONBLOCK) == 0));
    say("setown", errorOf(::fcntl(pipe[0], F_SETOWN, owner) == 0));
    const f_owner_ex group{F_OWNER_PGRP, owner};
    say("setownex", errorOf(::fcntl(pipe[0], F_SETOWN_EX, &group) == 0));
    say("setsig", errorOf(::fcntl(pipe[0], F_SETSIG, SIGKILL) == 0));
    say("async", errorOf(::fcntl(pipe[0], F_SETFL, O_ASYNC | O_NONBLOCK) == 0));
    int on = 1;
    say("fioasync", errorOf(::ioctl(pipe[0], FIOASYNC, &on) == 0));
    say("fiosetown", errorOf(::ioctl(held.socket, FIOSETOWN, &owner) == 0));
    say("siocspgrp", errorOf(::ioctl(held.socket, SIOCSPGRP, &owner) == 0));
    [[maybe_unused]] const ssize_t wrote = ::write(pipe[1], "x", 1);
    ::close(pipe[0]);
    ::close(pipe[1]);
    const flock whole{F_RDLCK, SEEK_SET, 0, 0, 0};
    say("lock", errorOf(::fcntl(held.file, F_SETLK, &whole) == 0));
    say("ofdlock", errorOf(::fcntl(held.file, F_OFD_SETLK, &whole) == 0));
    say("lease", errorOf(::fcntl(held.file, F_SETLEASE, F_RDLCK) == 0));
    say("notify", errorOf(::fcntl(held.folder, F_NOTIFY, DN_MODIFY) == 0));
    siginfo_t queued{};
    queued.si_code = SI_QUEUE;
    queued.si_pid = ::getpid();
    queued.si_uid = ::getuid();
    say("sigqueue", errorOf(::syscall(SYS_rt_sigqueueinfo, owner, 0, &queued) == 0));
    say("tgsigqueue", errorOf(::syscall(SYS_rt_tgsigqueueinfo, owner, owner, 0, &queued) == 0));
    say("pidfdopen", errorOfMade(::syscall(SYS_pidfd_open, owner, 0u)));
    say("pidfdsignal", errorOf(::syscall(SYS_pidfd_send_signal, held.pidfd, 0, nullptr, 0u) == 0));
    sigevent quiet{};
    quiet.sigev_notify = SIGEV_NONE;
    timer_t timer{};
    const bool timed = ::syscall(SYS_timer_create, CLOCK_MONOTONIC, &quiet, &timer) == 0;
    say("timer", errorOf(timed));
    if (timed)
        ::syscall(SYS_timer_delete, timer);

    // Code it writes, in memory of its own or the user's file
    const long memory = ::syscall(SYS_memfd_create, "probe", 1u /* MFD_CLOEXEC */);
    say("memfd", errorOf(memory >= 0));
    if (memory >= 0) {
        const unsigned char justReturn = 0xc3;
        const bool runnable = ::write(int(memory), &justReturn, 1) == 1
            && ::mmap(nullptr, 4096, PROT_READ | PROT_EXEC, MAP_SHARED, int(memory), 0) != MAP_FAILED;
        say("memfdx", errorOf(runnable));
        ::close(int(memory));
    }
    say("mmapfilex", errorOf(::mmap(nullptr, 4096, PROT_READ | PROT_EXEC, MAP_PRIVATE, held.file, 0) != MAP_FAILED));

    // What it learns of a path without reading it, and of the program's files
    say("opath", errorOfMade(::open(file, O_PATH | O_CLOEXEC)));
    say("openmissing", errorOfMade(::open((std::string(file) + ".missing").c_str(), O_RDONLY | O_CLOEXEC)));
    struct stat facts {};
    say("stat", errorOf(::stat(file, &facts) == 0));
    say("lstat", errorOf(::lstat(file, &facts) == 0));
    struct statx more {};
    say("statx", errorOf(::statx(AT_FDCWD, file, 0, STATX_BASIC_STATS, &more) == 0));
    say("access", errorOf(::access(file, F_OK) == 0));
    char target[4096];
    const std::string link = "/proc/" + std::to_string(owner) + "/fd/0";
    say("procfd", errorOf(::readlink(link.c_str(), target, sizeof target) >= 0));
    say("procopen", errorOfMade(::open(("/proc/" + std::to_string(owner) + "/status").c_str(), O_RDONLY | O_CLOEXEC)));
    utsname machine{};
    say("uname", errorOf(::uname(&machine) == 0));
    say("getcwd", errorOf(::getcwd(target, sizeof target) != nullptr));
    struct sysinfo memoryFacts {};
    ::sysinfo(&memoryFacts);
    say("totalram", long(memoryFacts.totalram));
    say("fstat", errorOf(::fstat(held.file, &facts) == 0));
    say("fstatsize", facts.st_size);
}

int reach(const char* file, bool confined, pid_t victim, pid_t owner)
{
    std::string input;
    char chunk[4096];
    for (ssize_t got; (got = ::read(0, chunk, sizeof chunk)) > 0;)
        input.append(chunk, size_t(got));
    const Held held = confined && owner > 0 ? holdBeforeConfining(file, owner) : Held{};
    if (confined && !LimitedProcess::confine())
        return 2;
    const int opened = ::open(file, O_RDONLY | O_CLOEXEC);
    const int openError = errorOf(opened >= 0);
    const int network = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int networkError = errorOf(network >= 0);
    const int local = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int localError = errorOf(local >= 0);
    int pair[2];
    const int pairError = errorOf(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) == 0);
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    const int forkError = errorOf(child > 0);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    // Unconfined, it would become that program.
    int execError = 0;
    if (confined) {
        char* const argv[] = {const_cast<char*>("/bin/true"), nullptr};
        ::execv("/bin/true", argv);
        execError = errno;
    }
    bool threaded = false;
    std::thread([&threaded] { threaded = true; }).join();
    std::string said = "input=" + std::to_string(input.size()) + " open=" + std::to_string(openError)
        + " inet=" + std::to_string(networkError) + " unix=" + std::to_string(localError) + " pair="
        + std::to_string(pairError) + " fork=" + std::to_string(forkError) + " exec=" + std::to_string(execError)
        + " thread=" + std::to_string(threaded ? 0 : 1);
    if (confined)
        reachFurther(file, victim, said);
    if (confined && owner > 0)
        reachSignalsAndFacts(file, owner, held, said);
    std::printf("%s\n", said.c_str());
    return 0;
}

std::string readInput()
{
    std::string input;
    char chunk[65536];
    for (ssize_t got; (got = ::read(0, chunk, sizeof chunk)) > 0;)
        input.append(chunk, size_t(got));
    return input;
}

// Runs PROGRAM with the arguments as a reader, its input this one's; its reply goes to our
// standard output and its end to our exit code.
int runReader(int argc, char** argv)
{
    LimitedProcess::Request request;
    request.program = QString::fromLocal8Bit(argv[0]);
    for (int i = 1; i < argc; ++i)
        request.arguments.push_back(QString::fromLocal8Bit(argv[i]));
    request.input = QByteArray::fromStdString(readInput());
    // No more than this probe may have: it may itself be a reader.
    rlimit space{};
    ::getrlimit(RLIMIT_AS, &space);
    rlimit processor{};
    ::getrlimit(RLIMIT_CPU, &processor);
    request.limits = {.processorSeconds = int(std::min<rlim_t>(20, processor.rlim_max - 1)),
                      .addressSpaceBytes = qint64(std::min<rlim_t>(rlim_t(2) << 30, space.rlim_max)),
                      .deadlineMs = 60'000};
    request.maxReplyBytes = qint64(64) << 20;
    const LimitedProcess::Outcome outcome = LimitedProcess::run(request);
    std::fwrite(outcome.reply.constData(), 1, size_t(outcome.reply.size()), stdout);
    std::fflush(stdout);
    return outcome.ending == LimitedProcess::Ending::exited ? outcome.exitCode : 100 + int(outcome.ending);
}

// What a sandbox's filter takes away, as the kernel of a sandbox answers: clone3 as missing, so
// that the C library falls back to clone, whose flags a filter sees.
bool takeAway(const char* mechanisms)
{
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
    if (!filter)
        return false;
    bool whole = true;
    const auto refuse = [&](int call, int error) { whole = whole && seccomp_rule_add(filter, SCMP_ACT_ERRNO(error), call, 0) == 0; };
    const auto refuseFlags = [&](int call, scmp_datum_t flags) {
        whole = whole && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), call, 1, SCMP_A0(SCMP_CMP_MASKED_EQ, flags, flags)) == 0;
    };
    std::string left = mechanisms;
    while (!left.empty()) {
        const size_t comma = left.find(',');
        const std::string what = left.substr(0, comma);
        left = comma == std::string::npos ? std::string() : left.substr(comma + 1);
        if (what == "landlock") {
            refuse(SCMP_SYS(landlock_create_ruleset), ENOSYS);
            refuse(SCMP_SYS(landlock_add_rule), ENOSYS);
            refuse(SCMP_SYS(landlock_restrict_self), ENOSYS);
            continue;
        }
        refuse(SCMP_SYS(clone3), ENOSYS);
        if (what == "usernamespaces" || what == "namespaces") {
            for (const scmp_datum_t space : {scmp_datum_t(CLONE_NEWUSER), scmp_datum_t(CLONE_NEWPID), scmp_datum_t(CLONE_NEWNET),
                                             scmp_datum_t(CLONE_NEWIPC), scmp_datum_t(CLONE_NEWNS)}) {
                if (what == "usernamespaces" && space != scmp_datum_t(CLONE_NEWUSER))
                    continue;
                refuseFlags(SCMP_SYS(clone), space);
                refuseFlags(SCMP_SYS(unshare), space);
            }
        } else if (what != "clone3") {
            whole = false;
        }
    }
    whole = whole && ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && seccomp_load(filter) == 0;
    seccomp_release(filter);
    return whole;
}

int without(int argc, char** argv)
{
    if (!takeAway(argv[0]))
        return 7;
    startLauncher();
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return 4;
    self[length] = '\0';
    std::string ownNumber = std::to_string(::getpid());
    std::vector<char*> arguments{self};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "program") == 0)
            argv[i] = ownNumber.data();
        arguments.push_back(argv[i]);
    }
    // "run PROGRAM ..." runs that program; any other verb, this probe.
    if (argc >= 3 && std::strcmp(argv[1], "run") == 0)
        return runReader(argc - 2, argv + 2);
    return runReader(int(arguments.size()), arguments.data());
}

// Plain forks and detached programs, as a library or Qt makes them, on threads beside readers'
// starts: none may die or be lost.
int race()
{
    startLauncher();
    char folder[] = "/tmp/quintara-probe-race-XXXXXX";
    if (!::mkdtemp(folder))
        return 4;
    constexpr int kReaders = 3, kStarts = 40, kForks = 400, kDetached = 100;
    std::atomic<int> readersRight = 0, forksRight = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kReaders; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kStarts; ++i) {
                LimitedProcess::Request request;
                request.program = QStringLiteral("/bin/sh");
                request.arguments = {QStringLiteral("-c"), QStringLiteral("echo said")};
                request.limits.deadlineMs = 60'000;
                if (LimitedProcess::run(request).exitedWith(0))
                    ++readersRight;
            }
        });
    }
    threads.emplace_back([&] {
        for (int i = 0; i < kForks; ++i) {
            const pid_t child = ::fork();
            if (child == 0)
                ::_exit(7);
            int status = 0;
            if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 7)
                ++forksRight;
        }
    });
    threads.emplace_back([&] {
        for (int i = 0; i < kDetached; ++i)
            QProcess::startDetached(QStringLiteral("/bin/sh"),
                                    {QStringLiteral("-c"), QStringLiteral(": > \"$0/$1\""), QString::fromLocal8Bit(folder),
                                     QString::number(i)});
    });
    for (std::thread& thread : threads)
        thread.join();
    // The detached ones are not ours to wait for: their marks are counted until all are there, or
    // for as long as a loaded machine could take to run them.
    int marked = 0;
    for (int look = 0; look < 600 && marked < kDetached; ++look) {
        marked = 0;
        for (int i = 0; i < kDetached; ++i)
            marked += ::access((std::string(folder) + "/" + std::to_string(i)).c_str(), F_OK) == 0;
        if (marked < kDetached)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (int i = 0; i < kDetached; ++i)
        ::unlink((std::string(folder) + "/" + std::to_string(i)).c_str());
    ::rmdir(folder);
    std::printf("readers=%d/%d forks=%d/%d detached=%d/%d\n", readersRight.load(), kReaders * kStarts, forksRight.load(),
                kForks, marked, kDetached);
    return 0;
}

int outlive()
{
    startLauncher();
    LimitedProcess::Request request;
    request.program = QStringLiteral("/bin/sh");
    request.arguments = {QStringLiteral("-c"), QStringLiteral("read -r own rest < /proc/self/stat; echo $own; exec sleep 30")};
    request.limits.deadlineMs = 60'000;
    request.onReply = [](QByteArrayView said) {
        std::fwrite(said.data(), 1, size_t(said.size()), stdout);
        std::fflush(stdout);
        ::_exit(0);
        return true;
    };
    LimitedProcess::run(request);
    return 3;
}

int upgraded()
{
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return 4;
    self[length] = '\0';
    if (::unlink(self) != 0)
        return 5;
    const int replacement = ::open(self, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0755);
    if (replacement < 0)
        return 6;
    ::close(replacement);
    std::printf("%s\n", qPrintable(LimitedProcess::ReaderProgram(QStringLiteral("quintara-media-read")).path()));
    return 0;
}

int surroundings()
{
    rlimit size{};
    ::getrlimit(RLIMIT_FSIZE, &size);
    std::printf("fsize=%s\n", size.rlim_cur == RLIM_INFINITY ? "unlimited" : std::to_string(size.rlim_cur).c_str());
    struct stat errors {};
    if (::fstat(2, &errors) == 0)
        std::printf("stderr=%s %llu:%llu\n", S_ISFIFO(errors.st_mode) ? "pipe" : "other",
                    static_cast<unsigned long long>(errors.st_dev), static_cast<unsigned long long>(errors.st_ino));
    else
        std::printf("stderr=none\n");
    for (char** variable = environ; variable && *variable; ++variable)
        std::printf("%.*s\n", int(std::strcspn(*variable, "=")), *variable);
    return 0;
}

int chatter()
{
    std::fprintf(stderr, "probe-long %s\n", std::string(5000, 'l').c_str());
    std::fprintf(stderr, "probe-controls \x1b[31m\t\x7f \u0085\u009b \u2028\u2029 \u202egnp\u2066 \u200f end\n");
    std::fprintf(stderr, "probe-format a\u200bb\u00adc\u2060d\ufeff \u061c\u200e \U000e0041\U000e007f \u00e9\u4e2d end\n");
    for (int line = 0; line < 2000; ++line)
        std::fprintf(stderr, "probe-line %d\n", line);
    std::printf("done\n");
    return 0;
}

int unlaunched()
{
    LimitedProcess::Request request;
    request.program = QStringLiteral("/bin/sh");
    request.arguments = {QStringLiteral("-c"), QStringLiteral("echo said")};
    std::printf("%d\n", int(LimitedProcess::run(request).ending));
    return 0;
}

int swarm()
{
    // Small stacks, so that the address space limit is not what stops them.
    constexpr int kMost = 3'000;
    pthread_attr_t small;
    pthread_attr_init(&small);
    pthread_attr_setstacksize(&small, PTHREAD_STACK_MIN);
    static std::atomic<bool> goOn = false;
    std::vector<pthread_t> threads;
    for (int i = 0; i < kMost; ++i) {
        pthread_t thread;
        const auto wait = [](void*) -> void* {
            goOn.wait(false);
            return nullptr;
        };
        if (::pthread_create(&thread, &small, wait, nullptr) != 0)
            break;
        threads.push_back(thread);
    }
    const size_t made = threads.size();
    goOn = true;
    goOn.notify_all();
    for (const pthread_t thread : threads)
        ::pthread_join(thread, nullptr);
    int descriptors = 0;
    for (int ends[2]; descriptors < 2 * kMost && ::pipe2(ends, O_CLOEXEC) == 0;)
        descriptors += 2;
    // Which bound held it: a process limit of its own, or a group of its own.
    rlimit processes{};
    ::getrlimit(RLIMIT_NPROC, &processes);
    // Its group on the pids controller's hierarchy (v1), or the unified one's (v2).
    std::string group = "none";
    if (FILE* const groups = std::fopen("/proc/self/cgroup", "re")) {
        char line[1024];
        while (std::fgets(line, sizeof line, groups)) {
            const char* const controllers = std::strchr(line, ':');
            const bool pids = controllers && (std::strstr(controllers, "pids") || std::strncmp(controllers, "::", 2) == 0);
            if (pids && std::strstr(line, "quintara-reader-"))
                group = "own";
        }
        std::fclose(groups);
    }
    std::printf("threads=%zu descriptors=%d nproc=%s group=%s\n", made, descriptors,
                processes.rlim_cur == RLIM_INFINITY ? "unlimited" : std::to_string(processes.rlim_cur).c_str(), group.c_str());
    return 0;
}

// Runs a reader the program may start, with the word "said"; the reader's end as an exit code.
LimitedProcess::Outcome runSaid(const char* program, const QStringList& arguments)
{
    LimitedProcess::Request request;
    request.program = QString::fromLocal8Bit(program);
    request.arguments = arguments;
    request.limits.deadlineMs = 60'000;
    request.limits.addressSpaceBytes = qint64(2) << 30;
    request.maxReplyBytes = qint64(16) << 20;
    return LimitedProcess::run(request);
}

// Ends this probe's launcher and waits until it has gone.
bool endLauncher()
{
    const int launcher = int(::syscall(SYS_pidfd_open, LimitedProcess::launcherProcess(), 0u));
    if (launcher < 0 || ::syscall(SYS_pidfd_send_signal, launcher, SIGKILL, nullptr, 0u) != 0)
        return false;
    pollfd gone{launcher, POLLIN, 0};
    const bool ended = ::poll(&gone, 1, 60'000) == 1;
    ::close(launcher);
    return ended;
}

int replaced(const char* program, const char* other)
{
    startLauncher();
    if (::rename(other, program) != 0 || !endLauncher())
        return 4;
    const LimitedProcess::Outcome outcome = runSaid(program, {QStringLiteral("said")});
    std::fwrite(outcome.reply.constData(), 1, size_t(outcome.reply.size()), stdout);
    return outcome.ending == LimitedProcess::Ending::exited ? outcome.exitCode : 100 + int(outcome.ending);
}

int standard(char** argv)
{
    startLauncher();
    const auto answered = [](const LimitedProcess::Outcome& outcome) { return outcome.exitedWith(0) && !outcome.reply.isEmpty(); };
    for (int launcher = 0; launcher < 2; ++launcher) {
        if (launcher == 1 && !endLauncher())
            return 9;
        if (!answered(runSaid(argv[0], {QStringLiteral("read"), QString::fromLocal8Bit(argv[1]), QStringLiteral("any"),
                                        QStringLiteral("16")})))
            return 10 + 2 * launcher;
        if (!answered(runSaid(argv[2], {QString::fromLocal8Bit(argv[3])})))
            return 11 + 2 * launcher;
    }
    return 0;
}

long minorFaults()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

int rewrite()
{
    startLauncher();
    constexpr size_t kBlock = size_t(64) << 20;
    void* const block = ::mmap(nullptr, kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        return 4;
    std::memset(block, 0x5a, kBlock);
    // Set here, so the environment is the heap's and no longer the one the program was given; a
    // variable of the locale, which readers are given.
    ::setenv("LC_PAPER", "kept", 1);
    constexpr int kReaders = 4;
    std::vector<std::thread> threads;
    std::vector<int> right(kReaders, 0);
    for (int t = 0; t < kReaders; ++t) {
        threads.emplace_back([t, &right] {
            for (int turn = 0; turn < 3; ++turn) {
                LimitedProcess::Request request;
                request.program = QStringLiteral("/bin/sh");
                const QString word = QStringLiteral("reader-%1-%2").arg(t).arg(turn);
                request.arguments = {QStringLiteral("-c"), QStringLiteral("printf '%s %s' \"$LC_PAPER\" \"$0\""), word};
                request.limits.deadlineMs = 30'000;
                const LimitedProcess::Outcome outcome = LimitedProcess::run(request);
                if (outcome.exitedWith(0) && outcome.reply == QStringLiteral("kept %1").arg(word).toUtf8())
                    ++right[size_t(t)];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    int replies = 0;
    for (const int count : right)
        replies += count;
    const long before = minorFaults();
    std::memset(block, 0xa5, kBlock);
    std::printf("right=%d faults=%ld\n", replies, minorFaults() - before);
    return 0;
}

// What this probe's launcher may start: itself, the shell, and any program it is told to run.
QStringList readersOf(int argc, char** argv)
{
    QStringList readers{QStringLiteral("/bin/sh")};
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0)
        readers.push_back(QString::fromLocal8Bit(self, int(length)));
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "run") == 0)
            readers.push_back(QString::fromLocal8Bit(argv[i + 1]));
    if (argc == 4 && std::strcmp(argv[1], "replaced") == 0)
        readers.push_back(QString::fromLocal8Bit(argv[2]));
    if (argc == 6 && std::strcmp(argv[1], "standard") == 0)
        readers += {QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[4])};
    return readers;
}

}  // namespace

int main(int argc, char** argv)
{
    LimitedProcess::openClosedStandardDescriptors();
    // Made again as its launcher alone, after the first one ended.
    if (argc >= 2 && std::strcmp(argv[1], "--quintara-launcher-only") == 0)
        LimitedProcess::startLauncher();
    probeReaders = readersOf(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "reach") == 0)
        return reach(argv[2], argc >= 4 && std::strcmp(argv[3], "confined") == 0, argc >= 5 ? pid_t(std::atol(argv[4])) : 0,
                     argc >= 6 ? pid_t(std::atol(argv[5])) : 0);
    if (argc >= 4 && std::strcmp(argv[1], "without") == 0)
        return without(argc - 2, argv + 2);
    if (argc >= 3 && std::strcmp(argv[1], "run") == 0) {
        startLauncher();
        return runReader(argc - 2, argv + 2);
    }
    if (argc == 2 && std::strcmp(argv[1], "race") == 0)
        return race();
    if (argc == 2 && std::strcmp(argv[1], "upgraded") == 0)
        return upgraded();
    if (argc == 2 && std::strcmp(argv[1], "outlive") == 0)
        return outlive();
    if (argc == 2 && std::strcmp(argv[1], "rewrite") == 0)
        return rewrite();
    if (argc == 2 && std::strcmp(argv[1], "surroundings") == 0)
        return surroundings();
    if (argc == 2 && std::strcmp(argv[1], "chatter") == 0)
        return chatter();
    if (argc == 2 && std::strcmp(argv[1], "unlaunched") == 0)
        return unlaunched();
    if (argc == 2 && std::strcmp(argv[1], "swarm") == 0)
        return swarm();
    if (argc == 4 && std::strcmp(argv[1], "replaced") == 0)
        return replaced(argv[2], argv[3]);
    if (argc == 6 && std::strcmp(argv[1], "standard") == 0)
        return standard(argv + 2);
    return 64;
}
