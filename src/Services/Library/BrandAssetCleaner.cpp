/*
 * Gathers the file names that stored records still use, then deletes old entries of the brand
 * asset folder that are not among them. Names come from two passes: typed overloads collect file
 * references, and a walk through the records' JSON picks up names held in other fields. Matching
 * is by file name alone, without the folder. A name that is missed can cost the user a file, while
 * a surplus name only keeps one longer, so gathering leans towards too many.
 */
#include "Services/Library/BrandAssetCleaner.h"

#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"
#include "Support/NativePath.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <filesystem>
#include <system_error>

namespace {

// The last path component of every text a stored record holds. Whatever else a record keeps
// a path in (a media item, a music track, a cover still), a brand asset it names stays.
void addStoredNames(const QJsonValue& value, QSet<QString>& names)
{
    // Ordinary text is taken too: a tagline just adds a name that matches no file. Text ending in
    // a slash has no last component and is skipped.
    if (value.isString()) {
        const QString name = QFileInfo(value.toString()).fileName();
        if (!name.isEmpty())
            names.insert(name);
    } else if (value.isArray()) {
        for (const QJsonValue& element : value.toArray())
            addStoredNames(element, names);
    } else if (value.isObject()) {
        // Walks the values only; the member names are not counted.
        for (const QJsonValue& member : value.toObject())
            addStoredNames(member, names);
    }
}

// Works for a record type that has a toJson overload; the JSON is then walked to its full depth.
template <class T>
void addStoredNames(const QList<T>& records, QSet<QString>& names)
{
    for (const T& record : records)
        addStoredNames(toJson(record), names);
}

}  // namespace

BrandAssetCleaner::BrandAssetCleaner(ProjectStore& store)
    : m_store(store)
{
}

// ---- File references that keep a brand asset ----

void BrandAssetCleaner::collectFileRefs(const FileRef& ref, QList<FileRef>& into)
{
    // The other overloads end here or add nothing. Duplicates are kept, because the set built in
    // cleanUp folds them.
    into.append(ref);
}

void BrandAssetCleaner::collectFileRefs(const LogoSet& logos, QList<FileRef>& into)
{
    collectFileRefs(logos.landscape, into);
    collectFileRefs(logos.square, into);
    collectFileRefs(logos.reversed, into);
}

void BrandAssetCleaner::collectFileRefs(const BrokerageProfile& brokerage, QList<FileRef>& into)
{
    // The same call serves a plain and an optional field: overload resolution picks the version
    // that skips an absent value.
    collectFileRefs(brokerage.logoRef, into);
    collectFileRefs(brokerage.logos, into);
}

void BrandAssetCleaner::collectFileRefs(const AgentProfile& agent, QList<FileRef>& into)
{
    collectFileRefs(agent.agentPhotoRef, into);
}

void BrandAssetCleaner::collectFileRefs(const TeamProfile& team, QList<FileRef>& into)
{
    collectFileRefs(team.logoRef, into);
}

void BrandAssetCleaner::collectFileRefs(const NationalBrand& brand, QList<FileRef>& into)
{
    collectFileRefs(brand.logos, into);
}

// Adds no references, but the overload must exist for the list template to accept this type. Names
// in its JSON are still counted by cleanUp.
void BrandAssetCleaner::collectFileRefs(const ComplianceBody&, QList<FileRef>&)
{
}

void BrandAssetCleaner::collectFileRefs(const BrandingProfile& profile, QList<FileRef>& into)
{
    collectFileRefs(profile.logoRef, into);
    collectFileRefs(profile.agentPhotoRef, into);
}

void BrandAssetCleaner::collectFileRefs(const LegacyBranding& branding, QList<FileRef>& into)
{
    collectFileRefs(branding.logoRef, into);
    collectFileRefs(branding.agentPhotoRef, into);
}

void BrandAssetCleaner::collectFileRefs(const UserProfile& profile, QList<FileRef>& into)
{
    collectFileRefs(profile.logoRef, into);
    collectFileRefs(profile.markRef, into);
}

void BrandAssetCleaner::collectFileRefs(const Preset&, QList<FileRef>&)
{
}

void BrandAssetCleaner::collectFileRefs(const ThumbnailConfig& config, QList<FileRef>& into)
{
    // Only a hero with an external source carries a file reference; for other sources get_if
    // returns null.
    for (const ThumbnailHero& hero : config.heroes)
        if (const auto* external = std::get_if<ThumbnailHero::External>(&hero.source))
            collectFileRefs(external->ref, into);
}

void BrandAssetCleaner::collectFileRefs(const Project& project, QList<FileRef>& into)
{
    collectFileRefs(project.legacyBranding, into);
    collectFileRefs(project.thumbnailConfig, into);
}

// ---- Brand-asset cleanup ----

void BrandAssetCleaner::cleanUp()
{
    if (!m_store.brandCleanupSafe())
        return;

    // The order of the calls does not matter, as everything ends in one set. A new kind of record
    // that can name a brand asset has to be added to the gathering, or its files are removed once
    // the grace period is over.
    QList<FileRef> refs;
    collectFileRefs(m_store.brokerageProfiles(), refs);
    collectFileRefs(m_store.agentProfiles(), refs);
    collectFileRefs(m_store.teamProfiles(), refs);
    collectFileRefs(m_store.nationalBrands(), refs);
    collectFileRefs(m_store.complianceBodies(), refs);
    collectFileRefs(m_store.legacyBrandingProfiles(), refs);
    collectFileRefs(m_store.userProfile(), refs);
    collectFileRefs(m_store.presets(), refs);
    collectFileRefs(m_store.projects(), refs);

    QSet<QString> referenced;
    for (const FileRef& ref : std::as_const(refs)) {
        // The file a bookmark follows may have been renamed; the name it was stored under is
        // kept as well.
        referenced.insert(QFileInfo(ref.url()).fileName());
        referenced.insert(QFileInfo(ref.path).fileName());
    }
    addStoredNames(m_store.projects(), referenced);
    addStoredNames(m_store.brokerageProfiles(), referenced);
    addStoredNames(m_store.agentProfiles(), referenced);
    addStoredNames(m_store.teamProfiles(), referenced);
    addStoredNames(m_store.nationalBrands(), referenced);
    addStoredNames(m_store.complianceBodies(), referenced);
    addStoredNames(m_store.presets(), referenced);
    // Blueprints have no typed pass, so this walk is the one place where their names are gathered.
    addStoredNames(m_store.buildBlueprints(), referenced);
    addStoredNames(toJson(m_store.userProfile()), referenced);
    // References without a path leave an empty name, which matches no folder entry.
    referenced.remove(QString());

    // The time comes from the store's clock, so the age of an asset is measured against that
    // clock.
    removeUnreferencedAssets(referenced, AppPaths::brandAssets(), graceInterval, m_store.clock()->now());
}

void BrandAssetCleaner::removeUnreferencedAssets(const QSet<QString>& referenced, const QString& folder,
                                                 std::chrono::seconds grace, const QDateTime& now)
{
    const QDir dir(folder);
    if (!dir.exists())
        return;
    // Hidden entries are not listed; broken links are.
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        // The comparison is exact, including case. A folder that is named stays with all its
        // contents.
        if (referenced.contains(entry.fileName()))
            continue;
        QDateTime modified = entry.lastModified();
        // An entry whose time cannot be read counts as changed just now, so the grace period keeps
        // it.
        if (!modified.isValid())
            modified = now;
        // With the usual grace of 604800 seconds the limit is 604,800,000 ms: an entry exactly
        // that old stays, one a millisecond older goes. A time in the future gives a negative age
        // and stays too.
        if (modified.msecsTo(now) <= qint64(grace.count()) * 1000)
            continue;
        // Removes a link itself, never what it points to, so nothing outside the folder goes.
        std::error_code ignored;
        // This form reports failure through its argument instead of throwing, so one entry that
        // cannot be removed does not end the sweep.
        std::filesystem::remove_all(nativePath(entry.absoluteFilePath()), ignored);
    }
}
