/*
 * Resolves the branding that applies to a listing and edits the profiles it comes from. Lookups
 * return copies and follow ids from listing to agent, team, brokerage and national brand, where an
 * id that matches nothing counts as no link. Edits to the profile lists build a new list, pass it
 * to the matching setter and then call noteUnsavedEdit with the kind of file concerned, so the
 * user learns when the change stays in memory only. Deletions first remove the record and then
 * clear links to it in other lists, with a few links deliberately left in place.
 */
#include "Store/ProjectStore.h"

#include "Models/Branding/BrandCascade.h"
#include "Store/RecoveryNotice.h"
#include "Models/Branding/TeamCascade.h"
#include "Platform/Log.h"

#include <QStringList>

#include <algorithm>

namespace {

// Returns a copy, so changing the result does not touch the store. A missing id and an id that
// matches nothing give the same empty answer.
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

// Takes the list by value: the member stays as it was until the result is handed to its setter. An
// unknown id gives back an equal list.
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
    // An empty optional compares unequal to any id, so a link that is not set is left alone and
    // reported as unchanged.
    if (link != id)
        return false;
    link.reset();
    return true;
}

// The values are matched by position, so their order must follow the fields of
// ListingProfileLinks. Brokerage and agent ids have the same type, and a swap would still compile.
ListingProfileLinks linksOf(const Project& project)
{
    return {project.brokerageProfileID, project.agentProfileID, project.coAgentProfileID};
}

// A file left untouched for the run takes no edit, however the edit was made. The load told
// the user once; an edit after they dismissed that notice must not look saved either.
void noteUnsavedEdit(ProjectStore& store, StoreFileKind kind)
{
    // Only a file that cannot be written needs a notice; the edit itself has already been made in
    // memory by the caller.
    if (store.fileState(kind).writable)
        return;
    Log::warning(QStringLiteral("Quintara: %1 is left untouched this run; the change to it will not be saved.")
                     .arg(enumStored(kind)));
    const QString text = RecoveryNotice::fileLeftUntouched(kind);
    const auto& notice = store.dataRecoveryNotice();
    // The text is added once per notice: repeated edits to the same file leave it as it is, while
    // an edit to another untouched file appends its own text after a blank line. Once the notice
    // has been cleared, the next such edit sets it again.
    if (!notice)
        store.setDataRecoveryNotice(text);
    else if (!notice->contains(text))
        store.setDataRecoveryNotice(*notice + QStringLiteral("\n\n") + text);
}

// An empty list adds no line, so a prefix never stands alone.
void joinedLine(QStringList& lines, const QString& prefix, const QList<QString>& entries)
{
    if (!entries.isEmpty())
        lines.append(prefix + QStringList(entries).join(QStringLiteral(", ")));
}

void textLine(QStringList& lines, const QString& prefix, const QString& text)
{
    if (!text.isEmpty())
        lines.append(prefix + text);
}

// The text goes in without a prefix, and text made only of spaces counts as none.
void aboutLine(QStringList& lines, const std::optional<QString>& about)
{
    if (about)
        if (const QString text = about->trimmed(); !text.isEmpty())
            lines.append(text);
}

}  // namespace

// ---- Lookups and brand resolution ----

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

// Gives the cascade the agents and teams as well as the listing's own links. The logo slot,
// national disclaimer and brand voice lookups below follow only the brokerage id stored on the
// listing, so the two ways can lead to different answers.
std::optional<BrokerageProfile> ProjectStore::resolvedBrokerage(const Project& project) const
{
    return TeamCascade::brokerage(linksOf(project), m_agentProfiles, m_teamProfiles, m_brokerageProfiles);
}

// A team's theme wins over the brokerage's, and a listing with neither gets a default
// BrandingTheme.
BrandingTheme ProjectStore::brandTheme(const Project& project) const
{
    if (const auto team = TeamCascade::team(linksOf(project), m_agentProfiles, m_teamProfiles))
        return team->theme;
    if (const auto brokerage = resolvedBrokerage(project))
        return brokerage->theme;
    return BrandingTheme();
}

std::optional<FileRef> ProjectStore::brandLogoRef(const Project& project) const
{
    // Unlike the theme and the display name, the logo falls through when the team has none of its
    // own: such a team shows its own name and theme beside the brokerage's logo.
    if (const auto team = TeamCascade::team(linksOf(project), m_agentProfiles, m_teamProfiles); team && team->logoRef)
        return team->logoRef;
    if (const auto brokerage = resolvedBrokerage(project))
        return brokerage->logoRef;
    return std::nullopt;
}

// A team ends the search even when its teamName is empty; the brokerage's name is not used in its
// place.
QString ProjectStore::brandDisplayName(const Project& project) const
{
    if (const auto team = TeamCascade::team(linksOf(project), m_agentProfiles, m_teamProfiles))
        return team->teamName;
    if (const auto brokerage = resolvedBrokerage(project))
        return brokerage->brokerageName;
    return QString();
}

// The national brand is reached only through the brokerage, so without a brokerage both are empty.
// The cascade is still asked and must accept that.
std::optional<FileRef> ProjectStore::resolvedLogo(const Project& project, LogoSlot slot) const
{
    const auto own = brokerage(project.brokerageProfileID);
    const auto national = own ? nationalBrand(own->nationalBrandID) : std::nullopt;
    return BrandCascade::logo(national, own, slot);
}

// Empty when any link on the way is missing: no brokerage on the listing, no national brand on the
// brokerage, or an id that no longer matches a record.
QString ProjectStore::nationalDisclaimer(const Project& project) const
{
    const auto own = brokerage(project.brokerageProfileID);
    const auto national = own ? nationalBrand(own->nationalBrandID) : std::nullopt;
    return national ? national->requiredDisclaimer : QString();
}

// Builds one text from the merged voice, the brokerage and the agent, one line per known fact. A
// summary "Warm" with the tones "calm" and "clear" gives "Brand voice: Warm" and "Tone: calm,
// clear" on two lines. Missing facts leave no blank line.
QString ProjectStore::brandVoice(const Project& project) const
{
    const auto own = brokerage(project.brokerageProfileID);
    const auto national = own ? nationalBrand(own->nationalBrandID) : std::nullopt;
    const BrandVoice voice = BrandCascade::voice(national, own);
    const auto listingAgent = agent(project.agentProfileID);

    QStringList lines;
    textLine(lines, QStringLiteral("Brand voice: "), voice.summary);
    textLine(lines, QStringLiteral("Tagline: "), voice.tagline);
    joinedLine(lines, QStringLiteral("Tone: "), voice.toneAttributes);
    textLine(lines, QStringLiteral("Positioning: "), voice.positioning);
    textLine(lines, QStringLiteral("Target market: "), voice.targetMarket);
    if (own)
        aboutLine(lines, own->about);
    if (listingAgent) {
        aboutLine(lines, listingAgent->about);
        // An absent list is turned into an empty one, which joinedLine then skips.
        joinedLine(lines, QStringLiteral("Agent designations: "), listingAgent->designations.value_or(QList<QString>()));
        joinedLine(lines, QStringLiteral("Languages spoken: "), listingAgent->languages.value_or(QList<QString>()));
    }
    // Tested a second time to keep the awards after the agent's lines.
    if (own)
        joinedLine(lines, QStringLiteral("Awards / recognition: "), own->awards.value_or(QList<QString>()));
    return lines.join(u'\n');
}

// Works in two steps, each a change of its own: first the agent's brokerage is written to the
// listing, then preset and disclaimer are applied from the brokerage that results. An unknown
// listing id does nothing.
void ProjectStore::applyBrandingDefaults(const QUuid& projectID)
{
    const QList<Project>& listings = m_projects;
    const auto at = std::ranges::find(listings, projectID, &Project::id);
    if (at == listings.end())
        return;
    // An index is kept because setProjects replaces the list and would leave the iterator
    // dangling.
    const qsizetype index = at - listings.begin();

    // The agent's own brokerage replaces whatever the listing named before.
    if (const auto picked = agent(m_projects.at(index).agentProfileID); picked && picked->brokerageProfileID) {
        QList<Project> projects = m_projects;
        projects[index].brokerageProfileID = picked->brokerageProfileID;
        setProjects(std::move(projects));
        noteUnsavedEdit(*this, StoreFileKind::projects);
    }

    // Read again after the first step, since resolvedBrokerage must see the brokerage just
    // written.
    Project project = m_projects.at(index);
    applyBrandingDefaults(project, resolvedBrokerage(project), agent(project.agentProfileID), m_presets);
    QList<Project> projects = m_projects;
    projects[index] = std::move(project);
    setProjects(std::move(projects));
    noteUnsavedEdit(*this, StoreFileKind::projects);
}

void ProjectStore::applyBrandingDefaults(Project& project, const std::optional<BrokerageProfile>& brokerage,
                                         const std::optional<AgentProfile>& agent, const QList<Preset>& presets)
{
    // The agent's choice wins even when it names a preset that is gone.
    const std::optional<QUuid> presetID =
        agent && agent->defaultPresetID ? agent->defaultPresetID : (brokerage ? brokerage->defaultPresetID : std::nullopt);
    // An id that matches no preset leaves the listing's settings as they are; the brokerage's
    // preset is not tried instead.
    if (presetID)
        if (const auto preset = std::ranges::find(presets, *presetID, &Preset::id); preset != presets.cend())
            project.applyPreset(*preset);
    // Comes after applyPreset so that the preset cannot have the last word on a required
    // disclaimer. It only switches the flag on; a brokerage without the requirement does not
    // switch it off.
    if (brokerage && brokerage->requiresDisclaimer())
        project.showDisclaimer = true;
}

// ---- Profile collections ----

AgentProfile ProjectStore::addBlankAgent()
{
    const AgentProfile agent = AgentProfile::make(QStringLiteral("New Agent"));
    setAgentProfiles(appended(m_agentProfiles, agent));
    noteUnsavedEdit(*this, StoreFileKind::agents);
    return agent;
}

BrokerageProfile ProjectStore::addBlankBrokerage()
{
    const BrokerageProfile brokerage = BrokerageProfile::make(QStringLiteral("New Brokerage"));
    setBrokerageProfiles(appended(m_brokerageProfiles, brokerage));
    noteUnsavedEdit(*this, StoreFileKind::brokerages);
    return brokerage;
}

TeamProfile ProjectStore::addBlankTeam()
{
    const TeamProfile team = TeamProfile::make(QStringLiteral("New Team"));
    setTeamProfiles(appended(m_teamProfiles, team));
    noteUnsavedEdit(*this, StoreFileKind::teams);
    return team;
}

NationalBrand ProjectStore::addBlankNationalBrand()
{
    // An empty entry takes the same path as a catalogue entry, which gives it its id.
    return addNationalBrand(NationalBrand());
}

ComplianceBody ProjectStore::addBlankComplianceBody()
{
    return addComplianceBody(ComplianceBody());
}

// Everything but the id and the name is kept, so the copy links to the same brokerage, team and
// preset. It goes to the end of the list, and an unknown id adds nothing.
std::optional<AgentProfile> ProjectStore::duplicateAgent(const QUuid& id)
{
    auto copy = agent(id);
    if (!copy)
        return std::nullopt;
    copy->id = QUuid::createUuid();
    copy->name += QStringLiteral(" copy");
    setAgentProfiles(appended(m_agentProfiles, *copy));
    noteUnsavedEdit(*this, StoreFileKind::agents);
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
    noteUnsavedEdit(*this, StoreFileKind::brokerages);
    return copy;
}

void ProjectStore::deleteAgent(const QUuid& id)
{
    setAgentProfiles(without(m_agentProfiles, id));
    noteUnsavedEdit(*this, StoreFileKind::agents);

    QList<Project> projects = m_projects;
    // When no listing names the agent, the listings are not set again and no notice about their
    // file appears.
    bool changed = false;
    for (Project& project : projects) {
        // Both links are tested: one agent may be agent and co-agent of the same listing.
        changed |= clearLink(project.agentProfileID, id);
        changed |= clearLink(project.coAgentProfileID, id);
    }
    if (changed) {
        setProjects(std::move(projects));
        noteUnsavedEdit(*this, StoreFileKind::projects);
    }
    // Emitted after both lists are up to date, and also when no listing had to change.
    emit brandReferencesDropped();
}

// Only agents are searched for the link, because a listing reaches its team through them and holds
// no team id among its profile links.
void ProjectStore::deleteTeam(const QUuid& id)
{
    setTeamProfiles(without(m_teamProfiles, id));
    noteUnsavedEdit(*this, StoreFileKind::teams);

    QList<AgentProfile> agents = m_agentProfiles;
    bool changed = false;
    for (AgentProfile& agent : agents)
        changed |= clearLink(agent.teamProfileID, id);
    if (changed) {
        setAgentProfiles(std::move(agents));
        noteUnsavedEdit(*this, StoreFileKind::agents);
    }
}

// Clears the brokerage from listings and agents alike. If an agent kept the id,
// applyBrandingDefaults would write the dead link back to a listing.
void ProjectStore::deleteBrokerage(const QUuid& id)
{
    setBrokerageProfiles(without(m_brokerageProfiles, id));
    noteUnsavedEdit(*this, StoreFileKind::brokerages);

    QList<Project> projects = m_projects;
    bool projectsChanged = false;
    for (Project& project : projects)
        projectsChanged |= clearLink(project.brokerageProfileID, id);
    if (projectsChanged) {
        setProjects(std::move(projects));
        noteUnsavedEdit(*this, StoreFileKind::projects);
    }

    // Teams keep their licence holder's id: such a team then simply resolves no brokerage.
    QList<AgentProfile> agents = m_agentProfiles;
    bool agentsChanged = false;
    for (AgentProfile& agent : agents)
        agentsChanged |= clearLink(agent.brokerageProfileID, id);
    if (agentsChanged) {
        setAgentProfiles(std::move(agents));
        noteUnsavedEdit(*this, StoreFileKind::agents);
    }
    emit brandReferencesDropped();
}

// The brokerages stay and lose only their link, after which nationalDisclaimer returns an empty
// string for their listings.
void ProjectStore::deleteNationalBrand(const QUuid& id)
{
    setNationalBrands(without(m_nationalBrands, id));
    noteUnsavedEdit(*this, StoreFileKind::nationalBrands);

    QList<BrokerageProfile> brokerages = m_brokerageProfiles;
    bool changed = false;
    for (BrokerageProfile& brokerage : brokerages)
        changed |= clearLink(brokerage.nationalBrandID, id);
    if (changed) {
        setBrokerageProfiles(std::move(brokerages));
        noteUnsavedEdit(*this, StoreFileKind::brokerages);
    }
}

void ProjectStore::deleteComplianceBody(const QUuid& id)
{
    // Listings keep the id in their compliance list; it simply names nothing any more.
    setComplianceBodies(without(m_complianceBodies, id));
    noteUnsavedEdit(*this, StoreFileKind::complianceBodies);
}

// Adds a team made from the brokerage and moves the brokerage's agents to it. The brokerage stays
// in its list, and listings that name it keep doing so.
std::optional<TeamProfile> ProjectStore::convertBrokerageToTeam(const QUuid& id)
{
    const auto source = brokerage(id);
    if (!source)
        return std::nullopt;

    TeamProfile team;
    team.id = QUuid::createUuid();
    // Each of the two names stands in for the other when it is empty: a name of "Hill" with an
    // empty brokerageName gives "Hill" for both.
    team.name = source->name.isEmpty() ? source->brokerageName : source->name;
    team.teamName = source->brokerageName.isEmpty() ? source->name : source->brokerageName;
    team.logoRef = source->logoRef;
    team.theme = source->theme;
    team.about = source->about;
    setTeamProfiles(appended(m_teamProfiles, team));
    noteUnsavedEdit(*this, StoreFileKind::teams);

    QList<AgentProfile> agents = m_agentProfiles;
    bool changed = false;
    for (AgentProfile& agent : agents) {
        if (agent.brokerageProfileID != source->id)
            continue;
        // Any team the agent had before is replaced, and the brokerage link is cleared, so the
        // agent no longer passes that brokerage on to listings.
        agent.teamProfileID = team.id;
        agent.brokerageProfileID.reset();
        changed = true;
    }
    if (changed) {
        setAgentProfiles(std::move(agents));
        noteUnsavedEdit(*this, StoreFileKind::agents);
    }
    return team;
}

// Ignores case but nothing else: "NORTH" matches "North", while "North " with a trailing space
// does not.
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

// The entry's own id is replaced, so the same catalogue entry can be added twice as two separate
// records. Callers who want it once must ask hasNationalBrand first.
NationalBrand ProjectStore::addNationalBrand(const NationalBrand& catalogEntry)
{
    NationalBrand brand = catalogEntry;
    brand.id = QUuid::createUuid();
    setNationalBrands(appended(m_nationalBrands, brand));
    noteUnsavedEdit(*this, StoreFileKind::nationalBrands);
    return brand;
}

// Does not look for an existing body of the same name; hasComplianceBody answers that. The
// returned copy carries the new id.
ComplianceBody ProjectStore::addComplianceBody(const ComplianceBody& catalogEntry)
{
    ComplianceBody body = catalogEntry;
    body.id = QUuid::createUuid();
    setComplianceBodies(appended(m_complianceBodies, body));
    noteUnsavedEdit(*this, StoreFileKind::complianceBodies);
    return body;
}

void ProjectStore::togglePinned(const QUuid& id)
{
    QSet<QUuid> pins = m_pinnedProfileIDs;
    // QSet::remove reports whether the id was there, so one lookup both unpins a pinned profile
    // and shows that an unpinned one must be added.
    if (!pins.remove(id))
        pins.insert(id);
    setPinnedProfileIDs(std::move(pins));
}
