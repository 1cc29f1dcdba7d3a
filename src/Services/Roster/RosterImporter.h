#pragma once

#include "Models/Branding/RosterCSV.h"

#include <QString>
#include <QUuid>

class ProjectStore;

// Merges roster spreadsheets into the store's profiles. A whole import is applied in one call;
// matching rows are merged into the existing profile, the rest appended. The store must outlive
// the importer.
class RosterImporter {
public:
    struct AgentRosterResult {
        int added = 0;
        int updated = 0;
        int brokeragesCreated = 0;
        bool operator==(const AgentRosterResult&) const = default;
    };
    struct BrokerageRosterResult {
        int added = 0;
        int updated = 0;
        bool operator==(const BrokerageRosterResult&) const = default;
    };

    explicit RosterImporter(ProjectStore& store) : m_store(store) {}

    // Agents match on their e-mail, and link to the brokerage their row names, which is made
    // when no brokerage carries that name yet.
    AgentRosterResult applyImportedAgents(const RosterCSV::AgentImport& import);
    // Brokerages match on their public or their library name.
    BrokerageRosterResult applyImportedBrokerages(const RosterCSV::BrokerageImport& import);

private:
    ProjectStore& m_store;
};
