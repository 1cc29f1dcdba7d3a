#pragma once

#include "Features/Shared/CardImport.h"

#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <optional>

class ArchiveActions;
class LibraryIntake;
class ListingActions;
class ListingLibrary;
class ListingList;
class ProjectStore;
class QToolButton;

// The listings column of the main window: the "Add" menu, the "Listings" header with its new-
// listing button, and the list of listings with their menus. Every listing-level flow starts
// here (a new listing, dropped media, a camera card, the row's actions) and every outcome ends
// as one sentence in the "Import" alert. The selection is the window's: the view shows it, and
// tells the window when the user or a flow picks another.
class ProjectLibraryView : public QWidget {
    Q_OBJECT
public:
    // The card import comes from `makeCardImport`; without one, importing a card does nothing.
    ProjectLibraryView(ProjectStore& store, ListingLibrary& library, const CardImport::Maker& makeCardImport,
                       QWidget* parent = nullptr);

    const std::optional<QUuid>& selectedListing() const;
    // The text of the "Import" alert while it is open.
    const std::optional<QString>& importMessage() const { return m_importMessage; }
    QMessageBox* messageAlert() const { return m_messageAlert; }
    // A listing just reopened from an archive: while set, the "Import" alert offers to render it.
    const std::optional<QUuid>& justOpenedListing() const { return m_justOpened; }
    void setJustOpenedListing(const std::optional<QUuid>& id) { m_justOpened = id; }

    ListingList* list() const { return m_list; }
    ListingActions* actions() const { return m_actions; }
    LibraryIntake* intake() const { return m_intake; }
    CardImport* cardImport() const { return m_cardImport; }
    ArchiveActions* archive() const { return m_archive; }
    QToolButton* addButton() const { return m_addButton; }
    QToolButton* newListingButton() const { return m_newListingButton; }

public slots:
    // The window's selection changed elsewhere; nothing is announced.
    void setSelectedListing(const std::optional<QUuid>& id);
    // Shows the "Import" alert with this sentence, or puts it in the open alert's place.
    void showMessage(const QString& text);

signals:
    // The user or a flow picked another listing, or none.
    void selectionChanged(const std::optional<QUuid>& id);

private:
    void select(const std::optional<QUuid>& id);
    void onCommand(const QString& name);
    // "OK", or "Render Now" and "Later" while a reopened listing waits.
    void fillAlertButtons(QMessageBox& box);

    ProjectStore& m_store;
    ListingList* m_list;
    LibraryIntake* m_intake;
    CardImport* m_cardImport;
    ListingActions* m_actions;
    ArchiveActions* m_archive;
    QToolButton* m_addButton;
    QToolButton* m_newListingButton;
    std::optional<QString> m_importMessage;
    std::optional<QUuid> m_justOpened;
    QPointer<QMessageBox> m_messageAlert;
};
