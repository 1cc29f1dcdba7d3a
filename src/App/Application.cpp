#include "App/Application.h"

#include "App/AppStyle.h"
#include "App/MainWindow.h"
#include "Services/Composition/ClipRenderQueues.h"
#include "Services/Library/ListingLibrary.h"
#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"
#include "Version.h"

#include <QApplication>

Application::Application()
{
    QApplication::setApplicationName(QStringLiteral("Quintara"));
    QApplication::setOrganizationName(QStringLiteral("Quintara"));
    QApplication::setApplicationVersion(QStringLiteral(QUINTARA_VERSION));
}

Application::~Application() = default;

void Application::start(LaunchOptions launch)
{
    AppStyle::apply();
    AppPaths::ensureStandardFolders();
    m_store = std::make_unique<ProjectStore>();
    // Queued: a listing's clip jobs stop once the change that removed it has settled.
    connect(m_store.get(), &ProjectStore::projectRemoved, m_store.get(),
            [](const QUuid& id) { ClipRenderQueues::cancelAndRemove(id); }, Qt::QueuedConnection);
    m_library = std::make_unique<ListingLibrary>(*m_store);
    m_library->launch();
    // Whatever is still waiting for its debounced save is written before the process ends.
    connect(qApp, &QCoreApplication::aboutToQuit, m_store.get(), [store = m_store.get()] { store->saveNow(); });
    m_mainWindow = std::make_unique<MainWindow>(*m_store, std::move(launch));
    m_mainWindow->show();
}
