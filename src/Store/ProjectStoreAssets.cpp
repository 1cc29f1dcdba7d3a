#include "Store/ProjectStore.h"

#include "Platform/TextForms.h"
#include "Support/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <filesystem>
#include <system_error>

namespace {

std::filesystem::path nativePath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// The last path component of every text a stored record holds. Whatever else a record keeps
// a path in (a media item, a music track, a cover still), a brand asset it names stays.
void addStoredNames(const QJsonValue& value, QSet<QString>& names)
{
    if (value.isString()) {
        const QString name = QFileInfo(value.toString()).fileName();
        if (!name.isEmpty())
            names.insert(name);
    } else if (value.isArray()) {
        for (const QJsonValue& element : value.toArray())
            addStoredNames(element, names);
    } else if (value.isObject()) {
        for (const QJsonValue& member : value.toObject())
            addStoredNames(member, names);
    }
}

template <class T>
void addStoredNames(const QList<T>& records, QSet<QString>& names)
{
    for (const T& record : records)
        addStoredNames(toJson(record), names);
}

}  // namespace

// ---- File references that keep a brand asset ----

void ProjectStore::collectFileRefs(const FileRef& ref, QList<FileRef>& into)
{
    into.append(ref);
}

void ProjectStore::collectFileRefs(const LogoSet& logos, QList<FileRef>& into)
{
    collectFileRefs(logos.landscape, into);
    collectFileRefs(logos.square, into);
    collectFileRefs(logos.reversed, into);
}

void ProjectStore::collectFileRefs(const BrokerageProfile& brokerage, QList<FileRef>& into)
{
    collectFileRefs(brokerage.logoRef, into);
    collectFileRefs(brokerage.logos, into);
}

void ProjectStore::collectFileRefs(const AgentProfile& agent, QList<FileRef>& into)
{
    collectFileRefs(agent.agentPhotoRef, into);
}

void ProjectStore::collectFileRefs(const TeamProfile& team, QList<FileRef>& into)
{
    collectFileRefs(team.logoRef, into);
}

void ProjectStore::collectFileRefs(const NationalBrand& brand, QList<FileRef>& into)
{
    collectFileRefs(brand.logos, into);
}

void ProjectStore::collectFileRefs(const ComplianceBody&, QList<FileRef>&)
{
}

void ProjectStore::collectFileRefs(const BrandingProfile& profile, QList<FileRef>& into)
{
    collectFileRefs(profile.logoRef, into);
    collectFileRefs(profile.agentPhotoRef, into);
}

void ProjectStore::collectFileRefs(const LegacyBranding& branding, QList<FileRef>& into)
{
    collectFileRefs(branding.logoRef, into);
    collectFileRefs(branding.agentPhotoRef, into);
}

void ProjectStore::collectFileRefs(const UserProfile& profile, QList<FileRef>& into)
{
    collectFileRefs(profile.logoRef, into);
    collectFileRefs(profile.markRef, into);
}

void ProjectStore::collectFileRefs(const Preset&, QList<FileRef>&)
{
}

void ProjectStore::collectFileRefs(const ThumbnailConfig& config, QList<FileRef>& into)
{
    for (const ThumbnailHero& hero : config.heroes)
        if (const auto* external = std::get_if<ThumbnailHero::External>(&hero.source))
            collectFileRefs(external->ref, into);
}

void ProjectStore::collectFileRefs(const Project& project, QList<FileRef>& into)
{
    collectFileRefs(project.legacyBranding, into);
    collectFileRefs(project.thumbnailConfig, into);
}

// ---- Brand-asset cleanup ----

void ProjectStore::cleanUpBrandAssets()
{
    // A store that never loaded the files (the self-test store) knows of no reference at all,
    // so to it every asset would look abandoned.
    if (!m_brandCleanupSafe || m_isLoading)
        return;

    QList<FileRef> refs;
    collectFileRefs(m_brokerageProfiles, refs);
    collectFileRefs(m_agentProfiles, refs);
    collectFileRefs(m_teamProfiles, refs);
    collectFileRefs(m_nationalBrands, refs);
    collectFileRefs(m_complianceBodies, refs);
    collectFileRefs(m_legacyBrandingProfiles, refs);
    collectFileRefs(m_userProfile, refs);
    collectFileRefs(m_presets, refs);
    collectFileRefs(m_projects, refs);

    QSet<QString> referenced;
    for (const FileRef& ref : std::as_const(refs)) {
        // The file a bookmark follows may have been renamed; the name it was stored under is
        // kept as well.
        referenced.insert(QFileInfo(ref.url()).fileName());
        referenced.insert(QFileInfo(ref.path).fileName());
    }
    addStoredNames(m_projects, referenced);
    addStoredNames(m_brokerageProfiles, referenced);
    addStoredNames(m_agentProfiles, referenced);
    addStoredNames(m_teamProfiles, referenced);
    addStoredNames(m_nationalBrands, referenced);
    addStoredNames(m_complianceBodies, referenced);
    addStoredNames(m_presets, referenced);
    addStoredNames(m_buildBlueprints, referenced);
    addStoredNames(toJson(m_userProfile), referenced);
    referenced.remove(QString());

    removeUnreferencedAssets(referenced, AppPaths::brandAssets(), brandAssetGraceInterval, m_clock->now());
}

void ProjectStore::removeUnreferencedAssets(const QSet<QString>& referenced, const QString& folder,
                                            std::chrono::seconds grace, const QDateTime& now)
{
    const QDir dir(folder);
    if (!dir.exists())
        return;
    // Hidden entries are not listed; broken links are.
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        if (referenced.contains(entry.fileName()))
            continue;
        QDateTime modified = entry.lastModified();
        if (!modified.isValid())
            modified = now;
        if (modified.msecsTo(now) <= qint64(grace.count()) * 1000)
            continue;
        // Removes a link itself, never what it points to, so nothing outside the folder goes.
        std::error_code ignored;
        std::filesystem::remove_all(nativePath(entry.absoluteFilePath()), ignored);
    }
}

// ---- Copy resumption ----

QList<QUuid> ProjectStore::incompleteCopies(const QList<Project>& projects)
{
    QList<QUuid> ids;
    for (const Project& project : projects)
        if (project.folderRef && project.folderRef->bookmark && QFileInfo::exists(AppPaths::libraryMedia(project.id)))
            ids.append(project.id);
    return ids;
}

void ProjectStore::resumeIncompleteCopies()
{
    for (const QUuid& id : incompleteCopies(m_projects))
        restartLibraryCopy(id);
}

void ProjectStore::restartLibraryCopy(const QUuid& projectID)
{
    copyIntoLibrary(projectID);
}

// ---- Claiming a duplicate's media ----

int ProjectStore::claimContainerMedia(Project& duplicate, const QString& srcDir, const QString& dupDir)
{
    const QString prefix = QDir::cleanPath(srcDir) + u'/';
    int claimed = 0;
    for (ProjectPhoto& photo : duplicate.photos) {
        // Cleaned first, so a path that climbs out of the source folder is not taken for one in it.
        const QString source = QDir::cleanPath(photo.path);
        if (!source.startsWith(prefix))
            continue;
        const QString name = QFileInfo(source).fileName();
        if (name.isEmpty())
            continue;
        // Items in separate folders of the source may share a file name; a folder per item
        // keeps every claimed file the item's own.
        const QString folder = QDir(dupDir).filePath(TextForms::uuidText(photo.id));
        QDir().mkpath(folder);
        const QString destination = QDir(folder).filePath(name);

        std::error_code failed;
        std::filesystem::create_hard_link(nativePath(source), nativePath(destination), failed);
        if (failed) {
            std::error_code ignored;
            std::filesystem::copy_file(nativePath(source), nativePath(destination), ignored);
        }
        if (QFileInfo::exists(destination)) {
            photo.path = destination;
            ++claimed;
        }
    }
    return claimed;
}
