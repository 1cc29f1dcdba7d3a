/*
 * Builds a listing's context menu and carries out its entries, either at once through the store's
 * services or by a signal that leaves the work to the window. Renaming, merging and deleting take
 * two steps: the method parks its listing in a pending member and opens a dialog without blocking,
 * then the dialog's finished handler acts on what was parked and clears it. The handlers read the
 * pending members, so these are set before the dialog opens. Duplicating, merging and deleting
 * also emit selectListing where the window's selection has to follow.
 */
#include "Features/ProjectLibrary/ListingActions.h"

#include "Features/Shared/ListingName.h"
#include "Features/Shared/PlainAlert.h"
#include "Platform/FileViewer.h"
#include "Services/Library/ListingOperations.h"
#include "Services/Listings/ListingOrganizer.h"
#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

QString quoted(const QString& name) { return u'\u201C' + name + u'\u201D'; }

}  // namespace

// The store and the operations are kept by reference, so both must outlive this object. remove()
// calls the selection without testing it first, so it must hold a function. The revealer starts as
// the platform's file viewer until setRevealer replaces it.
ListingActions::ListingActions(ProjectStore& store, ListingOperations& operations, QWidget* window,
                               Selection selection, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_operations(operations)
    , m_window(window)
    , m_selection(std::move(selection))
    , m_revealer([](const QString& path) { FileViewer::reveal(path); })
{
}

// Every entry captures its own copy of the listing, so it acts on the values the menu was opened
// with even if the store changes meanwhile. The handlers are tied to this object and cannot run
// once it is gone. The menu goes with its parent unless the caller deletes it sooner.
QMenu* ListingActions::menuFor(const Project& project, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->addAction(QStringLiteral("Rename…"), this, [this, project] { rename(project); });
    menu->addAction(QStringLiteral("Duplicate Listing"), this, [this, project] { duplicate(project); });
    // With fewer than two listings there is nothing to merge into, so the submenu is left out
    // instead of shown empty.
    if (m_store.projects().size() >= 2) {
        QMenu* into = menu->addMenu(QStringLiteral("Merge Into"));
        for (const Project& target : mergeTargets(project)) {
            // Ampersands doubled: a name is never read as a mnemonic.
            auto* entry = new QAction(into);
            // “Oak & Elm” is set as “Oak && Elm”, which the menu draws with one ampersand.
            entry->setText(QString(target.name).replace(u'&', QStringLiteral("&&")));
            connect(entry, &QAction::triggered, this, [this, project, target] { merge(project, target); });
            into->addAction(entry);
        }
    }
    menu->addSeparator();
    menu->addAction(QStringLiteral("Add Media Folder…"), this, [this, project] { addFolders(project); });
    menu->addAction(QStringLiteral("Add File(s)…"), this, [this, project] { addFiles(project); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Export Archive…"), this, [this, project] { emit exportArchiveRequested(project); });
    menu->addAction(QStringLiteral("Reveal Output Folder"), this, [this, project] { revealOutput(project); });
    menu->addAction(QStringLiteral("Copy Address"), this, [this, project] { copyAddress(project); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Archive && Close"), this, [this, project] { emit archiveAndCloseRequested(project); });
    menu->addAction(QStringLiteral("Delete Permanently…"), this, [this, project] { remove(project); });
    return menu;
}

// Returns as soon as the dialog is open; the organizer is called only from the finished handler,
// with the id kept in m_pendingRename. Each edit is mirrored into m_renameText, so the handler
// takes no text from the dialog.
void ListingActions::rename(const Project& project)
{
    m_renameText = project.name;
    m_pendingRename = project;
    auto* dialog = new QInputDialog(m_window);
    // The dialog deletes itself when closed, and m_alert, a QPointer, then turns null by itself.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setWindowTitle(QStringLiteral("Rename Listing"));
    dialog->setLabelText(renameMessage);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setTextValue(m_renameText);
    dialog->setOkButtonText(QStringLiteral("Rename"));
    dialog->setCancelButtonText(QStringLiteral("Cancel"));
    // QInputDialog has no accessor for its line edit, so the field is looked up among its
    // children.
    if (auto* field = dialog->findChild<QLineEdit*>()) {
        field->setPlaceholderText(QStringLiteral("Listing name"));
        field->setAccessibleName(QStringLiteral("Listing name"));
    }
    connect(dialog, &QInputDialog::textValueChanged, this, [this](const QString& text) { m_renameText = text; });
    connect(dialog, &QDialog::finished, this, [this](int result) {
        // Cancelling, or accepting a name that is empty once trimmed, leaves the listing as it
        // was; the pending listing is reset either way.
        const QString trimmed = ListingName::trimmed(m_renameText);
        if (result == QDialog::Accepted && m_pendingRename && !trimmed.isEmpty())
            ListingOrganizer(m_store).rename(m_pendingRename->id, trimmed);
        m_pendingRename.reset();
    });
    m_alert = dialog;
    dialog->open();
}

void ListingActions::duplicate(const Project& project)
{
    // Without a copy there is nothing to show, so the selection stays where it is.
    if (const std::optional<Project> copy = m_operations.duplicateProject(project.id))
        emit selectListing(copy->id);
}

QList<Project> ListingActions::mergeTargets(const Project& project) const
{
    QList<Project> out;
    // Compared by id, so another listing with the same name is still offered.
    for (const Project& other : m_store.projects())
        if (other.id != project.id)
            out.append(other);
    return out;
}

// Worded from the pending pair, so merge() stores that first; with nothing pending the text is
// empty.
QString ListingActions::mergeMessage() const
{
    if (!m_pendingMerge)
        return QString();
    const QString& source = m_pendingMerge->source.name;
    const QString& target = m_pendingMerge->target.name;
    // The arg call binds to the last literal only, so a “%1” inside either quoted name is left
    // alone. Both names go in by one call, which never looks for markers in the text it has just
    // inserted.
    return quoted(source) + QStringLiteral(" folds into ") + quoted(target) +
           QStringLiteral(" — its media joins the end of %1's grid with every edit intact, then %2 goes away. "
                          "This can't be undone.")
               .arg(target, source);
}

void ListingActions::merge(const Project& source, const Project& target)
{
    m_pendingMerge = MergePair{source, target};
    QMessageBox* box = PlainAlert::make(m_window, QStringLiteral("Merge listings?"), mergeMessage());
    QPushButton* confirm = PlainAlert::addDestructiveChoice(*box, QStringLiteral("Merge"), QStringLiteral("Cancel"));
    // The clicked button tells the choice: Cancel or Escape does not give the confirm button, so
    // nothing is merged.
    connect(box, &QDialog::finished, this, [this, box, confirm] {
        if (box->clickedButton() == confirm && m_pendingMerge) {
            // The target is the listing that remains, so it is selected, and only after the merge
            // has run.
            const QUuid target = m_pendingMerge->target.id;
            m_operations.mergeProject(m_pendingMerge->source.id, target);
            emit selectListing(target);
        }
        m_pendingMerge.reset();
    });
    m_alert = box;
    box->open();
}

void ListingActions::remove(const Project& project)
{
    m_pendingDelete = project;
    QMessageBox* box = PlainAlert::make(
        m_window, QStringLiteral("Delete this listing permanently?"),
        quoted(project.name) +
            QStringLiteral(" will be removed without saving a library. This can\u2019t be undone — to keep a "
                           "re-renderable copy, use \u201CArchive & Close\u201D instead."),
        QMessageBox::Warning);
    QPushButton* confirm =
        PlainAlert::addDestructiveChoice(*box, QStringLiteral("Delete Permanently"), QStringLiteral("Cancel"));
    connect(box, &QDialog::finished, this, [this, box, confirm] {
        if (box->clickedButton() == confirm && m_pendingDelete) {
            const QUuid id = m_pendingDelete->id;
            // The window is told to let go of the listing before it is deleted. With nothing
            // selected the optional is empty, never equals the id, and no signal is sent.
            if (m_selection() == id)
                emit selectListing(std::nullopt);
            m_operations.deleteProject(id);
        }
        m_pendingDelete.reset();
    });
    m_alert = box;
    box->open();
}

void ListingActions::addFolders(const Project& project)
{
    emit addMediaRequested(PickKind::folders, project.id);
}

void ListingActions::addFiles(const Project& project)
{
    emit addMediaRequested(PickKind::files, project.id);
}

void ListingActions::revealOutput(const Project& project)
{
    // Where the renders of this listing are written: by its address, "Untitled Listing" without one.
    const QString folder = AppPaths::outputFolder(project.address);
    // The folder is checked on each call and never created here; while it is missing the revealer
    // is not called.
    if (QFileInfo::exists(folder))
        m_revealer(folder);
    else
        emit message(QStringLiteral("No renders yet for ") + quoted(project.name) +
                     QStringLiteral(" — the output folder is created on first render."));
}

void ListingActions::copyAddress(const Project& project)
{
    // A listing without an address puts its name on the clipboard instead.
    QGuiApplication::clipboard()->setText(project.address.isEmpty() ? project.name : project.address);
}
