#include "App/ProcessEntry.h"

#include "App/Application.h"
#include "App/DemoTrimView.h"
#include "App/MainWindow.h"
#include "App/LaunchOptions.h"
#include "App/MainWindow.h"
#include "Version.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace ProcessEntry {

namespace {

// For the start-up smoke test only: after the given delay the process prints its window's
// title and menu titles and quits, so a test can see the real binary come up on a display.
void scheduleSmokeExit(const Application& application)
{
    bool ok = false;
    const int delay = qEnvironmentVariableIntValue("QUINTARA_SMOKE_EXIT_AFTER_MS", &ok);
    if (!ok)
        return;
    QTimer::singleShot(delay, qApp, [&application] {
        if (const MainWindow* window = application.mainWindow()) {
            std::printf("window: %s\n", qPrintable(window->windowTitle()));
            for (const QString& title : window->menuTitles())
                std::printf("menu: %s\n", qPrintable(title));
        }
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}

}  // namespace

int run(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Quintara %s\n", QUINTARA_VERSION);
            return 0;
        }
    }

    QApplication app(argc, argv);
    const LaunchOptions launch = LaunchOptions::parse(QCoreApplication::arguments().mid(1));
    Application application;
    application.start(launch);
    // The demonstration takes the main window's usual content; nothing of it is stored.
    if (launch.demoTrim)
        application.mainWindow()->setCentralWidget(new DemoTrimView);
    scheduleSmokeExit(application);
    return app.exec();
}

}  // namespace ProcessEntry
