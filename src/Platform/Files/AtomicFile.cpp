#include "Platform/Files/AtomicFile.h"

#include "Platform/Files/RegularFile.h"
#include "Platform/Files/StagedFile.h"

#include <QFile>
#include <QFileInfo>

#include <QDir>
#include <QList>

#include <fcntl.h>
#include <unistd.h>

#include <mutex>

namespace AtomicFile {

namespace {

struct RefusedFolder {
    quint64 id;
    QString folder;  // cleaned, with no trailing separator
    int code;
};

std::mutex& refusalsLock()
{
    static std::mutex lock;
    return lock;
}

QList<RefusedFolder>& refusals()
{
    static QList<RefusedFolder> list;
    return list;
}

}  // namespace

WriteRefusal::WriteRefusal(const QString& folder, int code)
{
    static quint64 next = 0;
    const std::lock_guard lock(refusalsLock());
    m_id = ++next;
    refusals().append({m_id, QDir::cleanPath(QFileInfo(folder).absoluteFilePath()), code});
}

WriteRefusal::~WriteRefusal()
{
    const std::lock_guard lock(refusalsLock());
    refusals().removeIf([this](const RefusedFolder& refused) { return refused.id == m_id; });
}

std::optional<int> refusalFor(const QString& destination)
{
    const std::lock_guard lock(refusalsLock());
    if (refusals().isEmpty())
        return std::nullopt;
    const QString path = QDir::cleanPath(QFileInfo(destination).absoluteFilePath());
    for (const RefusedFolder& refused : std::as_const(refusals()))
        if (path.startsWith(refused.folder + u'/'))
            return refused.code;
    return std::nullopt;
}

QString backupPath(const QString& path)
{
    return path + QStringLiteral(".bak");
}

std::expected<void, FileError> write(const QString& path, const QByteArray& bytes, const Options& options)
{
    auto staged = StagedFile::create(path, options);
    if (!staged)
        return std::unexpected(staged.error());
    if (auto written = staged->write(bytes); !written)
        return written;
    return staged->commit();
}

std::expected<void, FileError> copy(const QString& source, const QString& destination, const Options& options,
                                    std::stop_token stop)
{
    // Checked before anything is created, so a refused source leaves no trace at all.
    if (auto regular = RegularFile::check(source); !regular)
        return regular;
    auto staged = StagedFile::create(destination, options);
    if (!staged)
        return std::unexpected(staged.error());
    if (auto copied = staged->append(source, stop); !copied)
        return copied;
    return staged->commit();
}

std::expected<void, FileError> commit(const QString& temporary, const QString& destination)
{
    const QByteArray native = QFile::encodeName(temporary);
    auto failed = [&](int code) {
        ::unlink(native.constData());
        return std::unexpected(FileError::fromErrno(QStringLiteral("write"), destination, code));
    };
    if (const std::optional<int> refused = refusalFor(destination))
        return failed(*refused);
    // Flushed through a descriptor of its own: the data of a file is flushed whichever
    // descriptor asks, and the writer may have closed its own already.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return failed(errno);
    if (::fsync(fd) != 0) {
        const int code = errno;
        ::close(fd);
        return failed(code);
    }
    ::close(fd);
    if (::rename(native.constData(), QFile::encodeName(destination).constData()) != 0)
        return failed(errno);
    // The rename itself lasts through a crash only once the folder is flushed too. Best effort:
    // the new file is in place either way.
    const int folder = ::open(QFile::encodeName(QFileInfo(destination).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {};
}

}  // namespace AtomicFile
