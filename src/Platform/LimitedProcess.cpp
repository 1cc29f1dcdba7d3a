#include "Platform/LimitedProcess.h"

#include <QDeadlineTimer>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <vector>

#include <cerrno>
#include <csignal>
#include <new>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace LimitedProcess {

namespace {

constexpr int kPollMs = 20;
constexpr qsizetype kReadChunk = 64 * 1024;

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
    int release()
    {
        const int value = fd;
        fd = -1;
        return value;
    }
};

// Between fork and exec only calls that are safe in a signal handler may run.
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

[[noreturn]] void becomeChild(const Request& request, const char* path, char* const* argv, int input, int output,
                              int status)
{
    ::setsid();
    sigset_t all;
    sigemptyset(&all);
    ::sigprocmask(SIG_SETMASK, &all, nullptr);
    ::signal(SIGXCPU, SIG_DFL);
    ::signal(SIGPIPE, SIG_DFL);
    const rlim_t seconds = rlim_t(request.limits.processorSeconds);
    const rlimit processor{seconds, seconds + 1};
    const rlimit space{rlim_t(request.limits.addressSpaceBytes), rlim_t(request.limits.addressSpaceBytes)};
    const rlimit noCore{0, 0};
    int failure = 0;
    if (::setrlimit(RLIMIT_CPU, &processor) != 0 || ::setrlimit(RLIMIT_AS, &space) != 0
        || ::setrlimit(RLIMIT_CORE, &noCore) != 0 || ::dup2(input, 0) < 0 || ::dup2(output, 1) < 0)
        failure = errno ? errno : EPERM;
    if (failure == 0) {
        // The status pipe closes itself at exec; every other descriptor above 2 goes now.
        closeFrom(3, status - 1);
        closeFrom(status + 1, int(~0u >> 1));
        ::execv(path, argv);
        failure = errno;
    }
    [[maybe_unused]] const ssize_t told = ::write(status, &failure, sizeof failure);
    ::_exit(127);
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
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, inputPair) != 0)
        return outcome;
    Descriptor inputOurs(inputPair[0]), inputTheirs(inputPair[1]);
    if (::pipe2(outputPipe, O_CLOEXEC) != 0)
        return outcome;
    Descriptor outputOurs(outputPipe[0]), outputTheirs(outputPipe[1]);
    if (::pipe2(statusPipe, O_CLOEXEC) != 0)
        return outcome;
    Descriptor statusOurs(statusPipe[0]), statusTheirs(statusPipe[1]);

    const pid_t child = ::fork();
    if (child < 0)
        return outcome;
    if (child == 0)
        becomeChild(request, path.constData(), argv.data(), inputTheirs.fd, outputTheirs.fd, statusTheirs.fd);

    inputTheirs.reset();
    outputTheirs.reset();
    statusTheirs.reset();
    int execFailure = 0;
    ssize_t told;
    do
        told = ::read(statusOurs.fd, &execFailure, sizeof execFailure);
    while (told < 0 && errno == EINTR);
    statusOurs.reset();

    bool weKilled = false;
    const auto killGroup = [&] {
        weKilled = true;
        ::kill(-child, SIGKILL);
        ::kill(child, SIGKILL);
    };
    rusage usage{};
    int status = 0;
    // Waits without reaping first, so the group is ended while its leader's number is still ours.
    const auto reap = [&](bool block) {
        siginfo_t info{};
        if (::waitid(P_PID, id_t(child), &info, WEXITED | WNOWAIT | (block ? 0 : WNOHANG)) != 0 || info.si_pid == 0)
            return false;
        ::kill(-child, SIGKILL);
        while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
        }
        return true;
    };
    if (told > 0) {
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
        pollfd watched[2];
        nfds_t count = 0;
        if (outputOurs.fd >= 0)
            watched[count++] = {outputOurs.fd, POLLIN, 0};
        if (inputOurs.fd >= 0 && written < request.input.size())
            watched[count++] = {inputOurs.fd, POLLOUT, 0};
        ::poll(count ? watched : nullptr, count, int(std::min<qint64>(kPollMs, deadline.remainingTime() + 1)));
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

QString ReaderProgram::path() const
{
    {
        const std::lock_guard lock(m_turn);
        if (!m_named.isEmpty())
            return m_named;
    }
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(self).absolutePath() + u'/' + m_fileName;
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
