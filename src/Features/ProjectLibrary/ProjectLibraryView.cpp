/*
 * Builds the listings column and joins its parts by signals. Menu entries, header clicks, dropped
 * URLs, row menus and CommandBus commands go in to m_intake, m_archive, m_actions or m_cardImport.
 * What comes back is a listing to select, through select(), or a sentence, through showMessage().
 * One alert box serves all sentences: while it is open, a new one replaces its text and buttons.
 * m_justOpened links the archive flow to that box, since the buttons are chosen from it whenever a
 * message is shown.
 */
#include "Features/ProjectLibrary/ProjectLibraryView.h"

#include "Features/Shell/AppCommands.h"
#include "Features/Shell/CommandBus.h"
#include "Features/ProjectLibrary/Archive/ArchiveActions.h"
#include "Features/ProjectLibrary/LibraryGlyph.h"
#include "Features/ProjectLibrary/LibraryIntake.h"
#include "Features/ProjectLibrary/ListingActions.h"
#include "Features/ProjectLibrary/ListingList.h"
#include "Features/Shared/PlainAlert.h"
#include "Services/Library/ListingLibrary.h"
#include "Store/ProjectStore.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>
#include <QVBoxLayout>

// The initialisers follow the header's member order, so m_list exists before the helpers are made.
// The helpers get selectedListing() as a callback and so ask for the selection when they need it,
// not a copy from construction. The list and the two buttons start without a parent; installing
// the layouts on this widget gives them one.
ProjectLibraryView::ProjectLibraryView(ProjectStore& store, ListingLibrary& library,
                                       const CardImport::Maker& makeCardImport, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_list(new ListingList(store))
    , m_intake(new LibraryIntake(store, library, this, this))
    , m_cardImport(makeCardImport ? makeCardImport(store, library, this) : nullptr)
    , m_actions(new ListingActions(store, library.operations(), this, [this] { return selectedListing(); }, this))
    , m_archive(new ArchiveActions(store, library, this, [this] { return selectedListing(); }, this))
    , m_addButton(new QToolButton)
    , m_newListingButton(new QToolButton)
{
    const QColor ink = palette().color(QPalette::WindowText);
    auto* addMenu = new QMenu(m_addButton);
    addMenu->addAction(LibraryGlyph::icon(LibraryGlyph::Kind::plus, ink), QStringLiteral("New Listing from Folder…"),
                       m_intake, &LibraryIntake::newListing);
    // The File menu's command, posted: its one shortcut stays on the menu bar.
    addMenu->addAction(LibraryGlyph::icon(LibraryGlyph::Kind::archiveBox, ink), QStringLiteral("Reopen Archived Listing…"),
                       this, [] { CommandBus::shared().post(CommandName::reopenArchive); });
    addMenu->addAction(QStringLiteral("Open Library File…"), m_archive, &ArchiveActions::openLibrary);
    m_addButton->setText(QStringLiteral("Add"));
    m_addButton->setIcon(LibraryGlyph::icon(LibraryGlyph::Kind::plus, ink, 12));
    m_addButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // With InstantPopup a press opens the menu at once, which is why no clicked handler is
    // connected for this button.
    m_addButton->setPopupMode(QToolButton::InstantPopup);
    m_addButton->setAutoRaise(true);
    m_addButton->setMenu(addMenu);

    m_newListingButton->setIcon(LibraryGlyph::icon(LibraryGlyph::Kind::plusCircle, ink));
    m_newListingButton->setAutoRaise(true);
    m_newListingButton->setAccessibleName(QStringLiteral("New Listing from Folder…"));
    m_newListingButton->setToolTip(QStringLiteral("New listing from a folder"));
    connect(m_newListingButton, &QToolButton::clicked, m_intake, &LibraryIntake::newListing);

    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(8, 0, 8, 0);
    toolbar->addStretch(1);
    toolbar->addWidget(m_addButton);

    auto* title = new QLabel(QStringLiteral("Listings"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 0, 8, 0);
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(m_newListingButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(4);
    layout->addLayout(toolbar);
    layout->addLayout(header);
    layout->addWidget(m_list, 1);

    // A pick in the list is announced directly: the list already shows it, so it need not pass
    // through select().
    connect(m_list, &ListingList::selectionPicked, this, &ProjectLibraryView::selectionChanged);
    connect(m_list, &ListingList::urlsDropped, m_intake, qOverload<const QList<QUrl>&>(&LibraryIntake::addDropped));
    connect(m_list, &ListingList::menuRequested, this, [this](const Project& project, const QPoint& at) {
        QMenu* menu = m_actions->menuFor(project, this);
        // popup() returns at once, so the menu must outlive this handler; the attribute deletes it
        // when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(at);
    });
    connect(m_actions, &ListingActions::selectListing, this, &ProjectLibraryView::select);
    connect(m_actions, &ListingActions::message, this, &ProjectLibraryView::showMessage);
    connect(m_actions, &ListingActions::addMediaRequested, m_intake,
            [this](ListingActions::PickKind kind, const QUuid& id) {
                if (kind == ListingActions::PickKind::folders)
                    m_intake->addFolders(id);
                else
                    m_intake->addFiles(id);
            });
    connect(m_actions, &ListingActions::exportArchiveRequested, m_archive, &ArchiveActions::exportArchive);
    connect(m_actions, &ListingActions::archiveAndCloseRequested, m_archive, &ArchiveActions::archiveAndClose);
    connect(m_archive, &ArchiveActions::selectListing, this, &ProjectLibraryView::select);
    // Storing the id changes no open alert by itself. The "Render Now" offer appears with the next
    // showMessage(), so the id has to be set before the sentence that goes with it.
    connect(m_archive, &ArchiveActions::reopened, this, [this](const QUuid& id) { m_justOpened = id; });
    connect(m_archive, &ArchiveActions::message, this, &ProjectLibraryView::showMessage);
    connect(m_intake, &LibraryIntake::selectListing, this, &ProjectLibraryView::select);
    connect(m_intake, &LibraryIntake::message, this, &ProjectLibraryView::showMessage);
    // The pointer is null when no maker was given, and then there is nothing to connect.
    if (m_cardImport) {
        connect(m_cardImport, &CardImport::message, this, &ProjectLibraryView::showMessage);
        // A finished card import ends in the intake's own finish step, so its outcome is reported
        // through the intake's signals.
        connect(m_cardImport, &CardImport::imported, m_intake, &LibraryIntake::finish);
    }
    connect(&CommandBus::shared(), &CommandBus::posted, this, &ProjectLibraryView::onCommand);
}

const std::optional<QUuid>& ProjectLibraryView::selectedListing() const { return m_list->selectedListing(); }

void ProjectLibraryView::setSelectedListing(const std::optional<QUuid>& id) { m_list->setSelectedListing(id); }

// For selections made by a flow rather than by a click: the list is updated first, so a receiver
// of selectionChanged that asks selectedListing() sees the new listing.
void ProjectLibraryView::select(const std::optional<QUuid>& id)
{
    m_list->setSelectedListing(id);
    emit selectionChanged(id);
}

// Names not handled here fall through without effect, as the bus carries commands for other
// receivers too.
void ProjectLibraryView::onCommand(const QString& name)
{
    if (name == CommandName::newListing)
        m_intake->newListing();
    else if (name == CommandName::reopenArchive)
        m_archive->showBrowser();
    else if (name == CommandName::importCard && m_cardImport)
        m_cardImport->importFromCard();
}

void ProjectLibraryView::showMessage(const QString& text)
{
    m_importMessage = text;
    // The pointer is a QPointer, so it also reads null once a box has been destroyed. The buttons
    // are refilled along with the text because m_justOpened may have changed since the box opened.
    if (m_messageAlert) {
        m_messageAlert->setText(text);
        fillAlertButtons(*m_messageAlert);
        return;
    }
    QMessageBox* box = PlainAlert::make(this, QStringLiteral("Import"), text);
    fillAlertButtons(*box);
    connect(box, &QDialog::finished, this, [this, box] {
        // With a reopened listing waiting, the buttons are "Render Now" and "Later": either ends the offer.
        if (QAbstractButton* clicked = box->clickedButton(); clicked && m_justOpened) {
            // Copied out before the reset, which destroys the stored id that the command below
            // still carries.
            const QUuid listing = *m_justOpened;
            m_justOpened.reset();
            if (box->buttonRole(clicked) == QMessageBox::AcceptRole)
                CommandBus::shared().post(CommandName::openRenderSheet, QVariant::fromValue(listing));
        }
        m_importMessage.reset();
        // The box lingers until its deletion; a sentence arriving meanwhile needs a new alert.
        if (m_messageAlert == box)
            m_messageAlert = nullptr;
    });
    m_messageAlert = box;
    // open() does not wait for an answer; everything that follows the click happens in the
    // finished handler above.
    box->open();
}

void ProjectLibraryView::fillAlertButtons(QMessageBox& box)
{
    // buttons() returns a list of its own, so removing from the box does not disturb the loop.
    // removeButton() only detaches a button, hence the separate deleteLater().
    for (QAbstractButton* button : box.buttons()) {
        box.removeButton(button);
        button->deleteLater();
    }
    if (m_justOpened) {
        box.addButton(QStringLiteral("Render Now"), QMessageBox::AcceptRole);
        box.addButton(QStringLiteral("Later"), QMessageBox::RejectRole);
    } else {
        // "OK" has the reject role, so the finished handler, which posts the render command for
        // AcceptRole only, never takes it for "Render Now".
        box.addButton(QStringLiteral("OK"), QMessageBox::RejectRole);
    }
}
