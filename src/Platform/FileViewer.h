#pragma once

#include <QDBusConnection>
#include <QString>
#include <QStringList>

// The desktop's file manager, for showing the user where something lies.
namespace FileViewer {

// Shows the item at path selected in its folder through the freedesktop FileManager1 service
// on the given bus; where no file manager answers there, opens the folder that holds it. Returns
// at once: the answer is awaited by the event loop. The item itself is never opened.
void reveal(const QString& path, const QDBusConnection& bus = QDBusConnection::sessionBus());
// The same for several items at once, all selected; the fallback opens the first one's folder.
void reveal(const QStringList& paths, const QDBusConnection& bus = QDBusConnection::sessionBus());

}  // namespace FileViewer
