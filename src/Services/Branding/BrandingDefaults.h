#pragma once

#include "Models/Branding/AgentProfile.h"
#include "Models/Branding/BrokerageProfile.h"
#include "Models/Listing/Project.h"
#include "Models/Presets/Preset.h"

#include <QList>
#include <QUuid>

#include <optional>

class ProjectStore;

// What picking a listing's agent brings with it: the agent's brokerage, a default preset and
// the brokerage's disclaimer rule. The store must outlive it.
class BrandingDefaults {
public:
    explicit BrandingDefaults(ProjectStore& store) : m_store(store) {}

    // Applies them to the listing in the store; an unknown id changes nothing.
    void apply(const QUuid& projectID);

    // The agent's default preset, else the brokerage's; then the disclaimer rule.
    static void apply(Project& project, const std::optional<BrokerageProfile>& brokerage,
                      const std::optional<AgentProfile>& agent, const QList<Preset>& presets);

private:
    ProjectStore& m_store;
};
