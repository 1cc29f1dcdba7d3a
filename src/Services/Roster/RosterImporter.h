#pragma once

#include "Models/Branding/BrandingTheme.h"
#include "Models/Branding/RosterCSV.h"
#include "Platform/FileRef.h"

#include <QString>
#include <QUuid>

#include <optional>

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

    // The first brokerage whose public name is this name, trimmed and in any case; else a new
    // brokerage made from the arguments. An empty name never matches.
    QUuid ensureBrokerage(const QString& name, const std::optional<FileRef>& logo, const BrandingTheme& theme,
                          const QString& disclaimer);

private:
    ProjectStore& m_store;
};
