#include "App/Application.h"
#include "App/MainWindow.h"
#include "Store/ProjectStore.h"
#include "support/TempAppRoot.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

TEST(ApplicationTest, startsAMainWindowTitledQuintaraAndMakesTheStandardFolders)
{
    TempAppRoot root;
    Application application;
    application.start();
    ASSERT_NE(application.mainWindow(), nullptr);
    EXPECT_EQ(application.mainWindow()->windowTitle(), QStringLiteral("Quintara"));
    EXPECT_TRUE(application.mainWindow()->isVisible());
    EXPECT_TRUE(QFileInfo(root.path() + QStringLiteral("/.local/share/Quintara/RenderCache")).isDir());
    ASSERT_NE(application.store(), nullptr);
    EXPECT_EQ(application.store()->folder(), root.path() + QStringLiteral("/.local/share/Quintara"));
}

TEST(ApplicationTest, quittingWritesWhatIsStillWaitingToBeSaved)
{
    TempAppRoot root;
    Application application;
    application.start();
    application.store()->setProjects({Project::make(QStringLiteral("Unsaved"), QStringLiteral("1 Quit Ln"))});
    const QString listings = application.store()->filePath(StoreFileKind::projects);
    QFile::remove(listings);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    QFile file(listings);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("1 Quit Ln"));
}
