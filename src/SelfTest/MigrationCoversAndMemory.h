#pragma once

#include <QByteArray>
#include <QString>

// The last group of the migration self-test: cover settings collapsing from the older per-format
// slots, the mix volumes, the per-lane engine memory and its warm start, a feature reel's own
// media selection, and the duplicate's claim on the source listing's imported media. The
// settings files of the engine memory and the duplicate-claim fixture live in the scratch folder
// given and are removed when their section has passed. Main thread; answers 0 after its "OK: "
// lines, 1 after its one "FAILED: " line.
namespace SelfTest::Migration {

int runCoversAndMemory(const QByteArray& legacyListing, const QString& scratchFolder);

}  // namespace SelfTest::Migration
