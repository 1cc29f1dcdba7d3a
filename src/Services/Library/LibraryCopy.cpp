/*
 * Does the disk work of a library copy and checks finished copies against their sources. For each
 * item, run makes a folder, and place decides whether a file already there will do or copyFile has
 * to write one, which first passes the source through isCopyableSource. Failures are returned as
 * values with a reason, so one bad item does not end the run. Nothing is kept between calls: a
 * repeated run finds earlier work by looking at the disk.
 */
#include "Services/Library/LibraryCopy.h"

#include "Platform/TextForms.h"
#include "Platform/AccessSession.h"
#include "Platform/Files/AtomicFile.h"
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
    // Only the last suffix counts, in lower case: "A.JPG" is tested as "jpg", and "clip.mp4.txt"
    // as "txt".
    return ImageLoader::acceptedExtensions().contains(QFileInfo(path).suffix().toLower());
}

std::optional<QByteArray> sha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The hash reads from the open file in pieces, so a long clip is not loaded into memory whole.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return std::nullopt;
    return hash.result();
}

// An empty file gives 0, which is a size; no value means missing or not a regular file.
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
    // The folder named by the item's id keeps two items apart when both sources are called
    // "a.jpg".
    return dir + u'/' + TextForms::uuidText(itemID) + u'/' + QFileInfo(sourcePath).fileName();
}

bool isCopyableSource(const QString& path)
{
    if (path.isEmpty() || !hasMediaExtension(path))
        return false;
    std::error_code error;
    const std::filesystem::path native(QFile::encodeName(path).toStdString());
    // status follows links, so a link to a folder or to nothing fails here. The error_code
    // overloads report trouble without throwing.
    if (!std::filesystem::is_regular_file(std::filesystem::status(native, error)) || error)
        return false;
    // symlink_status looks at the link itself, and canonical then follows the whole chain. A
    // "photo.jpg" that leads to "notes.txt" is turned down by the suffix of its target.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(native, error))) {
        // A link named like a photo must lead to media as well, not to any file it likes.
        const auto target = std::filesystem::canonical(native, error);
        if (error || !hasMediaExtension(QFile::decodeName(target.c_str())))
            return false;
    }
    return true;
}

bool copyFile(const QString& source, const QString& destination, std::stop_token stop, QString* why)
{
    if (!isCopyableSource(source)) {
        if (why)
            *why = QStringLiteral("it is not a photo or clip file that can be read");
        return false;
    }
    const auto copied = AtomicFile::copy(source, destination, {}, stop);
    if (!copied && why)
        *why = copied.error().reason;
    return copied.has_value();
}

bool place(const QString& source, const QString& destination, std::stop_token stop, QString* why)
{
    const std::optional<qint64> existing = regularFileSize(destination);
    // Must come before the other cases, or a file could be copied onto itself. The comparison is
    // of tidied text, so "a//b" equals "a/b".
    if (QDir::cleanPath(source) == QDir::cleanPath(destination))
        return existing.has_value();
    if (existing) {
        if (!QFileInfo::exists(source))
            return true;
        // Size alone decides, not content, which lets a resumed run pass over finished copies
        // quickly. A destination of 400 bytes for a source of 900 is copied again.
        if (isCopyableSource(source) && regularFileSize(source) == existing)
            return true;
    }
    return copyFile(source, destination, stop, why);
}

namespace {

// Makes a folder and its parents; the system's reason when that fails.
std::optional<QString> makeItemFolder(const QString& path)
{
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(path).toStdString(), error);
    // A folder that already exists is not an error, so repeated runs pass here.
    if (error)
        return QString::fromStdString(error.message());
    return std::nullopt;
}

// Removes a folder the copy made, only while nothing lies in it.
void removeItemFolderIfEmpty(const QString& path)
{
    QDir().rmdir(path);
}

}  // namespace

QHash<QUuid, QString> run(const QList<Item>& items, const QList<FileRef>& folderRefs, const QString& dir,
                          std::stop_token stop, QList<Failure>* failures)
{
    // Not used again by name, but it has to live until the loop is done: it holds the access to
    // the source folders.
    const auto access = AccessSession::make(folderRefs);
    // Kept even when no copy could be made: it marks the listing's copy as begun, to be taken up
    // again at the next launch.
    QDir().mkpath(dir);
    QHash<QUuid, QString> mapping;
    for (const Item& item : items) {
        if (stop.stop_requested())
            break;
        const QString target = destination(dir, item.id, item.path);
        const QString itemFolder = QFileInfo(target).path();
        // Asked before the folder is made, so that a failure below clears away only a folder this
        // run created.
        const bool itemFolderWasThere = QFileInfo(itemFolder).isDir();
        QString why;
        if (const std::optional<QString> refused = makeItemFolder(itemFolder))
            why = *refused;
        else if (place(item.path, target, stop, &why)) {
            mapping.insert(item.id, target);
            continue;
        }
        if (!itemFolderWasThere)
            removeItemFolderIfEmpty(itemFolder);
        // A source that is gone is a missing item, not a copy that failed: every later run would
        // tell it again.
        if (failures && !stop.stop_requested() && QFileInfo::exists(item.path))
            failures->append({item.id, QFileInfo(item.path).fileName(), why});
    }
    // Checked again after the loop, so a stop that arrives during the last item clears the folder
    // too.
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
        // Two empty files do not count as a match. Sizes are compared first because that is cheap;
        // both files are read in full only when the sizes agree.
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
