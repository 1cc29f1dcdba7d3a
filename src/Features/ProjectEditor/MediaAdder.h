#pragma once

#include "Platform/Tasks.h"
#include "Services/Library/ImportAdmission.h"
#include "Services/Library/ImportReport.h"
#include "Support/ImageLoader.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <utility>

class ListingImporter;
class QWidget;

// The skipped counts of several imports merged: each key once, in the order first met.
using SkippedCounts = QList<std::pair<QString, int>>;
void mergeSkipped(SkippedCounts& into, const QMap<QString, int>& from);

// The "Media Added" text after adding media: the import's own summary when something was
// skipped or nothing was added, else "Added 3 items.".
QString addMediaMessage(int added, const SkippedCounts& skipped);

// Adds picked files and folders to the open listing. The folders are looked through and every
// file opened on a worker while a window-modal progress tells files done of total; Cancel stops
// that and the listing stays as it was. A file that cannot be read is left out and named. Files are added before folders, whatever order they were picked in.
class MediaAdder : public QObject {
    Q_OBJECT
public:
    using Picker = std::function<QStringList(QWidget* parent)>;

    // `window` parents the panel and the progress.
    MediaAdder(ListingImporter& importer, QWidget* window, QObject* parent = nullptr);
    ~MediaAdder() override;

    // The panel, replaced in tests.
    void setPicker(Picker picker) { m_pick = std::move(picker); }

    // Asks for files and folders, then adds them; a cancelled panel changes nothing.
    void addMedia(const QUuid& listingID);
    void add(const QStringList& chosen, const QUuid& listingID);

    bool isRunning() const { return m_task.isValid() && !m_task.isFinished(); }
    QProgressDialog* progress() const { return m_progress; }

signals:
    // Once per add that got past its panel and was not cancelled; the message is plain text.
    void finished(const QString& message);
    // Media joined the listing: its folders may have changed.
    void added(const QUuid& listingID);

private:
    void appendAll(const QStringList& files, const AdmittedScan& fileScan, const QStringList& folders,
                   const QList<AdmittedScan>& scans, const QUuid& listingID);

    ListingImporter& m_importer;
    QWidget* m_window;
    Picker m_pick;
    TaskHandle m_task;
    QPointer<QProgressDialog> m_progress;
};
