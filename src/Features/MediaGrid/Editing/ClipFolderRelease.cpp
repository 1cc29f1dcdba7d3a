/*
 * Queues swapped-out clips and deletes their folders when the owning undo history is destroyed or
 * releaseNow is called. Each queued clip is then looked up again in the store, and its folder goes
 * only if the listing exists and no longer holds the clip.
 */
#include "Features/MediaGrid/Editing/ClipFolderRelease.h"

#include "Features/Shell/UndoManager.h"

#include <QAction>
#include "Models/Listing/Project.h"
#include "Services/Composition/ClipPromotion/FileClaim.h"
#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

ClipFolderRelease& ClipFolderRelease::of(UndoManager& history, ProjectStore& store)
{
    if (auto* release = history.findChild<ClipFolderRelease*>(QString(), Qt::FindDirectChildrenOnly))
        return *release;
    // Parenting to the history lets the lookup above find this object next time.
    return *new ClipFolderRelease(store, &history);
}

ClipFolderRelease::ClipFolderRelease(ProjectStore& store, QObject* parent) : QObject(parent), m_store(&store) {}

ClipFolderRelease::~ClipFolderRelease()
{
    releaseNow();
}

void ClipFolderRelease::defer(const QUuid& listingID, const QUuid& clipID, const QString& clipPath)
{
    m_pending.append({listingID, clipID, clipPath});
}

void ClipFolderRelease::releaseNow()
{
    // The queue is emptied first, so an entry is dropped even when the store is gone.
    const QList<Pending> pending = std::exchange(m_pending, {});
    if (!m_store)
        return;
    for (const Pending& clip : pending) {
        const QList<Project>& projects = m_store->projects();
        const auto listing = std::ranges::find(projects, clip.listingID, &Project::id);
        // A listing gone altogether is the library's to clean up.
        if (listing == projects.end())
            continue;
        if (std::ranges::find(listing->photos, clip.clipID, &ProjectPhoto::id) != listing->photos.end())
            continue;
        removeClipFolder(clip.listingID, clip.clipID, clip.path);
    }
}

bool ClipFolderRelease::removeClipFolder(const QUuid& listingID, const QUuid& clipID, const QString& clipPath)
{
    if (listingID.isNull() || clipID.isNull())
        return false;
    const QString folder = QDir::cleanPath(FileClaim::itemFolder(listingID, clipID));
    // The added slash keeps siblings out: with folder "/m/7", the path "/m/70/a.mp4" does not
    // match.
    if (!QDir::cleanPath(clipPath).startsWith(folder + u'/'))
        return false;
    const QFileInfo info(folder);
    if (!info.exists() || info.isSymLink() || !info.isDir())
        return false;
    const QString root = QFileInfo(AppPaths::importedMedia()).canonicalFilePath();
    const QString real = info.canonicalFilePath();
    // Links are resolved in both paths, so a listing folder linked to a place outside the root
    // fails here. A path that does not exist resolves to empty and is refused too.
    if (root.isEmpty() || real.isEmpty() || !real.startsWith(root + u'/'))
        return false;
    return QDir(real).removeRecursively();
}
