#include "App/Application.h"
#include "App/MainWindow.h"
#include "support/TempAppRoot.h"

#include <QApplication>
#include <QProcess>

#include <gtest/gtest.h>

TEST(Application, startsAMainWindowTitledQuintaraAndMakesTheStandardFolders)
{
    TempAppRoot root;
    Application application;
    application.start();
    ASSERT_NE(application.mainWindow(), nullptr);
    EXPECT_EQ(application.mainWindow()->windowTitle(), QStringLiteral("Quintara"));
    EXPECT_TRUE(application.mainWindow()->isVisible());
    EXPECT_TRUE(QFileInfo(root.path() + QStringLiteral("/.local/share/Quintara/RenderCache")).isDir());
}
