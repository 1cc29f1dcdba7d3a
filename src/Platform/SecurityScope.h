#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Stand-in for sandbox bookmarks and scoped access. This platform has no sandbox: a bookmark
// records the canonical path of the location, resolving one gives that path while something
// is there, and starting access only checks that the path can be read. Bookmarks written by
// other platforms are opaque bytes that never resolve here, and are kept as they are.
namespace SecurityScope {

std::optional<QByteArray> makeBookmark(const QString& path);
std::optional<QString> resolveBookmark(const QByteArray& bookmark);

// True when access "started" (the path is readable); each true must be matched by a stop.
bool startAccess(const QString& path);
void stopAccess(const QString& path);

// Starts not yet matched by a stop, for checking that every start is balanced.
int openAccessCount(const QString& path);

}  // namespace SecurityScope
