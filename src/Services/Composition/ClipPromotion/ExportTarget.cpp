/*
 * Joins a folder and a file name, refusing names that are not a plain entry of it.
 */
#include "Services/Composition/ClipPromotion/ExportTarget.h"

#include <QDir>
#include <QFileInfo>

namespace ExportTarget {

std::optional<QString> in(const QString& folder, const QString& name)
{
    if (name.isEmpty() || name == u'.' || name == QLatin1StringView(".."))
        return std::nullopt;
    const QFileInfo target(QDir(folder).filePath(name));
    // Both tests count: "x/../b.jpg" cleans back to the folder, but its file name is not the whole
    // name.
    if (QDir::cleanPath(target.absolutePath()) != QDir::cleanPath(QFileInfo(folder).absoluteFilePath())
        || target.fileName() != name)
        return std::nullopt;
    return target.absoluteFilePath();
}

}  // namespace ExportTarget
