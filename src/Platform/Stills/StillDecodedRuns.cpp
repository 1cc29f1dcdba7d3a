#include "Platform/Stills/StillDecodedRuns.h"

#include "Platform/StandardFolders.h"
#include "Platform/Tasks.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <cerrno>
#include <climits>
#include <csignal>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// When the process started, in clock ticks since the machine did (field 22 of its stat line,
// counted after the name in brackets, which may itself hold spaces and brackets); none when it
// has no such process.
std::optional<qint64> processStart(qint64 pid, bool* noProcessFolder = nullptr)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        if (noProcessFolder)
            *noProcessFolder = !QFile::exists(QStringLiteral("/proc/self/stat"));
        return std::nullopt;
    }
    const QByteArray line = stat.read(4096);
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0)
        return std::nullopt;
    const QList<QByteArray> fields = line.mid(nameEnd + 1).simplified().split(' ');
    constexpr int kStartAfterName = 22 - 3;
    if (fields.size() <= kStartAfterName)
        return std::nullopt;
    bool ok = false;
    const qint64 start = fields[kStartAfterName].toLongLong(&ok);
    return ok ? std::optional<qint64>(start) : std::nullopt;
}

qint64 ownStart()
{
    static const qint64 start = processStart(::getpid()).value_or(0);
    return start;
}

}  // namespace

namespace StillDecodedRuns {

FolderHandle sharedFolder()
{
    const QString caches = StandardFolders::caches();
    QDir().mkpath(caches);
    return FolderHandle::open(caches).ownFolder("Quintara").ownFolder("Stills");
}

QByteArray ownName(int serial)
{
    return QByteArray::number(qint64(::getpid())) + '.' + QByteArray::number(ownStart()) + '.' + QByteArray::number(serial);
}

bool isLive(const QByteArray& name)
{
    const QList<QByteArray> parts = name.split('.');
    if (parts.size() != 3)
        return false;
    bool pidOk = false;
    bool startOk = false;
    bool serialOk = false;
    const qint64 pid = parts[0].toLongLong(&pidOk);
    const qint64 start = parts[1].toLongLong(&startOk);
    parts[2].toInt(&serialOk);
    if (!pidOk || !startOk || !serialOk || pid <= 0 || pid > qint64(INT_MAX))
        return false;
    bool noProcessFolder = false;
    if (const auto started = processStart(pid, &noProcessFolder))
        return *started == start;
    // Without the processes' folders no start can be compared: a process of that number is
    // taken to be the run.
    return noProcessFolder && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

void sweep(const FolderHandle& shared, std::stop_token stop)
{
    for (const QByteArray& name : shared.names()) {
        if (stop.stop_requested())
            return;
        if (!isLive(name))
            shared.remove(name, stop);
    }
}

Others others(const FolderHandle& shared, const QByteArray& own)
{
    Others found;
    for (const QByteArray& name : shared.names()) {
        if (name == own)
            continue;
        if (!isLive(name)) {
            shared.remove(name);
            continue;
        }
        ++found.runs;
        found.bytes += shared.folder(name).fileBytes();
    }
    return found;
}

void trimOthers(const FolderHandle& shared, const QByteArray& own, qint64 bytes, qint64 fairShare)
{
    struct Still {
        qint64 written = 0;
        qint64 size = 0;
        int run = 0;
        QByteArray name;
    };
    std::vector<FolderHandle> runs;
    std::vector<qint64> held;
    std::vector<Still> stills;
    for (const QByteArray& name : shared.names()) {
        if (name == own || !isLive(name))
            continue;
        FolderHandle run = shared.folder(name);
        if (!run.isOpen())
            continue;
        held.push_back(0);
        for (const QByteArray& file : run.names()) {
            struct stat facts {};
            // A still being written is under a hidden name until it is whole.
            if (file.startsWith('.') || ::fstatat(run.descriptor(), file.constData(), &facts, AT_SYMLINK_NOFOLLOW) != 0
                || !S_ISREG(facts.st_mode))
                continue;
            held.back() += qint64(facts.st_size);
            stills.push_back({qint64(facts.st_mtim.tv_sec) * 1'000'000'000 + facts.st_mtim.tv_nsec, qint64(facts.st_size),
                              int(runs.size()), file});
        }
        runs.push_back(std::move(run));
    }
    std::sort(stills.begin(), stills.end(), [](const Still& a, const Still& b) { return a.written < b.written; });
    for (const Still& still : stills) {
        if (bytes <= 0)
            return;
        if (held[size_t(still.run)] <= fairShare || !runs[size_t(still.run)].remove(still.name))
            continue;
        held[size_t(still.run)] -= still.size;
        bytes -= still.size;
    }
}

TaskHandle sweepAsTheProgramStarts()
{
    // A pool of its own: on the command line the sweep starts before the application, and a
    // shared worker made then would later draw text with a font cache the application's end
    // cannot free. Its stop is never asked: a run that ends first leaves the rest, each removal
    // whole, to the next start.
    static Tasks* const sweeper = new Tasks(1);
    return sweeper->run([](std::stop_token) {
        const FolderHandle quintara = FolderHandle::open(StandardFolders::caches()).folder("Quintara");
        if (!quintara.isOpen())
            return;
        const FolderHandle shared = quintara.folder("Stills");
        // Narrowed even when there is nothing to sweep: older runs made these open to others.
        (void)::fchmod(quintara.descriptor(), 0700);
        if (!shared.isOpen())
            return;
        (void)::fchmod(shared.descriptor(), 0700);
        sweep(shared);
    });
}

}  // namespace StillDecodedRuns
