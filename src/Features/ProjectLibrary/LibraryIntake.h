#pragma once

#include "Services/Library/ImportReport.h"

#include <QList>
#include <QObject>
#include <QUrl>
#include <QUuid>

class ListingLibrary;
class ProjectStore;
class QWidget;

// Everything that brings media into the library from outside: drops, the new-listing sheet, and
// the one finish step that every import flow ends in.
class LibraryIntake : public QObject {
    Q_OBJECT
public:
    // `window` parents the sheets.
    LibraryIntake(ProjectStore& store, ListingLibrary& library, QWidget* window, QObject* parent = nullptr);

    // Drops from a file manager on the listings list: folders open the new-listing sheet, loose
    // files become a listing at once.
    void addDropped(const QList<QUrl>& urls);
    // Drops on one listing's row.
    void addDropped(const QList<QUrl>& urls, const QUuid& listingID);
    void newListing();
    void finish(const QList<ImportReport>& reports);

signals:
    // One sentence for the "Import" alert.
    void message(const QString& text);
    void selectListing(const QUuid& id);

private:
    ProjectStore& m_store;
    ListingLibrary& m_library;
    QWidget* m_window;
};
