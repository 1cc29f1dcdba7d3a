#include "Services/Library/LibraryFolders.h"

#include "Support/AppPaths.h"

#include <QDir>
#include <QFileInfo>

#include <type_traits>
#include <variant>

namespace LibraryFolders {

namespace {

// The path as the file system sees it: links and ".." resolved when it exists, else tidied as
// text. Stored paths are never trusted to say where they lead.
QString standardized(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool isAtOrBelow(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + u'/');
}

// Every location a listing keeps a claim on: its folders, its media and its cover pictures.
QStringList pathsUsedBy(const Project& project)
{
    QStringList paths;
    for (const FileRef& ref : project.allFolderRefs())
        paths.append(ref.path);
    for (const ProjectPhoto& photo : project.photos)
        paths.append(photo.path);
    if (project.thumbnailConfig) {
        for (const ThumbnailHero& hero : project.thumbnailConfig->heroes) {
            std::visit(
                [&paths](const auto& source) {
                    using Source = std::decay_t<decltype(source)>;
                    if constexpr (std::is_same_v<Source, ThumbnailHero::External>)
                        paths.append(source.ref.path);
                    else
                        paths.append(source.path);
                },
                hero.source);
        }
    }
    return paths;
}

bool usedAsResolved(const QString& canonicalFolder, const QList<Project>& projects)
{
    for (const Project& project : projects)
        for (const QString& path : pathsUsedBy(project))
            if (!path.isEmpty() && isAtOrBelow(standardized(path), canonicalFolder))
                return true;
    return false;
}

}  // namespace

bool isUsed(const QString& folder, const QList<Project>& projects)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return !canonical.isEmpty() && usedAsResolved(canonical, projects);
}

void removeIfUnused(const QString& storedPath, const QList<Project>& remaining)
{
    const QString root = QFileInfo(AppPaths::importedMedia()).canonicalFilePath();
    const QString folder = QFileInfo(storedPath).canonicalFilePath();
    if (root.isEmpty() || folder.isEmpty() || QFileInfo(folder).path() != root || !QFileInfo(folder).isDir())
        return;
    if (!usedAsResolved(folder, remaining))
        QDir(folder).removeRecursively();
}

}  // namespace LibraryFolders
