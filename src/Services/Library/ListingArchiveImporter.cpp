/*
 * Imports a bundle in two halves that meet in a Staged value. stage reads and checks the listing,
 * copies its files to this machine and decodes the branding records, without touching the store.
 * commit then matches or adds the branding profiles, links the listing to them and puts it at the
 * head of the store's projects; importBundle runs one after the other. Paths in a bundle are
 * resolved through ListingArchivePaths before they are read, and a failure in either half removes
 * the new listing's media folder.
 */
#include "Services/Library/ListingArchiveImporter.h"

#include "Platform/Files/AtomicFile.h"
#include "Platform/Files/RegularFile.h"
#include "Platform/SecurityScope.h"
#include "Platform/TextForms.h"
#include "Services/Library/LibraryCopier.h"
#include "Services/Library/StepProgress.h"
#include "Services/VideoGenerator/ClipCache.h"
#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"
#include "Support/ListingArchiveFormat.h"
#include "Support/ListingArchivePaths.h"
#include "Support/OutputSettings.h"
#include "Support/SpokenCaptions.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <variant>

namespace {

using Staged = ListingArchiveImporter::Staged;
using Options = ListingArchiveImporter::Options;
// File errors, JSON errors and the archive's own causes all travel in this one error type;
// failed() wraps the file errors.
template <class T>
using Outcome = std::expected<T, ListingArchiveError>;

// Far above any listing we write; a larger file is not one and is not read into memory.
constexpr qint64 kRecordLimit = 64LL * 1024 * 1024;

ListingArchiveError failed(FileError error)
{
    return ListingArchiveError{std::move(error)};
}

// Carries a stop as an ordinary file error, which is how ListingArchiveError::isCancelled can
// recognise it.
FileError cancelled(const QString& path)
{
    return FileError::fromErrno(QStringLiteral("import"), path, ECANCELED);
}

// Starts access on a location for the length of a scope, when it starts at all.
class ScopedAccess {
public:
    explicit ScopedAccess(std::optional<QString> path)
        : m_path(std::move(path))
        , m_started(m_path && SecurityScope::startAccess(*m_path))
    {
    }
    // Closes only what was really opened: with no path, or when access didn't start, there is
    // nothing to give back.
    ~ScopedAccess()
    {
        if (m_started)
            SecurityScope::stopAccess(*m_path);
    }
    // A copy would close the same access a second time.
    ScopedAccess(const ScopedAccess&) = delete;
    ScopedAccess& operator=(const ScopedAccess&) = delete;

private:
    // Must stay declared before m_started, whose initialiser reads it; members are initialised in
    // the order of their declaration.
    std::optional<QString> m_path;
    bool m_started;
};

// Empty when the user has chosen no folder, in which case ScopedAccess does nothing.
std::optional<QString> customOutputFolder()
{
    const auto ref = OutputSettings::customFolderRef();
    return ref ? std::optional(ref->url()) : std::nullopt;
}

// A JSON record of the bundle; a missing, refused or undecodable file is none.
template <class T>
std::optional<T> readRecord(const QString& bundle, const QString& relative)
{
    const auto path = ListingArchivePaths::fileInside(bundle, relative);
    if (!path)
        return std::nullopt;
    const auto bytes = RegularFile::readAll(*path, kRecordLimit);
    if (!bytes)
        return std::nullopt;
    const auto document = Json::parse(*bytes);
    if (!document || !document->isObject())
        return std::nullopt;
    auto record = T::fromJson(document->object());
    return record ? std::optional(std::move(*record)) : std::nullopt;
}

// Compares in composed form, so an "é" stored as one character equals an "e" followed by a
// combining accent. Case still counts: "Acme" and "ACME" are two keys.
bool sameKey(const QString& a, const QString& b)
{
    return a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

// The brand name decides, with the record's plain name as a fallback. If both are empty the key is
// empty, and callers then skip the matching.
QString keyOf(const NationalBrand& brand)
{
    return brand.brandName.isEmpty() ? brand.name : brand.brandName;
}

QString keyOf(const TeamProfile& team)
{
    return team.teamName.isEmpty() ? team.name : team.teamName;
}

// ---- The file half ----

class StageRun {
public:
    StageRun(QString bundle, const Options& options)
        : m_bundle(std::move(bundle))
        , m_options(options)
    {
    }

    Outcome<Staged> run();

private:
    bool stopped() const { return m_options.stop.stop_requested(); }
    void advance() { m_progress.advance(); }
    Outcome<void> restoreMedia(Project& listing);
    // Copies a file of the bundle to its place in the media folder, unless it went there already;
    // answers where it is.
    Outcome<QString> copyOnce(const QString& source, const QString& relative);
    Outcome<std::optional<QString>> restoreAudio(const std::optional<QString>& stored);
    Outcome<void> restoreAllAudio(Project& listing);
    void restoreClips(Staged& staged);
    void restoreFilms(const Project& listing);
    QFileInfoList entriesOf(const QString& folder) const;

    QString m_bundle;
    // A reference to the caller's options, which must outlive the run. It has to stay declared
    // before m_progress, which is built from it.
    const Options& m_options;
    QString m_mediaFolder;
    StepProgress m_progress{m_options.progress};
    // Where each file already copied went, by the path the listing names it with and by the
    // bundle's file itself: a listing naming one file many times has it copied once.
    QHash<QString, QString> m_copiedByName;
    // Keyed by the resolved source, so two names in the listing that lead to the same file share
    // the first one's copy.
    QHash<QString, QString> m_copiedBySource;
};

// Media items and voice-over sections: every file a listing can name.
qsizetype namedFiles(const Project& listing)
{
    return listing.photos.size() + listing.horizontalVoiceover.sections.size() + listing.verticalVoiceover.sections.size();
}

QFileInfoList StageRun::entriesOf(const QString& folder) const
{
    // Only the bundle's own folder: a link standing in for it is not followed.
    const QString path = QDir(m_bundle).filePath(folder);
    // Gives an empty list for a missing folder too, as a bundle may well come without clips or
    // films.
    if (!ListingArchivePaths::exists(path) || QFileInfo(path).isSymLink())
        return {};
    // Lists folders, links and hidden entries as well. The callers pick by suffix and resolve each
    // name through fileInside before reading it.
    return QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Brings the media in and points the listing at the copies. Unlike audio and clips, each item is
// required: one that is missing from the bundle or refused ends the import.
Outcome<void> StageRun::restoreMedia(Project& listing)
{
    QHash<QString, QString> pathMap;
    for (ProjectPhoto& photo : listing.photos) {
        if (stopped())
            return std::unexpected(failed(cancelled(m_bundle)));
        const QString named = ListingArchive::kSourcesFolder + u'/' + photo.path;
        // An empty string means not copied yet, since a real destination is never empty.
        QString destination = m_copiedByName.value(named);
        if (destination.isEmpty()) {
            // Checked as a whole below the bundle, so a "sources" that is itself a link is no way out.
            auto source = ListingArchivePaths::fileInside(m_bundle, named);
            if (!source)
                return std::unexpected(failed(source.error()));
            auto copied = copyOnce(*source, photo.path);
            if (!copied)
                return std::unexpected(copied.error());
            destination = *copied;
            m_copiedByName.insert(named, destination);
        }
        // Has to come before the next line, which overwrites the bundle path used as the key here.
        pathMap.insert(photo.path, destination);
        photo.path = destination;
        advance();
    }

    // The exporting machine's folders mean nothing here, so the new media folder becomes the
    // listing's only one.
    listing.folderRef = FileRef{m_mediaFolder, std::nullopt, std::nullopt};
    listing.extraFolderRefs.clear();
    listing.thumbnailConfig = LibraryCopier::retargetHeroes(listing.thumbnailConfig, pathMap);
    // A hero that still names a path of the exporting machine, or an outside picture, would
    // have this listing read a file the bundle never carried.
    if (listing.thumbnailConfig) {
        const QList<QString> copies = pathMap.values();
        const QSet<QString> restored(copies.cbegin(), copies.cend());
        // Keeps a hero only if its path is one of the copies just made. A still that
        // retargetHeroes couldn't map keeps its old path, isn't in restored and goes; a hero of
        // another kind than still or video frame goes too.
        listing.thumbnailConfig->heroes.removeIf([&](const ThumbnailHero& hero) {
            if (const auto* still = std::get_if<ThumbnailHero::Still>(&hero.source))
                return !restored.contains(still->path);
            if (const auto* frame = std::get_if<ThumbnailHero::VideoFrame>(&hero.source))
                return !restored.contains(frame->path);
            return true;
        });
    }
    return {};
}

// The destination comes from the bundle's own text, so destinationInside has to accept it before
// anything is written. Only a finished copy is remembered, and a failed one is passed up as an
// error.
Outcome<QString> StageRun::copyOnce(const QString& source, const QString& relative)
{
    if (const auto earlier = m_copiedBySource.constFind(source); earlier != m_copiedBySource.cend())
        return *earlier;
    auto destination = ListingArchivePaths::destinationInside(m_mediaFolder, relative);
    if (!destination)
        return std::unexpected(failed(destination.error()));
    if (auto copied = AtomicFile::copy(source, *destination, {}, m_options.stop); !copied)
        return std::unexpected(failed(copied.error()));
    m_copiedBySource.insert(source, *destination);
    return *destination;
}

// Answers with the local path of a track, or nothing if the bundle can't supply it. A missing
// track only empties its field, but a track that is there and can't be copied ends the import.
Outcome<std::optional<QString>> StageRun::restoreAudio(const std::optional<QString>& stored)
{
    // Anything but a path into the bundle names a file of another machine: dropped, never read.
    if (!stored || !stored->startsWith(ListingArchive::kAudioPrefix))
        return std::nullopt;
    // A track named by several sections is answered from here after the first time, without a look
    // at the bundle.
    if (const auto earlier = m_copiedByName.constFind(*stored); earlier != m_copiedByName.cend())
        return std::optional(*earlier);
    const auto source = ListingArchivePaths::fileInside(m_bundle, *stored);
    if (!source)
        return std::nullopt;
    // Asked before copyOnce, which enters the source in the same table; afterwards the answer
    // would always be no.
    const bool first = !m_copiedBySource.contains(*source);
    auto destination = copyOnce(*source, *stored);
    if (!destination)
        return std::unexpected(destination.error());
    m_copiedByName.insert(*stored, *destination);
    // The file came in earlier under another name, and its timings were dealt with then.
    if (!first)
        return std::optional(*destination);
    // Timings are optional: without them, or if their copy fails, the track is still restored.
    if (const auto timings = ListingArchivePaths::fileInside(m_bundle, SpokenCaptions::sidecarPath(*stored))) {
        const QString target = SpokenCaptions::sidecarPath(*destination);
        QFile::remove(target);
        (void)AtomicFile::copy(*timings, target, {}, m_options.stop);
    }
    return std::optional(*destination);
}

// Collects pointers to the audio fields and restores them one by one, asking for a stop before
// each. All of the audio counts as a single progress step.
Outcome<void> StageRun::restoreAllAudio(Project& listing)
{
    const auto restore = [&](std::optional<QString>& field) -> Outcome<void> {
        auto restored = restoreAudio(field);
        if (!restored)
            return std::unexpected(restored.error());
        field = std::move(*restored);
        return {};
    };
    // Must be read before the loop, which rewrites the horizontal path; compared afterwards, a
    // shared track would no longer look shared.
    const bool shared = listing.verticalVoiceover.trackPath == listing.horizontalVoiceover.trackPath;
    QList<std::optional<QString>*> fields = {&listing.horizontalMusicTrackPath, &listing.verticalMusicTrackPath,
                                             &listing.ririvMusicTrackPath,       &listing.pingMusicTrackPath,
                                             &listing.horizontalVoiceover.trackPath};
    if (!shared)
        fields.append(&listing.verticalVoiceover.trackPath);
    // The pointers lead into the listing's own section lists, so neither list may grow, shrink or
    // be replaced until the loop below is done.
    for (VOSection& section : listing.horizontalVoiceover.sections)
        fields.append(&section.trackPath);
    for (VOSection& section : listing.verticalVoiceover.sections)
        fields.append(&section.trackPath);
    for (std::optional<QString>* field : fields) {
        if (stopped())
            return std::unexpected(failed(cancelled(m_bundle)));
        if (auto restored = restore(*field); !restored)
            return restored;
    }
    // Taken over from the restored field, so both orientations name the same copy again, or both
    // name none.
    if (shared)
        listing.verticalVoiceover.trackPath = listing.horizontalVoiceover.trackPath;
    advance();
    return {};
}

// Puts the bundle's clips into this machine's render cache. Nothing here ends the import: a clip
// that can't be restored just isn't counted, and a stop returns early for run() to notice.
void StageRun::restoreClips(Staged& staged)
{
    const auto cache = ClipCache::open(AppPaths::renderCache());
    for (const QFileInfo& entry : entriesOf(ListingArchive::kClipsFolder)) {
        if (stopped())
            return;
        if (entry.suffix() != QLatin1String("mp4"))
            continue;
        // Counted before the checks below, so refused names and clips already cached move the
        // progress along too.
        advance();
        // Only a name the cache could have made is taken: anything else could never be found.
        const QString target = cache ? cache->clipPath(entry.completeBaseName()) : QString();
        // Also the way out when the cache couldn't be opened: each clip then has an empty target
        // and is skipped.
        if (target.isEmpty())
            continue;
        // A clip already cached under this key serves the listing just as well, so it is kept and
        // counted. With five clips in the bundle and two of them cached, a full restore reports
        // five.
        if (ListingArchivePaths::exists(target)) {
            ++staged.restoredClips;
            continue;
        }
        const auto source =
            ListingArchivePaths::fileInside(m_bundle, ListingArchive::kClipsFolder + u'/' + entry.fileName());
        if (source && AtomicFile::copy(*source, target, {}, m_options.stop))
            ++staged.restoredClips;
    }
}

// Copies films into the folder that belongs to the listing's address. Failures are passed over, as
// the listing is complete without its films.
void StageRun::restoreFilms(const Project& listing)
{
    const QFileInfoList entries = entriesOf(ListingArchive::kOutputsFolder);
    if (entries.isEmpty())
        return;
    const QString folder = AppPaths::outputFolder(listing.address);
    // Opened before the folder is created, because the output folder may lie inside the one the
    // user chose. It closes on each way out of this method.
    const ScopedAccess access(customOutputFolder());
    QDir().mkpath(folder);
    for (const QFileInfo& entry : entries) {
        if (stopped())
            return;
        if (entry.suffix().toLower() != QLatin1String("mp4"))
            continue;
        advance();
        const QString target = QDir(folder).filePath(entry.fileName());
        if (ListingArchivePaths::exists(target))
            continue;  // a film already there is never replaced
        const auto source =
            ListingArchivePaths::fileInside(m_bundle, ListingArchive::kOutputsFolder + u'/' + entry.fileName());
        if (source)
            (void)AtomicFile::copy(*source, target, {}, m_options.stop);
    }
}

// Checks and decodes the listing before it creates anything, so the early errors need no cleaning
// up. From the media folder on, errors go through undo.
Outcome<Staged> StageRun::run()
{
    // Only a project file that isn't there makes this "not a library". One that exists but is
    // refused or unreadable gives its own error below.
    if (!ListingArchivePaths::exists(QDir(m_bundle).filePath(ListingArchive::kProjectFile)))
        return std::unexpected(ListingArchiveError{ListingArchiveError::NotALibrary{}});
    const ScopedAccess access(m_bundle);

    const auto projectFile = ListingArchivePaths::fileInside(m_bundle, ListingArchive::kProjectFile);
    if (!projectFile)
        return std::unexpected(failed(projectFile.error()));
    const auto bytes = RegularFile::readAll(*projectFile, kRecordLimit);
    if (!bytes)
        return std::unexpected(failed(bytes.error()));
    const auto document = Json::parse(*bytes);
    if (!document)
        return std::unexpected(ListingArchiveError{document.error()});
    // JSON that isn't an object, such as an array, is handed on as a null value, so that
    // Project::fromJson is the one to judge it.
    auto decoded = Project::fromJson(document->isObject() ? QJsonValue(document->object()) : QJsonValue());
    if (!decoded)
        return std::unexpected(ListingArchiveError{decoded.error()});

    // Refused before anything is copied: no listing of ours comes near the limit.
    if (const qsizetype named = namedFiles(*decoded); named > ListingArchiveImporter::fileLimit)
        return std::unexpected(ListingArchiveError{ListingArchiveError::TooManyFiles{named, ListingArchiveImporter::fileLimit}});

    Staged staged;
    staged.bundle = m_bundle;
    Project& listing = staged.listing;
    listing = std::move(*decoded);
    // A fresh id makes this a new listing even if the exported one is still in the store, and the
    // media folder is derived from it. Importing the same bundle twice gives two listings, each
    // with its own files.
    listing.id = QUuid::createUuid();
    listing.createdAt = QDateTime::currentDateTimeUtc();
    listing.migratePairAdjacency();
    listing.migrateCutLists();
    // An older listing's own branding keys name pictures by the exporting machine's paths,
    // which a bundle never carries.
    if (listing.legacyBranding) {
        listing.legacyBranding->logoRef.reset();
        listing.legacyBranding->agentPhotoRef.reset();
    }

    m_mediaFolder = AppPaths::libraryMedia(listing.id);
    staged.mediaFolder = m_mediaFolder;
    if (!QDir().mkpath(m_mediaFolder))
        return std::unexpected(failed(FileError::fromErrno(QStringLiteral("create folder"), m_mediaFolder, errno ? errno : EIO)));
    // The 1 at the end is the audio step. A bundle with 20 media items, 6 clips and 2 films makes
    // 20 + 6 + 2 + 1 = 29 steps; entries that aren't mp4 files are in the total but never advance
    // it, and finish() closes the gap.
    m_progress.setTotal(listing.photos.size() + entriesOf(ListingArchive::kClipsFolder).size()
                        + entriesOf(ListingArchive::kOutputsFolder).size() + 1);

    // Removes the media folder, which belongs to this import alone. Clips and films already copied
    // lie elsewhere and stay.
    const auto undo = [&](ListingArchiveError error) -> Outcome<Staged> {
        QDir(m_mediaFolder).removeRecursively();
        return std::unexpected(std::move(error));
    };
    if (auto media = restoreMedia(listing); !media)
        return undo(media.error());
    if (auto audio = restoreAllAudio(listing); !audio)
        return undo(audio.error());

    // Branding is optional: a record that is absent or can't be decoded stays empty, and commit
    // passes over it.
    staged.national = readRecord<NationalBrand>(m_bundle, ListingArchive::kBrandingPrefix + ListingArchive::kNationalFile);
    staged.brokerage = readRecord<BrokerageProfile>(m_bundle, ListingArchive::kBrandingPrefix + ListingArchive::kBrokerageFile);
    staged.team = readRecord<TeamProfile>(m_bundle, ListingArchive::kBrandingPrefix + ListingArchive::kTeamFile);
    staged.agent = readRecord<AgentProfile>(m_bundle, ListingArchive::kBrandingPrefix + ListingArchive::kAgentFile);
    staged.coAgent = readRecord<AgentProfile>(m_bundle, ListingArchive::kBrandingPrefix + ListingArchive::kCoAgentFile);

    restoreClips(staged);
    restoreFilms(listing);
    // restoreClips and restoreFilms return quietly on a stop, so this is where it becomes an error
    // and the media goes again.
    if (stopped())
        return undo(failed(cancelled(m_bundle)));
    m_progress.finish();
    return staged;
}

// ---- The store half ----

class CommitRun {
public:
    CommitRun(const Staged& staged, ProjectStore& store)
        : m_staged(staged)
        , m_store(store)
    {
    }

    // Changes only the listing it is given, where it sets the profile links; the staged value
    // stays as it was.
    Outcome<void> run(Project& listing);

private:
    Outcome<std::optional<FileRef>> restoreAsset(const std::optional<FileRef>& ref);
    Outcome<std::optional<LogoSet>> restoreLogos(const std::optional<LogoSet>& logos);
    Outcome<void> national();
    Outcome<void> brokerage(Project& listing);
    Outcome<void> team(const Project& listing);
    Outcome<void> agent(const std::optional<AgentProfile>& record, std::optional<QUuid>& link, const Project& listing);

    const Staged& m_staged;
    ProjectStore& m_store;
    // Set by national() and team() to the record matched or added, for the later steps to link to.
    // Empty means the bundle had no such record.
    std::optional<QUuid> m_nationalID;
    std::optional<QUuid> m_teamID;
};

// Copies a picture to the brand assets folder and answers with its new reference. A picture the
// bundle lacks is simply dropped, while a failure to create the folder or copy the file is an
// error.
Outcome<std::optional<FileRef>> CommitRun::restoreAsset(const std::optional<FileRef>& ref)
{
    // A reference outside the bundle names another machine's file: dropped, never read.
    if (!ref || !ref->path.startsWith(ListingArchive::kBrandingPrefix))
        return std::nullopt;
    const auto source = ListingArchivePaths::fileInside(m_staged.bundle, ref->path);
    if (!source)
        return std::nullopt;
    const QString folder = AppPaths::brandAssets();
    if (!QDir().mkpath(folder))
        return std::unexpected(failed(FileError::fromErrno(QStringLiteral("create folder"), folder, errno ? errno : EIO)));
    // The new name is a fresh UUID, so a picture never lands on one that another profile uses. Its
    // extension comes from the source, with "img" as the fallback.
    const QString target = QDir(folder).filePath(TextForms::uuidText(QUuid::createUuid()) + QLatin1Char('.')
                                                 + ListingArchive::extensionOr(*source, QStringLiteral("img")));
    if (auto copied = AtomicFile::copy(*source, target); !copied)
        return std::unexpected(failed(copied.error()));
    return FileRef{target, std::nullopt, std::nullopt};
}

Outcome<std::optional<LogoSet>> CommitRun::restoreLogos(const std::optional<LogoSet>& logos)
{
    if (!logos)
        return std::nullopt;
    // Slots without a picture stay empty; the first failed copy gives up the whole set.
    LogoSet restored;
    for (auto [from, to] : {std::pair{&logos->landscape, &restored.landscape}, std::pair{&logos->square, &restored.square},
                            std::pair{&logos->reversed, &restored.reversed}}) {
        auto asset = restoreAsset(*from);
        if (!asset)
            return std::unexpected(asset.error());
        *to = std::move(*asset);
    }
    return restored;
}

// Looks for a brand with the same key first and, if there is one, uses it unchanged: neither the
// bundled logos nor the other fields are taken over. Otherwise the bundled brand is added under a
// new id.
Outcome<void> CommitRun::national()
{
    if (!m_staged.national)
        return {};
    NationalBrand record = *m_staged.national;
    const QString key = keyOf(record);
    if (!key.isEmpty()) {
        for (const NationalBrand& existing : m_store.nationalBrands())
            if (sameKey(keyOf(existing), key)) {
                m_nationalID = existing.id;
                return {};
            }
    }
    // Copying can fail, so it is finished before the store is changed; a brand without its files
    // is never added.
    auto logos = restoreLogos(record.logos);
    if (!logos)
        return std::unexpected(logos.error());
    record.id = QUuid::createUuid();
    record.logos = std::move(*logos);
    QList<NationalBrand> brands = m_store.nationalBrands();
    brands.prepend(record);
    m_store.setNationalBrands(std::move(brands));
    m_nationalID = record.id;
    return {};
}

// Matches by brokerage name alone and links the listing to the result. Must run after national(),
// whose id a new brokerage takes over, and before the team and agents, which take theirs from the
// listing.
Outcome<void> CommitRun::brokerage(Project& listing)
{
    if (!m_staged.brokerage)
        return {};
    BrokerageProfile record = *m_staged.brokerage;
    // An unnamed brokerage is always added as new, since an empty name would match any other
    // unnamed one.
    if (!record.brokerageName.isEmpty()) {
        for (const BrokerageProfile& existing : m_store.brokerageProfiles())
            if (sameKey(existing.brokerageName, record.brokerageName)) {
                listing.brokerageProfileID = existing.id;
                return {};
            }
    }
    auto logo = restoreAsset(record.logoRef);
    if (!logo)
        return std::unexpected(logo.error());
    auto logos = restoreLogos(record.logos);
    if (!logos)
        return std::unexpected(logos.error());
    record.id = QUuid::createUuid();
    record.logoRef = std::move(*logo);
    record.logos = std::move(*logos);
    // The id in the bundle belongs to the exporting store; the brand has a different one here,
    // whether it was matched or added.
    if (m_nationalID)
        record.nationalBrandID = m_nationalID;
    QList<BrokerageProfile> brokerages = m_store.brokerageProfiles();
    brokerages.prepend(record);
    m_store.setBrokerageProfiles(std::move(brokerages));
    listing.brokerageProfileID = record.id;
    return {};
}

// Works like national() but hangs a new team on the listing's brokerage. The listing isn't
// changed: the team's id is kept for the agents.
Outcome<void> CommitRun::team(const Project& listing)
{
    if (!m_staged.team)
        return {};
    TeamProfile record = *m_staged.team;
    const QString key = keyOf(record);
    if (!key.isEmpty()) {
        for (const TeamProfile& existing : m_store.teamProfiles())
            if (sameKey(keyOf(existing), key)) {
                m_teamID = existing.id;
                return {};
            }
    }
    auto logo = restoreAsset(record.logoRef);
    if (!logo)
        return std::unexpected(logo.error());
    record.id = QUuid::createUuid();
    record.logoRef = std::move(*logo);
    record.brokerageProfileID = listing.brokerageProfileID;
    QList<TeamProfile> teams = m_store.teamProfiles();
    teams.prepend(record);
    m_store.setTeamProfiles(std::move(teams));
    m_teamID = record.id;
    return {};
}

// Serves both the agent and the co-agent; link is the field of the listing to set. Without a
// bundled record the link is left for run() to check.
Outcome<void> CommitRun::agent(const std::optional<AgentProfile>& bundled, std::optional<QUuid>& link,
                               const Project& listing)
{
    if (!bundled)
        return {};
    AgentProfile record = *bundled;
    if (!record.name.isEmpty()) {
        // Name and email must both agree, so two people called the same with different addresses
        // stay two profiles. Two empty emails count as equal.
        for (const AgentProfile& existing : m_store.agentProfiles())
            if (sameKey(existing.name, record.name) && sameKey(existing.email, record.email)) {
                link = existing.id;
                return {};
            }
    }
    auto photo = restoreAsset(record.agentPhotoRef);
    if (!photo)
        return std::unexpected(photo.error());
    record.id = QUuid::createUuid();
    record.agentPhotoRef = std::move(*photo);
    record.brokerageProfileID = listing.brokerageProfileID;
    // An agent who had a team gets the team matched or added above, or none if the bundle brought
    // none. An agent without a team isn't put into one.
    record.teamProfileID = record.teamProfileID ? m_teamID : std::nullopt;
    QList<AgentProfile> agents = m_store.agentProfiles();
    agents.prepend(record);
    m_store.setAgentProfiles(std::move(agents));
    link = record.id;
    return {};
}

// The order matters: each step links to ids that the steps before it have settled, from national
// brand to brokerage, then team, then agents.
Outcome<void> CommitRun::run(Project& listing)
{
    const ScopedAccess access(m_staged.bundle);
    if (auto done = national(); !done)
        return done;
    if (auto done = brokerage(listing); !done)
        return done;
    if (auto done = team(listing); !done)
        return done;
    if (auto done = agent(m_staged.agent, listing.agentProfileID, listing); !done)
        return done;
    if (auto done = agent(m_staged.coAgent, listing.coAgentProfileID, listing); !done)
        return done;

    // Without a bundled record the listing still has the exporting store's id. It is kept if this
    // store knows that profile, as when a listing returns to the machine it came from, and cleared
    // otherwise so that no link leads nowhere.
    if (!m_store.brokerage(listing.brokerageProfileID))
        listing.brokerageProfileID.reset();
    if (!m_store.agent(listing.agentProfileID))
        listing.agentProfileID.reset();
    if (!m_store.agent(listing.coAgentProfileID))
        listing.coAgentProfileID.reset();
    return {};
}

}  // namespace

// The half that copies files and can be stopped. It makes no use of the store; the media folder it
// fills then belongs to whoever holds the Staged value.
std::expected<ListingArchiveImporter::Staged, ListingArchiveError> ListingArchiveImporter::stage(const QString& bundle,
                                                                                                const Options& options)
{
    return StageRun(bundle, options).run();
}

// Takes no stop token, so once begun it runs to its end or to an error. The listing enters the
// store only after its branding is settled, and an error before that removes its media.
std::expected<ListingArchiveImporter::Result, ListingArchiveError> ListingArchiveImporter::commit(Staged staged,
                                                                                                 ProjectStore& store)
{
    // A working copy, because CommitRun reads staged through a const reference while it sets the
    // links here.
    Project listing = staged.listing;
    if (auto done = CommitRun(staged, store).run(listing); !done) {
        QDir(staged.mediaFolder).removeRecursively();
        return std::unexpected(done.error());
    }
    QList<Project> projects = store.projects();
    projects.prepend(listing);
    store.setProjects(std::move(projects));
    return Result{std::move(listing), staged.restoredClips};
}

std::expected<ListingArchiveImporter::Result, ListingArchiveError>
ListingArchiveImporter::importBundle(const QString& bundle, ProjectStore& store, const Options& options)
{
    auto staged = stage(bundle, options);
    // After a failed stage there is nothing to commit: the store is unchanged and stage has
    // removed its own media folder.
    if (!staged)
        return std::unexpected(staged.error());
    return commit(std::move(*staged), store);
}
