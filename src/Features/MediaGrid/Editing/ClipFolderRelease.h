#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

class ProjectStore;
class UndoManager;

// A clip swapped back to its stills keeps its file until its window's history goes, so that
// undoing the swap brings back a clip that still plays. Then each clip folder is removed whose
// clip is not back in its listing, and only a folder "<imported media>/<listing>/<clip>" built
// from the ids, a real folder that lies canonically inside the imported-media root, holding the
// clip's file.
class ClipFolderRelease : public QObject {
    Q_OBJECT
public:
    // The one release of this history, made on first use; it goes with the history.
    static ClipFolderRelease& of(UndoManager& history, ProjectStore& store);

    ClipFolderRelease(ProjectStore& store, QObject* parent = nullptr);
    ~ClipFolderRelease() override;

    void defer(const QUuid& listingID, const QUuid& clipID, const QString& clipPath);
    // What is due now; the store must still know the listings, else nothing is removed.
    void releaseNow();

    // Removes the clip's own folder when it is one as above; answers whether it went.
    static bool removeClipFolder(const QUuid& listingID, const QUuid& clipID, const QString& clipPath);

private:
    struct Pending {
        QUuid listingID;
        QUuid clipID;
        QString path;
    };
    QPointer<ProjectStore> m_store;
    QList<Pending> m_pending;
};
