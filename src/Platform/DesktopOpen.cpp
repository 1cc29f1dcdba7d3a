#include "Platform/DesktopOpen.h"

#include "Platform/LimitedProcess.h"

#include <QFileInfo>
#include <QProcess>

namespace DesktopOpen {

bool open(const QString& path)
{
    if (path.isEmpty())
        return false;
    // Its copy of the program runs Qt's code until it execs, which needs the whole program.
    const auto held = LimitedProcess::holdChildStarts();
    // An absolute path can never be read as an option of the opener.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {QFileInfo(path).absoluteFilePath()});
}

}  // namespace DesktopOpen
