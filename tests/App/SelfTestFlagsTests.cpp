#include "Models/Listing/Project.h"
#include "Platform/Defaults.h"
#include "Store/ProjectStore.h"

#include "support/FakeClock.h"
#include "support/MediaFixtures.h"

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
    struct Run {
        int exitCode = -1;
        QStringList lines;
        std::string shown;
    };

    QString dataFolder() const { return home.filePath(QStringLiteral("XDG_DATA_HOME/Quintara")); }

    Run run(const QStringList& arguments)
    {
        Run result;
        EXPECT_TRUE(home.isValid());
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/quintara");
        EXPECT_TRUE(QFileInfo(program).isExecutable()) << "build the quintara target first: " << program.toStdString();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* unset : {"DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(unset));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), home.path());
        // No keyring is ever reached: a run that asks for a key finds none.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/quintara-no-bus"));
        environment.insert(QStringLiteral("QUINTARA_NO_SESSION_BUS"), QStringLiteral("1"));
        for (const char* folder : {"TMPDIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                                   "XDG_RUNTIME_DIR"}) {
            const QString path = home.filePath(QString::fromLatin1(folder));
            QDir().mkpath(path);
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            environment.insert(QString::fromLatin1(folder), path);
        }

        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(240000)) << "still running: " << arguments.join(' ').toStdString();
        result.lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        result.shown = (result.lines.join('\n') + QStringLiteral("\n--- stderr ---\n") +
                        QString::fromUtf8(process.readAllStandardError()).right(4000))
                           .toStdString();
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return result;
    }

    void expectPasses(const char* flag, const char* closingLine)
    {
        const Run ran = run({QString::fromLatin1(flag)});
        const QStringList& lines = ran.lines;
        const std::string& shown = ran.shown;
        EXPECT_EQ(ran.exitCode, 0) << shown;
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
QUINTARA_SELFTEST_FLAG(HolidaysFlag, "--selftest-holidays", "Holiday self-test passed.")
QUINTARA_SELFTEST_FLAG(RosterFlag, "--selftest-roster", "Roster CSV self-test passed.")
QUINTARA_SELFTEST_FLAG(LookupFlag, "--selftest-lookup", "Property-lookup self-test passed.")
QUINTARA_SELFTEST_FLAG(ClipToolsFlag, "--selftest-cliptools", "All clip-tools self-tests passed.")

#undef QUINTARA_SELFTEST_FLAG

// The vision diagnostic spends money when it gets through, so CI runs only its refusals.
class DiagRefineFlag : public SelfTestFlagRun {};

TEST_F(DiagRefineFlag, refusesAnUnknownListingAndOneWithoutAKeyBeforeAnyCall)
{
    const std::shared_ptr<Defaults> defaults = Defaults::inMemory();
    {
        ProjectStore store({dataFolder(), defaults.get(), std::make_shared<FakeClock>()});
        Project harbor = Project::make(QStringLiteral("Harbor House"), QStringLiteral("12 Harbor Lane"));
        harbor.photos = {ProjectPhoto::make(MediaFixtures::writeJpeg(home.filePath(QStringLiteral("front.jpg")), QSize(64, 48)))};
        store.setProjects({harbor});
        store.saveNow();
    }
    const Run unknown = run({QStringLiteral("--diag-refine"), QStringLiteral("Nowhere")});
    EXPECT_EQ(unknown.exitCode, 1) << unknown.shown;
    EXPECT_EQ(unknown.lines, QStringList{QStringLiteral("FAILED: no listing matching \"Nowhere\"")}) << unknown.shown;

    const Run keyless = run({QStringLiteral("--diag-refine"), QStringLiteral("harbor")});
    EXPECT_EQ(keyless.exitCode, 1) << keyless.shown;
    EXPECT_EQ(keyless.lines, QStringList{QStringLiteral("FAILED: no Anthropic key in Keychain")}) << keyless.shown;
}

}  // namespace
