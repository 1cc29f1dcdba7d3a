#pragma once

#include "Support/ListingArchiveShelf.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QLabel;
class QScrollArea;
class QPushButton;
class QStackedWidget;

// "Reopen Archived Listing": the bundles in the archive folder, newest first, each with a
// "Reopen" button and a menu. The folder is read once per showing, on a worker; a reading that
// ends after the sheet closed is dropped. Choosing "Reopen" or "Open a Library File…" closes the
// sheet before the window acts on it; revealing leaves it open. Main thread.
class ArchiveBrowserSheet : public QDialog {
    Q_OBJECT
public:
    using Revealer = std::function<void(const QString& path)>;

    // folder: the archive folder; displayPath: the same as the user reads it.
    ArchiveBrowserSheet(QString folder, const QString& displayPath, Revealer revealer, QWidget* parent = nullptr);

    const QList<ArchivedListing>& archives() const { return m_archives; }
    bool loaded() const { return m_loaded; }
    // The rows, one per archive, each with its "Reopen" button and menu.
    QWidget* list() const { return m_rows; }
    // "No Archived Listings", shown once the folder was read and holds none.
    QWidget* emptyState() const { return m_empty; }
    QPushButton* openOtherButton() const { return m_openOther; }
    QPushButton* showFolderButton() const { return m_showFolder; }
    QPushButton* doneButton() const { return m_done; }

    void done(int result) override;

signals:
    void reopenRequested(const QString& bundle);
    void openOtherRequested();

private:
    void fill(QList<ArchivedListing> archives);
    void reopen(const QString& bundle);
    void showMenu(const QString& bundle, const QPoint& at);

    QString m_folder;
    Revealer m_revealer;
    QList<ArchivedListing> m_archives;
    bool m_loaded = false;
    bool m_closed = false;
    QStackedWidget* m_stack;
    QScrollArea* m_scroll;
    QWidget* m_rows;
    QWidget* m_empty;
    QPushButton* m_openOther;
    QPushButton* m_showFolder;
    QPushButton* m_done;
};
