#include "Services/Library/ListingOperations.h"

#include "Platform/Files/AtomicFile.h"
#include "Platform/TextForms.h"
#include "Services/Library/BrandAssetCleaner.h"
#include "Services/Library/LibraryCopier.h"
#include "Services/Library/LibraryFolders.h"
#include "Services/Library/ListingEdits.h"
#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"
#include "Support/NativePath.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <filesystem>
#include <system_error>

ListingOperations::ListingOperations(ProjectStore& store, LibraryCopier& copier, BrandAssetCleaner& cleaner)
    : m_store(store)
    , m_copier(copier)
    , m_cleaner(cleaner)
{
}

void ListingOperations::deleteProject(const QUuid& id)
{
    std::optional<QString> folderPath;
    if (const Project* found = ListingEdits::find(m_store.projects(), id); found && found->folderRef)
        folderPath = found->folderRef->path;

    // Without the listing, the store announces its removal: its copy and its clip queue stop.
    QList<Project> projects = m_store.projects();
    projects.removeIf([&id](const Project& project) { return project.id == id; });
    m_store.setProjects(std::move(projects));

    LibraryFolders::removeIfUnused(AppPaths::libraryMedia(id), m_store.projects());
    // A folder the application made for loose files; the user's own folders never qualify.
    if (folderPath)
        LibraryFolders::removeIfUnused(*folderPath, m_store.projects());

    m_cleaner.cleanUp();
}

std::optional<Project> ListingOperations::duplicateProject(const QUuid& id)
{
    const Project* source = ListingEdits::find(m_store.projects(), id);
    if (!source)
        return std::nullopt;

    Project copy = *source;
    copy.id = QUuid::createUuid();
    copy.name += QStringLiteral(" Copy");
    claimContainerMedia(copy, AppPaths::libraryMedia(id), AppPaths::libraryMedia(copy.id));

    QList<Project> projects = m_store.projects();
    const auto at = std::ranges::find(projects, id, &Project::id);
    projects.insert(at == projects.end() ? 0 : (at - projects.begin()) + 1, copy);
    m_store.setProjects(std::move(projects));
    return copy;
}

void ListingOperations::mergeProject(const QUuid& sourceID, const QUuid& targetID)
{
    if (sourceID == targetID)
        return;
    const Project* sourceAt = ListingEdits::find(m_store.projects(), sourceID);
    const Project* targetAt = ListingEdits::find(m_store.projects(), targetID);
    if (!sourceAt || !targetAt)
        return;

    const Project source = *sourceAt;
    QSet<QUuid> targetIDs;
    for (const ProjectPhoto& photo : targetAt->photos)
        targetIDs.insert(photo.id);
    QSet<QUuid> sourceIDs;
    for (const ProjectPhoto& photo : source.photos)
        sourceIDs.insert(photo.id);

    QHash<QUuid, QUuid> renamed;
    QList<ProjectPhoto> incoming = source.photos;
    for (ProjectPhoto& photo : incoming) {
        if (!targetIDs.contains(photo.id))
            continue;
        const QUuid fresh = QUuid::createUuid();
        renamed.insert(photo.id, fresh);
        photo.id = fresh;
    }
    QList<QUuid> incomingIDs;
    for (ProjectPhoto& photo : incoming) {
        incomingIDs.append(photo.id);
        if (!photo.pairedWithID)
            continue;
        if (const auto mapped = renamed.constFind(*photo.pairedWithID); mapped != renamed.cend())
            photo.pairedWithID = *mapped;
        else if (!sourceIDs.contains(*photo.pairedWithID))
            photo.pairedWithID.reset();  // the partner belongs to another listing
    }

    // Each step is a change of its own, as the views observe them.
    const auto changeTarget = [this, &targetID](const std::function<void(Project&)>& change) {
        ListingEdits::change(m_store, targetID, change);
    };
    changeTarget([&](Project& target) { target.photos.append(incoming); });
    changeTarget([&](Project& target) { target.appendToCurateCuts(incomingIDs); });
    if (source.folderRef)
        changeTarget([&](Project& target) { target.extraFolderRefs.append(*source.folderRef); });
    changeTarget([&](Project& target) { target.extraFolderRefs.append(source.extraFolderRefs); });

    // The target already holds the source's media when the store announces the source's removal.
    QList<Project> projects = m_store.projects();
    projects.removeIf([&sourceID](const Project& project) { return project.id == sourceID; });
    m_store.setProjects(std::move(projects));

    m_copier.reclaimAfterCopy(targetID, AppPaths::libraryMedia(sourceID));
    // What the target held before was told of when it came.
    m_copier.copyIntoLibrary(targetID, incomingIDs);
}

int ListingOperations::claimContainerMedia(Project& duplicate, const QString& srcDir, const QString& dupDir)
{
    // Canonical on both sides: a source folder named through a link still owns the files stored
    // under its real path, or the duplicate would lose them with the source.
    const QString canonicalSource = QFileInfo(srcDir).canonicalFilePath();
    const QString prefix = (canonicalSource.isEmpty() ? QDir::cleanPath(srcDir) : canonicalSource) + u'/';
    int claimed = 0;
    for (ProjectPhoto& photo : duplicate.photos) {
        // Cleaned first, so a path that climbs out of the source folder is not taken for one in it.
        const QString source = QDir::cleanPath(photo.path);
        const QString canonical = QFileInfo(source).canonicalFilePath();
        if (!(canonical.isEmpty() ? source : canonical).startsWith(prefix))
            continue;
        const QString name = QFileInfo(source).fileName();
        if (name.isEmpty())
            continue;
        // Items in separate folders of the source may share a file name; a folder per item
        // keeps every claimed file the item's own.
        const QString folder = QDir(dupDir).filePath(TextForms::uuidText(photo.id));
        QDir().mkpath(folder);
        const QString destination = QDir(folder).filePath(name);

        // A link is complete the moment it exists; a copy only once renamed into place.
        std::error_code failed;
        std::filesystem::create_hard_link(nativePath(source), nativePath(destination), failed);
        const bool placed = !failed || AtomicFile::copy(source, destination).has_value();
        if (placed) {
            photo.path = destination;
            ++claimed;
        }
    }
    return claimed;
}
