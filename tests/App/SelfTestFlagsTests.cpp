/*
 * Starts the built program once per self-test flag through ProgramRun and judges it by its exit
 * code and the lines it printed. A macro gives each flag with the plain output shape its own suite
 * around the shared checks in expectPasses. The shot-plan and diagnostic tests read the lines
 * themselves, since their output has another shape. The diagnostic test also stores a listing
 * under the temporary home first, so it depends on the store being closed before the program
 * starts.
 */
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

#include "ProgramRun.h"

#include <gtest/gtest.h>

namespace {

// One self-test flag run as the whole program, the way CI runs it: HOME, TMPDIR and every XDG
// folder in a fresh temporary directory, offscreen, no display. Each flag is a suite of its own
// so that each is a CTest entry of its own.
class SelfTestFlagRun : public ::testing::Test {
protected:
    using Run = ProgramRun;

    // The store of the diagnostic test writes here, and the started program has to find the
    // listing in the same place. If the two paths drift apart, the "harbor" run stops at the
    // unknown-listing refusal and never gets to the key check.
    QString dataFolder() const { return home.filePath(QStringLiteral("XDG_DATA_HOME/Quintara")); }

    Run run(const QStringList& arguments) { return ProgramRun::of(home, arguments); }

    void expectPasses(const char* flag, const char* closingLine)
    {
        const Run ran = run({QString::fromLatin1(flag)});
        const QStringList& lines = ran.lines;
        const std::string& shown = ran.shown;
        EXPECT_EQ(ran.exitCode, 0) << shown;
        EXPECT_TRUE(lines.filter(QRegularExpression(QStringLiteral("^FAILED"))).isEmpty()) << shown;
        // last() needs a non-empty list, so a silent run has to leave the helper here.
        ASSERT_FALSE(lines.isEmpty()) << shown;
        EXPECT_EQ(lines.last(), QString::fromUtf8(closingLine)) << shown;
        EXPECT_FALSE(lines.filter(QRegularExpression(QStringLiteral("^OK: "))).isEmpty())
            << "a run that checked nothing passed: " << shown;
    }

    // GoogleTest builds a new fixture for each test, so tests never see each other's files, while
    // two runs within one test share this folder.
    QTemporaryDir home;
};

// TEST_F takes its suite name from the fixture class, hence the empty subclass for each flag.
#define QUINTARA_SELFTEST_FLAG(Suite, flag, closingLine)                          \
    class Suite : public SelfTestFlagRun {};                                      \
    TEST_F(Suite, runsAsTheWholeProgramAndEndsWithItsClosingLine)                 \
    {                                                                             \
        expectPasses(flag, closingLine);                                          \
    }

QUINTARA_SELFTEST_FLAG(SpeechFlag, "--selftest-speech", "Speech self-test passed.")
QUINTARA_SELFTEST_FLAG(LedgerFlag, "--selftest-ledger", "Spend-ledger self-test passed.")
QUINTARA_SELFTEST_FLAG(CoordinatorFlag, "--selftest-coordinator", "Render-coordinator self-test passed.")
QUINTARA_SELFTEST_FLAG(ErrorHelpFlag, "--selftest-errors", "API error-help self-test passed.")
QUINTARA_SELFTEST_FLAG(MotionPromptFlag, "--selftest-motionprompt", "AI motion-prompt self-test passed.")
QUINTARA_SELFTEST_FLAG(HolidaysFlag, "--selftest-holidays", "Holiday self-test passed.")
QUINTARA_SELFTEST_FLAG(RosterFlag, "--selftest-roster", "Roster CSV self-test passed.")
QUINTARA_SELFTEST_FLAG(LookupFlag, "--selftest-lookup", "Property-lookup self-test passed.")
QUINTARA_SELFTEST_FLAG(ClipToolsFlag, "--selftest-cliptools", "All clip-tools self-tests passed.")

#undef QUINTARA_SELFTEST_FLAG

class ShotPlanFlag : public SelfTestFlagRun {};

// Each half closes with its own line: the shot plan's after its eight checks, the editor's last.
TEST_F(ShotPlanFlag, eachHalfEndsWithItsOwnPassedLine)
{
    const Run ran = run({QStringLiteral("--selftest-shotplan")});
    EXPECT_EQ(ran.exitCode, 0) << ran.shown;
    const QRegularExpression ok(QStringLiteral("^OK: "));
    const qsizetype plan = ran.lines.indexOf(QStringLiteral("Shot plan self-test passed."));
    // Index 8 means exactly eight lines come before the closing line; a missing line gives -1 and
    // stops here too.
    ASSERT_EQ(plan, 8) << ran.shown;
    EXPECT_EQ(ran.lines.mid(0, plan).filter(ok).size(), 8) << ran.shown;
    EXPECT_EQ(ran.lines.mid(plan + 1, 6).filter(ok).size(), 6) << ran.shown;
    // With the closing line at 8, the editor's checks fill 9 to 14 and mid(15) must hold one
    // single line, so a stray line anywhere fails the test.
    EXPECT_EQ(ran.lines.mid(plan + 7), QStringList{QStringLiteral("Motion prompt editor self-test passed.")}) << ran.shown;
}

// The vision diagnostic spends money when it gets through, so CI runs only its refusals.
class DiagRefineFlag : public SelfTestFlagRun {};

TEST_F(DiagRefineFlag, refusesAnUnknownListingAndOneWithoutAKeyBeforeAnyCall)
{
    const std::shared_ptr<Defaults> defaults = Defaults::inMemory();
    {
        // The inner block destroys the store before the program opens the same folder; the
        // defaults are declared outside it because the store gets only a raw pointer to them.
        ProjectStore store({dataFolder(), defaults.get(), std::make_shared<FakeClock>()});
        Project harbor = Project::make(QStringLiteral("Harbor House"), QStringLiteral("12 Harbor Lane"));
        harbor.photos = {ProjectPhoto::make(MediaFixtures::writeJpeg(home.filePath(QStringLiteral("front.jpg")), QSize(64, 48)))};
        store.setProjects({harbor});
        store.saveNow();
    }
    const Run unknown = run({QStringLiteral("--diag-refine"), QStringLiteral("Nowhere")});
    EXPECT_EQ(unknown.exitCode, 1) << unknown.shown;
    EXPECT_EQ(unknown.lines, QStringList{QStringLiteral("FAILED: no listing matching \"Nowhere\"")}) << unknown.shown;

    // The lowercase "harbor" has to match "Harbor House", which takes this run past the lookup and
    // on to the refusal for the missing key.
    const Run keyless = run({QStringLiteral("--diag-refine"), QStringLiteral("harbor")});
    EXPECT_EQ(keyless.exitCode, 1) << keyless.shown;
    EXPECT_EQ(keyless.lines, QStringList{QStringLiteral("FAILED: no Anthropic key in Keychain")}) << keyless.shown;
}

}  // namespace
