#include "Support/ImageLoader.h"

#include "Models/Listing/MediaKind.h"
#include "Platform/Stills/ImageFile.h"
#include "Platform/Log.h"
#include "Platform/Files/OpenedFile.h"
#include "Platform/Svg/SvgImage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>

namespace {

// Logo files are small; anything larger than an SVG may be is not worth reading whole for the
// vector fallback.
constexpr qint64 kMaxLogoFileBytes = SvgImage::kMaxDocumentBytes;

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Every entry below the folder that is not a folder, with whether it is a link: hidden entries
// are passed over and the side folders are not entered.
QList<std::pair<QString, bool>> folderFiles(const QString& folder, std::stop_token stop)
{
    QList<std::pair<QString, bool>> files;
    if (!QFileInfo(folder).isDir())
        return files;
    QStringList pending{QDir(folder).absolutePath()};
    while (!pending.isEmpty() && !stop.stop_requested()) {
        const QDir dir(pending.takeLast());
        // Without QDir::Hidden, names starting with a dot are left out.
        const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        for (const QFileInfo& entry : entries) {
            // Links are not followed: a link is neither a regular file nor a folder to enter.
            if (entry.isSymLink()) {
                files.append({entry.absoluteFilePath(), true});
                continue;
            }
            if (entry.isDir()) {
                if (!ImageLoader::listingStillSideFolders().contains(entry.fileName().toLower()))
                    pending.append(entry.absoluteFilePath());
                continue;
            }
            files.append({entry.absoluteFilePath(), false});
        }
    }
    return files;
}

// What a path that is there but not a regular file is, in words; none for a regular file or a
// folder (links followed).
std::optional<QString> notRegularFile(const QString& path)
{
    std::error_code error;
    const auto status = std::filesystem::status(QFile::encodeName(path).toStdString(), error);
    if (error)
        return std::nullopt;
    switch (status.type()) {
    case std::filesystem::file_type::regular:
    case std::filesystem::file_type::directory:
    case std::filesystem::file_type::not_found: return std::nullopt;
    case std::filesystem::file_type::fifo: return QStringLiteral("it is a named pipe, not a regular file");
    case std::filesystem::file_type::socket: return QStringLiteral("it is a socket, not a regular file");
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character: return QStringLiteral("it is a device, not a regular file");
    default: return QStringLiteral("it is not a regular file");
    }
}

}  // namespace

namespace ImageLoader {

const QSet<QString>& supportedExtensions()
{
    static const QSet<QString> set{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                   QStringLiteral("heic"), QStringLiteral("heif")};
    return set;
}

const QSet<QString>& acceptedExtensions()
{
    static const QSet<QString> set = supportedExtensions() + MediaKinds::videoExtensions();
    return set;
}

const QSet<QString>& listingStillSideFolders()
{
    static const QSet<QString> set{QStringLiteral("true"), QStringLiteral("originals"), QStringLiteral("annotations")};
    return set;
}

int naturalCompare(const QString& a, const QString& b)
{
    qsizetype i = 0, j = 0;
    int tieBreak = 0;  // decided by case and leading zeros only when all else is equal
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const qsizetype si = i, sj = j;
            while (i < a.size() && isDigit(a[i]))
                ++i;
            while (j < b.size() && isDigit(b[j]))
                ++j;
            qsizetype zi = si, zj = sj;
            while (zi < i - 1 && a[zi] == QLatin1Char('0'))
                ++zi;
            while (zj < j - 1 && b[zj] == QLatin1Char('0'))
                ++zj;
            const qsizetype li = i - zi, lj = j - zj;
            if (li != lj)
                return li < lj ? -1 : 1;
            if (int c = QStringView(a).mid(zi, li).compare(QStringView(b).mid(zj, lj)); c != 0)
                return c < 0 ? -1 : 1;
            if (!tieBreak && (i - si) != (j - sj))
                tieBreak = (i - si) < (j - sj) ? -1 : 1;
            continue;
        }
        const QChar ca = a[i].toCaseFolded(), cb = b[j].toCaseFolded();
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (!tieBreak && a[i] != b[j])
            tieBreak = a[i] < b[j] ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    return tieBreak;
}

void classify(const QString& path, ScanResult& into)
{
    const QFileInfo info(path);
    // A file whose attributes cannot be read is judged by its name alone.
    const bool readable = info.exists();
    if (readable && !info.isFile()) {
        // A pipe or a device is never opened (it could block the reader) but is named; a folder
        // among picked files is another caller's.
        if (const std::optional<QString> what = notRegularFile(path))
            into.passedOver.append({path, QString(), *what});
        return;
    }
    const QString extension = info.suffix().toLower();
    if (acceptedExtensions().contains(extension)) {
        if (readable && info.size() == 0) {
            into.skipped[kUnreadable] += 1;
            into.passedOver.append({path, kUnreadable});
        } else {
            into.urls.append(path);
        }
        return;
    }
    if (!extension.isEmpty()) {
        into.skipped[extension] += 1;
        into.passedOver.append({path, extension});
    } else if (readable) {
        into.passedOver.append({path, QString(), QStringLiteral("without an extension it is neither a photo nor a clip")});
    }
}

ScanResult scanFolder(const QString& folder)
{
    return scanFolders({folder}, {}, {}).first();
}

QList<ScanResult> scanFolders(const QStringList& folders, std::stop_token stop, const ScanProgress& progress)
{
    // The walk first, so that the count of all files is known before the first is looked at.
    QList<QList<std::pair<QString, bool>>> files;
    int total = 0;
    for (const QString& folder : folders) {
        files.append(folderFiles(folder, stop));
        total += int(files.last().size());
    }
    QList<ScanResult> results;
    int done = 0;
    for (const auto& found : files) {
        ScanResult& result = results.emplaceBack();
        for (const auto& [path, link] : found) {
            if (stop.stop_requested())
                return results;
            if (link)
                result.passedOver.append({path, QString(), QStringLiteral("it is a link, and a folder's links are not followed")});
            else
                classify(path, result);
            if (progress)
                progress(++done, total);
        }
        std::stable_sort(result.urls.begin(), result.urls.end(),
                         [](const QString& a, const QString& b) { return naturalCompare(a, b) < 0; });
    }
    return results;
}

ScanResult scanFiles(const QStringList& files)
{
    ScanResult result;
    for (const QString& path : files)
        classify(path, result);
    std::stable_sort(result.urls.begin(), result.urls.end(), [](const QString& a, const QString& b) {
        return naturalCompare(QFileInfo(a).fileName(), QFileInfo(b).fileName()) < 0;
    });
    return result;
}

std::optional<QImage> loadImage(const QString& path, int maxPixelSize)
{
    auto image = ImageFile::load(path, maxPixelSize);
    if (!image)
        return std::nullopt;
    return *image;
}

std::optional<QImage> loadLogoImage(const QString& path, int maxPixelSize)
{
    auto image = ImageFile::load(path, maxPixelSize);
    if (image)
        return std::move(*image);
    if (image.error().code != ImageError::Code::notSelfContained) {
        const auto file = OpenedFile::open(path);
        if (!file)
            return std::nullopt;
        const auto bytes = file->readAll(kMaxLogoFileBytes);
        if (!bytes)
            return std::nullopt;
        auto drawn = ImageFile::rasterizeSvg(*bytes, maxPixelSize, false);
        if (drawn)
            return std::move(*drawn);
        image = std::unexpected(drawn.error());
        image.error().path = path;
    }
    // Cards and covers leave a refused logo out without a word, so the log says why.
    if (image.error().code == ImageError::Code::notSelfContained)
        Log::warning(QStringLiteral("Quintara: ") + image.error().description() + u'.');
    return std::nullopt;
}

}  // namespace ImageLoader
