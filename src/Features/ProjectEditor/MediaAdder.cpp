/*
 * Takes picked paths through a worker and into the listing. add splits them into files and
 * folders, the worker scans and opens them, and the completion step hands the results to
 * appendAll, which calls the importer and merges its reports into one message. A single task
 * handle and progress dialog serve the whole run, so a second add is refused while one is going.
 */
#include "Features/ProjectEditor/MediaAdder.h"

#include "Features/ProjectEditor/MediaPicker.h"
#include "Features/Shared/ProgressRelay.h"
#include "Features/Shared/WorkProgress.h"
#include "Services/Library/ListingImporter.h"

#include <QFileInfo>

void mergeSkipped(SkippedCounts& into, const QMap<QString, int>& from)
{
    for (auto it = from.cbegin(); it != from.cend(); ++it) {
        // Merging a: 1, b: 3 into a: 2 gives a: 3, b: 3. The linear search keeps the order in
        // which keys were first met, which a map would lose.
        const auto found = std::ranges::find(into, it.key(), &std::pair<QString, int>::first);
        if (found == into.end())
            into.append({it.key(), it.value()});
        else
            found->second += it.value();
    }
}

QString addMediaMessage(int added, const SkippedCounts& skipped)
{
    if (const std::optional<QString> summary = ImportReport::describe(added, skipped))
        return *summary;
    return QStringLiteral("Added %1 item%2.").arg(added).arg(added == 1 ? QString() : QStringLiteral("s"));
}

MediaAdder::MediaAdder(ListingImporter& importer, QWidget* window, QObject* parent)
    : QObject(parent)
    , m_importer(importer)
    , m_window(window)
    , m_pick(&MediaPicker::pick)
{
}

MediaAdder::~MediaAdder()
{
    // The dialog belongs to the window, not to this object, so it has to be closed here.
    m_task.cancel();
    WorkProgress::end(m_progress);
}

void MediaAdder::addMedia(const QUuid& listingID)
{
    // One add at a time: a pick made while one runs would be dropped after the user made it.
    if (isRunning())
        return;
    const QStringList chosen = m_pick(m_window);
    if (!chosen.isEmpty())
        add(chosen, listingID);
}

void MediaAdder::add(const QStringList& chosen, const QUuid& listingID)
{
    // Checked again because add can be called directly, and the panel may have run an event loop
    // since addMedia looked.
    if (chosen.isEmpty() || isRunning())
        return;
    QStringList files;
    QStringList folders;
    for (const QString& path : chosen)
        (QFileInfo(path).isDir() ? folders : files).append(path);

    // Even picked files are opened on the worker: what cannot be read is left out and named.
    auto* dialog = WorkProgress::open(m_window, QStringLiteral("Adding media…"), 0);
    m_progress = dialog;
    // The dialog can be destroyed while work is still under way; the guard then turns null instead
    // of dangling.
    QPointer<QProgressDialog> guard(dialog);
    const auto relay = [guard](const QString& wording) {
        return ProgressRelay(guard, [guard, wording](int done, int total) {
            WorkProgress::show(guard, wording.arg(done).arg(total), done, total);
        });
    };
    struct Opened {
        QList<AdmittedScan> folders;
        AdmittedScan files;
        bool complete = false;
    };
    m_task = Tasks::shared().run(
        [files, folders, looked = relay(QStringLiteral("Looking at %1 of %2 files…")),
         opened = relay(QStringLiteral("Opening %1 of %2 files…"))](std::stop_token stop) {
            Opened result;
            QList<ImageLoader::ScanResult> scans = ImageLoader::scanFolders(folders, stop, looked);
            // Folders and scans are paired by index later on, so a short list of scans cannot be
            // used.
            if (stop.stop_requested() || scans.size() != folders.size())
                return result;
            // The loose files' scan goes first even when there are none, so that takeFirst below
            // removes exactly that entry and leaves the rest lined up with folders.
            scans.prepend(ImageLoader::scanFiles(files));
            QList<AdmittedScan> admitted = ImportAdmission::admit(scans, stop, opened);
            if (stop.stop_requested())
                return result;
            result.files = admitted.takeFirst();
            result.folders = std::move(admitted);
            result.complete = true;
            return result;
        },
        this,
        [this, guard, files, folders, listingID](const Opened& opened) {
            // Cancel may come after the worker has finished, so completeness alone is not enough;
            // a dialog that has vanished counts as cancelled too.
            const bool cancelled = !guard || guard->wasCanceled() || m_task.isCancelled();
            WorkProgress::end(guard);
            m_progress = nullptr;
            // A cancelled add makes nothing: not even the loose files picked with the folders.
            if (cancelled || !opened.complete)
                return;
            appendAll(files, opened.files, folders, opened.folders, listingID);
        });
    connect(dialog, &QProgressDialog::canceled, this, [this] { m_task.cancel(); });
}

void MediaAdder::appendAll(const QStringList& files, const AdmittedScan& fileScan, const QStringList& folders,
                           const QList<AdmittedScan>& scans, const QUuid& listingID)
{
    int count = 0;
    SkippedCounts skipped;
    QList<ImportRefusal> refused;
    const auto merge = [&](const ImportReport& report) {
        count += report.photos + report.videos;
        mergeSkipped(skipped, report.skipped);
        refused.append(report.refused);
    };
    if (!files.isEmpty())
        merge(m_importer.appendFiles(fileScan, listingID));
    // Each folder is its own import with its own report; merge adds up the counts and collects the
    // refusals.
    for (qsizetype i = 0; i < folders.size(); ++i)
        merge(m_importer.appendFolder(folders[i], scans[i], listingID));
    // Both signals go out even if nothing was imported, with added ahead of the message.
    emit added(listingID);
    emit finished(ImportReport::withRefusals(addMediaMessage(count, skipped), refused));
}
