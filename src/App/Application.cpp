#include "App/Application.h"

#include "App/AppStyle.h"
#include "App/MainWindow.h"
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

void Application::start()
{
    AppStyle::apply();
    AppPaths::ensureStandardFolders();
    m_store = std::make_unique<ProjectStore>();
    // Whatever is still waiting for its debounced save is written before the process ends.
    connect(qApp, &QCoreApplication::aboutToQuit, m_store.get(), [store = m_store.get()] { store->saveNow(); });
    m_mainWindow = std::make_unique<MainWindow>();
    m_mainWindow->show();
}
