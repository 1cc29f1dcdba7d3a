/*
 * Copies a project's media into its library folder on a background task, then points the project
 * at the copies. copyIntoLibrary gathers the inputs and starts the task; applyLibraryMedia
 * receives the resulting map from photo id to new path and publishes the changed project list. A
 * project has at most one copy task at a time, and requests that arrive meanwhile collapse into a
 * single further run.
 */
#include "Models/ProjectStore.h"

#include "Support/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <variant>

namespace {

// Answers -1 when the project is not listed, which both callers treat as nothing to update.
qsizetype indexOfListing(const QList<Project>& projects, const QUuid& id)
{
    for (qsizetype i = 0; i < projects.size(); ++i)
        if (projects.at(i).id == id)
            return i;
    return -1;
}

void removeFromDisk(const QString& path)
{
    // isDir() follows links, so a link to a folder is ruled out first: it goes to QFile::remove,
    // which deletes the link and leaves the target's contents alone.
    if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

}  // namespace

// ---- Library copy ----

void ProjectStore::copyIntoLibrary(const QUuid& projectID)
{
    const qsizetype index = indexOfListing(m_projects, projectID);
    if (index < 0)
        return;
    // The running task works from an older list of photos. Noting the id in a set means three
    // requests during one run still cause only one rerun.
    if (m_copyTasks.contains(projectID)) {
        m_pendingRecopy.insert(projectID);
        return;
    }

    // The task receives its own copies of ids, paths and folder references, so it never reads
    // m_projects from another thread.
    const Project& listing = m_projects.at(index);
    QList<LibraryCopy::Item> items;
    items.reserve(listing.photos.size());
    for (const ProjectPhoto& photo : listing.photos)
        items.append({photo.id, photo.path});
    const QList<FileRef> folderRefs = listing.allFolderRefs();
    const QString dir = AppPaths::libraryMedia(projectID);

    QSet<QUuid> copying = m_copyingProjectIDs;
    copying.insert(projectID);
    setCopyingProjectIDs(std::move(copying));

    // The hand-back is queued on this thread, so it cannot arrive before the handle is stored.
    m_copyTasks.insert(projectID, Tasks::shared().run(
                                      [items, folderRefs, dir](std::stop_token stop) {
                                          return LibraryCopy::run(items, folderRefs, dir, stop);
                                      },
                                      this,
                                      [this, projectID, dir](QHash<QUuid, QString> mapping) {
                                          applyLibraryMedia(projectID, mapping, dir);
                                      }));
}

void ProjectStore::applyLibraryMedia(const QUuid& projectID, const QHash<QUuid, QString>& mapping, const QString& dir)
{
    QSet<QUuid> copying = m_copyingProjectIDs;
    copying.remove(projectID);
    setCopyingProjectIDs(std::move(copying));
    // Must come before the rerun at the end, or copyIntoLibrary would find the old handle and only
    // park the request again.
    m_copyTasks.remove(projectID);

    const qsizetype index = indexOfListing(m_projects, projectID);
    // The project may have been removed during the copy, so its index is looked up afresh. With no
    // project or an empty map the list stays as it is, but a parked request still runs.
    if (!mapping.isEmpty() && index >= 0) {
        QList<Project> projects = m_projects;
        Project& listing = projects[index];

        QHash<QString, QString> pathMap;
        bool everyItemCopied = true;
        for (ProjectPhoto& photo : listing.photos) {
            const auto copy = mapping.constFind(photo.id);
            if (copy == mapping.cend()) {
                everyItemCopied = false;
                continue;
            }
            // Record the old path before the next line overwrites it; retargetHeroes looks heroes
            // up by that old path.
            pathMap.insert(photo.path, *copy);
            photo.path = *copy;
        }
        listing.thumbnailConfig = retargetHeroes(listing.thumbnailConfig, pathMap);
        // Until every item has its copy, the sources must stay reachable for the next run.
        if (everyItemCopied) {
            listing.folderRef = FileRef{dir, std::nullopt, std::nullopt};
            listing.extraFolderRefs.clear();
        }

        // Runs after the photo paths were rewritten, so a folder counts as used only if some photo
        // still has its path there. With three photos in it and two copied, the folder stays
        // queued for the next run; once the third is copied, it is deleted.
        if (auto reclaim = m_reclaimAfterCopy.find(projectID); reclaim != m_reclaimAfterCopy.end()) {
            QSet<QString> remaining;
            for (const QString& folder : std::as_const(*reclaim)) {
                const bool stillUsed = std::any_of(listing.photos.cbegin(), listing.photos.cend(),
                                                   [&](const ProjectPhoto& photo) { return photo.path.startsWith(folder); });
                if (stillUsed)
                    remaining.insert(folder);
                else
                    removeFromDisk(folder);
            }
            if (remaining.isEmpty())
                m_reclaimAfterCopy.erase(reclaim);
            else
                *reclaim = std::move(remaining);
        }

        setProjects(std::move(projects));
    }

    if (m_pendingRecopy.remove(projectID))
        copyIntoLibrary(projectID);
}

// Heroes whose path is not in the map keep it, so after a partial copy old and new paths can stand
// side by side.
std::optional<ThumbnailConfig> ProjectStore::retargetHeroes(const std::optional<ThumbnailConfig>& config,
                                                            const QHash<QString, QString>& pathMap)
{
    if (!config || pathMap.isEmpty())
        return config;
    ThumbnailConfig out = *config;
    for (ThumbnailHero& hero : out.heroes) {
        std::visit(
            [&](auto& source) {
                using Source = std::decay_t<decltype(source)>;
                // External sources keep their location. The branch is discarded at compile time
                // for them, so that type needs no path member.
                if constexpr (!std::is_same_v<Source, ThumbnailHero::External>) {
                    if (const auto mapped = pathMap.constFind(source.path); mapped != pathMap.cend())
                        source.path = *mapped;
                }
            },
            hero.source);
    }
    return out;
}

QStringList ProjectStore::verifyCopies(const QList<LibraryCopy::Pair>& pairs)
{
    return LibraryCopy::verify(pairs);
}
