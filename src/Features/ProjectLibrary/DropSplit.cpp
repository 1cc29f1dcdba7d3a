#include "Features/ProjectLibrary/DropSplit.h"

#include <QDir>
#include <QFileInfo>

DropSplit DropSplit::of(const QList<QUrl>& urls)
{
    DropSplit split;
    for (const QUrl& url : urls) {
        const QString path = url.isLocalFile() ? QDir::cleanPath(url.toLocalFile()) : QString();
        // A link is taken for what it leads to; one that leads nowhere names nothing.
        const QFileInfo item(path);
        if (path.isEmpty() || !item.exists())
            ++split.ignored;
        else if (item.isDir())
            split.folders.append(path);
        else
            split.looseFiles.append(path);
    }
    return split;
}
