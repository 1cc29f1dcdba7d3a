/*
 * Takes media from drops, pickers and the new-listing sheet and passes it to the library's
 * importer. Folders dropped on the list go through the sheet and loose files straight to the
 * importer, and both end in finish(), which selects the last listing made and sums up. Media for
 * an existing listing goes through append(), which scans on a worker, adds the results back in
 * this object's thread and ends in appended(). Imports can overlap, so running tasks and their
 * dialogs are kept in lists, which the destructor uses to cancel and close them.
 */
#include "Features/ProjectLibrary/LibraryIntake.h"

#include "Features/ProjectLibrary/DropSplit.h"
#include "Features/ProjectLibrary/OpenPanel.h"
#include "Features/Shared/ProgressRelay.h"
#include "Features/Shared/WorkProgress.h"
#include "Platform/SecurityScope.h"
#include "Services/Library/ImportAdmission.h"
#include "Services/Library/ListingEdits.h"
#include "Services/Library/ListingLibrary.h"
#include "Store/ProjectStore.h"
#include "Support/ImageLoader.h"

#include <QProgressDialog>
#include <QTimer>

namespace {

// Balances startAccess: the list holds just the folders for which that call succeeded.
void releaseAccess(const QStringList& scoped)
{
    for (const QString& folder : scoped)
        SecurityScope::stopAccess(folder);
}

// Photos and clips of every report, and the skipped counts merged by key.
std::pair<int, QMap<QString, int>> tally(const QList<ImportReport>& reports)
{
    // Reports without a listing count too. If two reports skipped 1 and 2 files under the same
    // key, the merged map holds 3 for it.
    int added = 0;
    QMap<QString, int> skipped;
    for (const ImportReport& report : reports) {
        added += report.photos + report.videos;
        for (auto it = report.skipped.cbegin(); it != report.skipped.cend(); ++it)
            skipped[it.key()] += it.value();
    }
    return {added, skipped};
}

QList<ImportRefusal> refusalsOf(const QList<ImportReport>& reports)
{
    QList<ImportRefusal> refused;
    for (const ImportReport& report : reports)
        refused.append(report.refused);
    return refused;
}

// Files done of total in the dialog, worded with two placeholders.
ProgressRelay showsProgress(QPointer<QProgressDialog> dialog, const QString& wording)
{
    // The dialog is held weakly, as progress can still arrive after it is gone. The count done
    // fills the lower placeholder: 3 of 10 reads "Adding 3 of 10 files…".
    return ProgressRelay(dialog, [dialog, wording](int done, int total) {
        WorkProgress::show(dialog, wording.arg(done).arg(total), done, total);
    });
}

}  // namespace

LibraryIntake::LibraryIntake(ProjectStore& store, ListingLibrary& library, QWidget* window, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_library(library)
    , m_window(window)
    , m_pickFolders(&OpenPanel::folders)
    , m_pickFiles(&OpenPanel::files)
{
    // The look that follows an import reads its clips again; one it could not read is told as
    // the import's own refusals are, so a portrait default skipped for a lost read is not silent.
    connect(&m_library.importer(), &ListingImporter::itemsUnread, this,
            [this](const QUuid& listingID, const QList<ImportRefusal>& unread) {
                // The listing may have been removed since the import, in which case the message
                // carries an empty name.
                const Project* listing = ListingEdits::find(m_store.projects(), listingID);
                const QString name = listing ? listing->name : QString();
                emit message(ImportReport::withRefusals(
                    QStringLiteral("Some media of “%1” could not be read after it was added.").arg(name), unread));
            });
}

LibraryIntake::~LibraryIntake()
{
    // Tasks are told to stop first, then the dialogs go. This runs in the destructor body because
    // the rejected handler needs this object's connections still in place.
    for (TaskHandle& running : m_running)
        running.cancel();
    // Closed as a cancel, so that the folders it was opened with are let go.
    if (m_sheet)
        m_sheet->done(QDialog::Rejected);
    delete m_sheet;
    for (const QPointer<QProgressDialog>& dialog : std::as_const(m_progresses))
        WorkProgress::end(dialog);
}

void LibraryIntake::addDropped(const QList<QUrl>& urls)
{
    const DropSplit split = DropSplit::of(urls);
    // A mixed drop takes both branches: the sheet opens without blocking, and the loose files
    // start importing beside it. A drop with nothing usable does nothing.
    if (!split.folders.isEmpty()) {
        QStringList scoped;
        // A folder whose access did not start is still offered to the sheet; it is just not
        // released later.
        for (const QString& folder : split.folders)
            if (SecurityScope::startAccess(folder))
                scoped.append(folder);
        openSheet(split.folders, scoped);
    }
    if (!split.looseFiles.isEmpty())
        importLoose(split.looseFiles);
}

void LibraryIntake::addDropped(const QList<QUrl>& urls, const QUuid& listingID)
{
    const DropSplit split = DropSplit::of(urls);
    if (!split.isEmpty())
        append(split.folders, split.looseFiles, listingID);
}

void LibraryIntake::newListing()
{
    openSheet({}, {});
}

void LibraryIntake::addFolders(const QUuid& listingID)
{
    const QStringList folders = pickFor(m_pickFolders, QStringLiteral("Add folder(s) of photos or clips to “%1”."), listingID);
    if (!folders.isEmpty())
        append(folders, {}, listingID);
}

void LibraryIntake::addFiles(const QUuid& listingID)
{
    const QStringList files = pickFor(m_pickFiles, QStringLiteral("Add individual photos or clips to “%1”."), listingID);
    if (!files.isEmpty())
        append({}, files, listingID);
}

QStringList LibraryIntake::pickFor(const FilePicker& picker, const QString& wording, const QUuid& listingID) const
{
    // The name is put into the wording before the panel runs, so the listing pointer is not used
    // after a panel that may have let the store change. A missing listing gives the same empty
    // list as no choice.
    const Project* listing = ListingEdits::find(m_store.projects(), listingID);
    return listing ? picker(m_window, wording.arg(listing->name)) : QStringList();
}

void LibraryIntake::finish(const QList<ImportReport>& reports)
{
    std::optional<QUuid> last;
    for (const ImportReport& report : reports) {
        // A report that made no listing is passed over for selection and orientation, but its
        // counts and refusals still reach the summary below.
        if (!report.projectID)
            continue;
        last = report.projectID;
        // Measured once this step has selected and summed up.
        QTimer::singleShot(0, &m_library.importer(),
                           [importer = &m_library.importer(), id = *report.projectID] { importer->applyOrientationDefault(id); });
    }
    if (last)
        emit selectListing(*last);
    // Every report is summed into one message, however many listings were made.
    const auto [added, skipped] = tally(reports);
    const QList<ImportRefusal> refused = refusalsOf(reports);
    // A clean import says nothing; one that left a file out (a pipe among the photos) names it.
    std::optional<QString> summary = ImportReport::describe(added, skipped);
    // Nothing to describe but something refused: the plain count becomes the sentence that the
    // refusals are attached to.
    if (!summary && !refused.isEmpty())
        summary = ImportReport::addedText(added);
    if (summary)
        emit message(ImportReport::withRefusals(*summary, refused));
}

void LibraryIntake::openSheet(const QStringList& folders, const QStringList& scoped)
{
    // A new opening always shows a new sheet; the one before lets its folders go.
    if (m_sheet)
        m_sheet->done(QDialog::Rejected);
    // Deleting alone would not emit rejected, so done() has to come first for the folders to be
    // released.
    delete m_sheet;
    auto* sheet = new NewListingSheet(m_store, m_library.importer(), folders, m_window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // The picker is copied into the sheet, so replacing it later affects the next sheet, not this
    // one.
    sheet->setFolderPicker([pick = m_pickFolders](QWidget* over) {
        return pick(over, QStringLiteral("Pick the shoot's media folder(s)."));
    });
    // Either ending lets the dropped folders go exactly once: before the summary on a create.
    connect(sheet, &NewListingSheet::created, this, [this, scoped](const QList<ImportReport>& reports) {
        releaseAccess(scoped);
        finish(reports);
    });
    connect(sheet, &QDialog::rejected, this, [scoped] { releaseAccess(scoped); });
    m_sheet = sheet;
    sheet->open();
}

void LibraryIntake::keep(const TaskHandle& handle)
{
    // Finished tasks are dropped whenever a new one is added, which keeps the list from growing
    // over a long session.
    m_running.removeIf([](const TaskHandle& running) { return running.isFinished(); });
    m_running.append(handle);
}

QProgressDialog* LibraryIntake::startProgress(const QString& title, int total)
{
    // An import begun while another runs gets a dialog of its own: each import ends its own, and
    // the earlier one's outcome still counts.
    m_progresses.removeAll(nullptr);
    auto* dialog = WorkProgress::open(m_window, title, total);
    // progress() follows the dialog opened last; the list keeps the earlier ones for the
    // destructor.
    m_progress = dialog;
    m_progresses.append(dialog);
    return dialog;
}

QProgressDialog* LibraryIntake::progress() const
{
    return WorkProgress::hasEnded(m_progress) ? nullptr : m_progress.data();
}

void LibraryIntake::importLoose(const QStringList& files)
{
    QPointer<QProgressDialog> dialog = startProgress(QStringLiteral("Adding files…"), int(files.size()));
    // The callback is not tied to this object's lifetime, so it checks a weak pointer. The dialog
    // is ended even when the intake has gone.
    QPointer<LibraryIntake> self(this);
    TaskHandle handle = m_library.importer().importLooseFiles(
        files,
        [self, dialog](ImportReport report) {
            // Asked before the dialog is ended, so that ending it cannot affect the answer. Here a
            // dialog that has vanished does not count as a cancel, and the report is still told.
            const bool cancelled = dialog && dialog->wasCanceled();
            WorkProgress::end(dialog);
            // A cancelled copy made nothing and is no failure: nothing to tell.
            if (self && !cancelled)
                self->finish({report});
        },
        showsProgress(dialog, QStringLiteral("Adding %1 of %2 files…")));
    if (dialog && handle.isValid()) {
        keep(handle);
        connect(dialog, &QProgressDialog::canceled, this, [handle]() mutable { handle.cancel(); });
    }
}

void LibraryIntake::append(const QStringList& folders, const QStringList& files, const QUuid& listingID)
{
    // How many files there are is not known until the folders are scanned, hence a total of 0.
    QPointer<QProgressDialog> dialog = startProgress(QStringLiteral("Adding media…"), 0);
    struct Opened {
        QList<AdmittedScan> folders;
        AdmittedScan files;
        // Stays false on each early return, so the completion can tell a stopped scan from one
        // that found nothing.
        bool complete = false;
    };
    TaskHandle handle = Tasks::shared().run(
        [folders, files, looked = showsProgress(dialog, QStringLiteral("Looking at %1 of %2 files…")),
         opened = showsProgress(dialog, QStringLiteral("Opening %1 of %2 files…"))](std::stop_token stop) {
            Opened result;
            QList<ImageLoader::ScanResult> scans = ImageLoader::scanFolders(folders, stop, looked);
            // The completion pairs folders and scans by index, so a short list of scans must not
            // get through.
            if (stop.stop_requested() || scans.size() != folders.size())
                return result;
            // The picked files go last, as they are added last.
            scans.append(ImageLoader::scanFiles(files));
            QList<AdmittedScan> admitted = ImportAdmission::admit(scans, stop, opened);
            if (stop.stop_requested())
                return result;
            // Relies on one admitted entry per scan, in the same order. Two folders give three
            // scans, and taking the last off leaves two entries that match the two folders. The
            // files' scan is appended even when no files were picked, so there is an entry to
            // take.
            result.files = admitted.takeLast();
            result.folders = std::move(admitted);
            result.complete = true;
            return result;
        },
        this,
        [this, dialog, folders, files, listingID](const Opened& opened) {
            // Unlike in importLoose, nothing has been added yet at this point, and a dialog that
            // is gone counts as a cancel: the scan is dropped and the listing stays as it was.
            const bool cancelled = !dialog || dialog->wasCanceled();
            WorkProgress::end(dialog);
            if (cancelled || !opened.complete)
                return;
            QList<ImportReport> reports;
            for (qsizetype i = 0; i < folders.size(); ++i)
                reports.append(m_library.importer().appendFolder(folders[i], opened.folders[i], listingID));
            // Without picked files this call is left out, so no empty report joins the summary.
            if (!files.isEmpty())
                reports.append(m_library.importer().appendFiles(opened.files, listingID));
            appended(reports, listingID);
        });
    keep(handle);
    connect(dialog, &QProgressDialog::canceled, this, [handle]() mutable { handle.cancel(); });
}

void LibraryIntake::appended(const QList<ImportReport>& reports, const QUuid& listingID)
{
    const auto [added, skipped] = tally(reports);
    std::optional<QString> text = ImportReport::describe(added, skipped);
    // Unlike finish(), this says something even after a clean import, since no new listing appears
    // to show the result. One item reads "Added 1 item", none reads "Added 0 items".
    if (!text) {
        const Project* listing = ListingEdits::find(m_store.projects(), listingID);
        text = QStringLiteral("Added %1 item%2 to “%3”.")
                   .arg(added)
                   .arg(added == 1 ? QString() : QStringLiteral("s"))
                   .arg(listing ? listing->name : QString());
    }
    emit message(ImportReport::withRefusals(*text, refusalsOf(reports)));
}
