#pragma once

#include "Models/Listing/Project.h"

#include <QString>
#include <QUuid>

#include <optional>

class BrandAssetCleaner;
class LibraryCopier;
class ProjectStore;

// The operations on whole listings that reach their files: deleting, duplicating and merging.
// Must not outlive the store or the services it was given.
class ListingOperations {
public:
    ListingOperations(ProjectStore& store, LibraryCopier& copier, BrandAssetCleaner& cleaner);

    // Also removes the library folders the listing leaves unused and the brand assets nothing
    // names any more; its copy and clip queue stop as the store announces its removal. The
    // user's own folders are never touched.
    void deleteProject(const QUuid& id);
    // The copy sits right below its source and owns copies of the source's library media.
    std::optional<Project> duplicateProject(const QUuid& id);
    // Moves the source's media, with their edits, to the end of the target and removes the
    // source; its library folder goes once the target's copy no longer needs it.
    void mergeProject(const QUuid& sourceID, const QUuid& targetID);

    // Gives a duplicated listing files of its own for the items that lie inside the source's
    // imported-media folder, each in "<dupDir>/<item id>/<file name>" (a hard link where the
    // volume allows, else a copy), so the duplicate outlives the source. Answers how many
    // items now point into dupDir; the others keep their paths.
    static int claimContainerMedia(Project& duplicate, const QString& srcDir, const QString& dupDir);

private:
    ProjectStore& m_store;
    LibraryCopier& m_copier;
    BrandAssetCleaner& m_cleaner;
};
