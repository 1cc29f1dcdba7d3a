#pragma once

#include <QString>

// Opens a file or folder in the desktop's default application for it.
namespace DesktopOpen {

// Starts "xdg-open" with the path made absolute as its one argument (never through a shell) and
// does not wait for it; false when it could not be started.
bool open(const QString& path);

}  // namespace DesktopOpen
