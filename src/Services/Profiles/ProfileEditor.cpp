/*
 * Edits the store's profile lists by one pattern: take a copy of a list, change the copy, hand it
 * back through the setter, then note the edit for the file that list belongs to. Deletions first
 * remove the profile and then clear links to it in other lists, writing those back only when a
 * link really changed. The class holds no state but the reference to the store, so the store must
 * outlive it.
 */
#include "Services/Profiles/ProfileEditor.h"

#include "Store/ProjectStore.h"

#include <algorithm>

namespace {

// The list is taken by value, so the store's own list is untouched until the caller passes the
// result to a setter. Each element with the id goes; an unknown id gives back an equal list.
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
    // An empty optional is unequal to any id, even a null one, so a link that is not set is never
    // counted as a change.
    if (link != id)
        return false;
    link.reset();
    return true;
}

}  // namespace

AgentProfile ProfileEditor::addBlankAgent()
{
    const AgentProfile agent = AgentProfile::make(QStringLiteral("New Agent"));
    m_store.setAgentProfiles(appended(m_store.agentProfiles(), agent));
    m_store.noteUnsavedEdit(StoreFileKind::agents);
    return agent;
}

BrokerageProfile ProfileEditor::addBlankBrokerage()
{
    const BrokerageProfile brokerage = BrokerageProfile::make(QStringLiteral("New Brokerage"));
    m_store.setBrokerageProfiles(appended(m_store.brokerageProfiles(), brokerage));
    m_store.noteUnsavedEdit(StoreFileKind::brokerages);
    return brokerage;
}

TeamProfile ProfileEditor::addBlankTeam()
{
    const TeamProfile team = TeamProfile::make(QStringLiteral("New Team"));
    m_store.setTeamProfiles(appended(m_store.teamProfiles(), team));
    m_store.noteUnsavedEdit(StoreFileKind::teams);
    return team;
}

// Goes through the same path as a catalogue entry, which gives the blank brand its id, stores it
// and notes the edit.
NationalBrand ProfileEditor::addBlankNationalBrand()
{
    return addNationalBrand(NationalBrand());
}

ComplianceBody ProfileEditor::addBlankComplianceBody()
{
    return addComplianceBody(ComplianceBody());
}

// Everything but the id and the name is carried over, and the copy goes to the end of the list.
// "Ann" becomes "Ann copy", and a copy of that "Ann copy copy".
std::optional<AgentProfile> ProfileEditor::duplicateAgent(const QUuid& id)
{
    auto copy = m_store.agent(id);
    if (!copy)
        return std::nullopt;
    // Without a new id, lookups could not tell the two apart, and deleting one would remove both,
    // since without() drops every match.
    copy->id = QUuid::createUuid();
    copy->name += QStringLiteral(" copy");
    m_store.setAgentProfiles(appended(m_store.agentProfiles(), *copy));
    m_store.noteUnsavedEdit(StoreFileKind::agents);
    return copy;
}

std::optional<BrokerageProfile> ProfileEditor::duplicateBrokerage(const QUuid& id)
{
    auto copy = m_store.brokerage(id);
    if (!copy)
        return std::nullopt;
    copy->id = QUuid::createUuid();
    copy->name += QStringLiteral(" copy");
    m_store.setBrokerageProfiles(appended(m_store.brokerageProfiles(), *copy));
    m_store.noteUnsavedEdit(StoreFileKind::brokerages);
    return copy;
}

void ProfileEditor::deleteAgent(const QUuid& id)
{
    m_store.setAgentProfiles(without(m_store.agentProfiles(), id));
    m_store.noteUnsavedEdit(StoreFileKind::agents);

    QList<Project> projects = m_store.projects();
    bool changed = false;
    for (Project& project : projects) {
        // Both links are tested: one agent may be agent and co-agent of the same listing.
        changed |= clearLink(project.agentProfileID, id);
        // The |= operator evaluates its right side even when changed is already true; a
        // short-circuiting || would leave this link standing once the first one was cleared.
        changed |= clearLink(project.coAgentProfileID, id);
    }
    // Untouched projects are neither set nor noted, so a deletion without references concerns the
    // agents file only.
    if (changed) {
        m_store.setProjects(std::move(projects));
        m_store.noteUnsavedEdit(StoreFileKind::projects);
    }
    // Sent last, when the profile and the links to it are gone, so directly connected receivers
    // read the finished state. It is sent even if no listing named the agent.
    emit m_store.brandReferencesDropped();
}

// Only agents are searched for links to the team; an agent that loses its team keeps its brokerage
// link.
void ProfileEditor::deleteTeam(const QUuid& id)
{
    m_store.setTeamProfiles(without(m_store.teamProfiles(), id));
    m_store.noteUnsavedEdit(StoreFileKind::teams);

    QList<AgentProfile> agents = m_store.agentProfiles();
    bool changed = false;
    for (AgentProfile& agent : agents)
        changed |= clearLink(agent.teamProfileID, id);
    if (changed) {
        m_store.setAgentProfiles(std::move(agents));
        m_store.noteUnsavedEdit(StoreFileKind::agents);
    }
}

// Touches up to three lists: the brokerages, then the listings and the agents that name the
// deleted one. Each has its own changed flag, so only files with a real edit are noted.
void ProfileEditor::deleteBrokerage(const QUuid& id)
{
    m_store.setBrokerageProfiles(without(m_store.brokerageProfiles(), id));
    m_store.noteUnsavedEdit(StoreFileKind::brokerages);

    QList<Project> projects = m_store.projects();
    bool projectsChanged = false;
    for (Project& project : projects)
        projectsChanged |= clearLink(project.brokerageProfileID, id);
    if (projectsChanged) {
        m_store.setProjects(std::move(projects));
        m_store.noteUnsavedEdit(StoreFileKind::projects);
    }

    // Teams keep their licence holder's id: such a team then simply resolves no brokerage.
    QList<AgentProfile> agents = m_store.agentProfiles();
    bool agentsChanged = false;
    for (AgentProfile& agent : agents)
        agentsChanged |= clearLink(agent.brokerageProfileID, id);
    if (agentsChanged) {
        m_store.setAgentProfiles(std::move(agents));
        m_store.noteUnsavedEdit(StoreFileKind::agents);
    }
    emit m_store.brandReferencesDropped();
}

// The brokerages of the brand stay and lose only their link to it.
void ProfileEditor::deleteNationalBrand(const QUuid& id)
{
    m_store.setNationalBrands(without(m_store.nationalBrands(), id));
    m_store.noteUnsavedEdit(StoreFileKind::nationalBrands);

    QList<BrokerageProfile> brokerages = m_store.brokerageProfiles();
    bool changed = false;
    for (BrokerageProfile& brokerage : brokerages)
        changed |= clearLink(brokerage.nationalBrandID, id);
    if (changed) {
        m_store.setBrokerageProfiles(std::move(brokerages));
        m_store.noteUnsavedEdit(StoreFileKind::brokerages);
    }
}

void ProfileEditor::deleteComplianceBody(const QUuid& id)
{
    // Listings keep the id in their compliance list; it simply names nothing any more.
    m_store.setComplianceBodies(without(m_store.complianceBodies(), id));
    m_store.noteUnsavedEdit(StoreFileKind::complianceBodies);
}

// Copies the brokerage's names, logo, theme and about text into a new team and then moves its
// agents. Listings that name the brokerage keep their link. An unknown id returns nothing before
// any change is made.
std::optional<TeamProfile> ProfileEditor::convertBrokerageToTeam(const QUuid& id)
{
    const auto source = m_store.brokerage(id);
    if (!source)
        return std::nullopt;

    TeamProfile team;
    team.id = QUuid::createUuid();
    // Each name falls back to the other: with name "Downtown" and an empty brokerageName, both
    // team names become "Downtown". They are empty only if both sources are.
    team.name = source->name.isEmpty() ? source->brokerageName : source->name;
    team.teamName = source->brokerageName.isEmpty() ? source->name : source->brokerageName;
    team.logoRef = source->logoRef;
    team.theme = source->theme;
    team.about = source->about;
    // The team is stored before any agent points to it, so no stored agent refers to a team the
    // store does not have yet.
    m_store.setTeamProfiles(appended(m_store.teamProfiles(), team));
    m_store.noteUnsavedEdit(StoreFileKind::teams);

    QList<AgentProfile> agents = m_store.agentProfiles();
    bool changed = false;
    for (AgentProfile& agent : agents) {
        if (agent.brokerageProfileID != source->id)
            continue;
        // Replaces any team the agent already had; the brokerage link is cleared in the same step.
        agent.teamProfileID = team.id;
        agent.brokerageProfileID.reset();
        changed = true;
    }
    if (changed) {
        m_store.setAgentProfiles(std::move(agents));
        m_store.noteUnsavedEdit(StoreFileKind::agents);
    }
    return team;
}

bool ProfileEditor::hasNationalBrand(const QString& brandName) const
{
    return std::ranges::any_of(m_store.nationalBrands(), [&](const NationalBrand& brand) {
        return brand.brandName.compare(brandName, Qt::CaseInsensitive) == 0;
    });
}

bool ProfileEditor::hasComplianceBody(const QString& orgName) const
{
    return std::ranges::any_of(m_store.complianceBodies(), [&](const ComplianceBody& body) {
        return body.orgName.compare(orgName, Qt::CaseInsensitive) == 0;
    });
}

// The id of the entry passed in is replaced, so adding one entry twice gives two independent
// brands. Duplicates are not refused here; a caller that wants none asks hasNationalBrand first.
NationalBrand ProfileEditor::addNationalBrand(const NationalBrand& catalogEntry)
{
    NationalBrand brand = catalogEntry;
    brand.id = QUuid::createUuid();
    m_store.setNationalBrands(appended(m_store.nationalBrands(), brand));
    m_store.noteUnsavedEdit(StoreFileKind::nationalBrands);
    return brand;
}

ComplianceBody ProfileEditor::addComplianceBody(const ComplianceBody& catalogEntry)
{
    ComplianceBody body = catalogEntry;
    body.id = QUuid::createUuid();
    m_store.setComplianceBodies(appended(m_store.complianceBodies(), body));
    m_store.noteUnsavedEdit(StoreFileKind::complianceBodies);
    return body;
}

void ProfileEditor::togglePinned(const QUuid& id)
{
    QSet<QUuid> pins = m_store.pinnedProfileIDs();
    // QSet::remove returns false when the id was not in the set, so this one call both unpins and
    // tells whether to pin instead.
    if (!pins.remove(id))
        pins.insert(id);
    m_store.setPinnedProfileIDs(std::move(pins));
}

void ProfileEditor::setDefaultBlueprint(const std::optional<QUuid>& id)
{
    for (qsizetype i = 0; i < m_store.buildBlueprints().size(); ++i) {
        // Read again on each pass, so the flags written by earlier passes are kept when this list
        // replaces the stored one.
        QList<BuildBlueprint> blueprints = m_store.buildBlueprints();
        // Testing id first keeps *id from being read when no default is wanted; the flag is then
        // false for each blueprint.
        blueprints[i].isDefault = id && blueprints[i].id == *id;
        m_store.setBuildBlueprints(std::move(blueprints));
    }
}
