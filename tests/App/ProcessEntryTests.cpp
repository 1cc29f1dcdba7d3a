#include "support/MediaFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>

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

    // The environment of a run that first makes a listing of these photos, in a folder "Harbor Shoot".
    QProcessEnvironment importingPhotos(std::initializer_list<const char*> names)
    {
        const QString shoot = home.filePath(QStringLiteral("Harbor Shoot"));
        EXPECT_TRUE(QDir().mkpath(shoot));
        for (const char* name : names)
            EXPECT_FALSE(
                MediaFixtures::writeJpeg(QDir(shoot).filePath(QString::fromLatin1(name)), QSize(64, 48)).isEmpty());
        QProcessEnvironment importing;
        importing.insert(QStringLiteral("QUINTARA_SMOKE_IMPORT"), shoot);
        return importing;
    }

    QTemporaryDir home;
};

const QString windowAndMenus = QStringLiteral("window: Quintara\nmenu: File\nmenu: Edit\nmenu: Listing\nmenu: Render\nmenu: Help\n");

// A first run that makes the listing "Harbor Shoot" of one photo, to be opened by later runs.
void importHarborShoot(const QTemporaryDir& home)
{
    const QString shoot = home.filePath(QStringLiteral("Harbor Shoot"));
    ASSERT_TRUE(QDir().mkpath(shoot));
    ASSERT_FALSE(MediaFixtures::writeJpeg(QDir(shoot).filePath(QStringLiteral("front.jpg")), QSize(64, 48)).isEmpty());
    QProcessEnvironment importing;
    importing.insert(QStringLiteral("QUINTARA_SMOKE_IMPORT"), shoot);
    runApplication(home, importing);
}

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
    const QProcessEnvironment importing = importingPhotos({"front.jpg", "porch.jpg"});

    const QString listed = windowAndMenus + QStringLiteral("listing: Harbor Shoot, 2 photos\n");
    EXPECT_EQ(runApplication(home, importing).output, listed);
    EXPECT_EQ(runApplication(home).output, listed) << "the store was read again from the same folder";
}

TEST_F(ProcessEntryTest, theGridTabChosenWithItsKeyIsShownAgainAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(importHarborShoot(home));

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
    const QProcessEnvironment importing = importingPhotos({"front.jpg", "porch.jpg"});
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

TEST_F(ProcessEntryTest, aTileDeletedFromItsMenuIsBroughtBackByCtrlZ)
{
    const QProcessEnvironment importing = importingPhotos({"front.jpg", "porch.jpg"});
    runApplication(home, importing);

    QProcessEnvironment deleting;
    deleting.insert(QStringLiteral("QUINTARA_SMOKE_MENU"), QStringLiteral("0>Delete Photo from Project"));
    deleting.insert(QStringLiteral("QUINTARA_SMOKE_KEYS"), QStringLiteral("Ctrl+Z"));
    const QString output = runApplication(home, deleting, {QStringLiteral("--open-listing"), QStringLiteral("Harbor")}).output;
    EXPECT_TRUE(output.startsWith(QStringLiteral("after menu: Photo porch.jpg\nwindow: "))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("\ntile: Photo front.jpg\ntile: Photo porch.jpg\n"))) << output.toStdString();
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

TEST_F(ProcessEntryTest, anAddressTypedIntoThePropertyPanelIsThereAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(importHarborShoot(home));

    const QStringList open = {QStringLiteral("--open-listing"), QStringLiteral("Harbor")};
    QProcessEnvironment typing;
    typing.insert(QStringLiteral("QUINTARA_SMOKE_TYPE"), QStringLiteral("Address=12 Elm Rd, Austin"));
    const QString typed = runApplication(home, typing, open).output;
    EXPECT_TRUE(typed.contains(QStringLiteral("address: 12 Elm Rd, Austin\n"))) << typed.toStdString();
    const QString restarted = runApplication(home, {}, open).output;
    EXPECT_TRUE(restarted.contains(QStringLiteral("address: 12 Elm Rd, Austin\n"))) << restarted.toStdString();
}

TEST_F(ProcessEntryTest, theSidebarShowsTheConnectionAndLedgerPanelsWithNoKeySaved)
{
    QProcessEnvironment panels;
    panels.insert(QStringLiteral("QUINTARA_SMOKE_PANELS"), QStringLiteral("1"));
    // No keyring at all: nothing of the user's own can be read.
    panels.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/quintara-no-bus"));
    EXPECT_EQ(runApplication(home, panels).output,
              windowAndMenus
                  + QStringLiteral("panel: Connections\nconnection: ElevenLabs: No key\nconnection: Claude: No key\n"
                                   "connection: Kling: No key\npanel: Ledger\n"));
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

TEST_F(ProcessEntryTest, aListingRenderedFromItsSheetIsReportedInTheStatusBarWithItsFilmOnDisk)
{
    runApplication(home, importingPhotos({"front.jpg", "porch.jpg"}));

    QProcessEnvironment rendering;
    rendering.insert(QStringLiteral("QUINTARA_SMOKE_KEYS"), QStringLiteral("Ctrl+5, Ctrl+R"));
    rendering.insert(QStringLiteral("QUINTARA_SMOKE_RENDER_SCALE"), QStringLiteral("0.125"));
    const QString output = runApplication(home, rendering, {QStringLiteral("--open-listing"), QStringLiteral("Harbor")}).output;
    const qsizetype report = output.indexOf(QStringLiteral("render: "));
    ASSERT_GE(report, 0) << output.toStdString();
    const QStringList lines = output.mid(report).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << output.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("render: Rendered — 1 file"));
    ASSERT_TRUE(lines[1].startsWith(QStringLiteral("film: "))) << output.toStdString();
    const QFileInfo film(lines[1].mid(6));
    EXPECT_TRUE(film.isFile() && film.size() > 0) << film.filePath().toStdString();
    EXPECT_TRUE(film.absoluteFilePath().startsWith(home.path())) << film.filePath().toStdString();
}
