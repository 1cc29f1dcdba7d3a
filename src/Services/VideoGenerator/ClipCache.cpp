/*
 * Maps the inputs of a generated clip to a file name and answers questions about that file. The
 * key function hashes the inputs, and clipPath turns a well-formed key into a path that lookup and
 * removal both build on. No clip bytes are read or written here.
 */
#include "Services/VideoGenerator/ClipCache.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

std::expected<ClipCache, FileError> ClipCache::open(const QString& directory)
{
    std::error_code error;
    std::filesystem::create_directories(directory.toStdString(), error);
    // The error code is tested, not the return value, because create_directories also returns
    // false when the folder already exists.
    if (error)
        return std::unexpected(FileError::fromErrno(QStringLiteral("create folder"), directory, error.value()));
    return ClipCache(directory);
}

QString ClipCache::key(const QByteArray& imageBytes, const QString& prompt, const QString& providerID,
                       const QString& modelVersion, int duration, const QString& ratio)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(imageBytes);
    // Field order and separator are part of the key: changing either one makes clips already
    // stored unreachable. The text ends like "|5|1280:720" for a five-second clip.
    const QString descriptor = QStringList{prompt, providerID, modelVersion, QString::number(duration), ratio}.join(u'|');
    hash.addData(descriptor.toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

namespace {

// Only the cache's own keys name files, so no key can reach outside the folder.
bool isCacheKey(const QString& key)
{
    return key.size() == 64 && std::ranges::all_of(key, [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

}  // namespace

QString ClipCache::clipPath(const QString& key) const
{
    if (!isCacheKey(key))
        return QString();
    return m_directory + u'/' + key + QStringLiteral(".mp4");
}

std::optional<QString> ClipCache::cachedClipPath(const QString& key) const
{
    const QString path = clipPath(key);
    if (path.isEmpty())
        return std::nullopt;
    std::error_code error;
    // symlink_status does not follow links, so a link counts as present whatever it points to.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path.toStdString(), error)))
        return std::nullopt;
    return path;
}

std::expected<void, FileError> ClipCache::removeClip(const QString& key) const
{
    const QString path = clipPath(key);
    if (path.isEmpty())
        return std::unexpected(FileError::fromErrno(QStringLiteral("remove"), key, EINVAL));
    std::error_code error;
    // When nothing was there, remove returns false with no error set, so ENOENT is filled in.
    if (!std::filesystem::remove(path.toStdString(), error))
        return std::unexpected(FileError::fromErrno(QStringLiteral("remove"), path, error ? error.value() : ENOENT));
    return {};
}
