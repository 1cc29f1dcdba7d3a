#pragma once

#include <QString>

// The user's standard folders as this platform reports them. Tests point everything at a
// temporary root, so no test ever reads or writes the real home folder.
namespace StandardFolders {

QString home();
// A folder as the user reads it: a leading home folder shows as "~" ("/home/alice" under
// "/home/al" stays whole), nothing else changes.
QString shownPath(const QString& path, const QString& home = StandardFolders::home());
// Where applications keep their own data (~/.local/share).
QString applicationSupport();
// The user's videos folder (~/Videos).
QString movies();
// The user's pictures folder (~/Pictures).
QString pictures();
// Where applications keep files they can make again (~/.cache).
QString caches();
// Where this application keeps its settings (~/.config/Quintara).
QString configFolder();

// Every folder above moves below root: root itself is the home folder.
void setRootForTesting(const QString& root);
void clearRootForTesting();

}  // namespace StandardFolders
