#include "support/MediaFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Run {
    int exitCode = -1;
    QString output;
};

QString programPath()
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/quintara");
    EXPECT_TRUE(QFileInfo(program).isExecutable()) << "build the quintara target first: " << program.toStdString();
    return program;
}

// The real program in the given home; were the application to start, it would report its window
// and quit.
QProcessEnvironment environmentIn(const QTemporaryDir& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("QUINTARA_HOLIDAY"));
    environment.insert(QStringLiteral("HOME"), home.path());
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        environment.insert(QString::fromLatin1(folder), home.filePath(QString::fromLatin1(folder)));
    environment.insert(QStringLiteral("QUINTARA_SMOKE_EXIT_AFTER_MS"), QStringLiteral("300"));
    return environment;
}

// Starts the real application on a virtual display, in the given home, and lets it report its
// window before it quits.
Run runApplication(const QTemporaryDir& home, const QProcessEnvironment& extra = {}, const QStringList& arguments = {})
{
    const QString program = programPath();
    QProcessEnvironment environment = environmentIn(home);
    environment.insert(extra);

    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStandardPaths::findExecutable(QStringLiteral("xvfb-run")), QStringList{QStringLiteral("-a"), program} + arguments);
    Run run;
    EXPECT_TRUE(process.waitForFinished(60000)) << process.readAllStandardError().toStdString();
    run.exitCode = process.exitCode();
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_EQ(run.exitCode, 0) << process.readAllStandardError().toStdString();
    return run;
}

class ProcessEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
            GTEST_SKIP() << "xvfb-run is not installed";
    }

    QTemporaryDir home;
};

const QString windowAndMenus = QStringLiteral("window: Quintara\nmenu: File\nmenu: Edit\nmenu: Listing\nmenu: Render\nmenu: Help\n");

}  // namespace

TEST_F(ProcessEntryTest, theApplicationComesUpWithItsWindowAndMenusOnADisplay)
{
    EXPECT_EQ(runApplication(home).output, windowAndMenus);
    EXPECT_TRUE(QFileInfo(home.filePath(QStringLiteral("XDG_DATA_HOME/Quintara"))).isDir() ||
                QFileInfo(home.filePath(QStringLiteral(".local/share/Quintara"))).isDir())
        << "the application made its folders in the temporary home";
}

TEST_F(ProcessEntryTest, aListingMadeFromPhotosIsListedAgainAfterARestart)
{
    const QString shoot = home.filePath(QStringLiteral("Harbor Shoot"));
    ASSERT_TRUE(QDir().mkpath(shoot));
    for (const char* name : {"front.jpg", "porch.jpg"})
        ASSERT_FALSE(MediaFixtures::writeJpeg(QDir(shoot).filePath(QString::fromLatin1(name)), QSize(64, 48)).isEmpty());
    QProcessEnvironment importing;
    importing.insert(QStringLiteral("QUINTARA_SMOKE_IMPORT"), shoot);

    const QString listed = windowAndMenus + QStringLiteral("listing: Harbor Shoot, 2 photos\n");
    EXPECT_EQ(runApplication(home, importing).output, listed);
    EXPECT_EQ(runApplication(home).output, listed) << "the store was read again from the same folder";
}

TEST_F(ProcessEntryTest, theGridTabChosenWithItsKeyIsShownAgainAfterARestart)
{
    const QString shoot = home.filePath(QStringLiteral("Harbor Shoot"));
    ASSERT_TRUE(QDir().mkpath(shoot));
    ASSERT_FALSE(MediaFixtures::writeJpeg(QDir(shoot).filePath(QStringLiteral("front.jpg")), QSize(64, 48)).isEmpty());
    QProcessEnvironment importing;
    importing.insert(QStringLiteral("QUINTARA_SMOKE_IMPORT"), shoot);
    runApplication(home, importing);

    const QStringList open = {QStringLiteral("--open-listing"), QStringLiteral("Harbor")};
    QProcessEnvironment pressing;
    pressing.insert(QStringLiteral("QUINTARA_SMOKE_KEYS"), QStringLiteral("Ctrl+3"));
    EXPECT_TRUE(runApplication(home, pressing, open).output.endsWith(QStringLiteral("editor: Cinema\n")));
    const QString restarted = runApplication(home, {}, open).output;
    EXPECT_TRUE(restarted.startsWith(QStringLiteral("window: Harbor Shoot\n"))) << restarted.toStdString();
    EXPECT_TRUE(restarted.endsWith(QStringLiteral("editor: Cinema\n"))) << restarted.toStdString();
}

TEST_F(ProcessEntryTest, anOpenedListingShowsItsPhotosAsTilesOfTheInventory)
{
    const QString shoot = home.filePath(QStringLiteral("Harbor Shoot"));
    ASSERT_TRUE(QDir().mkpath(shoot));
    for (const char* name : {"front.jpg", "porch.jpg"})
        ASSERT_FALSE(MediaFixtures::writeJpeg(QDir(shoot).filePath(QString::fromLatin1(name)), QSize(64, 48)).isEmpty());
    QProcessEnvironment importing;
    importing.insert(QStringLiteral("QUINTARA_SMOKE_IMPORT"), shoot);
    runApplication(home, importing);

    const QString output = runApplication(home, {}, {QStringLiteral("--open-listing"), QStringLiteral("Harbor")}).output;
    EXPECT_EQ(output.count(QStringLiteral("\ntile: ")), 2) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("front.jpg"))) << output.toStdString();
    EXPECT_TRUE(output.endsWith(QStringLiteral("editor: Inventory\n"))) << output.toStdString();
}

TEST_F(ProcessEntryTest, aTileDraggedInTheInventoryIsPutBackByCtrlZ)
{
    const QString shoot = home.filePath(QStringLiteral("Harbor Shoot"));
    ASSERT_TRUE(QDir().mkpath(shoot));
    for (const char* name : {"1 front.jpg", "2 porch.jpg", "3 side.jpg"})
        ASSERT_FALSE(MediaFixtures::writeJpeg(QDir(shoot).filePath(QString::fromLatin1(name)), QSize(64, 48)).isEmpty());
    QProcessEnvironment importing;
    importing.insert(QStringLiteral("QUINTARA_SMOKE_IMPORT"), shoot);
    runApplication(home, importing);

    QProcessEnvironment dragging;
    dragging.insert(QStringLiteral("QUINTARA_SMOKE_DRAG"), QStringLiteral("0>2"));
    dragging.insert(QStringLiteral("QUINTARA_SMOKE_KEYS"), QStringLiteral("Ctrl+Z"));
    const QString output = runApplication(home, dragging, {QStringLiteral("--open-listing"), QStringLiteral("Harbor")}).output;
    const auto order = [&](const QString& prefix) {
        QString names;
        for (const QString& line : output.split(u'\n'))
            if (line.startsWith(prefix))
                names += line.contains(QStringLiteral("front")) ? u'f' : line.contains(QStringLiteral("porch")) ? u'p' : u's';
        return names;
    };
    EXPECT_EQ(order(QStringLiteral("dragged: ")), QStringLiteral("psf")) << output.toStdString();
    EXPECT_EQ(order(QStringLiteral("tile: ")), QStringLiteral("fps")) << output.toStdString();
}

TEST_F(ProcessEntryTest, theCinemaFilmIsBuiltFromTheBlueprintWithItsKeyAndUndone)
{
    const QString shoot = home.filePath(QStringLiteral("Harbor Shoot"));
    ASSERT_TRUE(QDir().mkpath(shoot));
    MediaFixtures::ClipOptions clip;
    clip.audioSampleRate = 0;
    // Named with their shot codes, so the blueprint orders them by zone: the front before the hall.
    for (const char* name : {"1 hall A_01.mp4", "2 front E_01.mp4"})
        ASSERT_FALSE(MediaFixtures::writeClip(QDir(shoot).filePath(QString::fromLatin1(name)), clip).isEmpty());
    ASSERT_FALSE(
        MediaFixtures::writeJpeg(QDir(shoot).filePath(QStringLiteral("3 kitchen K_01.jpg")), QSize(64, 48)).isEmpty());
    // Time enough for the shot codes of the names to become the items' tags.
    QProcessEnvironment importing;
    importing.insert(QStringLiteral("QUINTARA_SMOKE_IMPORT"), shoot);
    importing.insert(QStringLiteral("QUINTARA_SMOKE_EXIT_AFTER_MS"), QStringLiteral("1500"));
    runApplication(home, importing);

    // The new listing's film holds its two clips; the starter blueprint takes the still as well.
    QProcessEnvironment pressing;
    pressing.insert(QStringLiteral("QUINTARA_SMOKE_EXIT_AFTER_MS"), QStringLiteral("1500"));
    pressing.insert(QStringLiteral("QUINTARA_SMOKE_KEYS"), QStringLiteral("Ctrl+3, Ctrl+Alt+B, Ctrl+Z"));
    const QString built = runApplication(home, pressing, {QStringLiteral("--open-listing"), QStringLiteral("Harbor")}).output;
    EXPECT_TRUE(built.endsWith(QStringLiteral("film: 2 shots \u00B7 plays left to right, top to bottom\n"
                                              "history: Redo Build Film\neditor: Cinema\n")))
        << built.toStdString();
}

TEST(ProcessEntryCommandLineTest, aCommandLineRunNeedsNoDisplayAndOpensNoWindow)
{
    QTemporaryDir home;
    QProcessEnvironment environment = environmentIn(home);
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));

    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(programPath(), {QStringLiteral("--demo-trim"), QStringLiteral("--analyze-beats"),
                                  home.filePath(QStringLiteral("missing.wav"))});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(process.readAllStandardOutput(), QByteArray("analysis FAILED for missing.wav\n"));
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{})
        << "nothing of the application was made";
}

TEST(ProcessEntryCommandLineTest, aRoutinesFailureIsTheProcessesExitStatus)
{
    QTemporaryDir home;
    QProcessEnvironment environment = environmentIn(home);
    environment.insert(QStringLiteral("TMPDIR"), home.path());

    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(programPath(), {QStringLiteral("--diag-render"), QStringLiteral("Nowhere")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1) << process.readAllStandardError().toStdString();
    EXPECT_EQ(process.readAllStandardOutput(), QByteArray("FAILED: no listing matching \"Nowhere\"\n"));
}
