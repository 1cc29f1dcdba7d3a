#include "Services/Library/LibraryCopy.h"

#include "Platform/TextForms.h"
#include "Platform/AccessSession.h"
#include "Platform/AtomicFile.h"
#include "Support/ImageLoader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <optional>

namespace LibraryCopy {

namespace {

bool hasMediaExtension(const QString& path)
{
    return ImageLoader::acceptedExtensions().contains(QFileInfo(path).suffix().toLower());
}

std::optional<QByteArray> sha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return std::nullopt;
    return hash.result();
}

std::optional<qint64> regularFileSize(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return std::nullopt;
    return info.size();
}

}  // namespace

QString destination(const QString& dir, const QUuid& itemID, const QString& sourcePath)
{
    return dir + u'/' + TextForms::uuidText(itemID) + u'/' + QFileInfo(sourcePath).fileName();
}

bool isCopyableSource(const QString& path)
{
    if (path.isEmpty() || !hasMediaExtension(path))
        return false;
    std::error_code error;
    const std::filesystem::path native(QFile::encodeName(path).toStdString());
    if (!std::filesystem::is_regular_file(std::filesystem::status(native, error)) || error)
        return false;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(native, error))) {
        // A link named like a photo must lead to media as well, not to any file it likes.
        const auto target = std::filesystem::canonical(native, error);
        if (error || !hasMediaExtension(QFile::decodeName(target.c_str())))
            return false;
    }
    return true;
}

bool copyFile(const QString& source, const QString& destination, std::stop_token stop)
{
    if (!isCopyableSource(source))
        return false;
    return AtomicFile::copy(source, destination, {}, stop).has_value();
}

bool place(const QString& source, const QString& destination, std::stop_token stop)
{
    const std::optional<qint64> existing = regularFileSize(destination);
    if (QDir::cleanPath(source) == QDir::cleanPath(destination))
        return existing.has_value();
    if (existing) {
        if (!QFileInfo::exists(source))
            return true;
        if (isCopyableSource(source) && regularFileSize(source) == existing)
            return true;
    }
    return copyFile(source, destination, stop);
}

QHash<QUuid, QString> run(const QList<Item>& items, const QList<FileRef>& folderRefs, const QString& dir,
                          std::stop_token stop)
{
    const auto access = AccessSession::make(folderRefs);
    QDir().mkpath(dir);
    QHash<QUuid, QString> mapping;
    for (const Item& item : items) {
        if (stop.stop_requested())
            break;
        const QString target = destination(dir, item.id, item.path);
        QDir().mkpath(QFileInfo(target).path());
        if (place(item.path, target, stop))
            mapping.insert(item.id, target);
    }
    if (stop.stop_requested())
        QDir(dir).removeRecursively();
    return mapping;
}

QStringList verify(const QList<Pair>& pairs)
{
    QStringList failed;
    for (const Pair& pair : pairs) {
        const auto originalSize = regularFileSize(pair.original);
        const auto copySize = regularFileSize(pair.copy);
        bool ok = originalSize && copySize && *originalSize > 0 && *originalSize == *copySize;
        if (ok) {
            const auto originalHash = sha256(pair.original);
            const auto copyHash = sha256(pair.copy);
            ok = originalHash && copyHash && *originalHash == *copyHash;
        }
        if (!ok)
            failed.append(QFileInfo(pair.original).fileName());
    }
    return failed;
}

}  // namespace LibraryCopy
