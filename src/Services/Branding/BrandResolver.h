#pragma once

#include "Models/Branding/BrandingTheme.h"
#include "Models/Branding/BrokerageProfile.h"
#include "Models/Branding/LogoSet.h"
#include "Models/Branding/TeamProfile.h"
#include "Models/Listing/Project.h"
#include "Platform/FileRef.h"

#include <QString>

#include <optional>

class ProjectStore;

// A listing's brand as the store's profiles give it at the moment of each call. The store must
// outlive the resolver.
class BrandResolver {
public:
    explicit BrandResolver(const ProjectStore& store) : m_store(store) {}

    // Through the listing's agents' team: the team's look leads, the brokerage of record fills in.
    std::optional<BrokerageProfile> resolvedBrokerage(const Project& project) const;
    // The agent's team, else the co-agent's.
    std::optional<TeamProfile> team(const Project& project) const;
    BrandingTheme brandTheme(const Project& project) const;
    std::optional<FileRef> brandLogoRef(const Project& project) const;
    QString brandDisplayName(const Project& project) const;

    // Through the listing's own brokerage link only, and that brokerage's national brand.
    std::optional<FileRef> resolvedLogo(const Project& project, LogoSlot slot) const;
    QString nationalDisclaimer(const Project& project) const;
    QString brandVoice(const Project& project) const;  // lines for script prompts

private:
    const ProjectStore& m_store;
};
