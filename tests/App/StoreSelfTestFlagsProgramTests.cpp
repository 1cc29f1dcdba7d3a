/*
 * Starts the built program with one store self-test flag in a closed-off environment and checks
 * its exit code, its output and the folders it leaves behind. run() prepares the environment and
 * collects the result as an Outcome, expectPassed() judges it, and each test supplies only a flag
 * and the closing line it expects.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The whole program started with one self-test flag, as CI starts it: HOME, every XDG folder and
// the temporary directory in a fresh folder, the offscreen platform.
class StoreSelfTestFlagRun : public ::testing::Test {
protected:
    struct Outcome {
        // Stays -1 for a run that crashed, so a crash can never pass for exit code 0.
        int exitCode = -1;
        QStringList lines;
        QString errors;

        // Only the last 3000 characters of the error output are shown, which keeps a failure
        // message readable; shorter output appears whole.
        std::string shown() const { return (lines.join('\n') + QStringLiteral("\n--- stderr ---\n") + errors.right(3000)).toStdString(); }
    };

    Outcome run(const QString& flag)
    {
        EXPECT_TRUE(home.isValid());
        // The path is relative to the folder of the test executable, so the test depends on the
        // build tree's layout and not on the working directory.
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/quintara");
        EXPECT_TRUE(QFileInfo(program).isExecutable()) << "build the quintara target first: " << program.toStdString();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Starting from the system environment keeps things such as library paths, but the display
        // variables have to go so that the run cannot reach the desktop of whoever starts the
        // tests.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), home.path());
        // Each variable's name is also its folder's name, so XDG_DATA_HOME points at XDG_DATA_HOME
        // inside the temporary home.
        for (const char* folder : {"TMPDIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                                   "XDG_RUNTIME_DIR"}) {
            const QString path = home.filePath(QString::fromLatin1(folder));
            QDir().mkpath(path);
            // The XDG rules require the runtime folder to be open to its owner alone; the other
            // folders simply get the same mode.
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            environment.insert(QString::fromLatin1(folder), path);
        }
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, {flag});
        Outcome outcome;
        EXPECT_TRUE(process.waitForFinished(120000)) << "still running: " << flag.toStdString();
        outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // Dropping empty parts keeps the final newline from adding an empty last line, which would
        // then be compared with the closing line.
        outcome.lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        outcome.errors = QString::fromUtf8(process.readAllStandardError());
        return outcome;
    }

    void expectPassed(const QString& flag, const QString& closing)
    {
        const Outcome outcome = run(flag);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.shown();
        ASSERT_FALSE(outcome.lines.isEmpty()) << outcome.shown();
        EXPECT_EQ(outcome.lines.last(), closing) << outcome.shown();
        EXPECT_TRUE(outcome.lines.filter(QRegularExpression(QStringLiteral("^FAILED"))).isEmpty()) << outcome.shown();
        // Nothing of the run stays in the user's folders.
        for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            EXPECT_EQ(QDir(home.filePath(QString::fromLatin1(folder))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                      QStringList{})
                << folder;
    }

    // New for each test, which the check for empty folders after a run relies on.
    QTemporaryDir home;
};

// Empty subclasses, because TEST_F names the suite after its fixture class.
class MigrationFlagTest : public StoreSelfTestFlagRun {};
class StoreBackupFlagTest : public StoreSelfTestFlagRun {};
class PathHealingFlagTest : public StoreSelfTestFlagRun {};

}  // namespace

TEST_F(MigrationFlagTest, passesFromTheCommandLine)
{
    expectPassed(QStringLiteral("--selftest-migrate"), QStringLiteral("Migration self-test passed."));
}

TEST_F(StoreBackupFlagTest, passesFromTheCommandLine)
{
    expectPassed(QStringLiteral("--selftest-backup"), QStringLiteral("Project-store backup/recovery self-test passed."));
}

TEST_F(PathHealingFlagTest, passesFromTheCommandLine)
{
    expectPassed(QStringLiteral("--selftest-heal"), QStringLiteral("Container-path healing self-test passed."));
}
