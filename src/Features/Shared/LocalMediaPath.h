#pragma once

#include <QString>

// Stored paths come from listings and other people's archives. A view hands a path to a decoder
// only when it is absolute and plainly local ("http:…", "concat:…" or a Qt resource ":/…" is not)
// and names a regular file (a named pipe would block the decoder). Anything else stays unread.
namespace LocalMediaPath {

// The spelling alone: absolute, no scheme, no NUL. Cheap enough for the main thread.
bool looksLocal(const QString& path);
// looksLocal and a regular file now (links followed). Touches the file system: call off the main
// thread where a slow disk could stall it.
bool readable(const QString& path);

}  // namespace LocalMediaPath
