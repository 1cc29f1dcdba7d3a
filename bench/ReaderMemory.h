#pragma once

// What this process and every process it started hold together, watched from outside as a user's
// tools see them: the readers a film runs are started by a launcher this process forked, through
// keepers of their own, so they are found as its descendants by walking the parents the kernel
// records, and each is counted by its proportional set size (its own pages and its share of those
// it shares), sampled every tenth of a second: read every second and followed in between by what
// its resident size gained or lost since. Reading it walks every page the process maps, and read
// ten times a second of a film's process it took a tenth of a core, from the cores the film was
// measured on.

#include <QDir>
#include <QFile>

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace ReaderMemory {

// The parent of every process the kernel lists.
inline std::map<pid_t, pid_t> parents()
{
    std::map<pid_t, pid_t> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // The name stands in parentheses and may hold spaces and parentheses itself.
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        if (close < 0)
            continue;
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (fields.size() > 1)
            found[pid] = pid_t(fields[1].toInt());
    }
    return found;
}

inline std::vector<pid_t> descendantsOf(pid_t root)
{
    const std::map<pid_t, pid_t> parent = parents();
    std::vector<pid_t> found{root};
    for (size_t k = 0; k < found.size(); ++k)
        for (const auto& [pid, up] : parent)
            if (up == found[k] && pid != root)
                found.push_back(pid);
    found.erase(found.begin());
    return found;
}

// Processor ticks (user and system, of all its threads) a process has had; 0 for one gone meanwhile.
inline qint64 processorTicks(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return 0;
    // After the name: state, then twelve more fields before utime and stime.
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : 0;
}

// Kilobytes; 0 for a process gone meanwhile.
inline qint64 proportionalKB(pid_t pid)
{
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : rollup.readAll().split('\n'))
        if (line.startsWith("Pss:"))
            return line.mid(4).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Kilobytes resident; 0 for a process gone meanwhile.
inline qint64 residentKB(pid_t pid)
{
    QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * (::sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// Each process's proportional size, read afresh every kRefreshEvery samples.
class ProportionalSizes {
public:
    qint64 kb(pid_t pid)
    {
        const qint64 resident = residentKB(pid);
        auto [seen, first] = m_seen.try_emplace(pid);
        if (first || ++seen->second.samples >= kRefreshEvery) {
            seen->second = {proportionalKB(pid), resident, 0};
            return seen->second.proportional;
        }
        return std::max<qint64>(0, seen->second.proportional + resident - seen->second.resident);
    }

private:
    static constexpr int kRefreshEvery = 10;
    struct Seen {
        qint64 proportional = 0;
        qint64 resident = 0;  // when it was read
        int samples = 0;      // since
    };
    std::map<pid_t, Seen> m_seen;
};

// The highest this process and its descendants held together while it was watched, and the
// highest its descendants held alone, in megabytes; and the cores they kept busy together, second
// by second (a reader's last tenth of a second before it ends goes uncounted).
class Watch {
public:
    Watch()
        : m_sampling([this](std::stop_token stop) {
            const pid_t self = ::getpid();
            const auto started = std::chrono::steady_clock::now();
            std::map<pid_t, qint64> ticksSeen;
            ProportionalSizes sizes;
            while (!stop.stop_requested()) {
                qint64 children = 0;
                qint64 ticks = 0;
                std::vector<pid_t> watched = descendantsOf(self);
                for (pid_t pid : watched)
                    children += sizes.kb(pid);
                watched.push_back(self);
                for (pid_t pid : watched) {
                    const qint64 now = processorTicks(pid);
                    auto [seen, first] = ticksSeen.try_emplace(pid, 0);
                    // This process was running long before it was watched; a reader only since.
                    if (first && pid == self)
                        seen->second = now;
                    ticks += std::max<qint64>(0, now - seen->second);
                    seen->second = std::max(seen->second, now);
                }
                const size_t second = size_t(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
                {
                    std::lock_guard lock(m_busyLock);
                    if (m_busyTicks.size() <= second)
                        m_busyTicks.resize(second + 1, 0);
                    m_busyTicks[second] += ticks;
                    if (m_childrenKBBySecond.size() <= second)
                        m_childrenKBBySecond.resize(second + 1, 0);
                    m_childrenKBBySecond[second] = std::max(m_childrenKBBySecond[second], children);
                }
                const qint64 own = sizes.kb(self);
                m_withChildrenKB = std::max<qint64>(m_withChildrenKB, own + children);
                m_childrenKB = std::max<qint64>(m_childrenKB, children);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        })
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

    // The most the descendants held in each whole second watched, in megabytes.
    std::vector<double> childrenMBBySecond() const
    {
        std::lock_guard lock(m_busyLock);
        std::vector<double> held;
        for (qint64 kb : m_childrenKBBySecond)
            held.push_back(double(kb) / 1024);
        return held;
    }

private:
    mutable std::mutex m_busyLock;
    std::vector<qint64> m_busyTicks;
    std::vector<qint64> m_childrenKBBySecond;
    std::atomic<qint64> m_withChildrenKB = 0;
    std::atomic<qint64> m_childrenKB = 0;
    std::jthread m_sampling;  // last: it reads the figures above
};

}  // namespace ReaderMemory
