/*
 * Moves listings' media into the library without blocking the main thread. A request takes a
 * snapshot of the listing, a worker runs LibraryCopy::run on it, and the result comes back to this
 * object's thread, where applyLibraryMedia repoints the listing, reports failures and starts a
 * follow-up run if one was asked for meanwhile. The hashes keyed by listing id are touched on that
 * thread only, so they need no lock. The store's set of copying listings is raised before a run
 * starts and lowered once its result is applied or its listing is forgotten.
 */
#include "Services/Library/LibraryCopier.h"

#include "Services/Library/LibraryCopy.h"
#include "Services/Library/LibraryFolders.h"
#include "Services/Library/ListingEdits.h"
#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <type_traits>
#include <variant>

namespace {

// Both results of a run in one value, since the worker hands back a single object.
struct CopyRunOutcome {
    QHash<QUuid, QString> mapping;
    QList<LibraryCopy::Failure> failures;
};

void removeFromDisk(const QString& path)
{
    // QFileInfo::isDir follows links, so without the second test a link to a folder would have the
    // contents of its target deleted; this way only the link itself goes.
    if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

}  // namespace

LibraryCopier::LibraryCopier(ProjectStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    connect(&m_store, &ProjectStore::projectRemoved, this, &LibraryCopier::forget);
}

void LibraryCopier::copyIntoLibrary(const QUuid& projectID)
{
    const Project* listing = ListingEdits::find(m_store.projects(), projectID);
    if (listing)
        copyIntoLibrary(projectID, ProjectPhoto::ids(listing->photos));
}

void LibraryCopier::copyIntoLibrary(const QUuid& projectID, const QList<QUuid>& toldOf)
{
    const Project* listing = ListingEdits::find(m_store.projects(), projectID);
    if (!listing)
        return;
    // Recorded before the check for a running copy, so that a request arriving during a run is not
    // lost. Ids the current run did not try stay in the set when it ends.
    m_toTell[projectID].unite(QSet<QUuid>(toldOf.cbegin(), toldOf.cend()));
    if (m_copyTasks.contains(projectID)) {
        // A set, so three requests during one run still lead to a single follow-up.
        m_pendingRecopy.insert(projectID);
        return;
    }

    // The worker gets its own copies of ids, paths and folder references. It must not reach into
    // the store, whose listings may change or vanish while it runs.
    QList<LibraryCopy::Item> items;
    items.reserve(listing->photos.size());
    for (const ProjectPhoto& photo : listing->photos)
        items.append({photo.id, photo.path});
    const QList<FileRef> folderRefs = listing->allFolderRefs();
    const QString dir = AppPaths::libraryMedia(projectID);

    markCopying(projectID, true);

    // The hand-back is queued on this thread, so it cannot arrive before the handle is stored.
    m_copyTasks.insert(projectID, Tasks::shared().run(
                                      [items, folderRefs, dir](std::stop_token stop) {
                                          CopyRunOutcome outcome;
                                          outcome.mapping = LibraryCopy::run(items, folderRefs, dir, stop, &outcome.failures);
                                          return outcome;
                                      },
                                      this,
                                      [this, projectID, dir, items](const CopyRunOutcome& outcome) {
                                          // The tried items come back with the result because the
                                          // listing may have gained or lost items since the
                                          // snapshot was taken.
                                          applyLibraryMedia(projectID, items, outcome.mapping, dir, outcome.failures);
                                      }));
}

void LibraryCopier::reclaimAfterCopy(const QUuid& projectID, const QString& folder)
{
    // Only notes the folder; nothing is deleted until reclaimUnused runs at the end of a copy that
    // produced at least one file.
    m_reclaimAfterCopy[projectID].insert(folder);
}

void LibraryCopier::applyLibraryMedia(const QUuid& projectID, const QList<LibraryCopy::Item>& tried,
                                      const QHash<QUuid, QString>& mapping, const QString& dir,
                                      const QList<LibraryCopy::Failure>& failures)
{
    // Taken out first: while the entry is there, the copyIntoLibrary call at the end would only
    // mark another run as pending instead of starting it.
    m_copyTasks.remove(projectID);

    if (!mapping.isEmpty()) {
        ListingEdits::change(m_store, projectID, [&](Project& listing) {
            QHash<QString, QString> pathMap;
            bool everyItemCopied = true;
            // Items are matched by id, not by position. One added during the run has no entry in
            // the mapping, so it counts as not copied and keeps its path. If A was copied and B
            // was not, A is repointed, B stays, and the listing keeps its source folders.
            for (ProjectPhoto& photo : listing.photos) {
                const auto copy = mapping.constFind(photo.id);
                if (copy == mapping.cend()) {
                    everyItemCopied = false;
                    continue;
                }
                // The old path has to be noted before it is overwritten, since the covers are
                // still stored under it.
                pathMap.insert(photo.path, *copy);
                photo.path = *copy;
            }
            listing.thumbnailConfig = retargetHeroes(listing.thumbnailConfig, pathMap);
            // Until every item has its copy, the sources must stay reachable for the next run.
            if (everyItemCopied) {
                // Dropping the bookmarked source folder is also what marks the copy as finished:
                // incompleteCopies looks for that bookmark.
                listing.folderRef = FileRef{dir, std::nullopt, std::nullopt};
                listing.extraFolderRefs.clear();
            }
            // Has to follow the repointing above, because it judges by the items' current paths
            // whether a folder is still needed.
            reclaimUnused(projectID, listing);
        });
    }
    // Only now: whoever waits for the copy to end reads the items' new paths.
    markCopying(projectID, false);

    // Only items still in the listing: one removed meanwhile is nobody's concern. And only those
    // the run was to tell of: a failure told once is not told again with the next add's.
    QList<LibraryCopy::Failure> current;
    // The index operator creates an empty entry when there is none; the removal further down
    // clears it again, so the hash does not grow with finished listings.
    QSet<QUuid>& toTell = m_toTell[projectID];
    if (const Project* listing = ListingEdits::find(m_store.projects(), projectID))
        for (const LibraryCopy::Failure& failure : failures)
            if (toTell.contains(failure.id)
                && std::ranges::any_of(listing->photos, [&](const ProjectPhoto& photo) { return photo.id == failure.id; }))
                current.append(failure);
    // Ids leave the set whether their copy succeeded or failed. If A and B were tried while C was
    // being added, only C remains.
    for (const LibraryCopy::Item& item : tried)
        toTell.remove(item.id);
    if (toTell.isEmpty())
        m_toTell.remove(projectID);
    // Sent after m_toTell is settled, because a directly connected slot may ask for another copy
    // and so change that hash.
    if (!current.isEmpty())
        emit copyFailed(projectID, failureText(current, AppPaths::libraryMedia(projectID)));

    // The mark is removed before the new run starts, so requests made during that run can set it
    // afresh.
    if (m_pendingRecopy.remove(projectID))
        copyIntoLibrary(projectID);
}

void LibraryCopier::reclaimUnused(const QUuid& projectID, const Project& listing)
{
    const auto reclaim = m_reclaimAfterCopy.find(projectID);
    if (reclaim == m_reclaimAfterCopy.end())
        return;
    // The folders to keep are gathered in a new set rather than erased from the one being
    // iterated. They are looked at again when a later run ends.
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

void LibraryCopier::forget(const QUuid& projectID)
{
    // Cleared even if the run is left to finish below, so that its end does not ask for a
    // follow-up for a listing that is gone.
    m_pendingRecopy.remove(projectID);
    m_toTell.remove(projectID);
    if (m_copyTasks.contains(projectID)) {
        // A stopped run removes its library folder with everything in it, so while a remaining
        // listing still uses that folder (a merge's target, until its own copy has the media)
        // the run is left to end by itself; its result then finds no listing.
        if (LibraryFolders::isUsed(AppPaths::libraryMedia(projectID), m_store.projects()))
            return;
        // Not waited for: a stopped copy clears its own partial folder.
        m_copyTasks.take(projectID).cancel();
    }
    markCopying(projectID, false);
}

void LibraryCopier::markCopying(const QUuid& projectID, bool copying)
{
    // The store is given a whole new set through its setter instead of being changed in place.
    // Adding an id twice or removing an absent one does no harm.
    QSet<QUuid> ids = m_store.copyingProjectIDs();
    if (copying)
        ids.insert(projectID);
    else
        ids.remove(projectID);
    m_store.setCopyingProjectIDs(std::move(ids));
}

QString LibraryCopier::failureText(const QList<LibraryCopy::Failure>& failures, const QString& libraryFolder)
{
    // One line per reason, in the order first met, each naming its files.
    QList<std::pair<QString, QStringList>> byReason;
    // A linear search through a list keeps the order of first meeting, which a hash would lose. If
    // a.jpg and c.jpg fail with "Disk full" and b.mp4 with "Access denied", the lines are "a.jpg,
    // c.jpg: Disk full." and "b.mp4: Access denied."
    for (const LibraryCopy::Failure& failure : failures) {
        auto found = std::ranges::find(byReason, failure.reason, &std::pair<QString, QStringList>::first);
        if (found == byReason.end())
            byReason.append({failure.reason, {failure.fileName}});
        else
            found->second.append(failure.fileName);
    }
    QStringList lines;
    for (const auto& [reason, names] : byReason)
        lines.append(names.join(QStringLiteral(", ")) + QStringLiteral(": ") + reason + u'.');
    // Counts files, not reasons, and decides between singular and plural throughout the sentence.
    const qsizetype count = failures.size();
    const bool one = count == 1;
    // The folder is the program's, not one the user chose: it is named, with what may be done.
    return QStringLiteral("%1 item%2 could not be copied into the library folder “%3”:\n\n%4\n\n%5 in the listing all "
                          "the same, using %6 where %7. To have %8 copied, make sure Quintara can write into that "
                          "folder (room on its disk, your account allowed to write there, no file standing where one "
                          "of its folders belongs): the copy is tried again the next time media is added to this "
                          "listing.")
        .arg(count)
        .arg(one ? QString() : QStringLiteral("s"))
        .arg(QDir::toNativeSeparators(libraryFolder))
        .arg(lines.join(u'\n'))
        .arg(one ? QStringLiteral("It is") : QStringLiteral("They are"))
        .arg(one ? QStringLiteral("that file") : QStringLiteral("those files"))
        .arg(one ? QStringLiteral("it is") : QStringLiteral("they are"))
        .arg(one ? QStringLiteral("it") : QStringLiteral("them"));
}

// ---- Resumption at launch ----

QList<QUuid> LibraryCopier::incompleteCopies(const QList<Project>& projects)
{
    // Both signs are needed. LibraryCopy::run makes the library folder before its first item, and
    // the bookmark goes only when every item has its copy, so a run that managed 3 of 5 items is
    // found here.
    QList<QUuid> ids;
    for (const Project& project : projects)
        if (project.folderRef && project.folderRef->bookmark && QFileInfo::exists(AppPaths::libraryMedia(project.id)))
            ids.append(project.id);
    return ids;
}

void LibraryCopier::resumeIncompleteCopies()
{
    // The ids are collected in full before the first run starts, so the changes copyIntoLibrary
    // makes to the store do not disturb the loop.
    for (const QUuid& id : incompleteCopies(m_store.projects()))
        copyIntoLibrary(id);
}

// ---- Covers ----

std::optional<ThumbnailConfig> LibraryCopier::retargetHeroes(const std::optional<ThumbnailConfig>& config,
                                                             const QHash<QString, QString>& pathMap)
{
    if (!config || pathMap.isEmpty())
        return config;
    ThumbnailConfig out = *config;
    for (ThumbnailHero& hero : out.heroes) {
        std::visit(
            [&](auto& source) {
                using Source = std::decay_t<decltype(source)>;
                // Decided at compile time because an External source has no path member of its
                // own. The others are looked up by exact text, so a path missing from the map
                // stays as it is.
                if constexpr (!std::is_same_v<Source, ThumbnailHero::External>) {
                    if (const auto mapped = pathMap.constFind(source.path); mapped != pathMap.cend())
                        source.path = *mapped;
                }
            },
            hero.source);
    }
    return out;
}
