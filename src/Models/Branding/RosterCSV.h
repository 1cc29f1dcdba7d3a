#pragma once

#include "Models/Branding/AgentProfile.h"
#include "Models/Branding/BrokerageProfile.h"

#include <QList>
#include <QString>

// The records a roster spreadsheet is read into, before they are merged into the store.
namespace RosterCSV {

// One agent row: the agent with a fresh id and no brokerage link, and the row's trimmed
// "Brokerage" cell (empty when the column is absent).
struct ImportedAgent {
    AgentProfile agent;
    QString brokerageName;

    bool operator==(const ImportedAgent&) const = default;
};

// Rows in file order; rows without a name never appear. The report lines are for the sheet.
struct AgentImport {
    QList<ImportedAgent> agents;
    QList<QString> report;

    bool operator==(const AgentImport&) const = default;
};

// Rows in file order, each a brokerage with a fresh id whose name and public name are both
// filled. The report lines are for the sheet.
struct BrokerageImport {
    QList<BrokerageProfile> brokerages;
    QList<QString> report;

    bool operator==(const BrokerageImport&) const = default;
};

}  // namespace RosterCSV
