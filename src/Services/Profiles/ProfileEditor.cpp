#include "Store/ProjectStore.h"

#include "Store/RecoveryNotice.h"
#include "Platform/Log.h"

#include <algorithm>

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

template <class T>
QList<T> without(QList<T> list, const QUuid& id)
{
    list.removeIf([&](const T& element) { return element.id == id; });
    return list;
}

template <class T>
QList<T> appended(QList<T> list, const T& element)
{
    list.append(element);
    return list;
}

// Clears the link when it names the id; whether it did.
bool clearLink(std::optional<QUuid>& link, const QUuid& id)
{
    if (link != id)
        return false;
    link.reset();
    return true;
}

}  // namespace

// ---- Lookups ----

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

// ---- Profile collections ----

AgentProfile ProjectStore::addBlankAgent()
{
    const AgentProfile agent = AgentProfile::make(QStringLiteral("New Agent"));
    setAgentProfiles(appended(m_agentProfiles, agent));
    noteUnsavedEdit(StoreFileKind::agents);
    return agent;
}

BrokerageProfile ProjectStore::addBlankBrokerage()
{
    const BrokerageProfile brokerage = BrokerageProfile::make(QStringLiteral("New Brokerage"));
    setBrokerageProfiles(appended(m_brokerageProfiles, brokerage));
    noteUnsavedEdit(StoreFileKind::brokerages);
    return brokerage;
}

TeamProfile ProjectStore::addBlankTeam()
{
    const TeamProfile team = TeamProfile::make(QStringLiteral("New Team"));
    setTeamProfiles(appended(m_teamProfiles, team));
    noteUnsavedEdit(StoreFileKind::teams);
    return team;
}

NationalBrand ProjectStore::addBlankNationalBrand()
{
    return addNationalBrand(NationalBrand());
}

ComplianceBody ProjectStore::addBlankComplianceBody()
{
    return addComplianceBody(ComplianceBody());
}

std::optional<AgentProfile> ProjectStore::duplicateAgent(const QUuid& id)
{
    auto copy = agent(id);
    if (!copy)
        return std::nullopt;
    copy->id = QUuid::createUuid();
    copy->name += QStringLiteral(" copy");
    setAgentProfiles(appended(m_agentProfiles, *copy));
    noteUnsavedEdit(StoreFileKind::agents);
    return copy;
}

std::optional<BrokerageProfile> ProjectStore::duplicateBrokerage(const QUuid& id)
{
    auto copy = brokerage(id);
    if (!copy)
        return std::nullopt;
    copy->id = QUuid::createUuid();
    copy->name += QStringLiteral(" copy");
    setBrokerageProfiles(appended(m_brokerageProfiles, *copy));
    noteUnsavedEdit(StoreFileKind::brokerages);
    return copy;
}

void ProjectStore::deleteAgent(const QUuid& id)
{
    setAgentProfiles(without(m_agentProfiles, id));
    noteUnsavedEdit(StoreFileKind::agents);

    QList<Project> projects = m_projects;
    bool changed = false;
    for (Project& project : projects) {
        // Both links are tested: one agent may be agent and co-agent of the same listing.
        changed |= clearLink(project.agentProfileID, id);
        changed |= clearLink(project.coAgentProfileID, id);
    }
    if (changed) {
        setProjects(std::move(projects));
        noteUnsavedEdit(StoreFileKind::projects);
    }
    emit brandReferencesDropped();
}

void ProjectStore::deleteTeam(const QUuid& id)
{
    setTeamProfiles(without(m_teamProfiles, id));
    noteUnsavedEdit(StoreFileKind::teams);

    QList<AgentProfile> agents = m_agentProfiles;
    bool changed = false;
    for (AgentProfile& agent : agents)
        changed |= clearLink(agent.teamProfileID, id);
    if (changed) {
        setAgentProfiles(std::move(agents));
        noteUnsavedEdit(StoreFileKind::agents);
    }
}

void ProjectStore::deleteBrokerage(const QUuid& id)
{
    setBrokerageProfiles(without(m_brokerageProfiles, id));
    noteUnsavedEdit(StoreFileKind::brokerages);

    QList<Project> projects = m_projects;
    bool projectsChanged = false;
    for (Project& project : projects)
        projectsChanged |= clearLink(project.brokerageProfileID, id);
    if (projectsChanged) {
        setProjects(std::move(projects));
        noteUnsavedEdit(StoreFileKind::projects);
    }

    // Teams keep their licence holder's id: such a team then simply resolves no brokerage.
    QList<AgentProfile> agents = m_agentProfiles;
    bool agentsChanged = false;
    for (AgentProfile& agent : agents)
        agentsChanged |= clearLink(agent.brokerageProfileID, id);
    if (agentsChanged) {
        setAgentProfiles(std::move(agents));
        noteUnsavedEdit(StoreFileKind::agents);
    }
    emit brandReferencesDropped();
}

void ProjectStore::deleteNationalBrand(const QUuid& id)
{
    setNationalBrands(without(m_nationalBrands, id));
    noteUnsavedEdit(StoreFileKind::nationalBrands);

    QList<BrokerageProfile> brokerages = m_brokerageProfiles;
    bool changed = false;
    for (BrokerageProfile& brokerage : brokerages)
        changed |= clearLink(brokerage.nationalBrandID, id);
    if (changed) {
        setBrokerageProfiles(std::move(brokerages));
        noteUnsavedEdit(StoreFileKind::brokerages);
    }
}

void ProjectStore::deleteComplianceBody(const QUuid& id)
{
    // Listings keep the id in their compliance list; it simply names nothing any more.
    setComplianceBodies(without(m_complianceBodies, id));
    noteUnsavedEdit(StoreFileKind::complianceBodies);
}

std::optional<TeamProfile> ProjectStore::convertBrokerageToTeam(const QUuid& id)
{
    const auto source = brokerage(id);
    if (!source)
        return std::nullopt;

    TeamProfile team;
    team.id = QUuid::createUuid();
    team.name = source->name.isEmpty() ? source->brokerageName : source->name;
    team.teamName = source->brokerageName.isEmpty() ? source->name : source->brokerageName;
    team.logoRef = source->logoRef;
    team.theme = source->theme;
    team.about = source->about;
    setTeamProfiles(appended(m_teamProfiles, team));
    noteUnsavedEdit(StoreFileKind::teams);

    QList<AgentProfile> agents = m_agentProfiles;
    bool changed = false;
    for (AgentProfile& agent : agents) {
        if (agent.brokerageProfileID != source->id)
            continue;
        agent.teamProfileID = team.id;
        agent.brokerageProfileID.reset();
        changed = true;
    }
    if (changed) {
        setAgentProfiles(std::move(agents));
        noteUnsavedEdit(StoreFileKind::agents);
    }
    return team;
}

bool ProjectStore::hasNationalBrand(const QString& brandName) const
{
    return std::ranges::any_of(m_nationalBrands, [&](const NationalBrand& brand) {
        return brand.brandName.compare(brandName, Qt::CaseInsensitive) == 0;
    });
}

bool ProjectStore::hasComplianceBody(const QString& orgName) const
{
    return std::ranges::any_of(m_complianceBodies, [&](const ComplianceBody& body) {
        return body.orgName.compare(orgName, Qt::CaseInsensitive) == 0;
    });
}

NationalBrand ProjectStore::addNationalBrand(const NationalBrand& catalogEntry)
{
    NationalBrand brand = catalogEntry;
    brand.id = QUuid::createUuid();
    setNationalBrands(appended(m_nationalBrands, brand));
    noteUnsavedEdit(StoreFileKind::nationalBrands);
    return brand;
}

ComplianceBody ProjectStore::addComplianceBody(const ComplianceBody& catalogEntry)
{
    ComplianceBody body = catalogEntry;
    body.id = QUuid::createUuid();
    setComplianceBodies(appended(m_complianceBodies, body));
    noteUnsavedEdit(StoreFileKind::complianceBodies);
    return body;
}

void ProjectStore::togglePinned(const QUuid& id)
{
    QSet<QUuid> pins = m_pinnedProfileIDs;
    if (!pins.remove(id))
        pins.insert(id);
    setPinnedProfileIDs(std::move(pins));
}
