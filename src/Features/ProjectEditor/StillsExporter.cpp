/*
 * Runs an export of still photos from the folder choice to the closing message. The static
 * functions plan, count and copy by way of ClipPromoter and need no object; the object holds the
 * state of one run, its task and its progress dialog. exportStills gets a folder and passes it to
 * exportTo, which plans, asks about replacing, opens the dialog and starts the worker. The result
 * handler closes the dialog before it reveals the folder and emits the message. Picker, question
 * and revealer are held as functions, so each can be exchanged.
 */
#include "Features/ProjectEditor/StillsExporter.h"

#include "Features/Shared/ProgressRelay.h"
#include "Features/Shared/PlainAlert.h"
#include "Features/Shared/WorkProgress.h"
#include "Models/Listing/Project.h"
#include "Platform/FileViewer.h"
#include "Services/Composition/ClipPromotion/DisclosureNote.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>

#include <algorithm>

namespace {

QString pickFolder(QWidget* parent)
{
    QFileDialog dialog(parent, QStringLiteral("Choose a folder for this listing’s still photos."),
                       QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    // Set before the other properties, as Qt asks, because it decides which kind of dialog they
    // apply to.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Export Here"));
    // Without this exec() would block every window of the application, not just the parent.
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool askReplace(QWidget* parent, int count, const QString& folder)
{
    QMessageBox* box = PlainAlert::make(
        parent, QStringLiteral("Replace %1 file%2?").arg(count).arg(count == 1 ? QString() : QStringLiteral("s")),
        QStringLiteral("%1 of these photos already %2 in “%3”. Exporting replaces %4.")
            .arg(count)
            .arg(count == 1 ? QStringLiteral("is") : QStringLiteral("are"))
            .arg(QFileInfo(folder).fileName())
            .arg(count == 1 ? QStringLiteral("it") : QStringLiteral("them")),
        QMessageBox::Warning);
    QPushButton* replace = PlainAlert::addDestructiveChoice(*box, QStringLiteral("Replace"));
    // exec() deletes a box that deletes itself on close before it returns, so the answer is
    // taken while the box is still there.
    bool replacing = false;
    // Only a click on Replace sets the answer to true; closing the box any other way leaves it
    // false. The captured reference stays valid because exec() returns before this function does.
    QObject::connect(box, &QMessageBox::buttonClicked, box,
                     [replace, &replacing](QAbstractButton* clicked) { replacing = clicked == replace; });
    box->exec();
    return replacing;
}

}  // namespace

QList<StillsExporter::Copy> StillsExporter::plan(const QList<ProjectPhoto>& photos, const QString& listingName)
{
    return ClipPromoter::planStills(photos, listingName);
}

StillsExporter::Outcome StillsExporter::copy(const QList<Copy>& copies, const QString& listingName,
                                             const QString& folder, std::stop_token stop, const Progress& progress)
{
    return ClipPromoter::copyStills(copies, listingName, folder, stop, progress);
}

int StillsExporter::existing(const QList<Copy>& copies, const QString& folder)
{
    return ClipPromoter::existingStills(copies, folder);
}

// For example, 1 copied and 2 missing in a folder “Home” gives: Exported 1 photo to “Home” · 2
// couldn’t be read.
QString StillsExporter::exportMessage(int copied, int missing, const QString& folder, bool noteFailed)
{
    // The folder name is filled in last, so a “%1” or “%2” within it is left as written.
    QString text = QStringLiteral("Exported %1 photo%2 to “%3”")
                       .arg(copied)
                       .arg(copied == 1 ? QString() : QStringLiteral("s"))
                       .arg(QFileInfo(folder).fileName());
    if (missing > 0)
        text += QStringLiteral(" · %1 couldn’t be read").arg(missing);
    if (noteFailed)
        text += QStringLiteral(" · ") + DisclosureNote::failureText();
    return text;
}

StillsExporter::StillsExporter(QWidget* window, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_pickFolder(&pickFolder)
    , m_askReplace(&askReplace)
    , m_reveal([](const QString& folder) { FileViewer::reveal(folder); })
{
}

// The dialog is closed here too, because the handler that normally ends it belongs to this object.
StillsExporter::~StillsExporter()
{
    m_task.cancel();
    WorkProgress::end(m_progress);
}

void StillsExporter::exportStills(const Project& listing)
{
    if (isRunning())
        return;
    const QString folder = m_pickFolder(m_window);
    if (!folder.isEmpty())
        exportTo(listing.photos, listing.name, folder);
}

void StillsExporter::exportTo(const QList<ProjectPhoto>& photos, const QString& listingName, const QString& folder)
{
    // Tested here as well as in exportStills: this method can be called directly, and the folder
    // dialog runs an event loop in which another export may have started.
    if (isRunning())
        return;
    const QList<Copy> copies = plan(photos, listingName);
    // Counted before the progress dialog or the task exists, so a refusal leaves nothing to undo.
    // With no file to replace, no question is asked.
    const int replacing = existing(copies, folder);
    if (replacing > 0 && !m_askReplace(m_window, replacing, folder))
        return;

    auto* dialog = WorkProgress::open(m_window, QStringLiteral("Exporting photos…"), int(copies.size()));
    m_progress = dialog;
    // Follows this run's own dialog and turns null if it is destroyed, for instance with its
    // window; the progress and result handlers both rely on it.
    QPointer<QProgressDialog> guard(dialog);
    ProgressRelay relay(dialog, [guard](int done, int total) {
        WorkProgress::show(guard, QStringLiteral("Exporting %1 of %2 photos…").arg(done).arg(total), done, total);
    });
    // Holds its own copies and calls a static function, so the worker touches no member of the
    // exporter.
    const auto work = [copies, listingName, folder, relay](std::stop_token stop) {
        return StillsExporter::copy(copies, listingName, folder, stop, relay);
    };
    m_task = Tasks::shared().run(work, this, [this, guard, folder](const Outcome& outcome) {
        // A cancel that comes after the last file was copied shows only in the dialog, so the
        // dialog is asked too, before it is closed. A destroyed dialog also counts as cancelled.
        const bool cancelled = outcome.cancelled || !guard || guard->wasCanceled();
        WorkProgress::end(guard);
        m_progress = nullptr;
        // Copies already made stay, each whole; a stop is no result to tell, unless the
        // disclosure the copies need could not be written.
        if (cancelled && !outcome.noteFailed)
            return;
        // With nothing copied the folder is not revealed, but the message is still sent and reads
        // “Exported 0 photos”.
        if (outcome.copied > 0)
            m_reveal(folder);
        emit finished(exportMessage(outcome.copied, outcome.missing, folder, outcome.noteFailed));
    });
    // Cancel only asks the task to stop; closing up is left to the result handler above.
    connect(dialog, &QProgressDialog::canceled, this, [this] { m_task.cancel(); });
}
