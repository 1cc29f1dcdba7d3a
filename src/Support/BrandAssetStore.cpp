/*
 * Copies a picked image under a fresh UUID name, so picking the same file twice gives two
 * independent copies. The folder is made first, and a failure at either step goes back to the
 * caller as a FileError.
 */
#include "Support/BrandAssetStore.h"

#include "Platform/Files/AtomicFile.h"
#include "Platform/SecurityScope.h"
#include "Platform/TextForms.h"
#include "Support/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QUuid>

namespace BrandAssetStore {

std::expected<FileRef, FileError> importAsset(const QString& pickedPath)
{
    const QString folder = AppPaths::brandAssets();
    if (!QDir().mkpath(folder))
        return std::unexpected(FileError{QStringLiteral("create folder"), folder, QStringLiteral("the folder could not be created")});

    const QFileInfo picked(pickedPath);
    // Only the text after the last dot counts: "logo.v2.png" gives "png".
    QString extension = picked.suffix();
    if (extension.isEmpty())
        extension = QStringLiteral("img");
    const QString destination = folder + u'/' + TextForms::uuidText(QUuid::createUuid()) + u'.' + extension;

    // A false answer does not stop the import; it only means there is no access to end. The guard
    // ends it on both the failed and the successful return.
    const bool accessing = SecurityScope::startAccess(pickedPath);
    auto stopAccess = qScopeGuard([&] {
        if (accessing)
            SecurityScope::stopAccess(pickedPath);
    });

    // Copied file to file rather than through memory, so a huge pick cannot exhaust it.
    if (auto copied = AtomicFile::copy(pickedPath, destination); !copied)
        return std::unexpected(copied.error());
    return FileRef{destination, std::nullopt, picked.fileName()};
}

}  // namespace BrandAssetStore
