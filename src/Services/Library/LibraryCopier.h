#pragma once

#include "Models/Listing/Project.h"
#include "Services/Library/LibraryCopy.h"
#include "Platform/Tasks.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

class ProjectStore;

// The library copy runs of listings' media: one background run per listing at a time, the
// listing repointed at its copies when a run ends, and the runs a quit cut short started again
// at launch. The store's copyingProjectIDs shows which listings are copying. Lives on the main
// thread beside the store, and must not outlive it.
class LibraryCopier : public QObject {
    Q_OBJECT

public:
    explicit LibraryCopier(ProjectStore& store, QObject* parent = nullptr);

    // Copies the listing's media into "ImportedMedia/<listing>/<item>/<file>" in the background,
    // one run per listing at a time; requests during a run make exactly one more run follow it.
    // Every item not yet in the library is tried; the copies that fail are told of (copyFailed)
    // for every item of the listing, or with `toldOf` only for those items: an add tells of its
    // own, not again of the items earlier runs have already told of.
    void copyIntoLibrary(const QUuid& projectID);
    void copyIntoLibrary(const QUuid& projectID, const QList<QUuid>& toldOf);
    // Removes folder once no item of the listing lies in it any more, checked as each of the
    // listing's runs ends: a merged listing's library folder, while the target still copies
    // the media it holds.
    void reclaimAfterCopy(const QUuid& projectID, const QString& folder);

    // Whether a copy run of the listing is under way now.
    bool isCopying(const QUuid& projectID) const { return m_copyTasks.contains(projectID); }

    // Starts again the copies of incompleteCopies(the store's listings).
    void resumeIncompleteCopies();
    // The listings whose library copy started and never finished: a bookmarked source folder
    // (a finished copy replaces it with the library folder, unbookmarked) and a library folder
    // already there (a copy that never started has none).
    static QList<QUuid> incompleteCopies(const QList<Project>& projects);

    // Still and video-frame heroes that name a path of the map name its new path instead;
    // external pictures, the headline, the switch and the pattern never change.
    // What the user is told of copies a run could not make into the listing's library folder:
    // the folder, each file and the reason, and what the user may do about it.
    static QString failureText(const QList<LibraryCopy::Failure>& failures, const QString& libraryFolder);

signals:
    // A run ended with items it could not copy; they keep using the files where they are.
    // The text is plain.
    void copyFailed(const QUuid& projectID, const QString& text);

public:
    static std::optional<ThumbnailConfig> retargetHeroes(const std::optional<ThumbnailConfig>& config,
                                                         const QHash<QString, QString>& pathMap);

private:
    // The end of every copy run, on the main thread, cancelled or not.
    void applyLibraryMedia(const QUuid& projectID, const QList<LibraryCopy::Item>& tried,
                           const QHash<QUuid, QString>& mapping, const QString& dir,
                           const QList<LibraryCopy::Failure>& failures);
    // Removes the folders waiting for the listing's copy that none of its items lies in any more.
    void reclaimUnused(const QUuid& projectID, const Project& listing);
    // A listing left the store.
    void forget(const QUuid& projectID);
    void markCopying(const QUuid& projectID, bool copying);

    ProjectStore& m_store;
    QHash<QUuid, TaskHandle> m_copyTasks;
    QSet<QUuid> m_pendingRecopy;
    QHash<QUuid, QSet<QString>> m_reclaimAfterCopy;
    // By listing: the items whose failed copy the next run that tries them tells of.
    QHash<QUuid, QSet<QUuid>> m_toTell;
};
