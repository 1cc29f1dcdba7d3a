#include "Support/BrandAssetStore.h"

#include "Platform/SecurityScope.h"
#include "Platform/TextForms.h"
#include "Support/AppPaths.h"

#include <QDir>
#include <QFile>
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
    QString extension = picked.suffix();
    if (extension.isEmpty())
        extension = QStringLiteral("img");
    const QString destination = folder + u'/' + TextForms::uuidText(QUuid::createUuid()) + u'.' + extension;

    const bool accessing = SecurityScope::startAccess(pickedPath);
    auto stopAccess = qScopeGuard([&] {
        if (accessing)
            SecurityScope::stopAccess(pickedPath);
    });

    // Copied file to file rather than through memory, so a huge pick cannot exhaust it; the copy
    // goes to a hidden name first and is renamed only once complete.
    const QString partial = folder + QStringLiteral("/.") + TextForms::uuidText(QUuid::createUuid()) + QStringLiteral(".partial");
    QFile source(pickedPath);
    if (!picked.isFile() || !source.open(QIODevice::ReadOnly))
        return std::unexpected(FileError{QStringLiteral("read"), pickedPath, source.errorString()});
    source.close();
    if (!QFile::copy(pickedPath, partial)) {
        QFile::remove(partial);
        return std::unexpected(FileError{QStringLiteral("write"), destination, QStringLiteral("the copy failed")});
    }
    if (!QFile::rename(partial, destination)) {
        QFile::remove(partial);
        return std::unexpected(FileError{QStringLiteral("write"), destination, QStringLiteral("the copy could not be moved into place")});
    }
    return FileRef{destination, std::nullopt, picked.fileName()};
}

}  // namespace BrandAssetStore
