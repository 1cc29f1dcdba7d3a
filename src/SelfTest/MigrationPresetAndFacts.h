#pragma once

#include <QByteArray>

// The second group of the migration self-test: a legacy preset's lane styles, a fresh listing's
// defaults, source folders, and the listing facts as cards and the language model see them. On
// synthetic JSON in memory only; decodes the legacy listing's bytes again. Main thread; answers
// 0 after its "OK: " lines, 1 after its one "FAILED: " line.
namespace SelfTest::Migration {

int runPresetAndFacts(const QByteArray& legacyListing);

}  // namespace SelfTest::Migration
