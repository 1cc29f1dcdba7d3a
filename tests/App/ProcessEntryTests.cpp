#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Starts the real application on a virtual display, in a home of its own, and lets it report
// its window before it quits.
TEST(ProcessEntryTest, theApplicationComesUpWithItsWindowAndMenusOnADisplay)
{
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed";
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/quintara");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << "build the quintara target first: " << program.toStdString();

    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("QUINTARA_HOLIDAY"));
    environment.insert(QStringLiteral("HOME"), home.path());
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        environment.insert(QString::fromLatin1(folder), home.filePath(QString::fromLatin1(folder)));
    environment.insert(QStringLiteral("QUINTARA_SMOKE_EXIT_AFTER_MS"), QStringLiteral("300"));

    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(xvfbRun, {QStringLiteral("-a"), program});
    ASSERT_TRUE(process.waitForFinished(60000)) << process.readAllStandardError().toStdString();
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(output, QStringLiteral("window: Quintara\nmenu: File\nmenu: Listing\nmenu: Render\nmenu: Help\n"));
    EXPECT_TRUE(QFileInfo(home.filePath(QStringLiteral("XDG_DATA_HOME/Quintara"))).isDir() ||
                QFileInfo(home.filePath(QStringLiteral(".local/share/Quintara"))).isDir())
        << "the application made its folders in the temporary home";
}
