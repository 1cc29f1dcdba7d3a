#include "App/Application.h"

#include "App/AppStyle.h"
#include "App/MainWindow.h"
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
    m_mainWindow = std::make_unique<MainWindow>();
    m_mainWindow->show();
}
