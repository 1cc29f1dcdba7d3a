#pragma once

// What this process and every process it started hold together, watched from outside as a user's
// tools see them: the readers a film runs are started by a launcher this process forked, through
// keepers of their own, so they are found as its descendants through the children the kernel
// lists for each thread, and each is counted by its proportional set size (its own pages and its
// share of those it shares), sampled every tenth of a second: read every second (the program's
// own every three) and followed in between by what its resident size gained or lost since.
// Reading it walks every page the process maps; read ten times a second of a film's process it
// took a tenth of a core, from the cores the film was measured on. All of the watch's reading is
// charged to the film's process, so it reads as little as it can: with Qt's files, walking every
// process's parent, and reading the program's size every second, it took 8 % of a core.

#include <QFileInfo>
#include <QStringList>

#include <dirent.h>
#include <fcntl.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ReaderMemory {

// A small /proc file whole, read with plain system calls: the watch reads hundreds of them a
// second from the film's own process, and Qt's files and folders cost several times as much.
inline QByteArray procText(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray text;
    char chunk[4096];
    for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;)
        text.append(chunk, got);
    ::close(fd);
    return text;
}
inline QByteArray procText(const std::string& path) { return procText(path.c_str()); }

// The numeric entries of a /proc folder (processes, threads, descriptors).
inline std::vector<int> procNumbers(const std::string& folder)
{
    std::vector<int> found;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return found;
    while (const dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        const long number = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0')
            found.push_back(int(number));
    }
    ::closedir(dir);
    return found;
}

// The fields of a /proc stat line after the name, which stands in parentheses and may hold spaces
// and parentheses itself; the name in `name` when asked for. None for a process or thread gone
// meanwhile.
inline QList<QByteArray> statFields(const std::string& path, std::string* name = nullptr)
{
    const QByteArray line = procText(path);
    const qsizetype open = line.indexOf('(');
    const qsizetype close = line.lastIndexOf(')');
    if (open < 0 || close < open)
        return {};
    if (name)
        *name = line.mid(open + 1, close - open - 1).toStdString();
    return line.mid(close + 2).split(' ');
}

inline std::string procPath(pid_t pid, const char* leaf) { return "/proc/" + std::to_string(pid) + '/' + leaf; }

// The parent of every process the kernel lists.
inline std::map<pid_t, pid_t> parents()
{
    std::map<pid_t, pid_t> found;
    for (int pid : procNumbers("/proc")) {
        const QList<QByteArray> fields = statFields(procPath(pid, "stat"));
        if (fields.size() > 1)
            found[pid] = pid_t(fields[1].toInt());
    }
    return found;
}

// Found through the children each thread has forked, as the kernel lists them: a few small reads
// where walking every process's parent reads hundreds. Kernels built without those lists get the
// walk.
inline std::vector<pid_t> descendantsOf(pid_t root)
{
    std::vector<pid_t> found{root};
    const std::string rootChildren = procPath(root, "task/") + std::to_string(root) + "/children";
    if (::access(rootChildren.c_str(), R_OK) == 0) {
        for (size_t k = 0; k < found.size(); ++k)
            for (int tid : procNumbers(procPath(found[k], "task")))
                for (const QByteArray& child :
                     procText(procPath(found[k], "task/") + std::to_string(tid) + "/children").split(' '))
                    if (const int pid = child.trimmed().toInt(); pid > 0)
                        found.push_back(pid);
    } else {
        const std::map<pid_t, pid_t> parent = parents();
        for (size_t k = 0; k < found.size(); ++k)
            for (const auto& [pid, up] : parent)
                if (up == found[k] && pid != root)
                    found.push_back(pid);
    }
    found.erase(found.begin());
    return found;
}

// Processor ticks (user and system, of all its threads) a process has had; 0 for one gone meanwhile.
inline qint64 processorTicks(pid_t pid)
{
    // After the name: state, then twelve more fields before utime and stime.
    const QList<QByteArray> fields = statFields(procPath(pid, "stat"));
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : 0;
}

// One thread of this process as the kernel names it: its name (what it was given, or what the
// thread that started it had), its niceness (the film's frame workers run a little below the
// rest, and the threads they start inherit it), and its processor ticks.
struct ThreadSeen {
    std::string name;
    int nice = 0;
    qint64 ticks = 0;
};
inline std::map<pid_t, ThreadSeen> threadsOf(pid_t pid)
{
    std::map<pid_t, ThreadSeen> found;
    const std::string tasks = procPath(pid, "task/");
    for (int tid : procNumbers(tasks)) {
        ThreadSeen thread;
        // After the name, nice is the seventeenth field.
        const QList<QByteArray> fields = statFields(tasks + std::to_string(tid) + "/stat", &thread.name);
        if (fields.size() <= 16)
            continue;
        thread.ticks = fields[11].toLongLong() + fields[12].toLongLong();
        thread.nice = fields[16].toInt();
        found[pid_t(tid)] = std::move(thread);
    }
    return found;
}

// What a process watched was started as: a clip's pictures decoded in the media reader for a walk
// through it (told on how many threads), a few of them for a look or a grab (a look for damage at a
// clip's in-point, say), the media reader opening a file first, the still reader, or anything else
// (the launcher and the keepers the readers are started through, which do next to nothing).
enum class ProcessKind { clipReader, clipGrab, mediaFacts, stillReader, other };
struct ProcessSeen {
    ProcessKind kind = ProcessKind::other;
    int threads = 0;  // a clip reader's, as it was told
};
inline ProcessSeen processSeen(pid_t pid)
{
    const QByteArray line = procText(procPath(pid, "cmdline"));
    if (line.isEmpty())
        return {};
    const QList<QByteArray> arguments = line.split('\0');
    if (arguments.isEmpty())
        return {};
    const QByteArray program = arguments.front().mid(arguments.front().lastIndexOf('/') + 1);
    if (program.startsWith("quintara-still-read"))
        return {ProcessKind::stillReader, 0};
    if (!program.startsWith("quintara-media-read"))
        return {};
    // --pictures <from> <after> <most> <width> <height> <threads> <video> <file>
    constexpr int kMostPicturesOfAGrab = 64;
    if (arguments.size() > 7 && arguments[1] == "--pictures")
        return {arguments[4].toInt() > kMostPicturesOfAGrab ? ProcessKind::clipReader : ProcessKind::clipGrab,
                arguments[7].toInt()};
    return {ProcessKind::mediaFacts, 0};
}

// Whether `pid` has one of `files` (canonical paths) open.
inline bool holdsOneOf(pid_t pid, const std::set<QString>& files)
{
    if (files.empty())
        return false;
    const std::string folder = procPath(pid, "fd/");
    char target[4096];
    for (int fd : procNumbers(folder)) {
        const ssize_t length = ::readlink((folder + std::to_string(fd)).c_str(), target, sizeof target);
        if (length > 0 && files.count(QString::fromLocal8Bit(target, length)))
            return true;
    }
    return false;
}

// Kilobytes; 0 for a process gone meanwhile.
inline qint64 proportionalKB(pid_t pid)
{
    for (const QByteArray& line : procText(procPath(pid, "smaps_rollup")).split('\n'))
        if (line.startsWith("Pss:"))
            return line.mid(4).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Kilobytes resident; 0 for a process gone meanwhile.
inline qint64 residentKB(pid_t pid)
{
    const QList<QByteArray> fields = procText(procPath(pid, "statm")).split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * (::sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// Each process's proportional size, read afresh every `refreshEvery` samples.
class ProportionalSizes {
public:
    qint64 kb(pid_t pid, int refreshEvery = 10)
    {
        const qint64 resident = residentKB(pid);
        auto [seen, first] = m_seen.try_emplace(pid);
        if (first || ++seen->second.samples >= refreshEvery) {
            seen->second = {proportionalKB(pid), resident, 0};
            return seen->second.proportional;
        }
        return std::max<qint64>(0, seen->second.proportional + resident - seen->second.resident);
    }

private:
    struct Seen {
        qint64 proportional = 0;
        qint64 resident = 0;  // when it was read
        int samples = 0;      // since
    };
    std::map<pid_t, Seen> m_seen;
};

// What one sample of the watch saw since the sample before it.
struct Sample {
    double seconds = 0;  // since the watch started, as it was taken
    double span = 0;     // since the sample before
    qint64 programTicks = 0;  // this process's, the watch's own among them
    qint64 clipReaderTicks = 0;
    qint64 clipGrabTicks = 0;
    qint64 mediaFactsTicks = 0;
    qint64 stillReaderTicks = 0;
    qint64 otherTicks = 0;
    int clipReaders = 0;        // alive as it was taken…
    int clipReaderThreads = 0;  // …and the threads they were told, together
    int clipReaderStarts = 0;   // first seen in it
    int clipGrabs = 0;          // alive as it was taken
    int clipGrabStarts = 0;     // first seen in it
    bool clipsOpen = false;     // some process watched had one of the files watched for open
    std::array<double, 2> probes{};  // what the probe said as it was taken
    qint64 ticks() const
    {
        return programTicks + clipReaderTicks + clipGrabTicks + mediaFactsTicks + stillReaderTicks + otherTicks;
    }
};

// The threads of this process of one name and niceness (above the process's own, its main
// thread's): how many there were and their ticks.
struct ThreadGroup {
    std::string name;
    int nice = 0;
    int threads = 0;
    qint64 ticks = 0;
};

// What else a watch follows: `files` (a film's clips), whether any process watched holds one of
// them open; `probe`, two figures of this process read with each sample (the encoder's waits so
// far and the frames it has taken, say); `threads`, this process's threads one by one.
struct WatchOptions {
    QStringList files;
    std::function<std::array<double, 2>()> probe;
    bool threads = false;
};

// The highest this process and its descendants held together while it was watched, and the
// highest its descendants held alone, in megabytes; and the cores they kept busy together, second
// by second (a reader's last tenth of a second before it ends goes uncounted), with what each
// sample saw of them.
class Watch {
public:
    explicit Watch(WatchOptions options = {})
        : m_options(std::move(options))
        , m_sampling([this](std::stop_token stop) { sample(stop); })
    {
    }
    // Stops watching; the figures stay.
    void stop()
    {
        m_sampling.request_stop();
        if (m_sampling.joinable())
            m_sampling.join();
    }
    ~Watch() { stop(); }
    double withChildrenMB() const { return double(m_withChildrenKB) / 1024; }
    double childrenMB() const { return double(m_childrenKB) / 1024; }
    // Cores busy in each whole second watched.
    std::vector<double> busyCores() const
    {
        std::lock_guard lock(m_busyLock);
        const double perSecond = double(::sysconf(_SC_CLK_TCK));
        std::vector<double> cores;
        for (qint64 ticks : m_busyTicks)
            cores.push_back(double(ticks) / perSecond);
        return cores;
    }

    // The most the descendants, and the program itself, held in each whole second watched, in
    // megabytes.
    std::vector<double> childrenMBBySecond() const { return megabytes(m_childrenKBBySecond); }
    std::vector<double> programMBBySecond() const { return megabytes(m_programKBBySecond); }

    // Read once stopped.
    const std::vector<Sample>& samples() const { return m_samples; }
    // The processor seconds the watch itself took, from the process it watches: it reads every
    // process's parent each sample to find the readers.
    double ownSeconds() const { return m_ownSeconds; }
    // This process's threads by name and niceness, the busiest first; those that were there
    // before the watch counted from its start.
    std::vector<ThreadGroup> threadGroups() const
    {
        std::map<std::pair<std::string, int>, ThreadGroup> groups;
        const auto main = m_threadTicks.find(::getpid());
        const int own = main != m_threadTicks.end() ? main->second.nice : 0;
        for (const auto& [tid, seen] : m_threadTicks) {
            ThreadGroup& group = groups[{seen.name, seen.nice - own}];
            group.name = seen.name;
            group.nice = seen.nice - own;
            ++group.threads;
            group.ticks += seen.ticks;
        }
        std::vector<ThreadGroup> sorted;
        for (auto& [key, group] : groups)
            sorted.push_back(std::move(group));
        std::sort(sorted.begin(), sorted.end(), [](const ThreadGroup& a, const ThreadGroup& b) { return a.ticks > b.ticks; });
        return sorted;
    }

private:
    std::vector<double> megabytes(const std::vector<qint64>& kbBySecond) const
    {
        std::lock_guard lock(m_busyLock);
        std::vector<double> held;
        for (qint64 kb : kbBySecond)
            held.push_back(double(kb) / 1024);
        return held;
    }
    void sample(std::stop_token stop)
    {
        const pid_t self = ::getpid();
        const auto started = std::chrono::steady_clock::now();
        std::map<pid_t, qint64> ticksSeen;
        std::map<pid_t, ProcessSeen> kinds;
        std::map<pid_t, ThreadSeen> threadsBefore;
        if (m_options.threads)
            threadsBefore = threadsOf(self);
        std::set<QString> files;
        for (const QString& file : m_options.files)
            files.insert(QFileInfo(file).canonicalFilePath());
        ProportionalSizes sizes;
        double lastAt = 0;
        bool readersSeen = false;
        while (!stop.stop_requested()) {
            Sample seen;
            qint64 children = 0;
            std::vector<pid_t> watched = descendantsOf(self);
            for (pid_t pid : watched)
                children += sizes.kb(pid);
            watched.push_back(self);
            for (pid_t pid : watched) {
                const qint64 now = processorTicks(pid);
                auto [known, first] = ticksSeen.try_emplace(pid, 0);
                // This process was running long before it was watched; a reader only since.
                if (first && pid == self)
                    known->second = now;
                const qint64 ticks = std::max<qint64>(0, now - known->second);
                known->second = std::max(known->second, now);
                if (pid == self) {
                    seen.programTicks += ticks;
                    continue;
                }
                // A process forked and not yet started as what it is shows what forked it.
                auto kind = kinds.find(pid);
                if (kind == kinds.end() || kind->second.kind == ProcessKind::other) {
                    kind = kinds.insert_or_assign(pid, processSeen(pid)).first;
                    seen.clipReaderStarts += kind->second.kind == ProcessKind::clipReader ? 1 : 0;
                    seen.clipGrabStarts += kind->second.kind == ProcessKind::clipGrab ? 1 : 0;
                }
                switch (kind->second.kind) {
                case ProcessKind::clipReader:
                    seen.clipReaderTicks += ticks;
                    ++seen.clipReaders;
                    seen.clipReaderThreads += kind->second.threads;
                    break;
                case ProcessKind::clipGrab:
                    seen.clipGrabTicks += ticks;
                    ++seen.clipGrabs;
                    break;
                case ProcessKind::mediaFacts:
                    seen.mediaFactsTicks += ticks;
                    break;
                case ProcessKind::stillReader:
                    seen.stillReaderTicks += ticks;
                    break;
                case ProcessKind::other:
                    seen.otherTicks += ticks;
                    break;
                }
            }
            // Only read while no clip has been read for the film in a reader: with readers, they tell
            // the clips' span.
            readersSeen = readersSeen || seen.clipReaders > 0;
            if (!files.empty() && !readersSeen)
                seen.clipsOpen = std::any_of(watched.begin(), watched.end(), [&](pid_t pid) { return holdsOneOf(pid, files); });
            // Once a second: a thread that ends loses its last second, and the reading costs less.
            if (m_options.threads && m_samples.size() % 10 == 0)
                for (auto& [tid, thread] : threadsOf(self)) {
                    // A thread that was there before the watch, from its start; one started since, whole.
                    const auto before = threadsBefore.find(tid);
                    thread.ticks -= before != threadsBefore.end() ? before->second.ticks : 0;
                    m_threadTicks[tid] = std::move(thread);
                }
            if (m_options.probe)
                seen.probes = m_options.probe();
            const double at = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            seen.seconds = at;
            seen.span = at - lastAt;
            lastAt = at;
            const size_t second = size_t(at);
            {
                std::lock_guard lock(m_busyLock);
                if (m_busyTicks.size() <= second)
                    m_busyTicks.resize(second + 1, 0);
                m_busyTicks[second] += seen.ticks();
                if (m_childrenKBBySecond.size() <= second)
                    m_childrenKBBySecond.resize(second + 1, 0);
                m_childrenKBBySecond[second] = std::max(m_childrenKBBySecond[second], children);
            }
            m_samples.push_back(seen);
            // The program's own pages are nearly all its own, so its resident size follows them well
            // between readings, and a reading of its hundreds of megabytes costs the most.
            const qint64 own = sizes.kb(self, 30);
            {
                std::lock_guard lock(m_busyLock);
                if (m_programKBBySecond.size() <= second)
                    m_programKBBySecond.resize(second + 1, 0);
                m_programKBBySecond[second] = std::max(m_programKBBySecond[second], own);
            }
            m_withChildrenKB = std::max<qint64>(m_withChildrenKB, own + children);
            m_childrenKB = std::max<qint64>(m_childrenKB, children);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (m_options.threads)
            for (auto& [tid, thread] : threadsOf(self)) {
                const auto before = threadsBefore.find(tid);
                thread.ticks -= before != threadsBefore.end() ? before->second.ticks : 0;
                m_threadTicks[tid] = std::move(thread);
            }
        timespec own{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &own);
        m_ownSeconds = double(own.tv_sec) + 1e-9 * double(own.tv_nsec);
    }

    WatchOptions m_options;
    mutable std::mutex m_busyLock;
    std::vector<qint64> m_busyTicks;
    std::vector<qint64> m_childrenKBBySecond;
    std::vector<qint64> m_programKBBySecond;
    std::vector<Sample> m_samples;                // on the sampling thread till it is stopped
    std::map<pid_t, ThreadSeen> m_threadTicks;    // the same; ticks since the watch started
    double m_ownSeconds = 0;                      // the same
    std::atomic<qint64> m_withChildrenKB = 0;
    std::atomic<qint64> m_childrenKB = 0;
    std::jthread m_sampling;  // last: it reads the figures above
};

}  // namespace ReaderMemory
