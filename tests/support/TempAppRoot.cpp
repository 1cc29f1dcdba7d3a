/*
 * Points the process-wide standard folders and settings at this object's own. Both are global, so
 * while two of these live the later one's hold, and the first to go resets them for both.
 */
#include "support/TempAppRoot.h"

#include "Platform/StandardFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempAppRoot::TempAppRoot()
    : m_defaults(Defaults::inMemory())
{
    StandardFolders::setRootForTesting(m_dir.path());
    Defaults::setStandard(m_defaults);
}

TempAppRoot::~TempAppRoot()
{
    // Runs before the members go, so the folder is no longer the root when it is deleted.
    StandardFolders::clearRootForTesting();
    Defaults::setStandard(Defaults::inMemory());
}

QString TempAppRoot::writeFile(const QString& relative, const QByteArray& bytes) const
{
    const QString path = m_dir.filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}
