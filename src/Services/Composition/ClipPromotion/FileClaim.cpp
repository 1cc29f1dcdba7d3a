#include "Services/Composition/ClipPromotion/FileClaim.h"

#include "Platform/Files/AtomicFile.h"
#include "Platform/TextForms.h"
#include "Support/AppPaths.h"
#include "Support/NativePath.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>

namespace FileClaim {

QString itemFolder(const QUuid& listingID, const QUuid& itemID)
{
    return AppPaths::libraryMedia(listingID) + u'/' + TextForms::uuidText(itemID);
}

std::optional<QString> claim(const QString& source, const QUuid& listingID, const QUuid& itemID)
{
    const QString name = QFileInfo(source).fileName();
    const QString folder = itemFolder(listingID, itemID);
    if (name.isEmpty() || !QDir().mkpath(folder))
        return std::nullopt;
    const QString target = QDir(folder).filePath(name);
    // A link is complete the moment it exists; a copy only once renamed into place.
    std::error_code failed;
    std::filesystem::create_hard_link(nativePath(source), nativePath(target), failed);
    if (failed && !AtomicFile::copy(source, target)) {
        QDir().rmdir(folder);
        return std::nullopt;
    }
    return target;
}

void releaseIfOwned(const QString& path, const QUuid& listingID, const QUuid& itemID)
{
    const QString folder = QDir::cleanPath(itemFolder(listingID, itemID));
    // Cleaned first, so a path that only claims to lie in the folder is not taken for one in it.
    if (QDir::cleanPath(path).startsWith(folder + u'/'))
        QDir(folder).removeRecursively();
}

}  // namespace FileClaim
