#pragma once

#include <QByteArray>

// The first group of the migration self-test: a legacy listing's lane styles, the per-clip
// engine override, an agent's brokerage and its contacts with the older link list migrated. On
// synthetic JSON in memory only. Main thread; answers 0 after its "OK: " lines, 1 after its one
// "FAILED: " line.
namespace SelfTest::Migration {

// The legacy listing as an older version wrote it ("Legacy", "1 Larkspur Row"), flat lane
// members, no vertical style; later groups decode the same bytes again.
QByteArray legacyListingText();

int runLegacyListingAndAgents(const QByteArray& legacyListing);

}  // namespace SelfTest::Migration
