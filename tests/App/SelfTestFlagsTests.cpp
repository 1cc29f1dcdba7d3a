#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One self-test flag run as the whole program, the way CI runs it: HOME, TMPDIR and every XDG
// folder in a fresh temporary directory, offscreen, no display. Each flag is a suite of its own
// so that each is a CTest entry of its own.
class SelfTestFlagRun : public ::testing::Test {
protected:
    void expectPasses(const char* flag, const char* closingLine)
    {
        ASSERT_TRUE(home.isValid());
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/quintara");
        ASSERT_TRUE(QFileInfo(program).isExecutable()) << "build the quintara target first: " << program.toStdString();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* unset : {"DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(unset));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), home.path());
        for (const char* folder : {"TMPDIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                                   "XDG_RUNTIME_DIR"}) {
            const QString path = home.filePath(QString::fromLatin1(folder));
            QDir().mkpath(path);
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            environment.insert(QString::fromLatin1(folder), path);
        }

        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, {QString::fromLatin1(flag)});
        ASSERT_TRUE(process.waitForFinished(240000)) << "still running: " << flag;
        const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        const std::string shown = (lines.join('\n') + QStringLiteral("\n--- stderr ---\n") +
                                   QString::fromUtf8(process.readAllStandardError()).right(4000))
                                      .toStdString();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << shown;
        EXPECT_EQ(process.exitCode(), 0) << shown;
        EXPECT_TRUE(lines.filter(QRegularExpression(QStringLiteral("^FAILED"))).isEmpty()) << shown;
        ASSERT_FALSE(lines.isEmpty()) << shown;
        EXPECT_EQ(lines.last(), QString::fromUtf8(closingLine)) << shown;
        EXPECT_FALSE(lines.filter(QRegularExpression(QStringLiteral("^OK: "))).isEmpty())
            << "a run that checked nothing passed: " << shown;
    }

    QTemporaryDir home;
};

#define QUINTARA_SELFTEST_FLAG(Suite, flag, closingLine)                          \
    class Suite : public SelfTestFlagRun {};                                      \
    TEST_F(Suite, runsAsTheWholeProgramAndEndsWithItsClosingLine)                 \
    {                                                                             \
        expectPasses(flag, closingLine);                                          \
    }

QUINTARA_SELFTEST_FLAG(SpeechFlag, "--selftest-speech", "Speech self-test passed.")
QUINTARA_SELFTEST_FLAG(LedgerFlag, "--selftest-ledger", "Spend-ledger self-test passed.")
QUINTARA_SELFTEST_FLAG(CoordinatorFlag, "--selftest-coordinator", "Render-coordinator self-test passed.")
QUINTARA_SELFTEST_FLAG(ShotPlanFlag, "--selftest-shotplan", "Motion prompt editor self-test passed.")
QUINTARA_SELFTEST_FLAG(ErrorHelpFlag, "--selftest-errors", "API error-help self-test passed.")
QUINTARA_SELFTEST_FLAG(MotionPromptFlag, "--selftest-motionprompt", "AI motion-prompt self-test passed.")

#undef QUINTARA_SELFTEST_FLAG

}  // namespace
