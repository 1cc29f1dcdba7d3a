#pragma once

#include "Features/ProjectLibrary/NewListingSheet.h"
#include "Services/Library/ImportReport.h"

#include <QList>
#include <QObject>
#include <QProgressDialog>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <functional>

class ListingLibrary;
class ProjectStore;
class QWidget;

// Everything that brings media into the library from outside: drops, the new-listing sheet, and
// the one finish step that every import flow ends in.
class LibraryIntake : public QObject {
    Q_OBJECT
public:
    using FilePicker = std::function<QStringList(QWidget* parent, const QString& message)>;

    // `window` parents the sheets.
    LibraryIntake(ProjectStore& store, ListingLibrary& library, QWidget* window, QObject* parent = nullptr);
    ~LibraryIntake() override;

    // Drops from a file manager on the listings list: folders open the new-listing sheet, loose
    // files become a listing at once. DropSplit::of(urls).isEmpty() tells a drop to refuse.
    void addDropped(const QList<QUrl>& urls);
    // Drops on one listing's row: folders and files join that listing.
    void addDropped(const QList<QUrl>& urls, const QUuid& listingID);
    void newListing();
    void finish(const QList<ImportReport>& reports);

    // "Add Media Folder…" and "Add File(s)…" of a listing's menu.
    void addFolders(const QUuid& listingID);
    void addFiles(const QUuid& listingID);

    // The open panels, replaced in tests; the sheet's panel is the folder picker too.
    void setFolderPicker(FilePicker picker) { m_pickFolders = std::move(picker); }
    void setFilePicker(FilePicker picker) { m_pickFiles = std::move(picker); }

    // The new-listing sheet while it is open.
    NewListingSheet* sheet() const { return m_sheet; }
    // The progress of an import that is not the sheet's, while one runs; none once it has ended.
    QProgressDialog* progress() const;

signals:
    // One sentence for the "Import" alert.
    void message(const QString& text);
    void selectListing(const QUuid& id);

private:
    // The panel's choice for a listing that still exists; the wording names it.
    QStringList pickFor(const FilePicker& picker, const QString& wording, const QUuid& listingID) const;
    void openSheet(const QStringList& folders, const QStringList& scoped);
    void importLoose(const QStringList& files);
    void append(const QStringList& folders, const QStringList& files, const QUuid& listingID);
    void appended(const QList<ImportReport>& reports, const QUuid& listingID);
    QProgressDialog* startProgress(const QString& title, int total);
    void keep(const TaskHandle& handle);

    ProjectStore& m_store;
    ListingLibrary& m_library;
    QWidget* m_window;
    FilePicker m_pickFolders;
    FilePicker m_pickFiles;
    QPointer<NewListingSheet> m_sheet;
    QPointer<QProgressDialog> m_progress;
    QList<QPointer<QProgressDialog>> m_progresses;  // of every import still running
    QList<TaskHandle> m_running;  // stopped when the window's intake goes
};
