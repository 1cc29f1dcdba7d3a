#pragma once

#include "Models/Branding/AgentProfile.h"
#include "Models/Branding/BrandingProfile.h"
#include "Models/Branding/BrokerageProfile.h"
#include "Models/Branding/ComplianceBody.h"
#include "Models/Branding/NationalBrand.h"
#include "Models/Branding/TeamProfile.h"
#include "Models/Branding/UserProfile.h"
#include "Models/Listing/Project.h"
#include "Models/Presets/Preset.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <chrono>
#include <optional>

class ProjectStore;

// Removes the brand assets (logos, photos, covers copied into the application folder) that no
// stored record names any more. Runs at launch and after a delete that may have dropped one.
class BrandAssetCleaner {
public:
    // An asset that no record names is kept this long after its last change, so a logo picked
    // in an editor that has not saved yet is not taken from under it.
    static constexpr std::chrono::seconds graceInterval{604800};

    explicit BrandAssetCleaner(ProjectStore& store);

    // Does nothing unless the store says it is safe: a record that did not load might name any
    // asset.
    void cleanUp();

    // Appends every file reference the value holds, at any depth, in field order.
    static void collectFileRefs(const FileRef& ref, QList<FileRef>& into);
    static void collectFileRefs(const LogoSet& logos, QList<FileRef>& into);
    static void collectFileRefs(const BrokerageProfile& brokerage, QList<FileRef>& into);
    static void collectFileRefs(const AgentProfile& agent, QList<FileRef>& into);
    static void collectFileRefs(const TeamProfile& team, QList<FileRef>& into);
    static void collectFileRefs(const NationalBrand& brand, QList<FileRef>& into);
    static void collectFileRefs(const ComplianceBody& body, QList<FileRef>& into);
    static void collectFileRefs(const BrandingProfile& profile, QList<FileRef>& into);
    static void collectFileRefs(const LegacyBranding& branding, QList<FileRef>& into);
    static void collectFileRefs(const UserProfile& profile, QList<FileRef>& into);
    static void collectFileRefs(const Preset& preset, QList<FileRef>& into);
    static void collectFileRefs(const ThumbnailConfig& config, QList<FileRef>& into);
    // Only the branding and the covers: media and source folders are the user's own files.
    static void collectFileRefs(const Project& project, QList<FileRef>& into);
    template <class T>
    static void collectFileRefs(const QList<T>& values, QList<FileRef>& into)
    {
        for (const T& value : values)
            collectFileRefs(value, into);
    }
    template <class T>
    static void collectFileRefs(const std::optional<T>& value, QList<FileRef>& into)
    {
        if (value)
            collectFileRefs(*value, into);
    }

    // Removes each entry directly inside folder whose name is not referenced and that has not
    // changed for longer than grace (a folder with its contents; a link, never what it points
    // to). Hidden entries stay; every failure is ignored.
    static void removeUnreferencedAssets(const QSet<QString>& referenced, const QString& folder,
                                         std::chrono::seconds grace, const QDateTime& now);

private:
    ProjectStore& m_store;
};
