/*
 * Resolves a listing's links, step by step, to a team and a brokerage by searching the lists
 * passed in. brokerage() builds on team(), so a change to how the leading team is chosen also
 * changes the brokerage of record.
 */
#include "Models/Branding/TeamCascade.h"

namespace {

// Returns a pointer into the caller's list, or null for an unset or unmatched id. It holds only
// while that list is unchanged, so the callers copy the record out.
template <class T>
const T* findByID(const QList<T>& list, const std::optional<QUuid>& id)
{
    if (!id)
        return nullptr;
    for (const T& element : list)
        if (element.id == *id)
            return &element;
    return nullptr;
}

}  // namespace

namespace TeamCascade {

std::optional<TeamProfile> team(const ListingProfileLinks& listing, const QList<AgentProfile>& agents,
                                const QList<TeamProfile>& teams)
{
    for (const auto& agentID : {listing.agentProfileID, listing.coAgentProfileID}) {
        if (const AgentProfile* agent = findByID(agents, agentID))
            if (const TeamProfile* found = findByID(teams, agent->teamProfileID))
                return *found;
    }
    return std::nullopt;
}

std::optional<BrokerageProfile> brokerage(const ListingProfileLinks& listing, const QList<AgentProfile>& agents,
                                          const QList<TeamProfile>& teams, const QList<BrokerageProfile>& brokerages)
{
    if (const BrokerageProfile* own = findByID(brokerages, listing.brokerageProfileID))
        return *own;
    // Only the one leading team is asked; a team without a licence holder falls through to the agents.
    if (const auto leading = team(listing, agents, teams))
        if (const BrokerageProfile* holder = findByID(brokerages, leading->brokerageProfileID))
            return *holder;
    for (const auto& agentID : {listing.agentProfileID, listing.coAgentProfileID}) {
        if (const AgentProfile* agent = findByID(agents, agentID))
            if (const BrokerageProfile* found = findByID(brokerages, agent->brokerageProfileID))
                return *found;
    }
    return std::nullopt;
}

}  // namespace TeamCascade
