/*
 * Lists the audio files of the music folder and its "Generated" subfolder as one sorted list of
 * paths, and turns paths and lengths into text for display. The two folders are read one after the
 * other and merged by a single sort on file names. displayName() strips the key that the music
 * cache puts at the end of its names.
 */
#include "Services/MusicLibrary/MusicLibrary.h"

#include "Support/AppPaths.h"
#include "Support/ImageLoader.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace MusicLibrary {

namespace {

constexpr int kKeyLength = 20;

bool isHexDigit(QChar c)
{
    // Wider than the cache's own check, which takes lower-case digits only.
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isCacheKey(const QString& word)
{
    return word.size() == kKeyLength && std::all_of(word.begin(), word.end(), isHexDigit);
}

void addTracksOf(const QString& folder, QStringList& into)
{
    // Hidden files are left out by not asking for them; subfolders by asking for files alone.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& entry : entries)
        if (supportedExtensions().contains(entry.suffix().toLower()))
            into.append(entry.filePath());
}

}  // namespace

const QSet<QString>& supportedExtensions()
{
    static const QSet<QString> set{QStringLiteral("mp3"), QStringLiteral("m4a"), QStringLiteral("wav"),
                                   QStringLiteral("aiff"), QStringLiteral("aif")};
    return set;
}

QStringList tracks()
{
    AppPaths::ensureStandardFolders();
    const QString music = AppPaths::musicLibrary();
    QStringList found;
    addTracksOf(music, found);
    addTracksOf(music + QStringLiteral("/Generated"), found);
    // Stable, so of two files with equal names the one in the music folder comes before the
    // generated one.
    std::stable_sort(found.begin(), found.end(), [](const QString& a, const QString& b) {
        return ImageLoader::naturalCompare(QFileInfo(a).fileName(), QFileInfo(b).fileName()) < 0;
    });
    return found;
}

QString displayName(const QString& track)
{
    QStringList words = QFileInfo(track).completeBaseName().split(u' ', Qt::SkipEmptyParts);
    // "AI Calm 0123456789abcdef0123" reads as "AI Calm". A file named by a key alone keeps it, or
    // its name would be empty.
    if (words.size() >= 2 && isCacheKey(words.last()))
        words.removeLast();
    return words.join(u' ');
}

QString mmss(double seconds)
{
    // Rounding comes before the split into minutes, so 59.6 gives 1:00 and never 0:60. There is no
    // hours part: 3600 gives 60:00.
    const double rounded = std::isfinite(seconds) ? std::round(seconds) : 0;
    // A figure no measured length reaches is held there, so the conversion stays defined.
    const long long whole = rounded <= 0 ? 0 : static_cast<long long>(std::min(rounded, 1e15));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace MusicLibrary
