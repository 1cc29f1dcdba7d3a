#pragma once

#include <QString>
#include <QStringList>

// A developer command: the stills of a folder as a Ping draft (a short silent vertical film with
// three big text moments), rendered locally at no cost and copied whole to "Ping Sample - 12
// Quarrow.mp4" on the Desktop, with its length and size against a chat service's 25 MB limit.
// The render works in a folder of its own in the private temporary base. Calling thread.
namespace SelfTest {

// At most 14 stills: the first whose name holds "edit" (any case) first, then the others spread
// evenly over the scan order.
QStringList pingSampleStills(const QStringList& stills);

// Prints its progress and "OK: …" line and answers 0; 1 after its "FAILED: " line.
int runPingSample(const QString& folder);

}  // namespace SelfTest
