#pragma once

#include "Services/Library/ImportReport.h"

#include <QList>
#include <QObject>

class ListingLibrary;
class ProjectStore;
class QWidget;

// Bringing a camera card (or any folder of clips) into the library as new listings.
class CardImportFlow : public QObject {
    Q_OBJECT
public:
    CardImportFlow(ProjectStore& store, ListingLibrary& library, QWidget* window, QObject* parent = nullptr);

    void importFromCard();

signals:
    // One sentence for the "Import" alert.
    void message(const QString& text);
    void imported(const QList<ImportReport>& reports);

private:
    ProjectStore& m_store;
    ListingLibrary& m_library;
    QWidget* m_window;
};
