#include "Services/Branding/BrandingDefaults.h"

#include "Services/Branding/BrandResolver.h"
#include "Store/ProjectStore.h"

#include <algorithm>

void BrandingDefaults::apply(const QUuid& projectID)
{
    QList<Project> projects = m_store.projects();
    const auto at = std::ranges::find(projects, projectID, &Project::id);
    if (at == projects.end())
        return;
    // The agent's own brokerage replaces whatever the listing named before, and the brand is
    // resolved through it.
    if (const auto picked = m_store.agent(at->agentProfileID); picked && picked->brokerageProfileID)
        at->brokerageProfileID = picked->brokerageProfileID;
    apply(*at, BrandResolver(m_store).resolvedBrokerage(*at), m_store.agent(at->agentProfileID), m_store.presets());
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
