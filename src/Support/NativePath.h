#pragma once

#include <QString>

#include <filesystem>

// The path as the standard library takes it, in the file system's own encoding: for the file
// operations Qt has no form of (hard links, removing a tree). Any thread.
std::filesystem::path nativePath(const QString& path);
