#pragma once

#include "Models/Branding/RosterCSV.h"

#include <QList>
#include <QString>

// The roster spreadsheet: agents written out with their brokerage's public name, agents and
// brokerages read back by header (letter case and punctuation ignored, common aliases accepted)
// whatever the column order. A cell that a spreadsheet would run as a formula is written with one
// leading apostrophe, and reading takes exactly that apostrophe off again, so values round-trip.
// Pure text in and out. Any thread.
namespace RosterCSV {

QString exportAgents(const QList<AgentProfile>& agents, const QList<BrokerageProfile>& brokerages);
AgentImport importAgents(const QString& text);
BrokerageImport importBrokerages(const QString& text);

// One leading apostrophe for a cell beginning with "=", "+", "-", "@", a tab, a carriage return
// or an apostrophe; unguard() undoes exactly that.
QString guardedCell(const QString& value);
QString unguardedCell(const QString& cell);

}  // namespace RosterCSV
