/*
 * Builds the main window and keeps its sidebar, detail column, menus and editor in step. The state
 * is the section and two selected ids; a change to one of them, or to the store's lists, goes
 * through refreshDetail(), where the detail column chooses its page. When the editor host signals
 * opened, openEditor() builds the editor and gives it the library, ledger and coordinator known so
 * far. Those three arrive after construction, through calls that also pass them to an editor
 * already open. The ledger has to come before the coordinator, or that call builds no render
 * status bar.
 */
#include "App/MainWindow.h"

#include "App/AssistantFields.h"
#include "Features/AgentVeyla/AgentVeylaField.h"
#include "App/ClipSetupOpener.h"
#include "App/EditorPanels.h"
#include "App/MainDetail.h"
#include "App/MainSidebar.h"
#include "App/PreflightOpener.h"
#include "App/PropertyLookupOpener.h"
#include "App/RenderSheetOpener.h"
#include "Features/Branding/Library/BrandingLibraryView.h"
#include "Features/CameraCard/CardImportFlow.h"
#include "Features/Inspector/Audio/MusicGeneratorPanel.h"
#include "Features/Inspector/Audio/VoiceoverPanel.h"
#include "Features/Inspector/Style/InspectorActions.h"
#include "Features/Inspector/Style/RirivSmartPick.h"
#include "Features/Ledger/ConnectionStatusPanel.h"
#include "Features/Ledger/CostPanel.h"
#include "Features/Ledger/ProviderKeys.h"
#include "Features/ProjectEditor/AICut.h"
#include "Features/ProjectEditor/EditorAI.h"
#include "Features/ProjectEditor/EditorActions.h"
#include "Features/ProjectEditor/ProjectEditorView.h"
#include "Features/ProjectLibrary/ProjectLibraryView.h"
#include "Features/Render/RenderStatusBar.h"
#include "Features/Shared/MediaFolderWatch.h"
#include "Features/Shared/PlainAlert.h"
#include "Features/Shared/SaveFailureBanner.h"
#include "Features/Shell/CommandBus.h"
#include "Features/Shell/EditorHost.h"
#include "Features/Shell/UndoManager.h"
#include "Features/Trim/TrimWindows.h"
#include "Platform/Defaults.h"
#include "Services/Composition/RenderCoordinator.h"
#include "Services/Library/LibraryCopier.h"
#include "Services/Library/ListingLibrary.h"
#include "Store/ProjectStore.h"
#include "Support/SpendLedger.h"

#include <QCoreApplication>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>
#include <QVBoxLayout>

MainWindow::MainWindow(ProjectStore& store, LaunchOptions launch, QWidget* parent)
    : QMainWindow(parent)
    , m_store(store)
    , m_launch(std::move(launch))
    , m_wantsOnboarding(!store.defaults().boolValue(QStringLiteral("hasCompletedOnboardingV2")).value_or(false))
    , m_sidebar(new MainSidebar)
    , m_detail(new MainDetail(store))
    , m_undo(new UndoManager(this))
    , m_folderWatch(new MediaFolderWatch(this))
{
    setWindowTitle(QStringLiteral("Quintara"));
    setMinimumSize(minimumContentSize);
    resize(1280, 800);

    auto* split = new QSplitter(Qt::Horizontal);
    // Neither column can be dragged shut, so the sidebar stays within reach.
    split->setChildrenCollapsible(false);
    split->setHandleWidth(1);
    split->addWidget(m_sidebar);
    split->addWidget(m_detail);
    // Stretch 0 against 1 gives a resize of the window to the detail column, while the sidebar
    // keeps its width.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({MainSidebar::idealWidth, width() - MainSidebar::idealWidth});
    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_saveFailure = new SaveFailureBanner(m_store);
    column->addWidget(m_saveFailure);
    column->addWidget(split, 1);
    setCentralWidget(central);

    m_menuActions = AppCommands::install(*menuBar());
    m_undo->installEditMenu(*menuBar(), *this);
    // The history holds listing edits: the listings come back before one is undone or redone.
    m_undo->setBeforeStep([this] {
        if (m_section == AppSection::branding)
            setSection(AppSection::listings);
    });
    m_trimWindows = new TrimWindows(m_store, m_undo, this);
    EditorHost* host = m_detail->editorHost();
    connect(host, &EditorHost::opened, this, &MainWindow::openEditor);
    connect(host, &EditorHost::closed, this, [this] { setWindowTitle(QStringLiteral("Quintara")); });
    connect(m_menuActions.settings, &QAction::triggered, this, &MainWindow::settingsRequested);
    // Queued, so quitting starts from the event loop after the menu action's own handling has
    // returned.
    connect(m_menuActions.quit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    connect(m_menuActions.askAgentVeyla, &QAction::triggered, this, &MainWindow::askAgentVeyla);
    // Connected after openEditor() on the same signal, and slots run in the order they were
    // connected: the assistant's field has been installed by the time this looks for it. In the
    // reverse order the menu item would be set before the field was there.
    connect(host, &EditorHost::opened, this, &MainWindow::refreshAskAgentVeyla);
    connect(host, &EditorHost::closed, this, &MainWindow::refreshAskAgentVeyla);
    // No listing is open yet, so this sets the item's first state: disabled, with the reason as
    // its tip.
    refreshAskAgentVeyla();

    connect(m_sidebar, &MainSidebar::sectionChanged, this, &MainWindow::setSection);
    // Before the library's own listener, which answers its commands in the same delivery.
    connect(&CommandBus::shared(), &CommandBus::posted, this, &MainWindow::bringListingsFor);
    auto* library = new BrandingLibraryView(m_store, m_sidebar->brandingLibrarySlot());
    m_sidebar->brandingLibrarySlot()->layout()->addWidget(library);
    connect(library, &BrandingLibraryView::selectionChanged, this, &MainWindow::selectProfile);
    // A change in one of these lists may remove what is selected. The refresh looks the id up
    // again and moves to another page if it is gone.
    for (auto changed : {&ProjectStore::projectsChanged, &ProjectStore::brokerageProfilesChanged,
                         &ProjectStore::teamProfilesChanged, &ProjectStore::agentProfilesChanged,
                         &ProjectStore::nationalBrandsChanged, &ProjectStore::complianceBodiesChanged})
        connect(&m_store, changed, this, &MainWindow::refreshDetail);
    connect(&m_store, &ProjectStore::dataRecoveryNoticeChanged, this, &MainWindow::presentRecoveryNotice);
    // The inspector's narration and music generator panels, with the keyring's keys.
    InspectorActions::shared().voiceoverPanel = [](ListingEditor& editor, RenderFormat format) -> QWidget* {
        return new VoiceoverPanel(editor, format);
    };
    InspectorActions::shared().aiCutAll = [](ListingEditor& editor) { AICut::run(editor); };
    InspectorActions::shared().motionWithAI = [](ListingEditor& editor) {
        // For an editor of another type the cast gives null and the action does nothing.
        if (auto* view = qobject_cast<ProjectEditorView*>(&editor))
            view->ai()->motionWithAI();
    };
    InspectorActions::shared().musicGenerator = [](ListingEditor& editor, RenderFormat format,
                                                   std::function<void()> generated) -> QWidget* {
        return new MusicGeneratorPanel(editor, format, std::move(generated));
    };
    refreshDetail();
}

QStringList MainWindow::menuTitles() const
{
    QStringList titles;
    // The ampersand marks the shortcut letter, so a menu set up as "&File" is listed as "File".
    for (QAction* menu : menuBar()->actions())
        titles.append(menu->text().remove(QLatin1Char('&')));
    return titles;
}

// The sidebar's signal leads back here. If the section differs from the tab, setting the tab emits
// sectionChanged() and this runs a second time inside the first; there the tab already matches,
// nothing more is emitted, and the nesting stops at that depth.
void MainWindow::setSection(AppSection section)
{
    m_section = section;
    m_sidebar->setSection(section);
    refreshDetail();
}

void MainWindow::selectListing(std::optional<QUuid> id)
{
    // Kept even while the list and the cost panel do not exist yet. Each is given this id when it
    // is built.
    m_selectedListingId = id;
    if (m_listingLibrary)
        m_listingLibrary->setSelectedListing(id);
    if (m_costPanel)
        m_costPanel->setListing(id);
    refreshDetail();
}

void MainWindow::selectProfile(std::optional<QUuid> id)
{
    m_selectedProfileId = id;
    // The view is found in its slot because the window keeps no pointer to it. Nothing is found
    // before the constructor has added it.
    if (auto* library = m_sidebar->brandingLibrarySlot()->findChild<BrandingLibraryView*>())
        library->setSelectedProfile(id);
    refreshDetail();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A window can be shown many times, but the launch selection applies only to the first, so a
    // later show does not undo what the user has picked since. A search text without a match
    // selects no listing.
    if (!m_launchSelectionDone) {
        m_launchSelectionDone = true;
        if (m_launch.openListing)
            selectListing(m_launch.listingToOpen(m_store.projects()));
    }
    // Both notices hold back while the window is hidden, so a notice that came up before now gets
    // its chance here.
    presentRecoveryNotice();
    presentSpendNotice();
}

// Takes up the spending ledger: the open editor, the notice, Smart Pick and the two sidebar panels
// all start to use it. Later editors receive it in openEditor().
void MainWindow::watchSpendLedger(SpendLedger& ledger)
{
    m_ledger = &ledger;
    if (ProjectEditorView* open = editor())
        open->actions()->setLedger(&ledger);
    connect(&ledger, &SpendLedger::recoveryNoticeChanged, this, &MainWindow::presentSpendNotice);
    presentSpendNotice();
    // Smart Pick books its model calls in the ledger, so it can only run once there is one.
    InspectorActions::shared().smartPickRiriv = [&ledger](ListingEditor& editor) {
        RirivSmartPick::run(editor, ledger);
    };

    // The two panels are made together on the first call only. The test on one stands for both.
    if (!m_connectionPanel) {
        Defaults& defaults = m_store.defaults();
        const auto keys = ProviderKeys::keychain(defaults);
        ProviderChecks checks(ProviderChecks::configured(defaults));
        m_connectionPanel = new ConnectionStatusPanel(ledger, defaults, keys, std::move(checks), m_store.clock());
        m_sidebar->connectionPanelSlot()->layout()->addWidget(m_connectionPanel);
        connect(m_connectionPanel, &ConnectionStatusPanel::settingsRequested, this, &MainWindow::settingsRequested);
        m_costPanel = new CostPanel(ledger, m_store, keys, m_store.clock());
        m_sidebar->costPanelSlot()->layout()->addWidget(m_costPanel);
        // A listing may have been selected before the panel existed, and selectListing() had no
        // panel to tell.
        m_costPanel->setListing(m_selectedListingId);
    }
}

ConnectionStatusPanel* MainWindow::connectionPanel() const
{
    return m_connectionPanel;
}

CostPanel* MainWindow::costPanel() const
{
    return m_costPanel;
}

// Makes rendering available to the open editor and the sidebar. An editor opened earlier was built
// without a coordinator, so it gets the render sheet's opener here; one opened later gets it in
// openEditor().
void MainWindow::setRenderCoordinator(RenderCoordinator& coordinator)
{
    m_coordinator = &coordinator;
    if (ProjectEditorView* open = editor()) {
        open->setRenderCoordinator(&coordinator);
        RenderSheetOpener::install(*open, coordinator);
    }
    // The bar reads the ledger as well, so it is built only if watchSpendLedger() has run, and
    // only once. watchSpendLedger() does not build it afterwards.
    if (m_ledger && !m_renderStatus) {
        QWidget* slot = m_sidebar->renderStatusSlot();
        m_renderStatus = new RenderStatusBar(coordinator, *m_ledger, Defaults::standard(), m_store.clock(),
                                             RenderStatusBar::Desktop::builtIn(), slot);
        slot->layout()->addWidget(m_renderStatus);
    }
}

RenderStatusBar* MainWindow::renderStatusBar() const
{
    return m_renderStatus;
}

SaveFailureBanner* MainWindow::saveFailureBanner() const
{
    return m_saveFailure;
}

RenderCoordinator* MainWindow::renderCoordinator() const
{
    return m_coordinator;
}

ProjectLibraryView* MainWindow::showListingLibrary(ListingLibrary& library)
{
    m_library = &library;
    if (ProjectEditorView* open = editor())
        open->actions()->setLibrary(&library);
    QWidget* slot = m_sidebar->listingLibrarySlot();
    const CardImport::Maker cardImport = [](ProjectStore& store, ListingLibrary& library, QWidget* window) {
        return new CardImportFlow(store, library, window, window);
    };
    m_listingLibrary = new ProjectLibraryView(m_store, library, cardImport, slot);
    slot->layout()->addWidget(m_listingLibrary);
    // The selection is restored before selectionChanged is connected, so it is not reported back
    // to selectListing() as a new choice.
    m_listingLibrary->setSelectedListing(m_selectedListingId);
    connect(m_listingLibrary, &ProjectLibraryView::selectionChanged, this, &MainWindow::selectListing);
    // No pointer to this box is kept and nothing needs clearing when it closes, so each failed
    // copy opens a notice of its own.
    connect(&library.copier(), &LibraryCopier::copyFailed, this, [this](const QUuid&, const QString& text) {
        presentNotice(QStringLiteral("Media not copied"), text, [] {});
    });
    return m_listingLibrary;
}

QString MainWindow::titleFor(const QString& listingName)
{
    // The window reads "[*]" as the place of its modified mark; doubled, it is shown as written.
    return QString(listingName).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

// Finds the editor of the listing the host has open, or null. An earlier editor can still sit in
// the slot while it waits to be deleted, so the listing's id decides and not the first child
// found.
ProjectEditorView* MainWindow::editor() const
{
    const EditorHost* host = m_detail->editorHost();
    if (!host->listingId())
        return nullptr;
    // Only direct children count: an editor is found once its slot's layout has taken it in.
    for (auto* editor : host->editorSlot()->findChildren<ProjectEditorView*>(Qt::FindDirectChildrenOnly))
        if (editor->listingID() == host->listingId())
            return editor;
    return nullptr;
}

// Builds the editor for the listing the host has just opened. The order matters: the services and
// openers are set first, then the editor goes into the slot, where editor() can find it, and the
// assistant's field is installed after that.
void MainWindow::openEditor(const QUuid& id)
{
    EditorHost* host = m_detail->editorHost();
    auto* editor = new ProjectEditorView(m_store, *host, id, m_undo, EditorPanels::builtIn(m_folderWatch));
    // The library, ledger and coordinator may still be null here if the listing opened early. The
    // call that brings each one passes it on to the open editor.
    editor->actions()->setLibrary(m_library);
    editor->actions()->setLedger(m_ledger);
    editor->setRenderCoordinator(m_coordinator);
    PreflightOpener::install(*editor);
    PropertyLookupOpener::install(*editor);
    ClipSetupOpener::install(*editor);
    // The opener takes the coordinator by reference, so it has to wait until there is one.
    // setRenderCoordinator() then installs it.
    if (m_coordinator)
        RenderSheetOpener::install(*editor, *m_coordinator);
    host->editorSlot()->layout()->addWidget(editor);
    AssistantFields::install(*editor, *this, m_store);
    const auto showTitle = [this, host, editor](const QString& name) {
        // An editor that lingers after its listing was closed may still report a title; the test
        // keeps it from replacing the title of the listing now open.
        if (host->listingId() == editor->listingID())
            setWindowTitle(titleFor(name));
    };
    connect(editor, &ProjectEditorView::titleChanged, this, showTitle);
    connect(editor, &ListingEditor::trimWindowRequested, m_trimWindows, &TrimWindows::open);
    // The signal tells only of later changes, so the first title is set by hand.
    showTitle(editor->title());
}

AgentVeylaField* MainWindow::assistantField() const
{
    // A closed editor may linger until its deletion: only the open listing's counts.
    ProjectEditorView* open = editor();
    return open ? open->findChild<AgentVeylaField*>() : nullptr;
}

void MainWindow::refreshAskAgentVeyla()
{
    QAction* ask = m_menuActions.askAgentVeyla;
    const bool open = assistantField() != nullptr;
    ask->setEnabled(open);
    // The reason is given only while the item is disabled; with a listing open both tips are
    // emptied.
    const QString why = open ? QString() : QStringLiteral("Open a listing to ask Agent Veyla.");
    ask->setToolTip(why);
    ask->setStatusTip(why);
}

void MainWindow::askAgentVeyla()
{
    AgentVeylaField* field = assistantField();
    if (field)
        field->openPanel();
}

// Brings the listings section forward when a command posted from branding needs it. A library
// command only needs the switch; an editor command must also be posted again, since its editor is
// made by the switch. In the listings section this does nothing, which also stops the repeat: the
// second post finds the section already changed and returns at the first test.
void MainWindow::bringListingsFor(const QString& command, const QVariant& payload)
{
    using namespace CommandName;
    if (m_section != AppSection::branding)
        return;
    // The library's commands: it answers them itself, and its sheet's new listing shows.
    if (command == newListing || command == importCard || command == reopenArchive) {
        setSection(AppSection::listings);
        return;
    }
    static const QStringList editorCommands{selectTab, renderCurrent, previewDraft, preflight,
                                            clipStudio, addMedia, exportPhotos, buildBlueprint};
    // Without a listing there is nothing for them to act on, in either section.
    if (!editorCommands.contains(command) || !MainDetail::holdsListing(m_store, m_selectedListingId))
        return;
    // For example, renderCurrent arrives in branding with a stored listing selected: the section
    // changes, refreshDetail() shows that listing's page, and the queued post runs from the event
    // loop once this delivery is over.
    setSection(AppSection::listings);
    // The editor that answers was made just now, after this delivery began: it hears the
    // command again once it stands.
    QMetaObject::invokeMethod(
        this, [command, payload] { CommandBus::shared().post(command, payload); }, Qt::QueuedConnection);
}

void MainWindow::refreshDetail()
{
    m_detail->showFor(m_section, m_selectedListingId, m_selectedProfileId);
}

// Shows the store's notice if there is one, no box for it is up and the window is visible. It is
// called on every show and every change of the notice, so a call that comes too early loses
// nothing.
void MainWindow::presentRecoveryNotice()
{
    const std::optional<QString>& notice = m_store.dataRecoveryNotice();
    if (!notice || m_recoveryNotice || !isVisible())
        return;
    // The notice is cleared in the store only when the box is closed; until then the held box
    // keeps a second one from opening.
    m_recoveryNotice = presentNotice(QStringLiteral("Listings recovered"), *notice,
                                     [this] { m_store.setDataRecoveryNotice(std::nullopt); });
}

void MainWindow::presentSpendNotice()
{
    // The ledger may not have been handed over by the first show. watchSpendLedger() calls this
    // again when it is.
    if (!m_ledger || m_spendNotice || !isVisible())
        return;
    const std::optional<QString> notice = m_ledger->recoveryNotice();
    if (!notice)
        return;
    m_spendNotice = presentNotice(QStringLiteral("Spending history"), *notice, [ledger = m_ledger] {
        // The box can stay open for a long time, so the ledger is checked again at the moment of
        // closing.
        if (ledger)
            ledger->dismissRecoveryNotice();
    });
}

// Opens a warning box over the window and returns without waiting for an answer. The callback runs
// when the box is finished, whichever way it is closed, and not at all if the window is gone by
// then.
QMessageBox* MainWindow::presentNotice(const QString& title, const QString& text, std::function<void()> seen)
{
    // The text comes from files and settings: never read as markup.
    QMessageBox* box = PlainAlert::make(this, title, text, QMessageBox::Warning);
    box->setStandardButtons(QMessageBox::Ok);
    connect(box, &QDialog::finished, this, std::move(seen));
    box->open();
    return box;
}
