/*
 * Runs a reader program under limits on time, memory and reply size, and turns the way it ended
 * into an outcome and a sentence for the user. The runner does not fork here: it sends an order
 * with six descriptors over the launcher's socket, and a keeper process starts, watches and reaps
 * the reader. Input, reply, start failure and ending then each have a channel of their own, polled
 * in one loop on the calling thread. Closing the runner's end of the last pipe asks the keeper to
 * finish, and the run is over only when the keeper's own pipe closes. The remaining code finds the
 * reader's path and gives readers an exit code that means memory ran out.
 */
#include "Platform/LimitedProcess.h"

#include "Platform/LimitedProcessKeeper.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <exception>
#include <limits>
#include <new>
#include <optional>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace LimitedProcess {

namespace {

constexpr qsizetype kReadChunk = 64 * 1024;

// The words of an order: two counts, then the path, the arguments and the environment (read once:
// another thread may set a variable meanwhile), each ended by a zero byte.
QByteArray wordsOf(const QByteArray& path, const QList<QByteArray>& arguments)
{
    // These are views into the process's own environment strings; the bytes are copied only by the
    // appends below. The list fixes the count, so the header agrees with the number of words that
    // follow.
    QList<QByteArrayView> environment;
    for (char* const* variable = environ; variable && *variable; ++variable)
        environment.push_back(QByteArrayView(*variable));
    const Keeper::WordCounts counts{uint32_t(arguments.size()), uint32_t(environment.size())};
    QByteArray words(reinterpret_cast<const char*>(&counts), sizeof counts);
    words.append(path).append('\0');
    for (const QByteArray& argument : arguments)
        words.append(argument).append('\0');
    for (const QByteArrayView variable : environment)
        words.append(variable).append('\0');
    return words;
}

// Sole owner of one descriptor: copying is barred because two owners would close the same number
// twice. After reset() the value is -1, so a second reset or the destructor does nothing.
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

// The words in a memory file of their own, which the keeper maps: no size of a message bounds them.
int wordsFile(const QByteArray& words)
{
    Descriptor file(int(::syscall(SYS_memfd_create, "quintara-reader-words", unsigned(MFD_CLOEXEC))));
    if (file.fd < 0)
        return -1;
    // A write may take only part of the words, so it goes on from where the last one stopped.
    for (qsizetype at = 0; at < words.size();) {
        const ssize_t done = ::write(file.fd, words.constData() + at, size_t(words.size() - at));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return -1;
        at += done;
    }
    // Ownership passes to the caller: without the -1 the destructor would close the descriptor
    // being returned.
    const int fd = file.fd;
    file.fd = -1;
    return fd;
}

// Passing descriptors as SCM_RIGHTS gives the receiver duplicates, so the caller may close its own
// once this answers true. Anything but a whole order sent counts as failure.
bool sendOrder(const Keeper::Order& order, const std::array<int, Keeper::passedCount>& passed)
{
    const int orders = launcherSocket();
    if (orders < 0)
        return false;
    // The kernel reads a cmsghdr at the start of this buffer, hence the alignment. CMSG_SPACE
    // counts the trailing padding the buffer needs; CMSG_LEN below leaves it out.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * Keeper::passedCount)] = {};
    iovec part{const_cast<Keeper::Order*>(&order), sizeof order};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* const header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int) * Keeper::passedCount);
    std::memcpy(CMSG_DATA(header), passed.data(), sizeof(int) * Keeper::passedCount);
    ssize_t sent;
    do
        sent = ::sendmsg(orders, &message, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    return sent == ssize_t(sizeof order);
}

}  // namespace

// Blocks until the keeper has gone, or returns early with the outcome as constructed if the
// channels, the order or the reader's start fail. The callback for replies runs on this same
// thread.
Outcome run(const Request& request)
{
    Outcome outcome;
    const QByteArray path = request.program.toLocal8Bit();
    QList<QByteArray> arguments{path};
    for (const QString& argument : request.arguments)
        arguments.push_back(argument.toLocal8Bit());
    const QByteArray words = wordsOf(path, arguments);

    // Its standard input is a socket, so a child that stops reading costs an error here and
    // never a SIGPIPE to the whole program.
    int inputPair[2];
    int outputPipe[2];
    int statusPipe[2];
    int endingPipe[2];
    int endPipe[2];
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
    if (::pipe2(endPipe, O_CLOEXEC) != 0)
        return outcome;
    // The ends are the other way round here: the keeper holds the reading end, and the closing of
    // ours is the message.
    Descriptor endTheirs(endPipe[0]), endOurs(endPipe[1]);
    Descriptor wordsTheirs(wordsFile(words));
    // Lets a stop request from another thread wake the poll below. It is never read, so once
    // written it stays readable.
    Descriptor stopped(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (wordsTheirs.fd < 0 || stopped.fd < 0)
        return outcome;

    // Negative limits are raised to 0 before the cast; -1 would otherwise become the largest
    // unsigned value, which is no limit at all.
    const Keeper::Order order{Keeper::kOrderMagic, 0, uint64_t(std::max(0, request.limits.processorSeconds)),
                              uint64_t(std::max<qint64>(0, request.limits.addressSpaceBytes)), uint64_t(words.size())};
    if (!sendOrder(order, {wordsTheirs.fd, inputTheirs.fd, outputTheirs.fd, statusTheirs.fd, endingTheirs.fd,
                           endTheirs.fd}))
        return outcome;
    // Our copies of the far ends must go before the first read: a pipe reports its end only when
    // every writer is closed, so a copy kept here would leave the reads of status and ending
    // waiting for ever.
    wordsTheirs.reset();
    inputTheirs.reset();
    outputTheirs.reset();
    statusTheirs.reset();
    endingTheirs.reset();
    endTheirs.reset();

    // The keeper's word on how its reader ended, then the end of its pipe as the keeper goes: its
    // end is the run's.
    Keeper::Ending ended{};
    size_t endedBytes = 0;
    bool keeperGone = false;
    // Drains the pipe until it is empty or closed. The report may come in pieces, so bytes are
    // gathered by count, and any beyond its size are dropped. The descriptor must be non-blocking
    // by now, or a live keeper would hold the loop here.
    const auto readEnding = [&] {
        while (!keeperGone) {
            char said[sizeof ended];
            const ssize_t got = ::read(endingOurs.fd, said, sizeof said);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return;
            if (got == 0)
                keeperGone = true;
            const size_t taken = std::min(size_t(got), sizeof ended - endedBytes);
            std::memcpy(reinterpret_cast<char*>(&ended) + endedBytes, said, taken);
            endedBytes += taken;
        }
    };
    const auto waitForKeeper = [&] {
        while (!keeperGone) {
            pollfd gone{endingOurs.fd, POLLIN, 0};
            if (::poll(&gone, 1, -1) < 0 && errno != EINTR)
                return;
            readEnding();
        }
    };

    // This read blocks until the start is decided. A failed exec sends its errno, so told is
    // positive; a successful one leaves no writer open, and told is 0.
    int execFailure = 0;
    ssize_t told;
    do
        told = ::read(statusOurs.fd, &execFailure, sizeof execFailure);
    while (told < 0 && errno == EINTR);
    statusOurs.reset();
    setNonBlocking(endingOurs.fd);
    if (told > 0) {
        // The request to end goes out before the wait, which has no time limit of its own.
        endOurs.reset();
        waitForKeeper();
        return outcome;
    }

    bool weKilled = false;
    setNonBlocking(inputOurs.fd);
    setNonBlocking(outputOurs.fd);
    qsizetype written = 0;
    // With nothing to send, the loop never reaches the shutdown that follows the last byte, so the
    // reader is given its end of input here.
    if (request.input.isEmpty())
        ::shutdown(inputOurs.fd, SHUT_WR);
    QByteArray chunk(kReadChunk, Qt::Uninitialized);
    std::optional<Ending> ours;
    QDeadlineTimer deadline(request.limits.deadlineMs);
    // Declared after the eventfd and so destroyed before it: the destructor waits for a callback
    // running on another thread, which therefore never writes to a closed descriptor. If stop was
    // already requested, the callback runs at once, in this constructor.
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
                if (request.deadlineFromLastReply)
                    deadline.setRemainingTime(request.limits.deadlineMs);
            } else {
                // The size limit governs replies gathered here; with a callback, the callback
                // decides. With a limit of 100 bytes and 60 held, 40 more are taken and 41 are
                // refused.
                if (outcome.reply.size() + got > request.maxReplyBytes)
                    return false;
                outcome.reply.append(said);
            }
        }
        return true;
    };

    while (!keeperGone) {
        // Stop is looked at before the deadline, so a run that meets both is reported as
        // cancelled.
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
        watched[count++] = {endingOurs.fd, POLLIN, 0};
        // A closed pipe would report a hang-up on every poll, and an idle socket is nearly always
        // writable; either would make the loop spin, so each is watched only while it has work.
        if (outputOurs.fd >= 0)
            watched[count++] = {outputOurs.fd, POLLIN, 0};
        if (inputOurs.fd >= 0 && written < request.input.size())
            watched[count++] = {inputOurs.fd, POLLOUT, 0};
        // One millisecond over what is left, so that the poll does not wake just short of the
        // deadline: with 250 left it waits at most 251. Longer waits are cut to what an int holds.
        const qint64 left = deadline.remainingTime() + 1;
        ::poll(watched, count, int(std::min<qint64>(left, std::numeric_limits<int>::max())));
        // Tried on every turn without looking at what poll reported; MSG_DONTWAIT makes a full
        // socket answer EAGAIN, which leaves the rest for a later turn.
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
        readEnding();
    }
    if (ours) {
        // Its keeper ends the reader and what it left, and then itself.
        weKilled = true;
        // Cancelling, an expired deadline and a refused reply all end this way, and the wait keeps
        // run() from returning while the keeper is still at work.
        endOurs.reset();
        waitForKeeper();
    } else {
        // It has gone; what it wrote before it went is still in the pipe.
        if (!readReply())
            ours = Ending::replyRefused;
    }

    // A keeper that could not tell how its reader ended went with it, killed.
    const int status = endedBytes == sizeof ended ? ended.status : SIGKILL;
    // 2,500,000 microseconds become 2.5 seconds; the figure is 0 when the keeper said nothing.
    outcome.processorSeconds = double(ended.processorMicroseconds) / 1e6;
    // Our own reason comes before the status, since a reader killed at our request would otherwise
    // look like a crash.
    if (ours) {
        outcome.ending = *ours;
        outcome.reply.clear();
    } else if (WIFEXITED(status)) {
        outcome.exitCode = WEXITSTATUS(status);
        // Any other exit code, zero or not, counts as exited and is left in exitCode for the
        // caller to judge.
        outcome.ending = outcome.exitCode == kOutOfMemoryExit ? Ending::memoryLimit : Ending::exited;
    } else if (WIFSIGNALED(status)) {
        // With a limit of 10 seconds, a SIGKILL after 10.4 counts as the processor limit and one
        // after 3 as a crash.
        const int signal = WTERMSIG(status);
        // Past its soft limit the kernel sends SIGXCPU, past the hard one a second later SIGKILL.
        const bool processor = signal == SIGXCPU
            || (signal == SIGKILL && !weKilled && outcome.processorSeconds >= request.limits.processorSeconds);
        outcome.ending = processor ? Ending::processorLimit : Ending::crashed;
    } else {
        outcome.ending = Ending::crashed;
    }
    // A partial reply is never handed on, though pieces already given to the callback cannot be
    // taken back.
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
        // readlink cuts a long path without saying so and adds no zero byte; a length that fills
        // the buffer is therefore treated as cut, and the folder stays empty.
        if (length <= 0 || length >= target.size())
            return QString();
        target.truncate(length);
        static constexpr QByteArrayView kGone = " (deleted)";
        // The kernel adds this ending once the file is unlinked. It is removed only if no file
        // exists under the full name, since a real file may be called that.
        if (target.endsWith(kGone) && ::access(target.constData(), F_OK) != 0)
            target.chop(kGone.size());
        return QFileInfo(QFile::decodeName(target)).absolutePath();
    }();
    return folder;
}

// Its initialisation is what makes the call happen before main; the value itself is not used.
[[maybe_unused]] const bool programFolderTakenAtStart = !programFolder().isNull();

}  // namespace

QString ReaderProgram::path() const
{
    {
        // use() may change the name from another thread, so the copy is made under the lock. An
        // empty name means the program's own folder.
        const std::lock_guard lock(m_turn);
        if (!m_named.isEmpty())
            return m_named;
    }
    return programFolder() + u'/' + m_fileName;
}

// No failure for any plain exit, whatever its code. A cancelled run is a failure with an empty
// reason, so callers must expect one without text.
std::optional<Failure> failureOf(const Outcome& outcome, const Subject& subject)
{
    const auto failure = [&](QString reason) { return Failure{outcome.ending, std::move(reason)}; };
    switch (outcome.ending) {
    case Ending::exited:
        return std::nullopt;
    case Ending::processorLimit:
        // Both texts go into one arg() call, so a "%2" that happens to stand in the first is not
        // replaced by the second.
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

// For the reader's own process: it replaces the handlers of the whole process. _exit skips
// destructors and exit handlers, which might allocate again, and run() reads the code as the
// memory limit.
void exitWhenOutOfMemory()
{
    std::set_new_handler([] { ::_exit(kOutOfMemoryExit); });
    // Qt's containers throw when their memory is refused; that is the address space limit too.
    std::set_terminate([] {
        // Terminate can also be called with no exception in flight, hence the null check.
        // Rethrowing is how the type is learnt; anything but bad_alloc goes on to abort(), which
        // run() reports as a crash.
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
