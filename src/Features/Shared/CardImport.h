#pragma once

#include "Services/Library/ImportReport.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class ListingLibrary;
class ProjectStore;
class QWidget;

// Bringing a camera card into the library, as the listings column starts it: the column knows
// only this, and the application hands it the camera card's own flow. Main thread.
class CardImport : public QObject {
    Q_OBJECT
public:
    // Makes the import for the listings column `window`, which owns it and parents its dialogs.
    using Maker = std::function<CardImport*(ProjectStore& store, ListingLibrary& library, QWidget* window)>;

    using QObject::QObject;

    virtual void importFromCard() = 0;

signals:
    // One sentence for the "Import" alert.
    void message(const QString& text);
    void imported(const QList<ImportReport>& reports);
};
