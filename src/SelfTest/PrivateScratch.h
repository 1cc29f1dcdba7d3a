#pragma once

#include <QString>

// Scratch folders of the self-tests that must not be reachable by another account: every one
// lies in "<temporary directory>/quintara-selftest-<uid>", a folder of this user's closed to
// everyone else, so no one can plant a link or a file where a run is about to write or remove.
// Main thread (the process entry's), like the routines that use them.
namespace SelfTest {

// The private base, made on demand with mode 0700; empty when it cannot be made, or when what
// stands there is a link, not a folder, or another user's.
QString privateBase();

// "<private base>/<name>", emptied and made afresh. Removing the last run's folder never follows
// a link: a link standing there is itself removed, what it points to stays. Empty when the
// folder cannot be made or the name is not one plain path component.
QString privateFolder(const QString& name);

// Makes the folder itself (its parent must exist) with mode 0700; false when something already
// stands there or it cannot be made.
bool makeOwnFolder(const QString& path);

// Removes a folder made by privateFolder (the end of a passed run); a link is removed, never
// followed. Errors are ignored.
void removePrivateFolder(const QString& path);

}  // namespace SelfTest
