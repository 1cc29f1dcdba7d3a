/*
 * Builds a listing bundle in two moves: snapshot gathers values from the store and settings, then
 * run works from those values alone. run makes a staging folder beside the destination and hands
 * it to an ExportRun, which fills it with media, audio, branding, clips and, on request, films,
 * rewriting paths in its own copy of the listing as it goes. The project file and manifest come
 * after that, because they record the results. Optional files that can't be had are left out,
 * while a failed media copy or a stop ends the export.
 */
#include "Services/Library/ListingArchiveExporter.h"

#include "Platform/AccessSession.h"
#include "Platform/Files/AtomicFile.h"
#include "Platform/Json.h"
#include "Platform/Files/RegularFile.h"
#include "Platform/SecurityScope.h"
#include "Services/Branding/BrandResolver.h"
#include "Services/Library/LibraryCopier.h"
#include "Services/Library/StepProgress.h"
#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"
#include "Support/ListingArchiveFormat.h"
#include "Support/ListingArchiveManifest.h"
#include "Support/ListingArchivePaths.h"
#include "Support/ListingArchiveStaging.h"
#include "Support/OutputSettings.h"
#include "Support/PathHealing.h"
#include "Support/SpokenCaptions.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

using Snapshot = ListingArchiveExporter::Snapshot;
using Options = ListingArchiveExporter::Options;
using Result = ListingArchiveExporter::Result;
using Outcome = std::expected<void, FileError>;

// A stop travels the same error path as a real failure and is told apart by its ECANCELED code.
FileError cancelled(const QString& path)
{
    return FileError::fromErrno(QStringLiteral("export"), path, ECANCELED);
}

// Creates missing parents as well and succeeds when the folder is already there, so callers
// needn't check first.
Outcome makeFolder(const QString& path)
{
    if (QDir().mkpath(path))
        return {};
    // errno can still be 0 after a failed mkpath, and 0 means no error at all, so EIO takes its
    // place.
    return std::unexpected(FileError::fromErrno(QStringLiteral("create folder"), path, errno ? errno : EIO));
}

// The readable file a stored path names now: the path itself, else where healing finds it.
// Anything but a regular file counts as gone: a pipe or a device in a media folder is no media.
std::optional<QString> liveSource(const std::optional<QString>& stored)
{
    // An absent path and an empty one count alike: there is no source to look for.
    if (!stored || stored->isEmpty())
        return std::nullopt;
    if (RegularFile::check(*stored))
        return *stored;
    if (auto healed = PathHealing::live(*stored); healed && RegularFile::check(*healed))
        return healed;
    return std::nullopt;
}

QByteArray jsonBytes(const QJsonObject& object)
{
    return Json::serialize(object, true);
}

// One export in progress: the staging folder and everything written into it.
class ExportRun {
public:
    ExportRun(const Snapshot& snapshot, const Options& options, QString staging)
        : m_snapshot(snapshot)
        , m_options(options)
        , m_staging(std::move(staging))
        // One step per media file and per clip, and one each for the audio, the branding and
        // the films.
        , m_progress(options.progress, snapshot.listing.photos.size() + snapshot.clipKeys.size() + 3)
    {
    }

    std::expected<Result, FileError> run(const QString& destination);

private:
    QString staged(const QString& relative) const { return QDir(m_staging).filePath(relative); }
    bool stopped() const { return m_options.stop.stop_requested(); }
    void advance() { m_progress.advance(); }

    // The methods that return an Outcome can end the export. The others answer with an empty
    // value, or nothing, and the bundle goes on without the item.
    Outcome copyMedia(Project& exported);
    Outcome copyAudio(Project& exported);
    std::optional<QString> bundleAudio(const std::optional<QString>& source, const QString& stem);
    std::optional<QString> bundleVoiceover(const std::optional<QString>& source, const QString& stem);
    std::optional<FileRef> bundleAsset(const std::optional<FileRef>& ref);
    std::optional<LogoSet> bundleLogos(const std::optional<LogoSet>& logos);
    void writeBranding();
    template <class T>
    void writeProfile(const QString& name, const T& profile);
    Outcome copyClips();
    Outcome copyFilms();
    // A copy whose failure leaves its field absent; only a stop ends the export.
    bool copyOptional(const QString& source, const QString& relative);

    // Both are references, so the caller's snapshot and options must outlive the run;
    // ListingArchiveExporter::run keeps its ExportRun as a local for that reason.
    const Snapshot& m_snapshot;
    const Options& m_options;
    QString m_staging;
    Result m_result;
    StepProgress m_progress;
};

// Answers true only when the copy succeeded and a regular file now lies at the target. A stop also
// comes back as false and looks like a missing file here, so callers rely on a later stopped()
// check to turn it into an error.
bool ExportRun::copyOptional(const QString& source, const QString& relative)
{
    const QString target = staged(relative);
    // Cleared first, so that the check below can't be met by a file left from an earlier copy
    // under the same name.
    QFile::remove(target);
    const auto copied = AtomicFile::copy(source, target, {}, m_options.stop);
    return copied && ListingArchivePaths::isRegularFile(target);
}

// Copies the media into numbered folders and rewrites the exported listing to match. An item whose
// source is gone is noted and dropped from the listing, whereas an item that is there but can't be
// copied ends the export.
Outcome ExportRun::copyMedia(Project& exported)
{
    const Project& listing = m_snapshot.listing;
    QHash<QString, QString> pathMap;
    QList<ProjectPhoto> kept;
    // n is the item's place in the original listing, gaps included: if item 1 of 0, 1 and 2 is
    // gone, the bundle has folders 0 and 2. The number also keeps two items with the same file
    // name apart.
    for (qsizetype n = 0; n < listing.photos.size(); ++n) {
        if (stopped())
            return std::unexpected(cancelled(m_staging));
        const ProjectPhoto& photo = listing.photos[n];
        const auto source = liveSource(photo.path);
        if (!source) {
            m_result.missingSources.append(QFileInfo(photo.path).fileName());
            advance();
            continue;
        }
        const QString relative = ListingArchive::sourcePath(n, photo.path);
        if (auto made = makeFolder(staged(ListingArchive::kSourcesFolder + u'/' + QString::number(n))); !made)
            return made;
        if (auto copied = AtomicFile::copy(*source, staged(ListingArchive::kSourcesFolder + u'/' + relative), {},
                                           m_options.stop);
            !copied)
            return copied;
        // Keyed by the stored path, not the healed one, because the thumbnail heroes name their
        // pictures by the stored path too.
        pathMap.insert(photo.path, relative);
        ProjectPhoto item = photo;
        // Relative to the sources folder, not to the bundle; the importer puts the folder name in
        // front again.
        item.path = relative;
        kept.append(std::move(item));
        advance();
    }
    exported.photos = std::move(kept);

    // Done after the loop, so the note and the callback get the full list in one go. The note is a
    // courtesy to the reader, and failing to write it doesn't fail the export.
    if (!m_result.missingSources.isEmpty()) {
        const QString note = ListingArchive::missingSourcesNote(m_result.missingSources, QDateTime::currentDateTimeUtc());
        (void)AtomicFile::write(staged(ListingArchive::kMissingSourcesFile), note.toUtf8());
        if (m_options.reportMissing)
            m_options.reportMissing(m_result.missingSources);
    }

    // Folder references point at places on this machine. The importer sets its own media folder in
    // their stead.
    exported.folderRef.reset();
    exported.extraFolderRefs.clear();
    exported.thumbnailConfig = LibraryCopier::retargetHeroes(exported.thumbnailConfig, pathMap);
    return {};
}

// Gives the path inside the bundle, or nothing when the source is gone or the copy failed. The
// field it fills therefore never names a track the bundle lacks.
std::optional<QString> ExportRun::bundleAudio(const std::optional<QString>& source, const QString& stem)
{
    const auto live = liveSource(source);
    if (!live)
        return std::nullopt;
    // Named after the stored path, as the reader sees it; the healed one only supplies the bytes.
    const QString relative = ListingArchive::audioPath(stem, *source);
    return copyOptional(*live, relative) ? std::optional(relative) : std::nullopt;
}

std::optional<QString> ExportRun::bundleVoiceover(const std::optional<QString>& source, const QString& stem)
{
    auto relative = bundleAudio(source, stem);
    if (!relative)
        return std::nullopt;
    // The timings are looked up beside the file that was really read, which may be the healed one,
    // but stored beside the bundled name, where the importer derives their path in the same way.
    const QString timings = SpokenCaptions::sidecarPath(*liveSource(source));
    if (RegularFile::check(timings))
        (void)copyOptional(timings, SpokenCaptions::sidecarPath(*relative));
    return relative;
}

// Fills each audio field of the exported listing with a bundle path or nothing. The stems differ
// from field to field, so tracks with the same original file name don't overwrite each other.
Outcome ExportRun::copyAudio(Project& exported)
{
    if (auto made = makeFolder(staged(ListingArchive::kAudioFolder)); !made)
        return made;
    const Project& listing = m_snapshot.listing;
    exported.horizontalMusicTrackPath = bundleAudio(listing.horizontalMusicTrackPath, QStringLiteral("music-horizontal"));
    exported.verticalMusicTrackPath = bundleAudio(listing.verticalMusicTrackPath, QStringLiteral("music-vertical"));
    exported.ririvMusicTrackPath = bundleAudio(listing.ririvMusicTrackPath, QStringLiteral("music-ririv"));
    exported.pingMusicTrackPath = bundleAudio(listing.pingMusicTrackPath, QStringLiteral("music-ping"));
    exported.horizontalVoiceover.trackPath =
        bundleVoiceover(listing.horizontalVoiceover.trackPath, QStringLiteral("voiceover-horizontal"));
    // One track used for both orientations is bundled once, and both fields keep the same path,
    // which the importer takes as the sign that they are shared. Two absent tracks are equal as
    // well and both stay absent.
    exported.verticalVoiceover.trackPath =
        listing.verticalVoiceover.trackPath == listing.horizontalVoiceover.trackPath
            ? exported.horizontalVoiceover.trackPath
            : bundleVoiceover(listing.verticalVoiceover.trackPath, QStringLiteral("voiceover-vertical"));
    // exported began as a copy of the listing, so both section lists line up by index; the double
    // bound keeps the loop inside both. Lane, index and role go into the stem, which separates
    // section 0 of one lane from section 0 of the other.
    const auto sections = [&](const VoiceoverConfig& from, VoiceoverConfig& to, const QString& lane) {
        for (qsizetype i = 0; i < from.sections.size() && i < to.sections.size(); ++i)
            to.sections[i].trackPath =
                bundleVoiceover(from.sections[i].trackPath, ListingArchive::sectionStem(lane, i, from.sections[i].role));
    };
    sections(listing.horizontalVoiceover, exported.horizontalVoiceover, QStringLiteral("horizontal"));
    sections(listing.verticalVoiceover, exported.verticalVoiceover, QStringLiteral("vertical"));
    advance();
    // A stop during the copies above only showed up as absent tracks, so it has to be asked for
    // here.
    return stopped() ? Outcome(std::unexpected(cancelled(m_staging))) : Outcome();
}

// Copies one logo or portrait and answers with a reference that holds nothing but its path in the
// bundle. Without a reference, a regular file or a successful copy the answer is empty and the
// profile is written without the picture.
std::optional<FileRef> ExportRun::bundleAsset(const std::optional<FileRef>& ref)
{
    if (!ref)
        return std::nullopt;
    const QString url = ref->url();
    // Access must be open before the file is checked or read. It is closed only if it was started,
    // and there is no early return in between that could skip the closing.
    const bool access = SecurityScope::startAccess(url);
    std::optional<FileRef> copy;
    if (RegularFile::check(url)) {
        const QString relative = ListingArchive::assetPath(url);
        if (copyOptional(url, relative))
            copy = FileRef{relative, std::nullopt, std::nullopt};
    }
    if (access)
        SecurityScope::stopAccess(url);
    return copy;
}

std::optional<LogoSet> ExportRun::bundleLogos(const std::optional<LogoSet>& logos)
{
    if (!logos)
        return std::nullopt;
    LogoSet copy;
    copy.landscape = bundleAsset(logos->landscape);
    copy.square = bundleAsset(logos->square);
    copy.reversed = bundleAsset(logos->reversed);
    return copy;
}

template <class T>
void ExportRun::writeProfile(const QString& name, const T& profile)
{
    (void)AtomicFile::write(staged(ListingArchive::kBrandingFolder + u'/' + name), jsonBytes(toJson(profile)));
}

// Writes the profiles from copies whose picture references have been replaced by bundle paths. The
// references must be replaced before each profile is written, or the record would name files of
// this machine. Failures to write are dropped, and the importer treats a record it can't find as
// none.
void ExportRun::writeBranding()
{
    if (auto brokerage = m_snapshot.brokerage) {
        // The snapshot finds the national brand through the brokerage, so there is none to write
        // without one.
        if (auto national = m_snapshot.national) {
            national->logos = bundleLogos(national->logos);
            writeProfile(ListingArchive::kNationalFile, *national);
        }
        brokerage->logoRef = bundleAsset(brokerage->logoRef);
        brokerage->logos = bundleLogos(brokerage->logos);
        writeProfile(ListingArchive::kBrokerageFile, *brokerage);
    }
    if (auto team = m_snapshot.team) {
        team->logoRef = bundleAsset(team->logoRef);
        writeProfile(ListingArchive::kTeamFile, *team);
    }
    if (auto agent = m_snapshot.agent) {
        agent->agentPhotoRef = bundleAsset(agent->agentPhotoRef);
        writeProfile(ListingArchive::kAgentFile, *agent);
    }
    if (auto coAgent = m_snapshot.coAgent) {
        coAgent->agentPhotoRef = bundleAsset(coAgent->agentPhotoRef);
        writeProfile(ListingArchive::kCoAgentFile, *coAgent);
    }
    advance();
}

// Takes the clips straight from the render cache by key. A key that yields no clip is listed in
// the result and doesn't end the export.
Outcome ExportRun::copyClips()
{
    // Two films may well share a clip; its key is one clip in the bundle, counted once.
    QSet<QString> seen;
    for (const QString& key : m_snapshot.clipKeys) {
        if (stopped())
            return std::unexpected(cancelled(m_staging));
        // A repeat still advances, because the progress total counts the keys with their repeats:
        // keys a, b, a make three steps and at most two clips.
        if (seen.contains(key)) {
            advance();
            continue;
        }
        seen.insert(key);
        const QString name = key + QStringLiteral(".mp4");
        const auto source = ListingArchivePaths::fileInside(m_snapshot.renderCache, name);
        if (source && copyOptional(*source, ListingArchive::kClipsFolder + u'/' + name))
            ++m_result.clipCount;
        else
            // Most often a clip made at another quality tier: its key differs from today's.
            m_result.missingClips.append(key);
        advance();
    }
    return {};
}

// Copies the finished films of the listing's output folder. A film that can't be copied is passed
// over, so the only error from here is a stop.
Outcome ExportRun::copyFilms()
{
    QDir().mkpath(staged(ListingArchive::kOutputsFolder));
    const std::optional<QString> custom = m_snapshot.customOutputFolder
                                              ? std::optional(m_snapshot.customOutputFolder->url())
                                              : std::nullopt;
    // The output folder may lie inside a folder the user chose, so access to that one is opened
    // before the listing is read and held until the last film is copied.
    const bool access = custom && SecurityScope::startAccess(*custom);
    const QFileInfoList entries = QDir(m_snapshot.outputFolder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    Outcome outcome;
    for (const QFileInfo& entry : entries) {
        if (stopped()) {
            outcome = std::unexpected(cancelled(m_staging));
            // Leaves the loop instead of returning, so that access is still closed below.
            break;
        }
        // The ending is compared without regard to case, so "Tour.MP4" goes along and keeps its
        // name.
        if (entry.suffix().toLower() == QLatin1String("mp4") && RegularFile::check(entry.absoluteFilePath()))
            (void)copyOptional(entry.absoluteFilePath(), ListingArchive::kOutputsFolder + u'/' + entry.fileName());
    }
    if (access)
        SecurityScope::stopAccess(*custom);
    advance();
    return outcome;
}

// Runs the steps in the order their results are needed: copying settles the paths in exported and
// the clip count, then the two records are written, and the finished folder is put in place last.
std::expected<Result, FileError> ExportRun::run(const QString& destination)
{
    for (const QString& folder : {ListingArchive::kSourcesFolder, ListingArchive::kClipsFolder})
        if (auto made = makeFolder(staged(folder)); !made)
            return std::unexpected(made.error());

    // The listing's own folders stay open until the last file is in.
    const auto access = AccessSession::make(m_snapshot.listing.allFolderRefs());

    // Only this copy has its paths rewritten; the steps keep reading the original paths from the
    // snapshot.
    Project exported = m_snapshot.listing;
    if (auto media = copyMedia(exported); !media)
        return std::unexpected(media.error());
    if (auto audio = copyAudio(exported); !audio)
        return std::unexpected(audio.error());
    // Has to exist before writeBranding, which drops its errors: with no folder to copy into,
    // pictures could go missing from an export that still reports success.
    if (auto made = makeFolder(staged(ListingArchive::kAssetsFolder)); !made)
        return std::unexpected(made.error());
    writeBranding();
    if (auto clips = copyClips(); !clips)
        return std::unexpected(clips.error());
    if (m_options.includeOutputs)
        if (auto films = copyFilms(); !films)
            return std::unexpected(films.error());
    // Catches a stop that came during the branding, the last clip or the last film, where it
    // passed for a skipped file. Beyond this point a stop is no longer looked for.
    if (stopped())
        return std::unexpected(cancelled(m_staging));

    if (auto written = AtomicFile::write(staged(ListingArchive::kProjectFile), jsonBytes(toJson(exported))); !written)
        return std::unexpected(written.error());
    ListingArchiveManifest manifest;
    manifest.exportedAt = QDateTime::currentDateTimeUtc();
    manifest.app = ListingArchive::appVersion();
    // Known only once copyClips has run, which is why the manifest is written this late.
    manifest.clipCount = m_result.clipCount;
    manifest.photoCount = int(m_snapshot.listing.photos.size());
    if (auto written = AtomicFile::write(staged(ListingArchive::kManifestFile), jsonBytes(toJson(manifest))); !written)
        return std::unexpected(written.error());

    // The destination isn't touched before this call, so each error returned above leaves it as it
    // was.
    if (auto placed = ListingArchiveStaging::replace(m_staging, destination); !placed)
        return std::unexpected(placed.error());
    m_progress.finish();
    return m_result;
}

}  // namespace

// Copies everything by value, so the worker needs neither the store nor the settings afterwards.
// Later edits to the listing don't reach an export already under way.
ListingArchiveExporter::Snapshot ListingArchiveExporter::snapshot(const Project& listing, const ProjectStore& store,
                                                                  const QStringList& clipKeys)
{
    const BrandResolver brands(store);
    Snapshot snapshot;
    snapshot.listing = listing;
    snapshot.brokerage = brands.resolvedBrokerage(listing);
    // The brand hangs on the brokerage's own id, so the brokerage must be resolved first.
    if (snapshot.brokerage)
        snapshot.national = store.nationalBrand(snapshot.brokerage->nationalBrandID);
    snapshot.team = brands.team(listing);
    snapshot.agent = store.agent(listing.agentProfileID);
    snapshot.coAgent = store.agent(listing.coAgentProfileID);
    snapshot.clipKeys = clipKeys;
    snapshot.renderCache = AppPaths::renderCache();
    snapshot.outputFolder = AppPaths::outputFolder(listing.address);
    snapshot.customOutputFolder = OutputSettings::customFolderRef();
    return snapshot;
}

std::expected<ListingArchiveExporter::Result, FileError>
ListingArchiveExporter::run(const Snapshot& snapshot, const QString& destination, const Options& options)
{
    // "Main St.quintara/" names the bundle itself, not a place inside it.
    const QString target = QFileInfo(QDir::cleanPath(destination)).absoluteFilePath();
    // For "/Out/Main St.quintara/" the cleaned target has no closing slash, so the parent is
    // "/Out". With the slash left on, the bundle's own path would come out as the parent and be
    // created as a folder.
    const QString parent = QFileInfo(target).absolutePath();
    if (auto made = makeFolder(parent); !made)
        return std::unexpected(made.error());
    auto staging = ListingArchiveStaging::create(parent);
    if (!staging)
        return std::unexpected(staging.error());
    ExportRun run(snapshot, options, staging->path());
    auto result = run.run(target);
    // Released only on success, when the folder has already taken the destination's place. After
    // an error the staging object still holds it.
    if (result)
        staging->release();
    return result;
}
