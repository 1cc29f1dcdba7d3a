#include "Platform/FileViewer.h"

#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace FileViewer {

void reveal(const QString& path, const QDBusConnection& bus)
{
    const QFileInfo item(path);
    if (bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        call << QStringList{QUrl::fromLocalFile(item.absoluteFilePath()).toString()} << QString();
        // Short: a desktop without a file manager service should not leave the user waiting.
        if (bus.call(call, QDBus::Block, 2000).type() == QDBusMessage::ReplyMessage)
            return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(item.absolutePath()));
}

}  // namespace FileViewer
