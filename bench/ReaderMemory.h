#pragma once

// What this process and every process it started hold together, watched from outside as a user's
// tools see them: the readers a film runs are started by a launcher this process forked, through
// keepers of their own, so they are found as its descendants by walking the parents the kernel
// records, and each is counted by its proportional set size (its own pages and its share of those
// it shares), sampled every tenth of a second.

#include <QDir>
#include <QFile>

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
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

// The highest this process and its descendants held together while it was watched, and the
// highest its descendants held alone, in megabytes.
class Watch {
public:
    Watch()
        : m_sampling([this](std::stop_token stop) {
            const pid_t self = ::getpid();
            while (!stop.stop_requested()) {
                qint64 children = 0;
                for (pid_t pid : descendantsOf(self))
                    children += proportionalKB(pid);
                const qint64 own = proportionalKB(self);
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

private:
    std::atomic<qint64> m_withChildrenKB = 0;
    std::atomic<qint64> m_childrenKB = 0;
    std::jthread m_sampling;  // last: it reads the figures above
};

}  // namespace ReaderMemory
