#include "Store/ProjectStore.h"

#include "Platform/Log.h"

#include <algorithm>
#include <functional>

namespace {

const QString kBeatSyncMigratedKey = QStringLiteral("migratedHorizontalCutOnBeats-2026-07-v2");
const QString kBrandingSplitKey = QStringLiteral("migratedBrandingSplit-2026-12");

// The records of a list file as it is now on disk; none when it does not read.
template <class T>
std::optional<QList<T>> savedRecords(const QString& path)
{
    auto bytes = StoreFile::read(path);
    if (!bytes)
        return std::nullopt;
    auto decoded = StoreFile::decodeArray<T>(*bytes);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded->values);
}

template <class T>
QSet<QUuid> idsOf(const QList<T>& records)
{
    QSet<QUuid> ids;
    for (const T& record : records)
        ids.insert(record.id);
    return ids;
}

template <class T>
QSet<QUuid> savedIDs(const QString& path)
{
    return idsOf(savedRecords<T>(path).value_or(QList<T>()));
}

// Whether the listings file now on disk holds every one of these listings with cutting on
// beats switched on in the horizontal lane.
bool savedWithCutOnBeats(const QString& path, const QSet<QUuid>& ids)
{
    const auto projects = savedRecords<Project>(path);
    if (!projects)
        return false;
    QSet<QUuid> saved;
    for (const Project& project : *projects)
        if (project.horizontalStyle.cutOnBeats)
            saved.insert(project.id);
    return saved.contains(ids);
}

// Runs one listing migration over every listing; answers whether any changed. A listing is
// replaced only when it changed, so a store with nothing to migrate copies no listing.
bool migrateEach(QList<Project>& projects, bool (Project::*migrate)())
{
    bool changed = false;
    for (qsizetype i = 0; i < projects.size(); ++i) {
        Project project = std::as_const(projects)[i];
        if (std::invoke(migrate, project)) {
            projects[i] = std::move(project);
            changed = true;
        }
    }
    return changed;
}

// The records made, each replaced by the saved one of the same id.
template <class T>
QList<T> savedInstead(QList<T> made, const QList<T>& saved)
{
    for (T& record : made) {
        const auto found = std::find_if(saved.begin(), saved.end(), [&](const T& s) { return s.id == record.id; });
        if (found != saved.end())
            record = *found;
    }
    return made;
}

// The listings pointed at the split's agents and brokerages instead of the legacy profiles.
QList<Project> relinked(QList<Project> projects, const ProjectStore::BrandingSplit& split)
{
    for (Project& project : projects) {
        if (project.legacyBrandingProfileID) {
            if (auto link = split.links.find(*project.legacyBrandingProfileID); link != split.links.end()) {
                project.agentProfileID = link->agentID;
                project.brokerageProfileID = link->brokerageID;
            }
        }
        if (project.legacyCoMarketingProfileID) {
            if (auto link = split.links.find(*project.legacyCoMarketingProfileID); link != split.links.end())
                project.coAgentProfileID = link->agentID;
        }
        project.legacyBrandingProfileID.reset();
        project.legacyCoMarketingProfileID.reset();
    }
    return projects;
}

}  // namespace

void ProjectStore::migrateHorizontalBeatSync()
{
    if (!fileState(StoreFileKind::projects).trustworthy)
        return;
    if (m_defaults.boolValue(kBeatSyncMigratedKey).value_or(false))
        return;

    QList<Project> projects = m_projects;
    QSet<QUuid> switched;
    for (Project& project : projects) {
        if (!project.horizontalStyle.cutOnBeats) {
            project.horizontalStyle.cutOnBeats = true;
            switched.insert(project.id);
        }
    }
    if (switched.isEmpty()) {
        m_defaults.setBool(kBeatSyncMigratedKey, true);
        return;
    }

    setProjects(std::move(projects));
    saveNow();
    // The step is marked done only once its result is on disk: marked before a failed save, it
    // would never run again and the switch would be lost with this run.
    if (savedWithCutOnBeats(filePath(StoreFileKind::projects), switched))
        m_defaults.setBool(kBeatSyncMigratedKey, true);
    else
        Log::warning(QStringLiteral("Quintara: the horizontal cut-on-beats migration was not saved; it runs again at the next launch."));
}

void ProjectStore::migratePairAdjacency()
{
    if (!fileState(StoreFileKind::projects).trustworthy)
        return;
    QList<Project> projects = m_projects;
    if (!migrateEach(projects, &Project::migratePairAdjacency))
        return;
    setProjects(std::move(projects));
    Log::info(QStringLiteral("Quintara: migrated hero-pair adjacency flags to pairs-by-ID."));
    saveNow();
}

void ProjectStore::migrateCutListsAll()
{
    if (!fileState(StoreFileKind::projects).trustworthy)
        return;
    QList<Project> projects = m_projects;
    if (!migrateEach(projects, &Project::migrateCutLists))
        return;
    setProjects(std::move(projects));
    Log::info(QStringLiteral("Quintara: migrated opt-out lane state to explicit cut lists."));
    saveNow();
}

// The ids follow from the legacy profiles' own, so a split made again after a launch that saved
// only part of it names the same records and finds those already saved.
ProjectStore::BrandingSplit ProjectStore::splitBranding(const QList<BrandingProfile>& profiles)
{
    BrandingSplit split;
    QHash<QString, QUuid> brokerageByKey;
    for (const BrandingProfile& profile : profiles) {
        const QString key = profile.brokerage.trimmed().toLower();
        QUuid brokerageID;
        if (!key.isEmpty() && brokerageByKey.contains(key)) {
            brokerageID = brokerageByKey.value(key);
        } else {
            const QString name = !profile.brokerage.isEmpty() ? profile.brokerage
                                 : !profile.name.isEmpty()    ? profile.name
                                                              : QStringLiteral("Brokerage");
            BrokerageProfile brokerage = BrokerageProfile::make(name);
            brokerage.id = QUuid::createUuidV5(profile.id, QStringLiteral("brokerage"));
            brokerage.brokerageName = profile.brokerage;
            brokerage.logoRef = profile.logoRef;
            brokerage.theme = profile.theme;
            brokerage.disclaimerText = profile.disclaimerText;
            brokerageID = brokerage.id;
            split.brokerages.append(std::move(brokerage));
            if (!key.isEmpty())
                brokerageByKey.insert(key, brokerageID);
        }

        AgentProfile agent = AgentProfile::make(!profile.agentName.isEmpty() ? profile.agentName
                                                : !profile.name.isEmpty()    ? profile.name
                                                                             : QStringLiteral("Agent"));
        agent.id = QUuid::createUuidV5(profile.id, QStringLiteral("agent"));
        agent.agentName = profile.agentName;
        agent.agentTitle = profile.agentTitle;
        agent.agentPhotoRef = profile.agentPhotoRef;
        agent.phone = profile.phone;
        agent.email = profile.email;
        split.links.insert(profile.id, BrandingLink{agent.id, brokerageID});
        split.agents.append(std::move(agent));
    }
    return split;
}

void ProjectStore::migrateBrandingSplit()
{
    // What the files hold must be known before anything is made from them, and whatever is made
    // must be able to reach the disk.
    for (const StoreFileKind kind : {StoreFileKind::projects, StoreFileKind::brokerages, StoreFileKind::agents})
        if (!fileState(kind).writable)
            return;

    std::optional<BrandingSplit> split;
    if (!m_legacyBrandingProfiles.isEmpty() && !m_defaults.boolValue(kBrandingSplitKey).value_or(false)
        && fileState(StoreFileKind::projects).kept.isEmpty() && fileState(StoreFileKind::brokerages).kept.isEmpty()
        && fileState(StoreFileKind::agents).kept.isEmpty()) {
        BrandingSplit made = splitBranding(m_legacyBrandingProfiles);
        const bool onlyThisSplitSaved = idsOf(made.brokerages).contains(idsOf(m_brokerageProfiles))
            && idsOf(made.agents).contains(idsOf(m_agentProfiles));
        if (!onlyThisSplitSaved) {
            // Profiles of another making on disk, split by an earlier version or made by the
            // user: none is ever made again from the legacy file.
            m_defaults.setBool(kBrandingSplitKey, true);
        } else {
            // None yet, or only the part of this same split that a failed save left on disk.
            setBrokerageProfiles(savedInstead(made.brokerages, m_brokerageProfiles));
            setAgentProfiles(savedInstead(made.agents, m_agentProfiles));
            setProjects(relinked(m_projects, made));
            m_legacyBrandingProfiles.clear();
            split = std::move(made);
        }
    }
    bool changed = split.has_value();

    // Each listing is its own change: a brokerage it creates is found by the listings after it.
    for (qsizetype i = 0; i < m_projects.size(); ++i) {
        const Project& listing = std::as_const(m_projects)[i];
        if (!listing.legacyBranding || listing.agentProfileID)
            continue;
        const LegacyBranding legacy = *listing.legacyBranding;
        QList<BrokerageProfile> brokerages = m_brokerageProfiles;
        const QUuid brokerageID =
            BrokerageProfile::ensureNamed(brokerages, legacy.brokerage, legacy.logoRef, legacy.theme, QString());
        if (brokerages.size() != m_brokerageProfiles.size())
            setBrokerageProfiles(std::move(brokerages));

        AgentProfile agent = AgentProfile::make(legacy.agentName.isEmpty() ? QStringLiteral("Agent") : legacy.agentName);
        agent.agentName = legacy.agentName;
        agent.agentPhotoRef = legacy.agentPhotoRef;
        agent.phone = legacy.phone;
        agent.email = legacy.email;
        QList<AgentProfile> agents = m_agentProfiles;
        agents.append(agent);
        setAgentProfiles(std::move(agents));

        QList<Project> projects = m_projects;
        projects[i].agentProfileID = agent.id;
        projects[i].brokerageProfileID = brokerageID;
        projects[i].legacyBranding.reset();
        setProjects(std::move(projects));
        changed = true;
    }

    if (!changed)
        return;
    m_brandingSplitUnsaved = true;
    saveNow();
    if (!split)
        return;
    // Marked done only once the files show it: a split lost with this run is made again from
    // the legacy file at the next launch, and one that reached the disk is never made twice.
    const auto projects = savedRecords<Project>(filePath(StoreFileKind::projects));
    const bool listingsSaved = projects && std::none_of(projects->begin(), projects->end(), [](const Project& project) {
        return project.legacyBrandingProfileID || project.legacyCoMarketingProfileID;
    });
    if (listingsSaved && savedIDs<BrokerageProfile>(filePath(StoreFileKind::brokerages)).contains(idsOf(split->brokerages))
        && savedIDs<AgentProfile>(filePath(StoreFileKind::agents)).contains(idsOf(split->agents)))
        m_defaults.setBool(kBrandingSplitKey, true);
    else
        Log::warning(QStringLiteral("Quintara: the branding split was not saved; the next launch looks at the files again."));
}
