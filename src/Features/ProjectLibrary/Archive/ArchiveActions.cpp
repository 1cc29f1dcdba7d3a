/*
 * Carries each archive flow from the user's choices to the message that reports how it ended.
 * Exporting and archiving both go through write, which marks the listing busy, starts the worker
 * and calls back a closure supplied by the flow on success. The browser sheet and the file panel
 * both lead to reopen, which runs one import at a time and selects the listing that comes out of
 * it. The store's busy set is shared with the library's copier, so the class counts its own writes
 * and puts its marks back when that set changes.
 */
#include "Features/ProjectLibrary/Archive/ArchiveActions.h"

#include "Features/ProjectLibrary/Archive/ArchiveTexts.h"
#include "Features/ProjectLibrary/Archive/ArchiveWriter.h"
#include "Features/ProjectLibrary/Archive/BundlePanel.h"
#include "Platform/FileViewer.h"
#include "Services/Library/ListingArchiveTasks.h"
#include "Services/Library/ListingLibrary.h"
#include "Store/ProjectStore.h"
#include "Support/ListingArchiveFormat.h"
#include "Support/OutputSettings.h"

#include <QDir>
#include <QLabel>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

QString archiveNameQuoted(const QString& name) { return u'\u201C' + name + u'\u201D'; }

// Gives back a copy, which stays usable when the store's list changes later; none when no project
// has the id.
std::optional<Project> storedListing(const ProjectStore& store, const QUuid& id)
{
    const QList<Project>& projects = store.projects();
    const auto found = std::ranges::find(projects, id, &Project::id);
    if (found == projects.cend())
        return std::nullopt;
    return *found;
}

std::optional<bool> askExportSize(QWidget* window, const QString& name)
{
    QMessageBox box(window);
    // The text contains the listing's name, which automatic format detection could otherwise take
    // for markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(QStringLiteral("Export Archive"));
    box.setText(QStringLiteral("Export ") + archiveNameQuoted(name) + QStringLiteral(" as a library"));
    box.setInformativeText(
        QStringLiteral("Both keep your source media, cached AI clips, audio, and branding so the listing re-renders "
                       "later.\n\n• Core — smaller. Re-render to get the videos back (free when AI clips are cached).\n"
                       "• Full — also bundles the finished videos you\u2019ve already rendered (larger file)."));
    QPushButton* core = box.addButton(QStringLiteral("Core"), QMessageBox::AcceptRole);
    QPushButton* full = box.addButton(QStringLiteral("Full — include finished videos"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(core);
    // Escape and the window's close button count as Cancel through this, so dismissing the box
    // gives no value instead of false, which would mean Core.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == cancel)
        return std::nullopt;
    return box.clickedButton() == full;
}

}  // namespace

ArchiveActions::ArchiveActions(ProjectStore& store, ListingLibrary& library, QWidget* window, Selection selection,
                               QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_library(library)
    , m_window(window)
    , m_selection(std::move(selection))
    , m_choosers(standardChoosers(window))
{
    connect(&m_store, &ProjectStore::copyingProjectIDsChanged, this, &ArchiveActions::keepWritingMarked);
}

ArchiveActions::~ArchiveActions()
{
    // A bundle half written is removed by its own staging; a reopening stopped copies nothing in.
    for (TaskHandle& task : m_tasks)
        task.cancel();
    m_reopen.cancel();
}

ArchiveActions::Choosers ArchiveActions::standardChoosers(QWidget* window)
{
    Choosers choosers;
    choosers.exportSize = [window](const QString& name) { return askExportSize(window, name); };
    choosers.saveBundle = [window](const QString& suggested) { return BundlePanel::save(window, suggested); };
    choosers.openBundle = [window] { return BundlePanel::open(window); };
    choosers.reveal = [](const QString& path) { FileViewer::reveal(path); };
    return choosers;
}

void ArchiveActions::exportArchive(const Project& project)
{
    // Cancelling either question ends the export without a message, and nothing has been marked or
    // started by then.
    const std::optional<bool> full = m_choosers.exportSize(project.name);
    if (!full)
        return;
    const std::optional<QString> chosen =
        m_choosers.saveBundle(project.name + u'.' + ListingArchive::kExtension);
    if (!chosen || chosen->isEmpty())
        return;
    // The chooser can be replaced through setChoosers, so the extension is ensured here as well; a
    // path that already carries it comes back unchanged.
    const QString destination = ArchiveTexts::withBundleExtension(*chosen);
    write(project, destination, *full,
          [this](const Project& listing, int clips, const QStringList& missing) {
              emit message(ArchiveTexts::exported(listing.name, clips, missing));
          },
          QStringLiteral("Export failed: "));
}

void ArchiveActions::archiveAndClose(const Project& project)
{
    const QString folder = LibrarySettings::baseURL();
    const QString failed = QStringLiteral("Couldn\u2019t save the library: ");
    // The folder must be there before the worker writes into it. mkpath also returns true for a
    // folder that already exists, so the first archive and later ones take the same way.
    if (!QDir().mkpath(folder)) {
        emit message(failed + QStringLiteral("The folder \u201C") + QDir::toNativeSeparators(folder) +
                     QStringLiteral("\u201D could not be created."));
        return;
    }
    // An earlier archive of the same name is kept: the new bundle takes the next free number.
    const QString destination = ArchiveTexts::uniqueBundlePath(folder, project.name);
    // The listing is deleted only inside this success closure, so a failed or cancelled write
    // leaves it in place. The false argument leaves the finished videos out of the bundle.
    write(project, destination, false,
          [this](const Project& listing, int clips, const QStringList& missing) {
              // The listing may have gone meanwhile; then there is nothing to close.
              if (!storedListing(m_store, listing.id)) {
                  emit message(ArchiveTexts::saved(listing.name, LibrarySettings::displayPath(), clips, missing));
                  return;
              }
              // The selection is cleared before the deletion, so that the window is not left
              // showing a listing that is gone. Another listing selected meanwhile stays selected.
              if (m_selection() == listing.id)
                  emit selectListing(std::nullopt);
              m_library.operations().deleteProject(listing.id);
              emit message(ArchiveTexts::saved(listing.name, LibrarySettings::displayPath(), clips, missing));
          },
          failed);
}

void ArchiveActions::write(const Project& project, const QString& destination, bool includeOutputs,
                           std::function<void(const Project&, int, const QStringList&)> succeeded,
                           const QString& failurePrefix)
{
    // What the store holds now, not the menu's copy from when it opened.
    const Project listing = storedListing(m_store, project.id).value_or(project);
    // Marked before the worker starts, so the listing is already busy when the write begins; the
    // callback below takes the mark back.
    markWriting(listing.id, true);
    auto handle = std::make_shared<TaskHandle>();
    *handle = ArchiveWriter::start(
        listing, m_store, destination, includeOutputs, this,
        [this, listing, handle, succeeded = std::move(succeeded), failurePrefix](ArchiveWriter::Outcome outcome) {
            // Each completion clears out the handles that have ended, so the list does not grow
            // with every bundle. The destructor cancels what remains in it.
            m_tasks.removeIf([&](const TaskHandle& task) { return task.isFinished() || task.isCancelled(); });
            if (!outcome) {
                // Stopping a write is no failure to report, so it ends without a message.
                if (!outcome.error().isCancelled())
                    emit message(failurePrefix + outcome.error().description());
            } else {
                succeeded(listing, outcome->clipCount, outcome->missingSources);
            }
            // Comes after the success closure and on failure too, so that each count added by
            // write is taken back once. Left out on one path, the listing would stay busy.
            markWriting(listing.id, false);
        });
    m_tasks.append(*handle);
}

// Counts the writes per listing, since one listing can be written twice at once. With two exports
// the count goes 1, 2, then back to 1 when the first ends; the mark goes only at 0.
void ArchiveActions::markWriting(const QUuid& id, bool writing)
{
    // A listing without an entry starts at 0. The reference points into the hash, so it must not
    // be used after the remove below.
    int& count = m_writes[id];
    count += writing ? 1 : -1;
    if (count > 0) {
        m_writing.insert(id);
    } else {
        m_writes.remove(id);
        m_writing.remove(id);
    }
    // m_writing has to be up to date before the set goes back to the store, because the change can
    // call keepWritingMarked, which reads it. The set is edited as a copy, so the marks of other
    // listings are kept.
    QSet<QUuid> busy = m_store.copyingProjectIDs();
    if (m_writing.contains(id))
        busy.insert(id);
    else if (!m_library.copier().isCopying(id))
        busy.remove(id);
    m_store.setCopyingProjectIDs(std::move(busy));
}

void ArchiveActions::keepWritingMarked()
{
    // Setting the union can raise the store's signal again; on that second pass all marks are
    // present and the method returns here, which ends the recursion. With no write running the
    // test is true at once.
    const QSet<QUuid>& busy = m_store.copyingProjectIDs();
    if (std::ranges::all_of(m_writing, [&](const QUuid& id) { return busy.contains(id); }))
        return;
    m_store.setCopyingProjectIDs(busy | m_writing);
}

void ArchiveActions::showBrowser()
{
    // The pointer turns null when the closed sheet is deleted, so the next call builds a new
    // sheet, which reads the folder afresh.
    if (m_browser) {
        m_browser->raise();
        return;
    }
    auto* sheet = new ArchiveBrowserSheet(LibrarySettings::baseURL(), LibrarySettings::displayPath(),
                                          [this](const QString& path) { m_choosers.reveal(path); }, m_window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Queued, so that the sheet's click handler has returned before the progress dialog or the
    // file panel opens.
    connect(sheet, &ArchiveBrowserSheet::reopenRequested, this, &ArchiveActions::reopen, Qt::QueuedConnection);
    connect(sheet, &ArchiveBrowserSheet::openOtherRequested, this, &ArchiveActions::openLibrary, Qt::QueuedConnection);
    m_browser = sheet;
    sheet->open();
}

void ArchiveActions::openLibrary()
{
    if (const std::optional<QString> bundle = m_choosers.openBundle(); bundle && !bundle->isEmpty())
        reopen(*bundle);
}

void ArchiveActions::reopen(const QString& bundle)
{
    // A request made while a reopening runs is dropped; the handle stays valid until done replaces
    // it.
    if (m_reopen.isValid())
        return;
    auto* progress = new QProgressDialog(QStringLiteral("Reopening ") +
                                             archiveNameQuoted(QFileInfo(bundle).completeBaseName()) +
                                             QStringLiteral("…"),
                                         QStringLiteral("Cancel"), 0, 100, m_window);
    // The bundle's name is someone's text: shown as it is, never as markup.
    auto* label = new QLabel(progress->labelText());
    label->setTextFormat(Qt::PlainText);
    progress->setLabel(label);
    progress->setWindowTitle(QStringLiteral("Reopen Archived Listing"));
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(0);
    // Without these two the dialog would reset and hide itself at 100, before done has run. Its
    // end is left to WorkProgress::end.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    m_progress = progress;

    ListingArchiveTasks::ImportCallbacks callbacks;
    // A share outside 0 to 1 is clamped before it is turned into percent: 0.426 shows 43 and 1.2
    // shows 100. The dialog may be gone by then, hence the test of the pointer.
    callbacks.progress = [this](double share) {
        if (m_progress)
            WorkProgress::show(m_progress, m_progress->labelText(), int(std::lround(std::clamp(share, 0.0, 1.0) * 100)), 100);
    };
    callbacks.done = [this](std::expected<ListingArchiveImporter::Result, ListingArchiveError> outcome) {
        // Cleared before any signal goes out, so that isReopening is already false for the slots
        // and they can start another reopening.
        m_reopen = TaskHandle();
        WorkProgress::end(m_progress);
        if (!outcome) {
            if (!outcome.error().isCancelled())
                emit message(QStringLiteral("Couldn't open that library: ") + outcome.error().description());
            return;
        }
        const QUuid id = outcome->project.id;
        emit selectListing(id);
        emit reopened(id);
        emit message(ArchiveTexts::reopened(outcome->project.name, outcome->restoredClips));
        m_library.importer().applyOrientationDefault(id);
    };
    m_reopen = ListingArchiveTasks::startImport(bundle, m_store, this, std::move(callbacks));
    // Cancel stops the import through its handle; done passes over a cancelled outcome without a
    // message.
    connect(progress, &QProgressDialog::canceled, this, [this] { m_reopen.cancel(); });
    progress->show();
}
