#include "App/Application.h"

#include "App/DemoTrimView.h"

#include "Features/Shared/AccessibleMenus.h"
#include "Features/Shared/AccessibleScrollBars.h"
#include "Features/Shell/AppStyle.h"
#include "Features/Shell/WindowCloseKey.h"
#include "App/MainWindow.h"
#include "App/QuitCheck.h"
#include "App/SettingsOpener.h"
#include "Features/Settings/KeyringAccess.h"
#include "Features/ProjectEditor/RenderBudgetCheck.h"
#include "Features/Shared/AddressCompleter.h"
#include "Features/Shared/MediaBackend.h"
#include "Services/Geocoding/AutocompleteGeocoder.h"
#include "Services/Composition/ClipRenderQueues.h"
#include "Services/Composition/RenderCoordinator.h"
#include "Services/Covers/CoverRun.h"
#include "Services/Composition/RenderPipeline.h"
#include "Services/Composition/TrimPreview/ReverseBakeCache.h"
#include "Services/Library/ListingLibrary.h"
#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"
#include "Support/ExceptionLog.h"
#include "Support/SpendLedger.h"
#include "Support/Telemetry.h"
#include "Platform/Tasks.h"
#include "Version.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QSessionManager>

Application::Application()
{
    QApplication::setApplicationName(QStringLiteral("Quintara"));
    QApplication::setOrganizationName(QStringLiteral("Quintara"));
    QApplication::setApplicationVersion(QStringLiteral(QUINTARA_VERSION));
}

Application::~Application()
{
    // Renders report reused clips from any thread; none may reach a ledger that is gone.
    RenderPipeline::setMeterCacheReuse({});
    AddressCompleter::setStandardGeocoder({});
}

void Application::start(LaunchOptions launch)
{
    // First, so a crash anywhere after it leaves its trace for the next problem report.
    ExceptionLog::install();
    AppStyle::apply();
    AccessibleScrollBars::install();
    AccessibleMenus::install();
    WindowCloseKey::install();
    MediaBackend::choose();
    AppPaths::ensureStandardFolders();
    const bool demonstration = launch.demoTrim;
    // Reversed previews left by an earlier run are not this run's: the cache starts empty.
    ReverseBakeCache::shared();
    ProjectStore::Setup store;
    store.pathChecks = ProjectStore::PathChecks::onRequest;
    m_store = std::make_unique<ProjectStore>(std::move(store));
    // Queued: a listing's clip jobs stop once the change that removed it has settled.
    connect(m_store.get(), &ProjectStore::projectRemoved, m_store.get(),
            [](const QUuid& id) { ClipRenderQueues::shared().cancelAndRemove(id); }, Qt::QueuedConnection);
    m_library = std::make_unique<ListingLibrary>(*m_store);
    m_library->launch();
    // Whatever is still waiting for its debounced save is written before the process ends.
    connect(qApp, &QCoreApplication::aboutToQuit, m_store.get(), [store = m_store.get()] { store->saveNow(); });
    m_ledger = std::make_unique<SpendLedger>(m_store->defaults(), QString(), m_store->clock());
    // A reused clip is reported on the render's thread; the ledger hears of it on its own.
    RenderPipeline::setMeterCacheReuse([ledger = QPointer<SpendLedger>(m_ledger.get())](double valueUSD) {
        QMetaObject::invokeMethod(
            qApp,
            [ledger, valueUSD] {
                if (ledger)
                    ledger->recordCacheReuse(valueUSD);
            },
            Qt::QueuedConnection);
    });
    m_coordinator = std::make_unique<RenderCoordinator>(*m_ledger);
    // Before any window: every address field asks this geocoder.
    AddressCompleter::setStandardGeocoder(std::make_shared<AutocompleteGeocoder>(m_store->defaults()));
    m_coordinator->setCoverRenderer(CoverRun::coordinatorRenderer());
    m_mainWindow = std::make_unique<MainWindow>(*m_store, std::move(launch));
    m_coordinator->setBudgetCheck(RenderBudgetCheck::make(*m_ledger, m_mainWindow.get()));
    m_mainWindow->showListingLibrary(*m_library);
    m_mainWindow->watchSpendLedger(*m_ledger);
    m_mainWindow->setRenderCoordinator(*m_coordinator);
    m_mainWindow->installEventFilter(this);
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& session) {
        if (session.allowsInteraction() && !mayQuit())
            session.cancel();
    });
    m_settings = new SettingsOpener({*m_store, *m_ledger, m_store->defaults(), Tasks::shared(), m_store->clock(),
                                     KeyringAccess::system(), SettingsOpener::folderChooser(),
                                     SettingsOpener::imageChooser()},
                                    *m_mainWindow);
    if (demonstration) {
        // The window shows only the demonstration: no first-run sheet over it, no path check
        // and no launch signal. The store, the ledger and the settings window stay, as in every run.
        m_mainWindow->setCentralWidget(new DemoTrimView);
        m_mainWindow->show();
        return;
    }
    m_mainWindow->show();
    m_settings->presentOnboarding();
    // Once the listings are in sight: a moved file shows as missing until its path is healed.
    m_store->checkPathsInBackground();
    Telemetry::send(QStringLiteral("App.launched"));
}


bool Application::mayQuit()
{
    if (!m_quitAgreed)
        m_quitAgreed = QuitCheck::mayTerminate(ClipRenderQueues::shared(), m_mainWindow.get())
            && (!m_store || QuitCheck::mayLeaveUnsaved(*m_store, m_mainWindow.get()));
    return m_quitAgreed;
}

bool Application::eventFilter(QObject* watched, QEvent* event)
{
    const bool closing = watched == m_mainWindow.get() && event->type() == QEvent::Close;
    const bool quitting = watched == qApp && event->type() == QEvent::Quit;
    if ((closing || quitting) && !mayQuit()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
