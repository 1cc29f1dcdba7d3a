#include "Services/Roster/RosterImporter.h"

#include "Store/ProjectStore.h"

#include <algorithm>

namespace {

bool sameIgnoringCase(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// The key both sides are compared by where stored texts may carry stray spaces.
QString matchKey(const QString& text)
{
    return text.trimmed().toLower();
}

// A brokerage with only a name: the neutral look, no disclaimer wording, nothing optional set.
BrokerageProfile namedBrokerage(const QString& name, const QString& brokerageName)
{
    BrokerageProfile brokerage = BrokerageProfile::make(name);
    brokerage.brokerageName = brokerageName;
    return brokerage;
}

struct BrokerageLookup {
    std::optional<QUuid> id;
    bool created = false;
};

// Stored names are compared as stored; only the incoming name is trimmed.
BrokerageLookup brokerageID(QList<BrokerageProfile>& brokerages, const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return {};
    for (const BrokerageProfile& brokerage : brokerages)
        if (sameIgnoringCase(brokerage.brokerageName, trimmed) || sameIgnoringCase(brokerage.name, trimmed))
            return {brokerage.id, false};
    brokerages.append(namedBrokerage(trimmed, trimmed));
    return {brokerages.last().id, true};
}

}  // namespace

RosterImporter::AgentRosterResult RosterImporter::applyImportedAgents(const RosterCSV::AgentImport& import)
{
    AgentRosterResult result;
    for (const RosterCSV::ImportedAgent& row : import.agents) {
        QList<BrokerageProfile> brokerages = m_store.brokerageProfiles();
        const BrokerageLookup brokerage = brokerageID(brokerages, row.brokerageName);
        if (brokerage.created) {
            m_store.setBrokerageProfiles(std::move(brokerages));
            ++result.brokeragesCreated;
        }

        const QString key = matchKey(row.agent.email);
        QList<AgentProfile> agents = m_store.agentProfiles();
        auto match = key.isEmpty() ? agents.end() : std::find_if(agents.begin(), agents.end(), [&](const AgentProfile& a) {
            return matchKey(a.email) == key;
        });
        if (match != agents.end()) {
            AgentProfile merged = match->merging(row.agent);
            // A row without a brokerage leaves the agent's link as it was.
            if (brokerage.id)
                merged.brokerageProfileID = brokerage.id;
            *match = std::move(merged);
            ++result.updated;
        } else {
            AgentProfile added = row.agent;
            added.brokerageProfileID = brokerage.id;
            agents.append(std::move(added));
            ++result.added;
        }
        m_store.setAgentProfiles(std::move(agents));
    }
    return result;
}

RosterImporter::BrokerageRosterResult RosterImporter::applyImportedBrokerages(const RosterCSV::BrokerageImport& import)
{
    BrokerageRosterResult result;
    for (const BrokerageProfile& row : import.brokerages) {
        QList<BrokerageProfile> brokerages = m_store.brokerageProfiles();
        auto match = std::find_if(brokerages.begin(), brokerages.end(), [&](const BrokerageProfile& b) {
            return sameIgnoringCase(b.brokerageName, row.brokerageName) || sameIgnoringCase(b.name, row.name);
        });
        if (match != brokerages.end()) {
            *match = match->merging(row);
            ++result.updated;
        } else {
            brokerages.append(row);
            ++result.added;
        }
        m_store.setBrokerageProfiles(std::move(brokerages));
    }
    return result;
}
