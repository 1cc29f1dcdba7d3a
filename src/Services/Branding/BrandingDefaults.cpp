#include "Services/Branding/BrandingDefaults.h"

#include "Services/Branding/BrandResolver.h"
#include "Store/ProjectStore.h"

#include <algorithm>

void BrandingDefaults::apply(const QUuid& projectID)
{
    const QList<Project>& listings = m_store.projects();
    const auto at = std::ranges::find(listings, projectID, &Project::id);
    if (at == listings.end())
        return;
    const qsizetype index = at - listings.begin();

    // The agent's own brokerage replaces whatever the listing named before.
    if (const auto picked = m_store.agent(listings.at(index).agentProfileID); picked && picked->brokerageProfileID) {
        QList<Project> projects = m_store.projects();
        projects[index].brokerageProfileID = picked->brokerageProfileID;
        m_store.setProjects(std::move(projects));
        m_store.noteUnsavedEdit(StoreFileKind::projects);
    }

    Project project = m_store.projects().at(index);
    apply(project, BrandResolver(m_store).resolvedBrokerage(project), m_store.agent(project.agentProfileID),
          m_store.presets());
    QList<Project> projects = m_store.projects();
    projects[index] = std::move(project);
    m_store.setProjects(std::move(projects));
    m_store.noteUnsavedEdit(StoreFileKind::projects);
}

void BrandingDefaults::apply(Project& project, const std::optional<BrokerageProfile>& brokerage,
                             const std::optional<AgentProfile>& agent, const QList<Preset>& presets)
{
    // The agent's choice wins even when it names a preset that is gone.
    const std::optional<QUuid> presetID =
        agent && agent->defaultPresetID ? agent->defaultPresetID : (brokerage ? brokerage->defaultPresetID : std::nullopt);
    if (presetID)
        if (const auto preset = std::ranges::find(presets, *presetID, &Preset::id); preset != presets.cend())
            project.applyPreset(*preset);
    if (brokerage && brokerage->requiresDisclaimer())
        project.showDisclaimer = true;
}
