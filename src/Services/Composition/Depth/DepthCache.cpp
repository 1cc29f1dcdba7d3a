/*
 * Keeps depth maps as files whose names carry their identity, so finding one needs no index, only
 * the same key computed again. A caller gets a model id from modelID, joins it to an image through
 * key, then passes the result to read or write. Both turn the key into a path with filePath. The
 * modification times of the files are the one shared state: read renews them, and prune, run after
 * a successful write, deletes by them.
 */
#include "Services/Composition/Depth/DepthCache.h"

#include "Platform/Files/AtomicFile.h"
#include "Platform/Files/RegularFile.h"
#include "Support/AppPaths.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <bit>
#include <cstring>

#include <sys/stat.h>

namespace DepthCache {

namespace {

constexpr qint64 kHeaderBytes = 8;
// Far beyond any model's grid; a larger file is no map of ours and is not read into memory.
constexpr qint64 kMaxFileBytes = qint64(512) << 20;
constexpr int kHashDigits = 12;

}  // namespace

QString folder()
{
    return QFileInfo(AppPaths::renderCache()).dir().filePath(QStringLiteral("DepthCache"));
}

std::expected<QString, FileError> baseKey(const QString& imagePath)
{
    struct stat info {};
    if (imagePath.isEmpty())
        return std::unexpected(FileError::fromErrno(QStringLiteral("read"), imagePath, ENOENT));
    if (::stat(QFile::encodeName(imagePath).constData(), &info) != 0)
        return std::unexpected(FileError::fromErrno(QStringLiteral("read"), imagePath, errno));
    // The system rounds a time before 1970 down; the key keeps the whole seconds toward zero.
    qint64 seconds = info.st_mtim.tv_sec;
    // A time 1.5 s before 1970 is stored as -2 s plus 500,000,000 ns; adding one gives -1.
    if (seconds < 0 && info.st_mtim.tv_nsec > 0)
        ++seconds;
    const QString assembled = QStringLiteral("%1-%2-%3")
                                  .arg(QFileInfo(imagePath).fileName())
                                  .arg(qint64(info.st_size))
                                  .arg(seconds);
    return QString(assembled).replace(QLatin1Char('/'), QLatin1Char('_'));
}

std::expected<QString, FileError> key(const QString& imagePath, const QString& modelID)
{
    auto base = baseKey(imagePath);
    if (!base)
        return base;
    // The canonical path resolves symbolic links, so one folder reached by two routes gives one
    // key. It is taken after baseKey has succeeded, when the file is known to exist.
    const QByteArray folder = QFile::encodeName(QFileInfo(imagePath).absoluteDir().canonicalPath());
    const QString folderHash =
        QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(kHashDigits));
    return QStringLiteral("%1-%2-%3").arg(*base, modelID, folderHash).replace(QLatin1Char('/'), QLatin1Char('_'));
}

QString modelID(const QString& modelPath)
{
    const QFileInfo info(modelPath);
    // Only the file's attributes are hashed, so a large model is never read just to name it.
    const QString identity = QStringLiteral("%1\n%2\n%3")
                                 .arg(info.absoluteFilePath())
                                 .arg(info.size())
                                 .arg(info.lastModified().toMSecsSinceEpoch());
    return QString::fromLatin1(
        QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Sha256).toHex().left(kHashDigits));
}

QString filePath(const QString& key)
{
    return QDir(folder()).filePath(key + QStringLiteral(".depth"));
}

std::optional<DepthMap> read(const QString& key)
{
    const auto bytes = RegularFile::readAll(filePath(key), kMaxFileBytes);
    if (!bytes || bytes->size() < kHeaderBytes)
        return std::nullopt;
    const qint32 width = qFromLittleEndian<qint32>(bytes->constData());
    const qint32 height = qFromLittleEndian<qint32>(bytes->constData() + 4);
    // The size must match exactly, so a truncated file or one with extra bytes is a miss: a 3 × 2
    // map takes 8 + 4 × 6 = 32 bytes.
    if (width < 1 || height < 1 || bytes->size() != kHeaderBytes + 4 * qint64(width) * height)
        return std::nullopt;
    DepthMap map{QList<float>(qsizetype(width) * height), width, height};
    // The file's time is its last use, for pruning.
    if (QFile entry(filePath(key)); entry.open(QIODevice::ReadOnly))
        entry.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    const char* data = bytes->constData() + kHeaderBytes;
    // The bits are carried over as an integer, so each float comes back exactly as written.
    for (qsizetype i = 0; i < map.values.size(); ++i)
        map.values[i] = std::bit_cast<float>(qFromLittleEndian<quint32>(data + 4 * i));
    return map;
}

void write(const QString& key, const DepthMap& map, qint64 capBytes)
{
    // The same shape rule that read applies, checked before the copy loop relies on it.
    if (map.width < 1 || map.height < 1 || map.values.size() != qsizetype(map.width) * map.height)
        return;
    QDir().mkpath(folder());
    QByteArray bytes(kHeaderBytes + 4 * map.values.size(), Qt::Uninitialized);
    qToLittleEndian<qint32>(map.width, bytes.data());
    qToLittleEndian<qint32>(map.height, bytes.data() + 4);
    char* data = bytes.data() + kHeaderBytes;
    for (qsizetype i = 0; i < map.values.size(); ++i)
        qToLittleEndian<quint32>(std::bit_cast<quint32>(map.values[i]), data + 4 * i);
    // The new key is passed as the one to keep, so a map larger than the cap survives its own
    // write.
    if (AtomicFile::write(filePath(key), bytes))
        prune(capBytes, key);
}

void prune(qint64 capBytes, const QString& keep)
{
    QFileInfoList entries = QDir(folder()).entryInfoList({QStringLiteral("*.depth")}, QDir::Files, QDir::Time);
    qint64 total = 0;
    for (const QFileInfo& entry : std::as_const(entries))
        total += entry.size();
    const QString kept = keep.isEmpty() ? QString() : keep + QStringLiteral(".depth");
    // Newest first: the oldest are taken from the back.
    while (total > capBytes && !entries.isEmpty()) {
        const QFileInfo oldest = entries.takeLast();
        // The kept entry leaves the list but still counts in the total. With a cap of 100, a kept
        // entry of 120 and others of 30 and 20, both others go and the loop ends on the empty
        // list.
        if (oldest.fileName() == kept)
            continue;
        // A file that cannot be removed stays in the total, so the next oldest is tried in its
        // place.
        if (QFile::remove(oldest.absoluteFilePath()))
            total -= oldest.size();
    }
}

}  // namespace DepthCache
