/*
 * Turns folders and loose files into listings, adds media to existing ones and moves each listing
 * over to its own copies in the library. Scanned media goes through makeProject or appendMedia,
 * which publish a changed copy of m_projects through setProjects. Folder imports and appends then
 * start copyIntoLibrary, whose worker answers to applyLibraryMedia, while loose files are copied
 * first and become a listing afterwards. Workers get values captured beforehand, and their answers
 * find the listing again by id. m_copyTasks and m_pendingRecopy keep each listing to one running
 * copy plus at most one queued rerun.
 */
#include "Store/ProjectStore.h"

#include "Models/Listing/EngineMemory.h"
#include "Platform/SecurityScope.h"
#include "Support/AppPaths.h"
#include "Support/ImageLoader.h"
#include "Support/MediaInspector.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <variant>

namespace {

// Gives -1 for an unknown id, which callers test before indexing. The position holds only until
// the list changes, so code that comes back from a worker looks it up anew.
qsizetype indexOfListing(const QList<Project>& projects, const QUuid& id)
{
    for (qsizetype i = 0; i < projects.size(); ++i)
        if (projects.at(i).id == id)
            return i;
    return -1;
}

// A link to a folder is removed as a link, because following it would empty a folder that lives
// elsewhere.
void removeFromDisk(const QString& path)
{
    if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

void addSkipped(QMap<QString, int>& into, const QMap<QString, int>& counts)
{
    // A key not yet in the target starts from zero, so counts for the same key add up across
    // folders.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        into[it.key()] += it.value();
}

void countKinds(const QList<ProjectPhoto>& items, ProjectStore::ImportReport& report)
{
    for (const ProjectPhoto& item : items) {
        // Whatever is not a video counts as a photo, so the two counts together equal the number
        // of items.
        if (item.kind == MediaKind::video)
            ++report.videos;
        else
            ++report.photos;
    }
}

QList<ProjectPhoto> itemsFor(const QStringList& media)
{
    QList<ProjectPhoto> items;
    items.reserve(media.size());
    for (const QString& path : media)
        items.append(ProjectPhoto::make(path));
    return items;
}

// The first free name in folder: the file's own, else "name-1.ext", "name-2.ext" and so on.
QString freeDestination(const QString& folder, const QString& fileName)
{
    const QString candidate = folder + u'/' + fileName;
    if (!QFileInfo::exists(candidate))
        return candidate;
    // Splits at the last dot, so a taken "tour.final.jpg" becomes "tour.final-1.jpg". A dot in
    // first place does not count: ".cover" has no extension here and becomes ".cover-1".
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString base = dot > 0 ? fileName.left(dot) : fileName;
    const QString extension = dot > 0 ? fileName.mid(dot) : QString();
    for (int n = 1;; ++n) {
        const QString numbered = folder + u'/' + base + u'-' + QString::number(n) + extension;
        if (!QFileInfo::exists(numbered))
            return numbered;
    }
}

// Copies dropped media into the listing's folder; the copies that succeeded, in order.
QStringList copyDroppedFiles(const QStringList& media, const QString& folder, std::stop_token stop)
{
    QDir().mkpath(folder);
    QStringList copies;
    for (const QString& source : media) {
        // Checked between files too, so a stopped run returns the copies finished so far.
        if (stop.stop_requested())
            break;
        // Access is given back only if it was actually granted, which keeps starts and stops
        // paired for each file.
        const bool accessing = SecurityScope::startAccess(source);
        // The name is picked right before each copy, so files copied earlier in the same drop
        // count as taken: two sources called "front.jpg" end up as "front.jpg" and "front-1.jpg".
        const QString destination = freeDestination(folder, QFileInfo(source).fileName());
        if (LibraryCopy::copyFile(source, destination, stop))
            copies.append(destination);
        if (accessing)
            SecurityScope::stopAccess(source);
    }
    return copies;
}

}  // namespace

// ---- Import ----

std::optional<QString> ProjectStore::ImportReport::describe(int added, const QMap<QString, int>& skipped)
{
    int total = 0;
    for (const int count : skipped)
        total += count;
    // Something added and nothing skipped needs no message. Nothing added and nothing skipped
    // still yields "Added 0 items."
    if (added != 0 && total == 0)
        return std::nullopt;

    QString text = QStringLiteral("Added %1 item%2.").arg(added).arg(added == 1 ? QString() : QStringLiteral("s"));
    if (total > 0) {
        QList<std::pair<QString, int>> entries;
        for (auto it = skipped.cbegin(); it != skipped.cend(); ++it)
            entries.append({it.key(), it.value()});
        // The largest count comes first. The map iterates in key order and the sort is stable, so
        // equal counts stay alphabetical: heic 1, mov 1, txt 3 reads "Skipped 5: 3 .txt, 1 .heic,
        // 1 .mov."
        std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        QStringList parts;
        for (const auto& [key, count] : entries)
            parts.append(key == ImageLoader::kUnreadable ? QStringLiteral("%1 unreadable").arg(count)
                                                        : QStringLiteral("%1 .%2").arg(count).arg(key));
        text += QStringLiteral(" Skipped %1: %2.").arg(total).arg(parts.join(QStringLiteral(", ")));
    }
    return text;
}

// Builds a listing from media already scanned and puts it at the front of the list. With no media
// nothing is created: the report then carries the skipped counts but no projectID, which is how
// callers tell the two cases apart. It starts no library copy itself; that is left to the caller.
ProjectStore::ImportReport ProjectStore::makeProject(const QStringList& media, const FileRef& folderRef, const QString& name,
                                                     const QMap<QString, int>& skipped, const std::optional<QUuid>& id)
{
    ImportReport report;
    report.skipped = skipped;
    if (media.isEmpty())
        return report;

    Project listing = Project::make(name, name);
    EngineMemory::seed(listing, m_defaults);
    if (m_defaultPresetID) {
        // The stored default may name a preset that is no longer in the list; the listing then
        // keeps its seeded settings.
        const auto preset = std::find_if(m_presets.cbegin(), m_presets.cend(),
                                         [&](const Preset& p) { return p.id == *m_defaultPresetID; });
        if (preset != m_presets.cend())
            listing.applyPreset(*preset);
    }
    // An id is passed in when the media already lies in the library folder named after it, so
    // listing and folder must share that id.
    if (id)
        listing.id = *id;
    listing.folderRef = folderRef;
    listing.photos = itemsFor(media);
    listing.seedCutsForNewListing();

    countKinds(listing.photos, report);
    // Has to be read before the listing is moved into the list below; from there on the report's
    // copy of the id is the one to use.
    report.projectID = listing.id;

    QList<Project> projects = m_projects;
    projects.prepend(std::move(listing));
    setProjects(std::move(projects));

    detectTags(*report.projectID, true);
    return report;
}

// The first folder that yields media becomes the listing, and later folders are appended to it. A
// folder without media leaves the target empty, so the next one gets its turn, and its skipped
// counts still reach the total.
ProjectStore::ImportReport ProjectStore::importFolders(const QStringList& folders)
{
    ImportReport total;
    std::optional<QUuid> target;
    for (const QString& folder : folders) {
        ImportReport result;
        if (!target) {
            const ImageLoader::ScanResult scan = ImageLoader::scanFolder(folder);
            result = makeProject(scan.urls, FileRef::make(folder), QFileInfo(folder).fileName(), scan.skipped);
            // Only the new listing needs this call, since appendMedia requests its own copy. With
            // three filled folders the first starts the copy, and the other two find it running
            // and leave one shared rerun.
            if (result.projectID)
                copyIntoLibrary(*result.projectID);
        } else {
            result = appendFolder(folder, *target);
        }
        total.photos += result.photos;
        total.videos += result.videos;
        addSkipped(total.skipped, result.skipped);
        if (!target)
            target = result.projectID;
    }
    total.projectID = target;
    return total;
}

ProjectStore::ImportReport ProjectStore::appendFolder(const QString& folder, const QUuid& projectID)
{
    const ImageLoader::ScanResult scan = ImageLoader::scanFolder(folder);
    return appendMedia(scan.urls, scan.skipped, {FileRef::make(folder)}, projectID);
}

ProjectStore::ImportReport ProjectStore::appendFiles(const QStringList& files, const QUuid& projectID)
{
    const ImageLoader::ScanResult scan = ImageLoader::scanFiles(files);
    QList<FileRef> refs;
    // Loose files have no common folder to refer to, so each file gets its own reference, where
    // appendFolder keeps one for the whole folder.
    for (const QString& path : scan.urls)
        refs.append(FileRef::make(path));
    return appendMedia(scan.urls, scan.skipped, refs, projectID);
}

ProjectStore::ImportReport ProjectStore::appendMedia(const QStringList& media, const QMap<QString, int>& skipped,
                                                     const QList<FileRef>& refs, const QUuid& projectID)
{
    ImportReport report;
    report.skipped = skipped;
    const qsizetype index = indexOfListing(m_projects, projectID);
    // An unknown listing or empty media changes nothing, and the report comes back without a
    // projectID but with the skipped counts.
    if (index < 0 || media.isEmpty())
        return report;

    const QList<ProjectPhoto> added = itemsFor(media);
    // The cuts refer to items by id, so the ids are taken from the very items that go into the
    // listing.
    QList<QUuid> ids;
    for (const ProjectPhoto& item : added)
        ids.append(item.id);

    QList<Project> projects = m_projects;
    Project& listing = projects[index];
    listing.photos.append(added);
    listing.appendToCurateCuts(ids);
    listing.extraFolderRefs.append(refs);
    setProjects(std::move(projects));

    countKinds(added, report);
    report.projectID = projectID;
    copyIntoLibrary(projectID);
    detectTags(projectID, true);
    return report;
}

// Copies the files before any listing exists, so the listing only ever points at library copies.
// When the scan finds no media, done runs at once, before this method returns; otherwise it runs
// later, after the worker's answer.
void ProjectStore::importLooseFiles(const QStringList& files, std::function<void(ImportReport)> done)
{
    const ImageLoader::ScanResult scan = ImageLoader::scanFiles(files);
    if (scan.urls.isEmpty()) {
        ImportReport report;
        report.skipped = scan.skipped;
        done(std::move(report));
        return;
    }

    const QUuid id = QUuid::createUuid();
    const QString folder = AppPaths::libraryMedia(id);
    // The listing takes the name of the folder holding the first file: "/shoots/Elm Street/1.jpg"
    // gives "Elm Street".
    const QString name = QFileInfo(files.first()).dir().dirName();
    Tasks::shared().run(
        [media = scan.urls, folder](std::stop_token stop) { return copyDroppedFiles(media, folder, stop); },
        this,
        [this, id, folder, name, skipped = scan.skipped, done = std::move(done)](QStringList copies) {
            // rmdir removes only an empty folder. makeProject then gets no media and reports just
            // the skipped counts.
            if (copies.isEmpty())
                QDir().rmdir(folder);
            done(makeProject(copies, FileRef{folder, std::nullopt, std::nullopt}, name, skipped, id));
        });
}

// Picks are matched by the exact path an item holds now. A finished library copy rewrites those
// paths, so keys taken before it no longer match afterwards.
void ProjectStore::applyIngestTags(const QUuid& projectID, const QHash<QString, IngestPick>& zonesByPath)
{
    const qsizetype index = indexOfListing(m_projects, projectID);
    if (zonesByPath.isEmpty() || index < 0)
        return;
    QList<Project> projects = m_projects;
    QHash<QString, qint64> counters;
    for (ProjectPhoto& item : projects[index].photos) {
        const auto pick = zonesByPath.constFind(item.path);
        if (pick == zonesByPath.cend())
            continue;
        // Numbers run from 1 in item order, per sub-zone where there is one and per zone
        // otherwise. Three picks of the same zone without a sub get 1, 2 and 3.
        const qint64 number = ++counters[pick->sub.value_or(pick->zone)];
        item.tag = MediaTag{pick->zone, pick->sub, number, std::nullopt, std::nullopt, std::nullopt,
                            MediaTag::Source::manual, 1.0};
    }
    setProjects(std::move(projects));
}

TaskHandle ProjectStore::applyOrientationDefault(const QUuid& projectID)
{
    const qsizetype index = indexOfListing(m_projects, projectID);
    if (index < 0)
        return {};
    const Project& listing = m_projects.at(index);
    const auto videos = std::count_if(listing.photos.cbegin(), listing.photos.cend(),
                                      [](const ProjectPhoto& item) { return item.kind == MediaKind::video; });
    // Only a listing with more videos than other items is measured: three videos and two photos go
    // on, two and two do not, and neither does an empty listing.
    if (listing.photos.size() - videos >= videos)
        return {};

    return Tasks::shared().run(
        [photos = listing.photos, folderRef = listing.folderRef](std::stop_token) {
            return MediaInspector::dominantOrientation(photos, folderRef, 10);
        },
        this,
        [this, projectID](MediaInspector::Orientation orientation) {
            // Found again by id: the listing may have changed or gone while it was measured.
            const qsizetype now = indexOfListing(m_projects, projectID);
            // Any other orientation leaves the formats as they are; portrait replaces the whole
            // list with the vertical one.
            if (orientation != MediaInspector::Orientation::portrait || now < 0)
                return;
            QList<Project> projects = m_projects;
            projects[now].renderFormats = {RenderFormat::vertical9x16};
            setProjects(std::move(projects));
        });
}

// ---- Library copy ----

void ProjectStore::copyIntoLibrary(const QUuid& projectID)
{
    const qsizetype index = indexOfListing(m_projects, projectID);
    if (index < 0)
        return;
    // Two runs would write into the same folder, so a request during a run is only noted. The set
    // holds an id once, so any number of requests leads to a single rerun, which reads the listing
    // as it is by then.
    if (m_copyTasks.contains(projectID)) {
        m_pendingRecopy.insert(projectID);
        return;
    }

    const Project& listing = m_projects.at(index);
    // Each path travels with its item's id, so the answer can be matched even if items were
    // reordered, added or removed meanwhile.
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
    // The bookkeeping is cleared first, even when nothing was copied or the listing is gone. The
    // task entry must be out before the rerun at the end, or copyIntoLibrary would take the copy
    // as still running and merely note the request again.
    QSet<QUuid> copying = m_copyingProjectIDs;
    copying.remove(projectID);
    setCopyingProjectIDs(std::move(copying));
    m_copyTasks.remove(projectID);

    const qsizetype index = indexOfListing(m_projects, projectID);
    if (!mapping.isEmpty() && index >= 0) {
        QList<Project> projects = m_projects;
        Project& listing = projects[index];

        QHash<QString, QString> pathMap;
        bool everyItemCopied = true;
        for (ProjectPhoto& photo : listing.photos) {
            const auto copy = mapping.constFind(photo.id);
            // An item is missing here if its copy failed or if it was added after the run began.
            // It keeps its source path.
            if (copy == mapping.cend()) {
                everyItemCopied = false;
                continue;
            }
            // The old path has to be recorded before it is overwritten, because the thumbnail
            // heroes are looked up by it.
            pathMap.insert(photo.path, *copy);
            photo.path = *copy;
        }
        listing.thumbnailConfig = retargetHeroes(listing.thumbnailConfig, pathMap);
        // Until every item has its copy, the sources must stay reachable for the next run.
        if (everyItemCopied) {
            // The new reference has no bookmark, so incompleteCopies stops listing this project.
            // While any item lacks its copy, the old reference stays and the copy can be resumed.
            listing.folderRef = FileRef{dir, std::nullopt, std::nullopt};
            listing.extraFolderRefs.clear();
        }

        // Folders waiting to be deleted are tested against the paths just rewritten. One that an
        // item still lies in is kept for the next run.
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

    // remove answers true only if a request was waiting, and clears it in the same step, so each
    // noted request is served once.
    if (m_pendingRecopy.remove(projectID))
        copyIntoLibrary(projectID);
}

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
                // External heroes hold a file reference instead of a plain path and stay as they
                // are. The test is made at compile time because this body is built for every
                // source type.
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
