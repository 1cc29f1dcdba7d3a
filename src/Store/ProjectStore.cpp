#include "Store/ProjectStore.h"

#include "Models/Listing/EngineMemory.h"
#include "Platform/Log.h"
#include "Platform/TextForms.h"
#include "Store/ListingChanges.h"
#include "Store/RecoveryNotice.h"
#include "Support/AppPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

const QString kPinnedProfileIDsKey = QStringLiteral("pinnedProfileIDs");
const QString kDefaultPresetIDKey = QStringLiteral("defaultPresetID");
const QString kLegacyBrandingFile = QStringLiteral("branding.json");

QSet<QUuid> storedPins(const Defaults& defaults)
{
    QSet<QUuid> pins;
    // A value of any other type gives no pins at all; texts that are not ids are skipped.
    if (const auto texts = defaults.stringListValue(kPinnedProfileIDsKey))
        for (const QString& text : *texts)
            if (auto id = TextForms::uuidFromText(text))
                pins.insert(*id);
    return pins;
}

std::optional<QUuid> storedDefaultPreset(const Defaults& defaults)
{
    if (const auto text = defaults.stringValue(kDefaultPresetIDKey))
        return TextForms::uuidFromText(*text);
    return std::nullopt;
}

// Newest first; listings made at the same moment keep their order from the file.
QList<Project> newestFirst(QList<Project> projects)
{
    std::stable_sort(projects.begin(), projects.end(),
                     [](const Project& a, const Project& b) { return a.createdAt > b.createdAt; });
    return projects;
}

}  // namespace

ProjectStore::ProjectStore(QObject* parent)
    : ProjectStore(Setup{}, parent)
{
}

ProjectStore::ProjectStore(Setup setup, QObject* parent)
    : ProjectStore(std::move(setup), false, parent)
{
    load();
    if (m_pathChecks == PathChecks::whileBuilding)
        healContainerPaths();
    migrateHorizontalBeatSync();
    migratePairAdjacency();
    migrateCutListsAll();
    migrateBrandingSplit();
    // The library's launch steps (asset cleanup, copy resumption) follow once this store
    // exists: ListingLibrary::launch.
    warmStartEngineMemory();
    if (m_migrationsUnsaved)
        m_readOnly = false;
}

ProjectStore::ProjectStore(SelfTestEmpty, Defaults& defaults, const QString& folder, QObject* parent)
    : ProjectStore(Setup{folder, &defaults, nullptr}, true, parent)
{
}

ProjectStore::ProjectStore(Setup setup, bool selfTest, QObject* parent)
    : QObject(parent)
    , m_folder(setup.folder.isEmpty() && !selfTest ? AppPaths::applicationFolder() : setup.folder)
    , m_defaults(setup.defaults ? *setup.defaults : Defaults::standard())
    , m_clock(setup.clock ? std::move(setup.clock) : Clock::system())
    , m_pinnedProfileIDs(storedPins(m_defaults))
    , m_defaultPresetID(storedDefaultPreset(m_defaults))
    , m_pathChecks(setup.pathChecks)
    , m_readOnly(setup.readOnly || setup.migrationsUnsaved)
    , m_migrationsUnsaved(setup.migrationsUnsaved && !setup.readOnly)
    // The self-test store stays in the loading state for good, so no change ever saves it.
    , m_isLoading(selfTest)
{
}

ProjectStore::~ProjectStore()
{
    cancelPendingSave();
    m_healTask.cancel();
    // The waiting worker wakes at once on the cancel; once it has ended nothing can reach
    // this store any more.
    m_saveTask.wait();
    m_healTask.wait();
}

// ---- Observed fields ----

template <class T>
void ProjectStore::assignPersisted(T& field, T value, void (ProjectStore::*changed)())
{
    const bool differs = !(field == value);
    field = std::move(value);
    if (differs)
        emit(this->*changed)();
    scheduleSave();
}

void ProjectStore::setProjects(QList<Project> projects)
{
    QSet<QUuid> removed;
    for (const Project& project : std::as_const(m_projects))
        removed.insert(project.id);
    for (const Project& project : std::as_const(projects))
        removed.remove(project.id);
    const QList<ListingChange> steps = ListingChanges::between(m_projects, projects);
    const QList<Project> before = std::exchange(m_projects, std::move(projects));
    for (const ListingChange& step : steps) {
        switch (step.kind) {
        case ListingChange::Kind::inserted: emit listingInserted(step.id, step.to); break;
        case ListingChange::Kind::removed: emit listingRemoved(step.id, step.from); break;
        case ListingChange::Kind::moved: emit listingMoved(step.id, step.from, step.to); break;
        case ListingChange::Kind::changed: emit listingChanged(step.id); break;
        }
    }
    if (!(before == m_projects))
        emit projectsChanged();
    scheduleSave();
    // Whoever keeps work for a listing hears of its going with the new list already in place.
    for (const QUuid& id : std::as_const(removed))
        emit projectRemoved(id);
}

void ProjectStore::setBrokerageProfiles(QList<BrokerageProfile> brokerages)
{
    assignPersisted(m_brokerageProfiles, std::move(brokerages), &ProjectStore::brokerageProfilesChanged);
}

void ProjectStore::setAgentProfiles(QList<AgentProfile> agents)
{
    assignPersisted(m_agentProfiles, std::move(agents), &ProjectStore::agentProfilesChanged);
}

void ProjectStore::setBuildBlueprints(QList<BuildBlueprint> blueprints)
{
    assignPersisted(m_buildBlueprints, std::move(blueprints), &ProjectStore::buildBlueprintsChanged);
}

void ProjectStore::setTeamProfiles(QList<TeamProfile> teams)
{
    assignPersisted(m_teamProfiles, std::move(teams), &ProjectStore::teamProfilesChanged);
}

void ProjectStore::setNationalBrands(QList<NationalBrand> brands)
{
    assignPersisted(m_nationalBrands, std::move(brands), &ProjectStore::nationalBrandsChanged);
}

void ProjectStore::setComplianceBodies(QList<ComplianceBody> bodies)
{
    assignPersisted(m_complianceBodies, std::move(bodies), &ProjectStore::complianceBodiesChanged);
}

void ProjectStore::setPresets(QList<Preset> presets)
{
    assignPersisted(m_presets, std::move(presets), &ProjectStore::presetsChanged);
}

void ProjectStore::setUserProfile(UserProfile profile)
{
    assignPersisted(m_userProfile, std::move(profile), &ProjectStore::userProfileChanged);
}

void ProjectStore::setPinnedProfileIDs(QSet<QUuid> ids)
{
    const bool differs = ids != m_pinnedProfileIDs;
    m_pinnedProfileIDs = std::move(ids);
    QStringList texts;
    for (const QUuid& id : std::as_const(m_pinnedProfileIDs))
        texts.append(TextForms::uuidText(id));
    m_defaults.setStringList(kPinnedProfileIDsKey, texts);
    if (differs)
        emit pinnedProfileIDsChanged();
}

void ProjectStore::setDefaultPresetID(std::optional<QUuid> id)
{
    const bool differs = id != m_defaultPresetID;
    m_defaultPresetID = std::move(id);
    if (m_defaultPresetID)
        m_defaults.setString(kDefaultPresetIDKey, TextForms::uuidText(*m_defaultPresetID));
    else
        m_defaults.remove(kDefaultPresetIDKey);
    if (differs)
        emit defaultPresetIDChanged();
}

void ProjectStore::setCopyingProjectIDs(QSet<QUuid> ids)
{
    if (ids == m_copyingProjectIDs)
        return;
    m_copyingProjectIDs = std::move(ids);
    emit copyingProjectIDsChanged();
}

void ProjectStore::setDataRecoveryNotice(std::optional<QString> notice)
{
    if (notice == m_dataRecoveryNotice)
        return;
    m_dataRecoveryNotice = std::move(notice);
    emit dataRecoveryNoticeChanged();
}

void ProjectStore::addNotice(const QString& text)
{
    setDataRecoveryNotice(m_dataRecoveryNotice ? *m_dataRecoveryNotice + QStringLiteral("\n\n") + text : text);
}

// ---- Lookups and the one listing edit the undo needs ----

namespace {

template <class T>
std::optional<T> firstWithID(const QList<T>& list, const std::optional<QUuid>& id)
{
    if (!id)
        return std::nullopt;
    for (const T& element : list)
        if (element.id == *id)
            return element;
    return std::nullopt;
}

}  // namespace

std::optional<BrokerageProfile> ProjectStore::brokerage(const std::optional<QUuid>& id) const
{
    return firstWithID(m_brokerageProfiles, id);
}

std::optional<AgentProfile> ProjectStore::agent(const std::optional<QUuid>& id) const
{
    return firstWithID(m_agentProfiles, id);
}

std::optional<NationalBrand> ProjectStore::nationalBrand(const std::optional<QUuid>& id) const
{
    return firstWithID(m_nationalBrands, id);
}

std::optional<BuildBlueprint> ProjectStore::blueprint(const Project& project) const
{
    if (project.agentProfileID) {
        const auto agent = std::ranges::find(m_agentProfiles, *project.agentProfileID, &AgentProfile::id);
        if (agent != m_agentProfiles.cend() && agent->buildBlueprintID) {
            const auto own = std::ranges::find(m_buildBlueprints, *agent->buildBlueprintID, &BuildBlueprint::id);
            if (own != m_buildBlueprints.cend())
                return *own;
        }
    }
    const auto standard = std::ranges::find(m_buildBlueprints, true, &BuildBlueprint::isDefault);
    if (standard == m_buildBlueprints.cend())
        return std::nullopt;
    return *standard;
}

void ProjectStore::restore(const Project& snapshot)
{
    QList<Project> projects = m_projects;
    const auto found = std::ranges::find(projects, snapshot.id, &Project::id);
    if (found == projects.end()) {
        Log::info(QStringLiteral("Quintara: undo restore skipped — listing ") + TextForms::uuidText(snapshot.id)
                  + QStringLiteral(" no longer exists."));
        return;
    }
    *found = snapshot;
    setProjects(std::move(projects));
}

// A file left untouched for the run takes no edit, however the edit was made, and an edit after
// the user dismissed the load's notice must not look saved either.
void ProjectStore::noteUnsavedEdit(StoreFileKind kind)
{
    if (fileState(kind).writable)
        return;
    Log::warning(QStringLiteral("Quintara: %1 is left untouched this run; the change to it will not be saved.")
                     .arg(enumStored(kind)));
    const QString text = RecoveryNotice::fileLeftUntouched(kind);
    if (!m_dataRecoveryNotice)
        setDataRecoveryNotice(text);
    else if (!m_dataRecoveryNotice->contains(text))
        setDataRecoveryNotice(*m_dataRecoveryNotice + QStringLiteral("\n\n") + text);
}

// ---- Debounced saving ----

void ProjectStore::scheduleSave()
{
    if (m_isLoading || m_readOnly)
        return;
    if (!std::exchange(m_unsaved, true))
        emit saveStateChanged();
    scheduleSaveIn(saveDelay);
}

void ProjectStore::scheduleSaveIn(Clock::Duration delay)
{
    cancelPendingSave();
    const quint64 generation = m_saveGeneration;
    // The deadline is taken now, on this thread, so the wait does not depend on when a worker
    // picks the task up.
    const Clock::TimePoint deadline = m_clock->monotonic() + delay;
    m_saveTask = Tasks::shared().run(
        [clock = m_clock, deadline](std::stop_token stop) {
            // Until the deadline, not for a span worked out first: time that passes between the
            // two would otherwise push the save later.
            return clock->sleepUntil(deadline, stop) && !stop.stop_requested();
        },
        this,
        [this, generation](bool due) {
            // A change or an explicit save since then has taken this one's place.
            if (due && generation == m_saveGeneration)
                saveNow();
        });
}

void ProjectStore::cancelPendingSave()
{
    ++m_saveGeneration;
    m_saveTask.cancel();
}

// ---- Files ----

QString ProjectStore::filePath(StoreFileKind kind) const
{
    return QDir(m_folder).filePath(enumStored(kind));
}

void ProjectStore::load()
{
    m_isLoading = true;

    const bool listingsWhole = loadProjects();
    bool othersTrusted = true;

    if (auto brokerages = loadProfiles<BrokerageProfile>(StoreFileKind::brokerages, othersTrusted)) {
        for (BrokerageProfile& brokerage : *brokerages)
            brokerage = brokerage.healingLogoSlots();
        setBrokerageProfiles(std::move(*brokerages));
    }
    if (auto teams = loadProfiles<TeamProfile>(StoreFileKind::teams, othersTrusted))
        setTeamProfiles(std::move(*teams));
    if (auto agents = loadProfiles<AgentProfile>(StoreFileKind::agents, othersTrusted)) {
        for (AgentProfile& agent : *agents)
            agent = agent.migratingLinks();
        setAgentProfiles(std::move(*agents));
    }
    if (auto brands = loadProfiles<NationalBrand>(StoreFileKind::nationalBrands, othersTrusted))
        setNationalBrands(std::move(*brands));
    if (auto bodies = loadProfiles<ComplianceBody>(StoreFileKind::complianceBodies, othersTrusted))
        setComplianceBodies(std::move(*bodies));

    if (auto blueprints = loadProfiles<BuildBlueprint>(StoreFileKind::blueprints, othersTrusted))
        setBuildBlueprints(std::move(*blueprints));
    else if (fileState(StoreFileKind::blueprints).trustworthy)  // no file yet
        setBuildBlueprints({BuildBlueprint::starter()});

    // The legacy file is only ever read, strictly, and any trouble with it goes unreported.
    if (auto bytes = StoreFile::read(QDir(m_folder).filePath(kLegacyBrandingFile))) {
        if (auto document = Json::parse(*bytes); document && document->isArray()) {
            if (auto profiles = Json::read<QList<BrandingProfile>>(document->array()))
                m_legacyBrandingProfiles = std::move(*profiles);
        }
    }

    if (auto presets = loadProfiles<Preset>(StoreFileKind::presets, othersTrusted))
        setPresets(std::move(*presets));

    auto profile = StoreFile::loadRecord<UserProfile>(filePath(StoreFileKind::userProfile));
    if (profile.value)
        setUserProfile(std::move(*profile.value));
    settleFile(StoreFileKind::userProfile, profile.outcome, {});
    othersTrusted = othersTrusted && profile.trusted();

    m_brandCleanupSafe = listingsWhole && othersTrusted;
    m_isLoading = false;
}

template <class T>
std::optional<QList<T>> ProjectStore::loadProfiles(StoreFileKind kind, bool& allTrusted)
{
    auto load = StoreFile::loadArray<T>(filePath(kind));
    allTrusted = allTrusted && load.trusted();
    settleFile(kind, load.outcome, std::move(load.kept));
    return std::move(load.value);
}

void ProjectStore::settleFile(StoreFileKind kind, StoreLoadOutcome outcome, QList<KeptElement> kept)
{
    FileState& file = state(kind);
    file.kept = std::move(kept);
    switch (outcome) {
    case StoreLoadOutcome::missing:
    case StoreLoadOutcome::complete:
        break;
    case StoreLoadOutcome::unreadable:
    case StoreLoadOutcome::corrupt:
        // Nothing came back to write in its place: the file stays as it is, and the user
        // learns that edits to it will not last.
        file.trustworthy = false;
        file.writable = false;
        addNotice(RecoveryNotice::fileLeftUntouched(kind));
        break;
    case StoreLoadOutcome::restoredFromBackup:
    case StoreLoadOutcome::partial:
        // Written again, but the first write must not rotate the damaged file over the last
        // good backup.
        file.trustworthy = false;
        break;
    }
}

bool ProjectStore::loadProjects()
{
    const QString path = filePath(StoreFileKind::projects);
    FileState& file = state(StoreFileKind::projects);

    // The one list that grows large: its listings read on every core while the launch waits.
    auto loaded = StoreFile::load(path, [](const QByteArray& bytes) {
        return StoreFile::decodeArray<Project>(bytes, StoreFile::Decoding::parallel);
    });
    switch (loaded.outcome) {
    case BackedOutcome::missing:
        return true;
    case BackedOutcome::unreadable:
        file.trustworthy = false;
        file.writable = false;
        addNotice(RecoveryNotice::listingsUnreadable(loaded.error.description()));
        Log::warning(QStringLiteral("Quintara: projects store unreadable (not missing): ") + loaded.error.description());
        return false;
    case BackedOutcome::restored:
    case BackedOutcome::lost:
        file.trustworthy = false;
        recoverCorruptProjects(loaded);
        return false;
    case BackedOutcome::read:
        break;
    }

    DecodedArray<Project>& decoded = *loaded.value;
    const qsizetype inFile = decoded.total();
    const qsizetype read = decoded.values.size();
    const qsizetype unread = decoded.unread();
    const qsizetype kept = decoded.kept.size();
    setProjects(newestFirst(std::move(decoded.values)));
    if (unread == 0)
        return true;

    file.trustworthy = false;
    file.kept = std::move(decoded.kept);
    const auto keptName = keepDamagedProjects(loaded.bytes);
    if (!keptName)
        file.writable = false;
    addNotice(RecoveryNotice::listingsPartlyRead(read, inFile, unread, keptName));
    StoreFile::logRecoveredElementWise(path, read, kept, decoded.dropped, file.writable);
    return false;
}

void ProjectStore::recoverCorruptProjects(BackedLoad<DecodedArray<Project>>& loaded)
{
    const QString path = filePath(StoreFileKind::projects);
    FileState& file = state(StoreFileKind::projects);
    const auto keptName = keepDamagedProjects(loaded.bytes);

    if (loaded.outcome != BackedOutcome::restored) {
        // Without a copy aside, "projects.json" holds the only damaged bytes: never save over it.
        if (!keptName)
            file.writable = false;
        addNotice(RecoveryNotice::listingsWithoutBackup(keptName));
        Log::warning(QStringLiteral("Quintara: projects store corrupt and no usable backup."));
        return;
    }

    DecodedArray<Project>& backup = *loaded.value;
    const qsizetype restored = backup.values.size();
    setProjects(newestFirst(std::move(backup.values)));
    file.kept = std::move(backup.kept);
    if (!keptName)
        file.writable = false;
    // A backup holding elements that are no records goes back without them, so the next launch
    // does not find them again.
    else if (StoreFile::write(path, backup.dropped > 0 ? encoded(StoreFileKind::projects) : loaded.backupBytes))
        file.trustworthy = true;
    addNotice(RecoveryNotice::listingsRestoredFromBackup(restored, keptName));
    Log::warning(QStringLiteral("Quintara: recovered %1 projects from backup after corrupt store.").arg(restored));
}

std::optional<QString> ProjectStore::keepDamagedProjects(const QByteArray& bytes)
{
    const QDir folder(m_folder);
    const QString prefix = QStringLiteral("projects-corrupt-");
    // Damage found again at a later launch is already kept: its copy is named, not made anew.
    for (const QFileInfo& copy : folder.entryInfoList({prefix + QStringLiteral("*.json")}, QDir::Files)) {
        if (copy.size() != bytes.size())
            continue;
        if (auto copied = StoreFile::read(copy.filePath()); copied && *copied == bytes)
            return copy.fileName();
    }
    const QString stamp = QString::number(m_clock->now().toSecsSinceEpoch());
    QString name = prefix + stamp + QStringLiteral(".json");
    // Other damage kept within the same second is never written over.
    if (QFileInfo(folder.filePath(name)).isFile())
        name = prefix + stamp + u'-'
            + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(8))
            + QStringLiteral(".json");
    if (!StoreFile::write(folder.filePath(name), bytes))
        return std::nullopt;
    return name;
}

QByteArray ProjectStore::encoded(StoreFileKind kind) const
{
    QJsonArray array;
    switch (kind) {
    case StoreFileKind::projects: array = StoreFile::encodeArray(m_projects); break;
    case StoreFileKind::brokerages: array = StoreFile::encodeArray(m_brokerageProfiles); break;
    case StoreFileKind::agents: array = StoreFile::encodeArray(m_agentProfiles); break;
    case StoreFileKind::teams: array = StoreFile::encodeArray(m_teamProfiles); break;
    case StoreFileKind::nationalBrands: array = StoreFile::encodeArray(m_nationalBrands); break;
    case StoreFileKind::complianceBodies: array = StoreFile::encodeArray(m_complianceBodies); break;
    case StoreFileKind::blueprints: array = StoreFile::encodeArray(m_buildBlueprints); break;
    case StoreFileKind::presets: array = StoreFile::encodeArray(m_presets); break;
    case StoreFileKind::userProfile: return Json::serialize(toJson(m_userProfile));
    }
    return StoreFile::encodeWithKept(array, fileState(kind).kept);
}

bool ProjectStore::saveNow()
{
    cancelPendingSave();
    if (m_readOnly)
        return true;
    AppPaths::ensureStoreFolder(m_folder);

    // While the branding split is not on disk, its brokerages and agents are written before the
    // listings that point at them, and a failure of either stops the save as the listings' own
    // does: no listing on disk ever names a profile that is not there.
    const bool splitFirst = m_brandingSplitUnsaved;
    QList<StoreFileKind> order;
    if (splitFirst)
        order = {StoreFileKind::brokerages, StoreFileKind::agents};
    for (const StoreFileKind kind : enumAllCases<StoreFileKind>())
        if (!order.contains(kind))
            order.append(kind);

    std::optional<SaveFailure> failure;
    const auto failed = [&](const FileError& error) {
        if (!failure)
            failure = SaveFailure{QDir::toNativeSeparators(m_folder), error.reason, error.path};
    };
    for (const StoreFileKind kind : std::as_const(order)) {
        FileState& file = state(kind);
        const bool listings = kind == StoreFileKind::projects;
        const bool stopsSave = listings || (splitFirst && (kind == StoreFileKind::brokerages || kind == StoreFileKind::agents));
        if (!file.writable) {
            if (listings)
                Log::warning(QStringLiteral("Quintara: skipping projects save — the file was unreadable at launch."));
            continue;
        }
        const QString path = filePath(kind);
        if (file.trustworthy)
            StoreFile::rotateBackup(path, StoreFile::backupPath(path));
        if (auto written = StoreFile::write(path, encoded(kind)); !written) {
            failed(written.error());
            if (stopsSave) {
                // The listings matter most: nothing else is written until they can be.
                Log::warning(QStringLiteral("Quintara: failed to save store: ") + written.error().description());
                settleSave(failure);
                return false;
            }
            Log::warning(QStringLiteral("Quintara: failed to save %1: %2").arg(enumStored(kind), written.error().description()));
            continue;
        }
        file.trustworthy = true;
    }
    m_brandingSplitUnsaved = false;
    settleSave(failure);
    return !failure;
}

void ProjectStore::settleSave(std::optional<SaveFailure> failure)
{
    const bool unsaved = failure.has_value();
    const bool differs = failure != m_saveFailure || unsaved != m_unsaved;
    m_saveFailure = std::move(failure);
    m_unsaved = unsaved;
    // The edits stay in memory and are written again by themselves once the folder takes them;
    // the self-test store never saves by itself.
    if (unsaved && !m_isLoading)
        scheduleSaveIn(retryDelay);
    if (differs)
        emit saveStateChanged();
}

// ---- Launch steps after loading ----

void ProjectStore::warmStartEngineMemory()
{
    EngineMemory::warmStart(m_projects, m_defaults);
}
