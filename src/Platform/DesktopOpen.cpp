#include "Platform/DesktopOpen.h"

#include <QFileInfo>
#include <QProcess>

namespace DesktopOpen {

bool open(const QString& path)
{
    if (path.isEmpty())
        return false;
    // An absolute path can never be read as an option of the opener.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {QFileInfo(path).absoluteFilePath()});
}

}  // namespace DesktopOpen
