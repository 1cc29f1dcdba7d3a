#pragma once

#include "App/AppMenus.h"
#include "App/AppSection.h"
#include "App/LaunchOptions.h"

#include <QMainWindow>
#include <QPointer>
#include <QUuid>

#include <optional>

class AgentVeylaField;
class ConnectionStatusPanel;
class CostPanel;
class MainDetail;
class ListingLibrary;
class MainSidebar;
class MediaFolderWatch;
class ProjectEditorView;
class ProjectLibraryView;
class ProjectStore;
class QMessageBox;
class RenderCoordinator;
class RenderStatusBar;
class SaveFailureBanner;
class SpendLedger;
class TrimWindows;
class UndoManager;

// The application's main window: the sidebar with the wordmark, the section switch and the
// section's library; the detail with the editor of what is selected. Each section keeps its own
// selection while the other is shown; nothing of it is saved.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr QSize minimumContentSize{1040, 660};

    explicit MainWindow(ProjectStore& store, LaunchOptions launch = {}, QWidget* parent = nullptr);

    AppSection section() const { return m_section; }
    const std::optional<QUuid>& selectedListingId() const { return m_selectedListingId; }
    const std::optional<QUuid>& selectedProfileId() const { return m_selectedProfileId; }
    // Until onboarding has been completed once, the onboarding sheet shows over the window.
    bool wantsOnboarding() const { return m_wantsOnboarding; }

    MainSidebar* sidebar() const { return m_sidebar; }
    MainDetail* detail() const { return m_detail; }
    const AppCommands::MenuActions& menuActions() const { return m_menuActions; }
    // The window's undo history, which its Edit menu drives.
    UndoManager* undoManager() const { return m_undo; }
    // The open "Trim Clip" windows, one per clip and format.
    TrimWindows* trimWindows() const { return m_trimWindows; }
    // The strip that says the latest edits could not be saved, shown only while that holds.
    SaveFailureBanner* saveFailureBanner() const;
    // The editor of the open listing; null while none is open.
    ProjectEditorView* editor() const;
    // The listing's name as the window shows it: a "[*]" in it stays text.
    static QString titleFor(const QString& listingName);
    // The menu bar's titles, without their mnemonics.
    QStringList menuTitles() const;
    // Tells the user, once, when the spending history could not be read as it was, and fills the
    // sidebar's connection and cost panels, which read the ledger.
    void watchSpendLedger(SpendLedger& ledger);
    ConnectionStatusPanel* connectionPanel() const;
    CostPanel* costPanel() const;
    // The application's render queue, handed to every editor and to the render sheet.
    void setRenderCoordinator(RenderCoordinator& coordinator);
    RenderCoordinator* renderCoordinator() const;
    // The sidebar's render status bar; null until the coordinator and the ledger are both set.
    RenderStatusBar* renderStatusBar() const;
    // Fills the sidebar's listings section with the library of listings, which works on the
    // store through these services; the window's selection and the list's stay one.
    ProjectLibraryView* showListingLibrary(ListingLibrary& library);
    ProjectLibraryView* listingLibrary() const { return m_listingLibrary; }

public slots:
    void setSection(AppSection section);
    void selectListing(std::optional<QUuid> id);
    void selectProfile(std::optional<QUuid> id);
    // The onboarding sheet was finished: it is not wanted again.
    void finishOnboarding() { m_wantsOnboarding = false; }
    // Opens the open listing's assistant (Help ▸ Ask Agent Veyla, F1).
    void askAgentVeyla();

signals:
    void settingsRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshDetail();
    // A listing command chosen while the branding section shows brings the listings back first.
    void bringListingsFor(const QString& command, const QVariant& payload);
    void openEditor(const QUuid& id);
    AgentVeylaField* assistantField() const;
    void refreshAskAgentVeyla();
    void presentRecoveryNotice();
    void presentSpendNotice();
    // A plain-text alert over the window; `seen` runs however it goes away.
    QMessageBox* presentNotice(const QString& title, const QString& text, std::function<void()> seen);

    ProjectStore& m_store;
    LaunchOptions m_launch;
    AppSection m_section = AppSection::listings;
    std::optional<QUuid> m_selectedListingId;
    std::optional<QUuid> m_selectedProfileId;
    bool m_wantsOnboarding;
    bool m_launchSelectionDone = false;
    MainSidebar* m_sidebar;
    MainDetail* m_detail;
    AppCommands::MenuActions m_menuActions;
    UndoManager* m_undo;
    MediaFolderWatch* m_folderWatch;  // one for the window: every strip and grid follows its folders through it
    TrimWindows* m_trimWindows = nullptr;
    ProjectLibraryView* m_listingLibrary = nullptr;  // a child of the sidebar
    QPointer<QMessageBox> m_recoveryNotice;
    QPointer<SpendLedger> m_ledger;
    QPointer<RenderCoordinator> m_coordinator;
    QPointer<RenderStatusBar> m_renderStatus;
    QPointer<ListingLibrary> m_library;
    QPointer<QMessageBox> m_spendNotice;
    QPointer<ConnectionStatusPanel> m_connectionPanel;
    QPointer<CostPanel> m_costPanel;
    QPointer<SaveFailureBanner> m_saveFailure;  // gone when the trim demonstration takes the window
};
