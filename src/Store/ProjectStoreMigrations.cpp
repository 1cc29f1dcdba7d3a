#include "Store/ProjectStore.h"

#include "Platform/Log.h"
#include "Services/Roster/RosterImporter.h"

#include <functional>

namespace {

const QString kBeatSyncMigratedKey = QStringLiteral("migratedHorizontalCutOnBeats-2026-07-v2");

// Whether the listings file now on disk holds every one of these listings with cutting on
// beats switched on in the horizontal lane.
bool savedWithCutOnBeats(const QString& path, const QSet<QUuid>& ids)
{
    auto bytes = StoreFile::read(path);
    if (!bytes)
        return false;
    auto decoded = StoreFile::decodeArray<Project>(*bytes);
    if (!decoded)
        return false;
    QSet<QUuid> saved;
    for (const Project& project : decoded->values)
        if (project.horizontalStyle.cutOnBeats)
            saved.insert(project.id);
    return saved.contains(ids);
}

// Runs one listing migration over every listing; answers whether any changed.
bool migrateEach(QList<Project>& projects, bool (Project::*migrate)())
{
    bool changed = false;
    for (Project& project : projects)
        changed |= std::invoke(migrate, project);
    return changed;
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
    bool changed = false;

    if (!m_legacyBrandingProfiles.isEmpty() && m_brokerageProfiles.isEmpty() && m_agentProfiles.isEmpty()) {
        BrandingSplit split = splitBranding(m_legacyBrandingProfiles);
        setBrokerageProfiles(std::move(split.brokerages));
        setAgentProfiles(std::move(split.agents));
        QList<Project> projects = m_projects;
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
        setProjects(std::move(projects));
        m_legacyBrandingProfiles.clear();
        changed = true;
    }

    // Each listing is its own change: a brokerage it creates is found by the listings after it.
    for (qsizetype i = 0; i < m_projects.size(); ++i) {
        if (!m_projects[i].legacyBranding || m_projects[i].agentProfileID)
            continue;
        const LegacyBranding legacy = *m_projects[i].legacyBranding;
        const QUuid brokerageID =
            RosterImporter(*this).ensureBrokerage(legacy.brokerage, legacy.logoRef, legacy.theme, QString());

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

    if (changed)
        saveNow();
}
