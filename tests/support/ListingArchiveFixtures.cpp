/*
 * Runs a launched store for archive tests and handles bundle files on disk. BundleBuilder writes
 * through writeBundleFile(), which creates missing folders, and readObject() and filesBelow() read
 * back what is there.
 */
#include "support/ListingArchiveFixtures.h"

#include "Platform/Json.h"
#include "Platform/Tasks.h"
#include "Support/AppPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace ListingArchiveFixtures {

// The launch uses m_root and m_clock, so both must be declared before m_launched.
Home::Home()
    : m_launched(StoreFixtures::launch({AppPaths::applicationFolder(), &m_root.defaults(), m_clock}))
{
}

Home::~Home()
{
    // The library goes before the store, and tasks are waited out while m_root still exists.
    m_launched.library.reset();
    m_launched.store.reset();
    Tasks::shared().waitForAll();
}

QString writeBundleFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

QJsonObject readObject(const QString& path)
{
    // Text that does not parse gives an empty object.
    return QJsonDocument::fromJson(StoreFixtures::readFile(path)).object();
}

QStringList filesBelow(const QString& folder)
{
    QStringList out;
    // Hidden and system files are listed too, but empty folders do not show.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out.append(QDir(folder).relativeFilePath(it.next()));
    out.sort();
    return out;
}

QString BundleBuilder::file(const QString& relative, const QByteArray& bytes) const
{
    return writeBundleFile(QDir(m_path).filePath(relative), bytes);
}

void BundleBuilder::listing(const Project& project) const
{
    file(QStringLiteral("project.json"), Json::serialize(toJson(project)));
}

}  // namespace ListingArchiveFixtures
