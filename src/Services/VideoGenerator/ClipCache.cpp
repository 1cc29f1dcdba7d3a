#include "Services/VideoGenerator/ClipCache.h"

#include <QCryptographicHash>

#include <cerrno>
#include <filesystem>
#include <system_error>

std::expected<ClipCache, FileError> ClipCache::open(const QString& directory)
{
    std::error_code error;
    std::filesystem::create_directories(directory.toStdString(), error);
    if (error)
        return std::unexpected(FileError::fromErrno(QStringLiteral("create folder"), directory, error.value()));
    return ClipCache(directory);
}

QString ClipCache::key(const QByteArray& imageBytes, const QString& prompt, const QString& providerID,
                       const QString& modelVersion, int duration, const QString& ratio)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(imageBytes);
    const QString descriptor = QStringList{prompt, providerID, modelVersion, QString::number(duration), ratio}.join(u'|');
    hash.addData(descriptor.toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

QString ClipCache::clipPath(const QString& key) const
{
    return m_directory + u'/' + key + QStringLiteral(".mp4");
}

std::optional<QString> ClipCache::cachedClipPath(const QString& key) const
{
    const QString path = clipPath(key);
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path.toStdString(), error)))
        return std::nullopt;
    return path;
}

std::expected<void, FileError> ClipCache::removeClip(const QString& key) const
{
    const QString path = clipPath(key);
    std::error_code error;
    if (!std::filesystem::remove(path.toStdString(), error))
        return std::unexpected(FileError::fromErrno(QStringLiteral("remove"), path, error ? error.value() : ENOENT));
    return {};
}
