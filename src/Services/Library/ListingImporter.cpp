/*
 * Builds listings from folders or loose files and adds media to listings already in the store. New
 * listings are made in makeProject and additions go through appendMedia; the overloads around them
 * scan, pass on refusals and add up the reports. Folder media enters the store under its original
 * paths and is then handed to the copier, while loose files are copied first and the listing is
 * made from the copies. Slow work runs as tasks that carry copies of what they need, and their
 * results reach the store through the listing's id.
 */
#include "Services/Library/ListingImporter.h"

#include "Models/Listing/EngineMemory.h"
#include "Platform/Log.h"
#include "Platform/SecurityScope.h"
#include "Services/Library/LibraryCopier.h"
#include "Services/Library/LibraryCopy.h"
#include "Services/Library/ListingEdits.h"
#include "Services/Library/TagDetector.h"
#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"
#include "Support/ImageLoader.h"
#include "Support/MediaInspector.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Counts for a key in both maps are added, and a new key starts from zero: pdf 2 joined with pdf 1
// and txt 4 gives pdf 3 and txt 4.
void addSkipped(QMap<QString, int>& into, const QMap<QString, int>& counts)
{
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        into[it.key()] += it.value();
}

// Adds to the counts already in the report, and takes whatever is not a video as a photo.
void countKinds(const QList<ProjectPhoto>& items, ImportReport& report)
{
    for (const ProjectPhoto& item : items) {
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
    // Splits at the last dot, so a taken "front.view.jpg" becomes "front.view-1.jpg". A name whose
    // only dot comes first, such as ".cover", counts as having no extension and gets the number at
    // its end.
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
QStringList copyDroppedFiles(const QStringList& media, const QString& folder, std::stop_token stop,
                             const std::function<void(int, int)>& progress)
{
    QDir().mkpath(folder);
    QStringList copies;
    // A stop is noticed between files here and passed into the copy itself. Copies already made
    // stay on disk, so the caller has to remove the folder after a cancel.
    for (qsizetype i = 0; i < media.size() && !stop.stop_requested(); ++i) {
        const QString& source = media[i];
        const bool accessing = SecurityScope::startAccess(source);
        // Chosen only once the earlier copies are on disk, so two sources from different folders
        // that share a file name get different names here.
        const QString destination = freeDestination(folder, QFileInfo(source).fileName());
        if (LibraryCopy::copyFile(source, destination, stop))
            copies.append(destination);
        // Balances only an access that was really opened, and does so whether or not the copy
        // succeeded.
        if (accessing)
            SecurityScope::stopAccess(source);
        // Counts files tried, not files copied, so the last report reaches the total even when
        // some copies failed.
        if (progress)
            progress(int(i) + 1, int(media.size()));
    }
    return copies;
}

}  // namespace

ListingImporter::ListingImporter(ProjectStore& store, LibraryCopier& copier, TagDetector& tags, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_copier(copier)
    , m_tags(tags)
{
}

// Makes the listing and puts it first in the store. With no media nothing is stored, and the
// report comes back with its skipped counts but no projectID, which callers read as "no listing
// made". The media is not copied here: importFolders asks the copier for that afterwards, and
// importLooseFiles has already done it.
ImportReport ListingImporter::makeProject(const QStringList& media, const FileRef& folderRef, const QString& name,
                                                     const QMap<QString, int>& skipped, const std::optional<QUuid>& id)
{
    ImportReport report;
    report.skipped = skipped;
    if (media.isEmpty())
        return report;

    Project listing = Project::make(name, name);
    // The deliverables it will have once read back from the store or an archive, from the start.
    Output::topUp(listing.outputs);
    EngineMemory::seed(listing, m_store.defaults());
    // Applied after the defaults, so the preset has the last word on whatever both of them set. A
    // default id that matches no preset is passed over.
    if (const std::optional<QUuid>& presetID = m_store.defaultPresetID()) {
        const QList<Preset>& presets = m_store.presets();
        const auto preset = std::ranges::find(presets, *presetID, &Preset::id);
        if (preset != presets.cend())
            listing.applyPreset(*preset);
    }
    // Must come before the id is read for the report. A caller gives an id when the media already
    // sits in the library folder named after it.
    if (id)
        listing.id = *id;
    listing.folderRef = folderRef;
    listing.photos = itemsFor(media);
    listing.seedCutsForNewListing();

    // The counts and the id are taken now because the listing is moved into the list below.
    countKinds(listing.photos, report);
    report.projectID = listing.id;

    QList<Project> projects = m_store.projects();
    projects.prepend(std::move(listing));
    m_store.setProjects(std::move(projects));

    // Tag detection gets only the id, so the listing has to be in the store first.
    m_tags.detectTags(*report.projectID, true);
    return report;
}

ImportReport ListingImporter::importFolders(const QStringList& folders)
{
    QList<ImageLoader::ScanResult> scans;
    for (const QString& folder : folders)
        scans.append(ImageLoader::scanFolder(folder));
    return importFolders(folders, scans);
}

// Merges all the folders into one listing. The first folder that yields media creates it and the
// later ones are appended, so with an empty first folder the second gives the listing its name and
// folder reference. Folders and scans are paired by position, and the loop ends with the shorter
// list.
ImportReport ListingImporter::importFolders(const QStringList& folders, const QList<ImageLoader::ScanResult>& scans)
{
    ImportReport total;
    std::optional<QUuid> target;
    for (qsizetype i = 0; i < folders.size() && i < scans.size(); ++i) {
        const QString& folder = folders[i];
        ImportReport result;
        if (!target) {
            result = makeProject(scans[i].urls, FileRef::make(folder), QFileInfo(folder).fileName(), scans[i].skipped);
            if (result.projectID)
                m_copier.copyIntoLibrary(*result.projectID);
        } else {
            result = appendFolder(folder, scans[i], *target);
        }
        total.photos += result.photos;
        total.videos += result.videos;
        addSkipped(total.skipped, result.skipped);
        // Refusals are taken from the scan alone; those in the report from appendFolder are the
        // same ones and would be listed twice.
        total.refused.append(ImportReport::passedOver(scans[i].passedOver));
        if (!target)
            target = result.projectID;
    }
    total.projectID = target;
    return total;
}

// The refusals of the admitted scans replace the list that the inner call built from the plain
// scans.
ImportReport ListingImporter::importFolders(const QStringList& folders, const QList<AdmittedScan>& scans)
{
    QList<ImageLoader::ScanResult> opened;
    QList<ImportRefusal> refused;
    for (const AdmittedScan& scan : scans) {
        opened.append(scan.scan);
        refused.append(scan.refused);
    }
    ImportReport report = importFolders(folders, opened);
    report.refused = std::move(refused);
    return report;
}

ImportReport ListingImporter::appendFolder(const QString& folder, const AdmittedScan& scan, const QUuid& projectID)
{
    ImportReport report = appendFolder(folder, scan.scan, projectID);
    report.refused = scan.refused;
    return report;
}

ImportReport ListingImporter::appendFiles(const AdmittedScan& files, const QUuid& projectID)
{
    QList<FileRef> refs;
    for (const QString& path : files.scan.urls)
        refs.append(FileRef::make(path));
    // One reference per file is kept, where a folder import keeps a single one for the whole
    // folder.
    ImportReport report = appendMedia(files.scan.urls, files.scan.skipped, refs, projectID);
    report.refused = files.refused;
    return report;
}

ImportReport ListingImporter::appendFolder(const QString& folder, const QUuid& projectID)
{
    return appendFolder(folder, ImageLoader::scanFolder(folder), projectID);
}

ImportReport ListingImporter::appendFolder(const QString& folder, const ImageLoader::ScanResult& scan,
                                           const QUuid& projectID)
{
    ImportReport report = appendMedia(scan.urls, scan.skipped, {FileRef::make(folder)}, projectID);
    report.refused = ImportReport::passedOver(scan.passedOver);
    return report;
}

ImportReport ListingImporter::appendFiles(const QStringList& files, const QUuid& projectID)
{
    const ImageLoader::ScanResult scan = ImageLoader::scanFiles(files);
    QList<FileRef> refs;
    for (const QString& path : scan.urls)
        refs.append(FileRef::make(path));
    ImportReport report = appendMedia(scan.urls, scan.skipped, refs, projectID);
    report.refused = ImportReport::passedOver(scan.passedOver);
    return report;
}

// Adds media to a listing in the store, then has just those items copied and tags detected. Empty
// media or an unknown projectID gives a report with only the skipped counts, and nothing is
// copied.
ImportReport ListingImporter::appendMedia(const QStringList& media, const QMap<QString, int>& skipped,
                                                     const QList<FileRef>& refs, const QUuid& projectID)
{
    ImportReport report;
    report.skipped = skipped;
    if (media.isEmpty())
        return report;

    const QList<ProjectPhoto> added = itemsFor(media);
    // The ids are gathered up front because the cuts and the copier must refer to the same new
    // items.
    QList<QUuid> ids;
    for (const ProjectPhoto& item : added)
        ids.append(item.id);

    const bool found = ListingEdits::change(m_store, projectID, [&](Project& listing) {
        listing.photos.append(added);
        listing.appendToCurateCuts(ids);
        listing.extraFolderRefs.append(refs);
    });
    if (!found)
        return report;

    countKinds(added, report);
    report.projectID = projectID;
    m_copier.copyIntoLibrary(projectID, ids);
    m_tags.detectTags(projectID, true);
    return report;
}

// Copies the files on a worker and makes the listing once they are in place. When the scan finds
// nothing usable, done is called before this function returns, and the handle that comes back is
// an empty one.
TaskHandle ListingImporter::importLooseFiles(const QStringList& files, std::function<void(ImportReport)> done,
                                             std::function<void(int done, int total)> progress)
{
    const ImageLoader::ScanResult scan = ImageLoader::scanFiles(files);
    if (scan.urls.isEmpty()) {
        ImportReport report;
        report.skipped = scan.skipped;
        report.refused = ImportReport::passedOver(scan.passedOver);
        done(std::move(report));
        return {};
    }

    // The id is fixed before the listing exists because the copies need a folder named after it;
    // makeProject later receives the same id.
    const QUuid id = QUuid::createUuid();
    const QString folder = AppPaths::libraryMedia(id);
    // The listing is named after the folder holding the first file: "/Photos/Elm Street/a.jpg"
    // gives "Elm Street".
    const QString name = QFileInfo(files.first()).dir().dirName();
    struct Copied {
        QStringList copies;
        AdmittedScan admitted;
    };
    // The hand-back asks the handle too: a cancel that comes after the last copy still counts.
    auto handle = std::make_shared<TaskHandle>();
    *handle = Tasks::shared().run(
        [scan, folder, progress = std::move(progress)](std::stop_token stop) {
            Copied result;
            result.admitted = ImportAdmission::admit(scan, stop);
            if (!stop.stop_requested())
                result.copies = copyDroppedFiles(result.admitted.scan.urls, folder, stop, progress);
            return result;
        },
        this,
        [this, handle, id, folder, name, done = std::move(done)](Copied copied) {
            if (handle->isCancelled()) {
                QDir(folder).removeRecursively();
                done(ImportReport{});
                return;
            }
            // With no copies makeProject makes no listing, so the folder would belong to nothing.
            // rmdir removes it only if it is empty.
            if (copied.copies.isEmpty())
                QDir().rmdir(folder);
            ImportReport report = makeProject(copied.copies, FileRef{folder, std::nullopt, std::nullopt}, name,
                                              copied.admitted.scan.skipped, id);
            report.refused = std::move(copied.admitted.refused);
            done(std::move(report));
        });
    return *handle;
}

// Replaces the tags of the photos whose path is a key in zonesByPath, matched exactly; the others
// keep theirs.
void ListingImporter::applyIngestTags(const QUuid& projectID, const QHash<QString, IngestPick>& zonesByPath)
{
    if (zonesByPath.isEmpty())
        return;
    ListingEdits::change(m_store, projectID, [&](Project& listing) {
        QHash<QString, qint64> counters;
        for (ProjectPhoto& item : listing.photos) {
            const auto pick = zonesByPath.constFind(item.path);
            if (pick == zonesByPath.cend())
                continue;
            // Numbers run from 1 in photo order, separately for each sub-zone, or for the zone
            // when there is no sub. Three picks with the same zone and no sub get 1, 2 and 3.
            const qint64 number = ++counters[pick->sub.value_or(pick->zone)];
            item.tag = MediaTag{pick->zone, pick->sub, number, std::nullopt, std::nullopt, std::nullopt,
                                MediaTag::Source::manual, 1.0};
        }
    });
}

// Switches a listing made up mostly of videos to the vertical format when the survey finds them
// portrait.
TaskHandle ListingImporter::applyOrientationDefault(const QUuid& projectID)
{
    const Project* found = ListingEdits::find(m_store.projects(), projectID);
    if (!found)
        return {};
    const Project& listing = *found;
    const auto videos = std::count_if(listing.photos.cbegin(), listing.photos.cend(),
                                      [](const ProjectPhoto& item) { return item.kind == MediaKind::video; });
    // Goes on only when videos outnumber photos: of ten items, six videos pass (4 >= 6 is false)
    // and five do not (5 >= 5). An empty listing stops here too.
    if (listing.photos.size() - videos >= videos)
        return {};

    return Tasks::shared().run(
        [photos = listing.photos, folderRef = listing.folderRef](std::stop_token stop) {
            return MediaInspector::survey(photos, folderRef, 10, stop);
        },
        this,
        [this, projectID](const MediaInspector::Survey& found) {
            // A read that failed is a failure, never a clip without a picture: said, not passed over.
            if (!found.unread.isEmpty()) {
                QList<ImportRefusal> unread;
                for (const MediaInspector::Unread& item : found.unread) {
                    unread.append({QFileInfo(item.path).fileName(), item.reason});
                    // Ends the logged reason with a full stop without doubling one; the signal
                    // carries the reason as it was given.
                    QString reason = item.reason.trimmed();
                    if (!reason.endsWith(u'.'))
                        reason += u'.';
                    Log::warning(QStringLiteral("Quintara: %1 cannot be read: %2").arg(unread.last().fileName, reason));
                }
                emit itemsUnread(projectID, unread);
            }
            // Found again by id: the listing may have changed or gone while it was measured.
            if (found.orientation == MediaInspector::Orientation::portrait)
                ListingEdits::change(m_store, projectID,
                                     [](Project& listing) { listing.renderFormats = {RenderFormat::vertical9x16}; });
        });
}
