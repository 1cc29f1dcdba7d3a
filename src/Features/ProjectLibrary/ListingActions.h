#pragma once

#include "Models/Listing/Project.h"

#include <QDialog>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

class ListingOperations;
class ProjectStore;
class QMenu;
class QWidget;

// What the user can do to one listing from its row's menu: rename, duplicate, merge into
// another, add media, reveal its output folder, copy its address, delete. Every change goes
// through the store's services; the alerts that confirm them are held here while they are
// open, and whichever way an alert goes away its pending listing is forgotten.
class ListingActions : public QObject {
    Q_OBJECT
public:
    struct MergePair {
        Project source;  // folded in, then gone
        Project target;  // receives the media
    };
    enum class PickKind { folders, files };
    using Revealer = std::function<void(const QString& path)>;
    using Selection = std::function<std::optional<QUuid>()>;

    static inline const QString renameMessage =
        QStringLiteral("The display name only — the property address and output folder are unchanged.");

    // `window` parents the alerts and panels; `selection` tells which listing the window shows.
    ListingActions(ProjectStore& store, ListingOperations& operations, QWidget* window, Selection selection,
                   QObject* parent = nullptr);

    void setRevealer(Revealer revealer) { m_revealer = std::move(revealer); }

    // The row's context menu for this listing, parented to `parent`.
    QMenu* menuFor(const Project& project, QWidget* parent);

    void rename(const Project& project);
    void duplicate(const Project& project);
    // Every other listing, in the store's order.
    QList<Project> mergeTargets(const Project& project) const;
    void merge(const Project& source, const Project& target);
    QString mergeMessage() const;
    void remove(const Project& project);
    void addFolders(const Project& project);
    void addFiles(const Project& project);
    void revealOutput(const Project& project);
    void copyAddress(const Project& project);

    const std::optional<Project>& pendingRename() const { return m_pendingRename; }
    const QString& renameText() const { return m_renameText; }
    const std::optional<MergePair>& pendingMerge() const { return m_pendingMerge; }
    const std::optional<Project>& pendingDelete() const { return m_pendingDelete; }
    // The confirmation or rename alert open now, if any.
    QDialog* alert() const { return m_alert; }

signals:
    void selectListing(const std::optional<QUuid>& id);
    // One sentence for the window's "Import" alert.
    void message(const QString& text);
    // The menu asks to add folders or files to a listing; the intake's panel picks them.
    void addMediaRequested(ListingActions::PickKind kind, const QUuid& listingID);
    // "Export Archive…" and "Archive & Close": the window's archive actions carry them out.
    void exportArchiveRequested(const Project& project);
    void archiveAndCloseRequested(const Project& project);

private:

    ProjectStore& m_store;
    ListingOperations& m_operations;
    QWidget* m_window;
    Selection m_selection;
    Revealer m_revealer;
    std::optional<Project> m_pendingRename;
    QString m_renameText;
    std::optional<MergePair> m_pendingMerge;
    std::optional<Project> m_pendingDelete;
    QPointer<QDialog> m_alert;
};
