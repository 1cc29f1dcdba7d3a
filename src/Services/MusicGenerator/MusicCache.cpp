/*
 * Files generated tracks on disk under a name made of a label and a key, and finds them again by
 * that key alone. A caller derives the key from the request with key(), asks cachedTrackURL() for
 * a track, and on a miss passes the new bytes to store() with the same key. The folder itself is
 * the only index, so there is nothing to keep in step with it. Both lookup and store refuse a key
 * that does not have the exact form key() produces.
 */
#include "Services/MusicGenerator/MusicCache.h"

#include "Platform/Files/StagedFile.h"
#include "Services/VoiceGenerator/DecodableAudio.h"
#include "Support/AppPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr qsizetype kKeyLength = 20;
// A label is a short description of settings; a longer one would only push the key out of the
// file system's name limit.
constexpr qsizetype kLongestLabel = 120;

bool isAsciiAlphanumeric(QChar c)
{
    // isLetterOrNumber() accepts letters and digits of every script, so the bound of 128 is what
    // limits this to ASCII.
    return c.unicode() < 128 && c.isLetterOrNumber();
}

bool isKey(const QString& key)
{
    // Upper-case digits are refused, since key() produces lower-case ones only.
    return key.size() == kKeyLength && std::all_of(key.begin(), key.end(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

bool isExtension(const QString& ext)
{
    return !ext.isEmpty() && ext.size() <= 8 && std::all_of(ext.begin(), ext.end(), isAsciiAlphanumeric);
}

QString fileLabel(const QString& label)
{
    QString out;
    out.reserve(label.size());
    // Each character is replaced by exactly one, so the label stays within 120 and a name from
    // store() within 153: 3 for "AI ", 120, a space, 20 for the key, a dot and 8 for the
    // extension.
    for (const QChar c : label.left(kLongestLabel)) {
        if (c == u'/' || c == u':' || c == u'\\')
            out.append(u'-');
        else if (c.category() == QChar::Other_Control)
            out.append(u' ');
        else
            out.append(c);
    }
    return out;
}

}  // namespace

MusicCache::MusicCache()
    : MusicCache(AppPaths::musicLibrary() + QStringLiteral("/Generated"))
{
}

MusicCache::MusicCache(QString directory)
    : m_directory(std::move(directory))
{
    QDir().mkpath(m_directory);
}

QString MusicCache::key(const MusicRequest& request, const QString& providerID, const QString& modelVersion)
{
    // A 30-second instrumental from the stub generator joins as
    // "prompt|30000|true|stub|stub-bed-120". Changing the order, the separator or a spelling here
    // changes the keys, and tracks already stored would no longer be found.
    const QString joined = QStringList{request.prompt, QString::number(request.durationMs),
                                       request.instrumental ? QStringLiteral("true") : QStringLiteral("false"),
                                       providerID, modelVersion}
                               .join(u'|');
    const QByteArray digest = QCryptographicHash::hash(joined.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QString::fromLatin1(digest.left(kKeyLength));
}

std::optional<QString> MusicCache::cachedTrackURL(const QString& key, const QString& ext) const
{
    // Any shorter text would match other tracks, and an empty one every file.
    if (!isKey(key))
        return std::nullopt;
    const QFileInfoList entries = QDir(m_directory).entryInfoList(QDir::Files | QDir::NoDotAndDotDot,
                                                                  QDir::NoSort);
    // The label plays no part in the match, so a track stored under another label is still found.
    // The listing is unsorted: when several files carry the key, whichever comes first is
    // returned.
    for (const QFileInfo& entry : entries)
        if (entry.fileName().contains(key) && entry.suffix().toLower() == ext.toLower())
            return entry.filePath();
    return std::nullopt;
}

QString MusicCache::fileName(const QString& label, const QString& key, const QString& ext)
{
    return QStringLiteral("AI ") + fileLabel(label) + u' ' + key + u'.' + ext;
}

std::expected<QString, MusicGeneratorError> MusicCache::store(const QByteArray& track, const QString& key,
                                                              const QString& label, const QString& ext) const
{
    // Key and extension come from this program, but they become a file name: only their plain
    // forms are let through, so a name can never leave the folder.
    if (!isKey(key) || !isExtension(ext))
        return std::unexpected(VideoGeneratorError::localFailure(QStringLiteral("Not a music cache name.")));
    // Checked before anything is staged, so rejected bytes never touch the folder.
    if (!DecodableAudio::check(track))
        return std::unexpected(VideoGeneratorError::badResponse(QStringLiteral("track is not audio")));
    const QString destination = m_directory + u'/' + fileName(label, key, ext);
    auto staged = StagedFile::create(destination);
    if (!staged)
        return std::unexpected(VideoGeneratorError::localFailure(staged.error().description()));
    if (auto written = staged->write(track); !written)
        return std::unexpected(VideoGeneratorError::localFailure(written.error().description()));
    if (auto committed = staged->commit(); !committed)
        return std::unexpected(VideoGeneratorError::localFailure(committed.error().description()));
    return destination;
}
