/*
 * Starts the built program as a child process and judges it by its exit status, the exact bytes on
 * standard output and, in one test, the dynamic loader's trace on standard error. Each test makes
 * a fresh temporary home, derives an environment from it, adjusts single variables and then starts
 * the process, which has to come last because QProcess hands the environment over at the start.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The program's runs from the command line, which need no display; its windows are driven from
// outside by the smoke tests beside this file.
namespace {

QString programPath()
{
    // Taken from the test binary's own folder, so the working directory does not matter. If the
    // program is not built, the failure is recorded here and the path is still returned.
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/quintara");
    EXPECT_TRUE(QFileInfo(program).isExecutable()) << "build the quintara target first: " << program.toStdString();
    return program;
}

// The real program's environment with the given home for all its folders.
QProcessEnvironment environmentIn(const QTemporaryDir& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both are inherited from whoever runs the tests, so they go before the home is set and cannot
    // steer the child.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("QUINTARA_HOLIDAY"));
    environment.insert(QStringLiteral("HOME"), home.path());
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        environment.insert(QString::fromLatin1(folder), home.filePath(QString::fromLatin1(folder)));
    return environment;
}

}  // namespace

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
    // Hidden entries count too, or a dot folder such as .config would slip past. The XDG folders
    // were only named in the environment and not created, so even an empty one would show up here.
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
    // An exit code means something only after a normal exit, so a crash is ruled out before the 1
    // is read.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1) << process.readAllStandardError().toStdString();
    EXPECT_EQ(process.readAllStandardOutput(), QByteArray("FAILED: no listing matching \"Nowhere\"\n"));
}

TEST(ProcessEntryCommandLineTest, aDrawingRunBesideADisplayLoadsNeitherTheWebEngineNorAGlDriver)
{
    // Linked in, the web engine made its shared GL context on the display the offscreen platform
    // finds: its libraries and the GL driver (llvmpipe here) held some 80 MB to the end of a film.
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    ASSERT_FALSE(xvfbRun.isEmpty()) << "xvfb-run comes with scripts/install-deps";
    QTemporaryDir home;
    QProcessEnvironment environment = environmentIn(home);
    environment.insert(QStringLiteral("TMPDIR"), home.path());
    // Makes the glibc loader write its library searches and initialiser calls to standard error,
    // for xvfb-run and for the processes it starts.
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));

    QProcess process;
    process.setProcessEnvironment(environment);
    // With -a, xvfb-run picks a free display number itself, so a server already running does not
    // get in the way.
    process.start(xvfbRun, {QStringLiteral("-a"), programPath(), QStringLiteral("--diag-render"), QStringLiteral("Nowhere")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.readAllStandardOutput(), QByteArray("FAILED: no listing matching \"Nowhere\"\n"));
    const QByteArray loaded = process.readAllStandardError();
    // Proves that the trace is there at all: on an empty one the three checks for absent libraries
    // would pass without having shown anything.
    EXPECT_TRUE(loaded.contains("calling init")) << "the loader told what it loaded";
    EXPECT_FALSE(loaded.contains("_dri.so")) << "a GL driver was loaded";
    EXPECT_FALSE(loaded.contains("libGLX_mesa")) << "a GL driver was loaded";
    EXPECT_FALSE(loaded.contains("libQt6WebEngineCore")) << "the web engine was loaded";
}
