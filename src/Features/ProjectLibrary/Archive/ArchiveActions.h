#pragma once

#include "Features/ProjectLibrary/Archive/ArchiveBrowserSheet.h"
#include "Features/Shared/WorkProgress.h"
#include "Models/Listing/Project.h"
#include "Platform/Tasks.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class ListingLibrary;
class ProjectStore;
class QWidget;

// The archive actions of the listings column: "Export Archive…" and "Archive & Close" on a row,
// the archive browser, "Open Library File…" and the reopening of a bundle as a new listing.
// Bundles are written and read on workers; meanwhile a written listing shows busy in the list
// and a reopening shows its progress and can be stopped. Every outcome is one sentence for the
// window's "Import" alert. Main thread.
class ArchiveActions : public QObject {
    Q_OBJECT
public:
    // What asks the user, replaceable so that the flows run without a person at the screen.
    struct Choosers {
        // false for "Core", true for "Full — include finished videos", none for "Cancel".
        std::function<std::optional<bool>(const QString& listingName)> exportSize;
        // The bundle's path, its extension on and any replacement agreed; none when cancelled.
        std::function<std::optional<QString>(const QString& suggestedName)> saveBundle;
        std::function<std::optional<QString>()> openBundle;
        std::function<void(const QString& path)> reveal;
    };
    using Selection = std::function<std::optional<QUuid>()>;

    // `window` parents the alerts, panels and the browser; `selection` tells which listing the
    // window shows.
    ArchiveActions(ProjectStore& store, ListingLibrary& library, QWidget* window, Selection selection,
                   QObject* parent = nullptr);
    ~ArchiveActions() override;

    static Choosers standardChoosers(QWidget* window);
    void setChoosers(Choosers choosers) { m_choosers = std::move(choosers); }

    void exportArchive(const Project& project);
    void archiveAndClose(const Project& project);
    void showBrowser();
    void openLibrary();
    void reopen(const QString& bundle);

    // The archive browser while it is open.
    ArchiveBrowserSheet* browser() const { return m_browser; }
    // The listings whose bundle is being written now.
    const QSet<QUuid>& writing() const { return m_writing; }
    bool isReopening() const { return m_reopen.isValid(); }
    QProgressDialog* reopenProgress() const { return WorkProgress::hasEnded(m_progress) ? nullptr : m_progress.data(); }

signals:
    void selectListing(const std::optional<QUuid>& id);
    // A bundle came back as this new listing; the sentence about it follows at once.
    void reopened(const QUuid& id);
    void message(const QString& text);

private:
    void write(const Project& project, const QString& destination, bool includeOutputs,
               std::function<void(const Project&, int clips, const QStringList& missing)> succeeded,
               const QString& failurePrefix);
    void markWriting(const QUuid& id, bool writing);
    // The library copy clears the store's busy mark when it ends; a bundle still being written
    // keeps its listing busy.
    void keepWritingMarked();

    ProjectStore& m_store;
    ListingLibrary& m_library;
    QWidget* m_window;
    Selection m_selection;
    Choosers m_choosers;
    QSet<QUuid> m_writing;
    QHash<QUuid, int> m_writes;  // bundles being written per listing
    QList<TaskHandle> m_tasks;
    QPointer<ArchiveBrowserSheet> m_browser;
    TaskHandle m_reopen;
    QPointer<QProgressDialog> m_progress;
};
