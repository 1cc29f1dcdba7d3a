#include "Platform/Readers/LimitedProcess.h"

#include "Platform/Readers/LimitedProcessKeeper.h"
#include "Platform/Log.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <bit>
#include <exception>
#include <iterator>
#include <utility>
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
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace LimitedProcess {

namespace {

constexpr qsizetype kReadChunk = 64 * 1024;
// A reader that says its answer a part at a time says far more (a clip's pictures, 11 MB each at a
// phone clip's shown size): through a pipe of the usual 64 KB it waited on this process's every
// read, and a portrait 4K HEVC clip's pictures came through at 52 a second where its decoder made
// 90. Through a pipe of 1 MB, the most the system lets a process ask for, read as much at a time,
// at 90. Where the system gives less, the pipe stays as it was.
constexpr int kStreamedPipeBytes = 1 << 20;
constexpr qsizetype kStreamedReadChunk = kStreamedPipeBytes;
// How long a keeper told to end its reader may take before it is killed itself (one stopped from
// outside would hold the run for as long as it stays stopped).
constexpr int kKeeperGraceMs = 1'000;
// What a reader says on its standard error is logged, a line at a time, cut to these.
constexpr qsizetype kMostErrorLineBytes = 240;
constexpr qsizetype kMostErrorBytesPerRun = 4'096;
// How many times a run is tried again: once after a reader killed from outside, which the
// kernel's out-of-memory killer may have done for the input's sake; after its launcher ended
// under it, as often as a user could kill the launcher within one read.
constexpr int kMostSignalTries = 1;
constexpr int kMostLauncherTries = 4;

// The variables a reader is given, by name: the locale, and what fonts and Qt read. Nothing else
// of the program's environment reaches it (keys, the loader's preloads, the user's settings, a
// variable that merely begins as the locale's do).
bool readerNeeds(QByteArrayView variable)
{
    static constexpr QByteArrayView kNames[] = {
        "LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_COLLATE", "LC_MONETARY", "LC_MESSAGES",
        "LC_PAPER", "LC_NAME", "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION", "TZ",
        "FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "FC_LANG", "QT_QPA_PLATFORM", "QT_QPA_FONTDIR",
        "QT_ENABLE_REGEXP_JIT", "HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS",
        "XDG_CACHE_HOME", "XDG_RUNTIME_DIR",
    };
    const qsizetype equals = variable.indexOf('=');
    if (equals <= 0)
        return false;
    const QByteArrayView name = variable.first(equals);
    return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

// The words of an order: two counts, then the path, the arguments and the environment (read once:
// another thread may set a variable meanwhile), each ended by a zero byte.
QByteArray wordsOf(const QByteArray& path, const QList<QByteArray>& arguments)
{
    QList<QByteArrayView> environment;
    for (char* const* variable = environ; variable && *variable; ++variable)
        if (readerNeeds(QByteArrayView(*variable)))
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

// A pipe's read and write ends, closed on exec; false when none could be made.
bool makePipe(Descriptor& readEnd, Descriptor& writeEnd)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    readEnd.fd = ends[0];
    writeEnd.fd = ends[1];
    return true;
}

bool setNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// The words in a memory file of their own, which the launcher maps: no size of a message bounds
// them. A runner that may itself write no file (a reader that runs a reader) sends them on a pipe.
int wordsFile(const QByteArray& words)
{
    const auto writeAll = [&words](int fd) {
        for (qsizetype at = 0; at < words.size();) {
            const ssize_t done = ::write(fd, words.constData() + at, size_t(words.size() - at));
            if (done < 0 && errno == EINTR)
                continue;
            if (done <= 0)
                return false;
            at += done;
        }
        return true;
    };
    rlimit fileSize{};
    const bool mayWrite = ::getrlimit(RLIMIT_FSIZE, &fileSize) != 0 || fileSize.rlim_cur == RLIM_INFINITY
        || fileSize.rlim_cur >= rlim_t(words.size());
    if (mayWrite) {
        Descriptor file(int(::syscall(SYS_memfd_create, "quintara-reader-words", unsigned(MFD_CLOEXEC))));
        if (file.fd < 0 || !writeAll(file.fd))
            return -1;
        const int fd = file.fd;
        file.fd = -1;
        return fd;
    }
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return -1;
    Descriptor reading(ends[0]), writing(ends[1]);
    if (words.size() > 65'536)
        ::fcntl(writing.fd, F_SETPIPE_SZ, int(words.size()));
    if (!writeAll(writing.fd))
        return -1;
    const int flags = ::fcntl(reading.fd, F_GETFL);
    ::fcntl(reading.fd, F_SETFL, flags & ~O_NONBLOCK);
    const int fd = reading.fd;
    reading.fd = -1;
    return fd;
}

enum class Sent { whole, failed, deadline, cancelled };

// An order waits for room on the socket no longer than the run's deadline or its stop: a stopped
// launcher takes no order, and a socket it does not read fills.
Sent sendOrder(int orders, const Keeper::Order& order, const std::array<int, Keeper::passedCount>& passed,
               const QDeadlineTimer& deadline, const std::stop_token& stop, int stopped)
{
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
    for (;;) {
        const ssize_t sent = ::sendmsg(orders, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent == ssize_t(sizeof order))
            return Sent::whole;
        if (sent >= 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
            return Sent::failed;
        if (errno == EINTR)
            continue;
        if (stop.stop_requested())
            return Sent::cancelled;
        if (deadline.hasExpired())
            return Sent::deadline;
        pollfd watched[2] = {{orders, POLLOUT, 0}, {stopped, POLLIN, 0}};
        ::poll(watched, 2, int(std::min<qint64>(deadline.remainingTime() + 1, std::numeric_limits<int>::max())));
    }
}

// A character that could change how a log's line reads or where it ends, or hide what it holds:
// a control (C0, DEL, C1), a line or paragraph separator, or a format character (zero-width
// spaces and joiners, the soft hyphen, the marks and overrides that turn the direction of the text
// around them, tag characters).
bool movesTheText(char32_t c)
{
    if (c < 0x20 || (c >= 0x7f && c <= 0x9f))
        return true;
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Format || category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
}

// A reader's words as plain text in one line: each such character shown by its number.
QString shownPlain(const QString& said)
{
    QString shown;
    shown.reserve(said.size());
    for (const char32_t c : said.toUcs4()) {
        if (!movesTheText(c))
            shown.append(QString::fromUcs4(&c, 1));
        else if (c < 0x80)
            shown.append(QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0')));
        else if (c <= 0xffff)
            shown.append(QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0')));
        else
            shown.append(QStringLiteral("\\U%1").arg(uint(c), 8, 16, QLatin1Char('0')));
    }
    return shown;
}

// A reader whose group of processes could not be had, or joined, runs held by every other limit;
// the log says so, and why.
void logUnboundedThreads(const QString& reader, int32_t word)
{
    using namespace Keeper::ThreadGroups;
    QString what;
    switch (stepOf(word)) {
    case enable: what = QStringLiteral("the pids controller could not be handed to the groups below the program's own"); break;
    case make: what = QStringLiteral("its group of processes could not be made"); break;
    case thread: what = QStringLiteral("its group of processes could not be made threaded"); break;
    case bound: what = QStringLiteral("its group of processes could not be held to %1").arg(Keeper::kMostThreads); break;
    case join: what = QStringLiteral("it could not join its group of processes"); break;
    default: what = QStringLiteral("its group of processes could not be had"); break;
    }
    const int error = errorOf(word);
    const char* const why = ::strerrordesc_np(error);
    Log::warning(QStringLiteral("Quintara: %1's threads are not bounded: %2 (%3).")
                     .arg(reader, what, why ? QString::fromUtf8(why) : QStringLiteral("error %1").arg(error)));
}

// What a reader says on its standard error, logged under its name a line at a time, each line and
// the whole of a run bounded: a reader's words are the input's to choose.
class ErrorLines {
public:
    explicit ErrorLines(QString reader) : m_reader(std::move(reader)) {}
    ~ErrorLines()
    {
        if (!m_line.isEmpty() || m_lineCut)
            say();
    }

    // Only what is kept counts against the run's bound: a line cut short costs its first part.
    void take(QByteArrayView said)
    {
        for (const char c : said) {
            if (m_runCut)
                return;
            if (c != '\n' && m_line.size() >= kMostErrorLineBytes) {
                m_lineCut = true;
                continue;
            }
            if (m_taken >= kMostErrorBytesPerRun) {
                if (!m_line.isEmpty())
                    say();
                m_runCut = true;
                Log::warning(QStringLiteral("Quintara: %1 said more, which is left out.").arg(m_reader));
                return;
            }
            ++m_taken;
            if (c == '\n')
                say();
            else
                m_line.append(c);
        }
    }

private:
    void say()
    {
        Log::warning(QStringLiteral("Quintara: %1 said: %2%3")
                         .arg(m_reader, shownPlain(QString::fromUtf8(m_line)), m_lineCut ? QStringLiteral("\u2026") : QString()));
        m_line.clear();
        m_lineCut = false;
    }

    const QString m_reader;
    QByteArray m_line;
    qsizetype m_taken = 0;
    bool m_lineCut = false;
    bool m_runCut = false;
};

// What of a reply was handed on, as its count and a digest of its bytes however they came in
// parts: a reader tried again says the same again, and what it says before it reaches what was
// handed is checked against it rather than handed twice.
class ReplyDigest {
public:
    void add(QByteArrayView said)
    {
        m_bytes += said.size();
        const char* at = said.data();
        const char* const end = at + said.size();
        while (at < end && (m_filled != 0 || m_lane != 0 || end - at < 32)) {
            m_word |= quint64(uchar(*at++)) << (8 * m_filled);
            if (++m_filled == 8)
                mixWord();
        }
        // Whole words four at a time, each lane on its own, as fast as the bytes are read.
        for (; end - at >= 32; at += 32) {
            quint64 words[4];
            std::memcpy(words, at, sizeof words);
            for (int lane = 0; lane < 4; ++lane)
                m_lanes[lane] = mixed(m_lanes[lane], words[lane]);
        }
        for (; at < end; ++at) {
            m_word |= quint64(uchar(*at)) << (8 * m_filled);
            if (++m_filled == 8)
                mixWord();
        }
    }
    qint64 bytes() const { return m_bytes; }
    bool operator==(const ReplyDigest& other) const
    {
        return m_bytes == other.m_bytes && m_lanes == other.m_lanes && m_word == other.m_word;
    }

private:
    static quint64 mixed(quint64 state, quint64 word) { return std::rotl(state ^ word, 29) * 0x9e3779b97f4a7c15ull; }
    void mixWord()
    {
        m_lanes[size_t(m_lane)] = mixed(m_lanes[size_t(m_lane)], m_word);
        m_lane = (m_lane + 1) & 3;
        m_word = 0;
        m_filled = 0;
    }
    qint64 m_bytes = 0;
    std::array<quint64, 4> m_lanes{1, 2, 3, 4};
    quint64 m_word = 0;
    int m_filled = 0;
    int m_lane = 0;
};

// Why a run was lost, when it was none of the input's doing and may be tried again.
enum class Lost {
    none,
    launcher,  // the launcher ended under it
    signal,    // its reader was killed by a signal no fault of its own raised
};

Outcome runOnce(const Request& request, const QByteArray& words, ReplyDigest& handed, Lost& lost)
{
    Outcome outcome;
    if (!hasLauncher()) {
        outcome.ending = Ending::noLauncher;
        return outcome;
    }
    // Its standard input is a socket, so a child that stops reading costs an error here and
    // never a SIGPIPE to the whole program.
    int inputPair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, inputPair) != 0)
        return outcome;
    Descriptor inputOurs(inputPair[0]), inputTheirs(inputPair[1]);
    Descriptor outputOurs, outputTheirs, statusOurs, statusTheirs, endingOurs, endingTheirs;
    Descriptor endTheirs, endOurs, errorsOurs, errorsTheirs;
    if (!makePipe(outputOurs, outputTheirs) || !makePipe(statusOurs, statusTheirs)
        || !makePipe(endingOurs, endingTheirs) || !makePipe(endTheirs, endOurs) || !makePipe(errorsOurs, errorsTheirs))
        return outcome;
    if (request.onReply)
        ::fcntl(outputOurs.fd, F_SETPIPE_SZ, kStreamedPipeBytes);
    Descriptor wordsTheirs(wordsFile(words));
    Descriptor stopped(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (wordsTheirs.fd < 0 || stopped.fd < 0)
        return outcome;

    // The deadline counts from the order: a launcher or keeper that does not answer (stopped from
    // outside) holds the run no longer than a reader that does not.
    QDeadlineTimer deadline(request.limits.deadlineMs);
    const std::stop_callback tellStop(request.stop, [&stopped] {
        const quint64 one = 1;
        [[maybe_unused]] const ssize_t told = ::write(stopped.fd, &one, sizeof one);
    });

    const Keeper::Order order{Keeper::kOrderMagic, 0, uint64_t(std::max(0, request.limits.processorSeconds)),
                              uint64_t(std::max<qint64>(0, request.limits.addressSpaceBytes)),
                              uint64_t(std::max<qint64>(0, request.limits.fileBytes)), uint64_t(words.size())};
    const std::array<int, Keeper::passedCount> passed{wordsTheirs.fd, inputTheirs.fd, outputTheirs.fd, statusTheirs.fd,
                                                      endingTheirs.fd, endTheirs.fd, errorsTheirs.fd};
    // A launcher that has ended is made again, once. The socket sent on is this run's own copy.
    LauncherLink link = launcherLink();
    Descriptor orders(link.orders);
    const auto send = [&] {
        return orders.fd < 0 ? Sent::failed : sendOrder(orders.fd, order, passed, deadline, request.stop, stopped.fd);
    };
    Sent sent = send();
    if (sent == Sent::failed && orders.fd >= 0 && launcherLost(link.generation)) {
        orders.reset();
        link = launcherLink();
        orders.fd = link.orders;
        sent = send();
    }
    orders.reset();
    // A launcher that takes no order (stopped from outside) holds no run past its deadline, and
    // is taken for dead: the next run has another, rather than each waiting out its own deadline.
    if (sent == Sent::cancelled)
        outcome.ending = Ending::cancelled;
    else if (sent == Sent::deadline) {
        // Taken for dead, as one killed is: the run is tried on the one made in its place.
        outcome.ending = Ending::readersLost;
        endLauncher(link.generation);
        lost = Lost::launcher;
    } else if (sent == Sent::failed && link.orders >= 0 && launcherLost(link.generation)) {
        // The one made again ended too, before it took the order: the readers' loss again, not a
        // program that cannot start.
        outcome.ending = Ending::readersLost;
        lost = Lost::launcher;
    }
    if (sent != Sent::whole)
        return outcome;
    wordsTheirs.reset();
    inputTheirs.reset();
    outputTheirs.reset();
    statusTheirs.reset();
    endingTheirs.reset();
    endTheirs.reset();
    errorsTheirs.reset();
    setNonBlocking(statusOurs.fd);
    setNonBlocking(endingOurs.fd);
    setNonBlocking(errorsOurs.fd);
    ErrorLines errorLines(QFileInfo(request.program).fileName());

    // The keeper's word on how its reader ended, then the end of its pipe as the keeper goes: its
    // end is the run's.
    Keeper::Ending ended{};
    size_t endedBytes = 0;
    bool keeperGone = false;
    pid_t keeper = -1;
    Descriptor keeperHandle;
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
    QByteArray errorChunk(4096, Qt::Uninitialized);
    const auto readErrors = [&] {
        while (errorsOurs.fd >= 0) {
            const ssize_t got = ::read(errorsOurs.fd, errorChunk.data(), size_t(errorChunk.size()));
            if (got < 0 && errno == EINTR)
                continue;
            if (got == 0)
                errorsOurs.reset();
            if (got <= 0)
                return;
            errorLines.take(QByteArrayView(errorChunk.constData(), got));
        }
    };
    // Told to end its reader, the keeper goes; one that does not within its grace is killed, and
    // its reader with it (the reader dies with its keeper, and in a namespace of its own all else
    // in it does too).
    const auto endKeeper = [&] {
        endOurs.reset();
        // One the launcher never named ends its reader as it sees the runner's end of its pipe close.
        if (keeper <= 0)
            return;
        for (int turn = 0; turn < 2 && !keeperGone; ++turn) {
            // Only through its pidfd: keepers are reaped as they end, so its number may be
            // another's by now, and one whose pidfd could not be had is left to end itself.
            if (turn == 1) {
                if (keeperHandle.fd < 0)
                    return;
                ::syscall(SYS_pidfd_send_signal, keeperHandle.fd, SIGKILL, nullptr, 0u);
            }
            const QDeadlineTimer grace(kKeeperGraceMs);
            while (!keeperGone && !grace.hasExpired()) {
                pollfd gone{endingOurs.fd, POLLIN, 0};
                if (::poll(&gone, 1, int(grace.remainingTime()) + 1) < 0 && errno != EINTR)
                    return;
                readEnding();
            }
        }
    };

    // The start's answer: the keeper's number from the launcher, then the end of the pipe as the
    // reader execs, or why it could not start.
    std::optional<Ending> ours;
    int failure = 0;
    bool statusClosed = false;
    while (!statusClosed && failure == 0) {
        if (request.stop.stop_requested()) {
            ours = Ending::cancelled;
            break;
        }
        if (deadline.hasExpired()) {
            ours = Ending::deadline;
            break;
        }
        pollfd watched[2] = {{statusOurs.fd, POLLIN, 0}, {stopped.fd, POLLIN, 0}};
        ::poll(watched, 2, int(std::min<qint64>(deadline.remainingTime() + 1, std::numeric_limits<int>::max())));
        for (;;) {
            Keeper::StatusWord said[8];
            const ssize_t got = ::read(statusOurs.fd, said, sizeof said);
            if (got < 0 && errno == EINTR)
                continue;
            if (got == 0)
                statusClosed = true;
            if (got <= 0)
                break;
            for (size_t i = 0; i < size_t(got) / sizeof *said; ++i) {
                if (said[i].kind == Keeper::keeperStarted && said[i].value > 0 && keeper <= 0) {
                    keeper = pid_t(said[i].value);
                    keeperHandle.fd = int(::syscall(SYS_pidfd_open, keeper, 0u));
                } else if (said[i].kind == Keeper::startFailed) {
                    failure = said[i].value ? said[i].value : EPERM;
                } else if (said[i].kind == Keeper::threadsUnbounded) {
                    logUnboundedThreads(QFileInfo(request.program).fileName(), said[i].value);
                }
            }
        }
    }
    statusOurs.reset();
    // No word from the launcher by the deadline: it was stopped from outside, not the reader, and
    // is taken for dead; the run is tried on the one made in its place.
    if (ours == Ending::deadline && keeper <= 0) {
        ours = Ending::readersLost;
        endLauncher(link.generation);
        lost = Lost::launcher;
    }
    if (ours || failure != 0 || keeper <= 0) {
        endKeeper();
        if (ours)
            outcome.ending = *ours;
        // The start's answer ended with no word of a keeper: the launcher ended with the order in
        // hand (the launcher and a keeper it had just made are all that hold it) and started
        // nothing: the program's readers went, not this one. It may be ending still; it is
        // waited for, so that the next start has another.
        else if (failure == 0 && (statusClosed || launcherLost(link.generation))) {
            endLauncher(link.generation);
            outcome.ending = Ending::readersLost;
            lost = Lost::launcher;
        }
        return outcome;
    }

    bool weKilled = false;
    setNonBlocking(inputOurs.fd);
    setNonBlocking(outputOurs.fd);
    qsizetype written = 0;
    if (request.input.isEmpty())
        ::shutdown(inputOurs.fd, SHUT_WR);
    QByteArray chunk(request.onReply ? kStreamedReadChunk : kReadChunk, Qt::Uninitialized);

    // Tried again after part of its answer was handed on, a reader says that part again first:
    // checked against what was handed, never handed twice.
    const ReplyDigest handedBefore = handed;
    ReplyDigest saidAgain;
    bool saidOtherwise = false;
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
            QByteArrayView said(chunk.constData(), got);
            if (request.onReply) {
                if (request.deadlineFromLastReply)
                    deadline.setRemainingTime(request.limits.deadlineMs);
                if (saidAgain.bytes() < handedBefore.bytes()) {
                    const qsizetype again = qsizetype(std::min<qint64>(said.size(), handedBefore.bytes() - saidAgain.bytes()));
                    saidAgain.add(said.first(again));
                    said = said.sliced(again);
                    if (saidAgain.bytes() == handedBefore.bytes() && !(saidAgain == handedBefore)) {
                        saidOtherwise = true;
                        return false;
                    }
                    if (said.isEmpty())
                        continue;
                }
                handed.add(said);
                if (!request.onReply(said))
                    return false;
                if (request.deadlineFromLastReply)
                    deadline.setRemainingTime(request.limits.deadlineMs);
            } else {
                if (outcome.reply.size() + got > request.maxReplyBytes)
                    return false;
                outcome.reply.append(said);
            }
        }
        return true;
    };

    while (!keeperGone) {
        if (request.stop.stop_requested()) {
            ours = Ending::cancelled;
            break;
        }
        if (deadline.hasExpired()) {
            ours = Ending::deadline;
            break;
        }
        pollfd watched[5];
        nfds_t count = 0;
        watched[count++] = {stopped.fd, POLLIN, 0};
        watched[count++] = {endingOurs.fd, POLLIN, 0};
        if (outputOurs.fd >= 0)
            watched[count++] = {outputOurs.fd, POLLIN, 0};
        if (errorsOurs.fd >= 0)
            watched[count++] = {errorsOurs.fd, POLLIN, 0};
        if (inputOurs.fd >= 0 && written < request.input.size())
            watched[count++] = {inputOurs.fd, POLLOUT, 0};
        const qint64 left = deadline.remainingTime() + 1;
        ::poll(watched, count, int(std::min<qint64>(left, std::numeric_limits<int>::max())));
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
        readErrors();
        if (!readReply()) {
            ours = Ending::replyRefused;
            break;
        }
        readEnding();
    }
    if (ours) {
        // Its keeper ends the reader and what it left, and then itself.
        weKilled = true;
        endKeeper();
    } else {
        // It has gone; what it wrote before it went is still in the pipe.
        if (!readReply())
            ours = Ending::replyRefused;
    }
    readErrors();
    // Tried again, it said other than was handed: the answer cannot be carried on, and the run is
    // as lost as the one before.
    if (saidOtherwise)
        ours = Ending::readersLost;

    // A keeper that could not tell how its reader ended went with it, killed: with the launcher,
    // when the launcher ended under it.
    const bool told = endedBytes == sizeof ended;
    const int status = told ? ended.status : SIGKILL;
    outcome.processorSeconds = double(ended.processorMicroseconds) / 1e6;
    if (ours) {
        outcome.ending = *ours;
        outcome.reply.clear();
    } else if (!told && launcherLost(link.generation)) {
        outcome.ending = Ending::readersLost;
        lost = Lost::launcher;
    } else if (WIFEXITED(status)) {
        outcome.exitCode = WEXITSTATUS(status);
        outcome.ending = outcome.exitCode == kOutOfMemoryExit ? Ending::memoryLimit : Ending::exited;
    } else if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        // Past its soft limit the kernel sends SIGXCPU, past the hard one a second later SIGKILL.
        const bool processor = signal == SIGXCPU
            || (signal == SIGKILL && !weKilled && outcome.processorSeconds >= request.limits.processorSeconds);
        outcome.ending = processor ? Ending::processorLimit : Ending::crashed;
        // A signal its own fault raises is the input's doing; any other was sent from outside.
        static constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGSYS, SIGTRAP, SIGXFSZ};
        if (!processor && std::find(std::begin(kFaults), std::end(kFaults), signal) == std::end(kFaults))
            lost = Lost::signal;
    } else {
        outcome.ending = Ending::crashed;
    }
    // Tried again, it ended having said less than was handed: lost as the one before.
    if (outcome.ending == Ending::exited && saidAgain.bytes() < handedBefore.bytes()) {
        outcome.ending = Ending::readersLost;
        outcome.exitCode = -1;
    }
    if (outcome.ending != Ending::exited)
        outcome.reply.clear();
    return outcome;
}

}  // namespace

Outcome run(const Request& request)
{
    const QByteArray path = request.program.toLocal8Bit();
    QList<QByteArray> arguments{path};
    for (const QString& argument : request.arguments)
        arguments.push_back(argument.toLocal8Bit());
    const QByteArray words = wordsOf(path, arguments);
    // A reader killed by a signal its runner did not send (the kernel's out-of-memory killer, a
    // user's kill), not one its own fault raised, is tried once more before its input is refused;
    // one whose launcher ended under it (none of the input's doing) is tried on the next launcher,
    // a few times, however much of its answer was handed on.
    ReplyDigest handed;
    int signalTries = 0;
    int launcherTries = 0;
    for (;;) {
        Lost lost = Lost::none;
        Outcome outcome = runOnce(request, words, handed, lost);
        if (request.stop.stop_requested() || lost == Lost::none)
            return outcome;
        if (lost == Lost::signal && signalTries++ >= kMostSignalTries)
            return outcome;
        if (lost == Lost::launcher && launcherTries++ >= kMostLauncherTries)
            return outcome;
    }
}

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

namespace {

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
    case Ending::readersLost:
        return failure(
            QStringLiteral("the program's reader programs were stopped or ended from outside while %1 it").arg(subject.doing));
    case Ending::noLauncher:
        return failure(QStringLiteral("%1 %2 could not be started: this process has no launcher of reader programs")
                           .arg(subject.reader, subject.program));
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
    // Qt's containers throw when their memory is refused; that is the address space limit too.
    std::set_terminate([] {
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
