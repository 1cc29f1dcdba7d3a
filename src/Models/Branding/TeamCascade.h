#pragma once

#include "Models/Branding/AgentProfile.h"
#include "Models/Branding/BrokerageProfile.h"
#include "Models/Branding/TeamProfile.h"

#include <QList>
#include <QUuid>

#include <optional>

// The profile links a listing carries. A listing never names a team; its team is found through
// its agent and co-agent.
struct ListingProfileLinks {
    std::optional<QUuid> brokerageProfileID;
    std::optional<QUuid> agentProfileID;
    std::optional<QUuid> coAgentProfileID;

    bool operator==(const ListingProfileLinks&) const = default;
};

// Which team's brand leads a listing's cards, and which brokerage is its brokerage of record.
// Links that name no record count as absent; where ids repeat, the first in list order is used.
namespace TeamCascade {

// The agent's team, else the co-agent's.
std::optional<TeamProfile> team(const ListingProfileLinks& listing, const QList<AgentProfile>& agents,
                                const QList<TeamProfile>& teams);

// The listing's own brokerage, else its team's licence holder, else the agent's own brokerage,
// else the co-agent's.
std::optional<BrokerageProfile> brokerage(const ListingProfileLinks& listing, const QList<AgentProfile>& agents,
                                          const QList<TeamProfile>& teams, const QList<BrokerageProfile>& brokerages);

}  // namespace TeamCascade
