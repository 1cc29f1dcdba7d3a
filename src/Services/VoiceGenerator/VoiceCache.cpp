/*
 * Stores voice takes as plain files whose names carry the key, so a lookup is a scan of the folder
 * for a name containing it. The key check at the head of both the lookup and the store keeps that
 * substring match exact enough to serve as an index. Callers make the key first, ask for a cached
 * path, and store a new take under the same key on a miss.
 */
#include "Services/VoiceGenerator/VoiceCache.h"

#include "Platform/Files/AtomicFile.h"
#include "Support/AppPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// The key maker, the key check and the display name share this length; changing it orphans the
// takes already stored.
constexpr qsizetype keyLength = 20;

bool isHexDigit(QChar c, bool upperAllowed)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (upperAllowed && c >= u'A' && c <= u'F');
}

// Only the cache's own keys name files, so a key can never reach outside the folder.
bool isCacheKey(const QString& key)
{
    return key.size() == keyLength && std::ranges::all_of(key, [](QChar c) { return isHexDigit(c, false); });
}

bool isExtension(const QString& ext)
{
    // ASCII letters and digits only, so no dot or slash can enter the file name through the
    // extension.
    return !ext.isEmpty() && ext.size() <= 16
        && std::ranges::all_of(ext, [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 0x80; });
}

// The folder's files (not hidden ones: a write in progress lives under a hidden name).
QStringList fileNames(const QString& directory)
{
    return QDir(directory).entryList(QDir::Files | QDir::System);
}

bool hasExtension(const QString& name, const QString& ext)
{
    return QFileInfo(name).suffix().compare(ext, Qt::CaseInsensitive) == 0;
}

}  // namespace

VoiceCache::VoiceCache()
{
    QDir().mkpath(directory());
}

QString VoiceCache::directory()
{
    return AppPaths::applicationFolder() + QStringLiteral("/Voiceover");
}

QString VoiceCache::key(const VoiceRequest& request, const QString& providerID, const QString& modelVersion)
{
    // The order and the separator are part of the key: changing either makes existing takes miss.
    const QString joined = QStringList{request.script, request.voiceID, providerID, modelVersion}.join(u'|');
    const QByteArray digest = QCryptographicHash::hash(joined.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex()).left(keyLength);
}

std::optional<QString> VoiceCache::cachedPath(const QString& key, const QString& ext) const
{
    // Any shorter text would match files of other takes, and an empty one every file.
    if (!isCacheKey(key))
        return std::nullopt;
    QStringList matches;
    for (const QString& name : fileNames(directory()))
        if (name.contains(key) && hasExtension(name, ext))
            matches.append(name);
    if (matches.isEmpty())
        return std::nullopt;
    // Several labels can hold one key, for instance when an old file could not be removed; sorting
    // makes the pick independent of the order in which the folder is listed.
    std::ranges::sort(matches, std::greater<>());
    return QDir(directory()).filePath(matches.first());
}

std::expected<QString, FileError> VoiceCache::store(const QByteArray& data, const QString& key, const QString& label,
                                                    const QString& ext) const
{
    const QString dir = directory();
    if (!isCacheKey(key) || !isExtension(ext))
        return std::unexpected(FileError{QStringLiteral("write"), dir, QStringLiteral("not a voice cache key"), EINVAL});
    QString safeLabel = label;
    for (QChar& c : safeLabel)
        if (c == u'/' || c == u':' || c == u'\\' || c.category() == QChar::Other_Control)
            c = u'-';
    // The key goes in verbatim because lookup and clean-up search for it. The clean-up ignores the
    // extension, so storing a wav also removes an mp3 of the same key.
    const QString name = QStringLiteral("VO ") + safeLabel + QLatin1Char(' ') + key + QLatin1Char('.') + ext;
    const QString target = QDir(dir).filePath(name);

    // The folder may have gone since the constructor made it.
    QDir().mkpath(dir);
    if (auto written = AtomicFile::write(target, data); !written)
        return std::unexpected(written.error());
    // The same take under an older label goes only once the new file is safely in place.
    for (const QString& other : fileNames(dir))
        if (other != name && other.contains(key))
            QFile::remove(QDir(dir).filePath(other));
    return target;
}

QString VoiceCache::displayName(const QString& path)
{
    // Only the last suffix is cut, so a label such as "Tour v1.2" keeps its dot.
    const QString base = QFileInfo(path).completeBaseName();
    if (base.startsWith(QLatin1String("imported-")))
        return QStringLiteral("Imported voiceover");
    QStringList pieces = base.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A name made of nothing but a key is kept, so the result does not become empty.
    if (pieces.size() >= 2 && pieces.last().size() == keyLength
        && std::ranges::all_of(pieces.last(), [](QChar c) { return isHexDigit(c, true); }))
        pieces.removeLast();
    return pieces.join(QLatin1Char(' '));
}
