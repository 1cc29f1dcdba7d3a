/*
 * Runs the program once per test with a single self-test flag and judges the run by its exit code,
 * its printed lines and the files it leaves. The fixture's expectClosesWith starts the run through
 * runFlag, makes the checks common to the flags and hands the captured run back, so that a test
 * can count its OK lines or look for particular ones. The counts are exact: a fact added to a
 * self-test or taken from it changes the number expected here too.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "ProgramRun.h"

#include <gtest/gtest.h>

namespace {

// A feature self-test flag run as the whole program, as CI runs it: HOME, TMPDIR and every XDG
// folder in a fresh private folder, offscreen, no display and no session bus. One suite per
// flag, so that each is a CTest entry of its own.
class FeatureFlagRun : public ::testing::Test {
protected:
    using Ran = ProgramRun;

    Ran runFlag(const QString& flag) { return ProgramRun::of(home, {flag}, {}, std::chrono::seconds(120)); }

    // Exit 0, its closing line last, facts checked and none failed, and nothing of the run left
    // in the user's folders or its scratch base.
    Ran expectClosesWith(const char* flag, const char* closingLine)
    {
        const Ran ran = runFlag(QString::fromLatin1(flag));
        EXPECT_EQ(ran.exitCode, 0) << ran.shown;
        // Anchored at the start of the line, so a fact whose wording merely mentions FAILED is not
        // taken for a failed one.
        EXPECT_TRUE(ran.lines.filter(QRegularExpression(QStringLiteral("^FAILED"))).isEmpty()) << ran.shown;
        EXPECT_FALSE(ran.lines.filter(QRegularExpression(QStringLiteral("^OK: "))).isEmpty())
            << "a run that checked nothing passed: " << ran.shown;
        // value() answers an empty string for an index out of range, so a run that printed nothing
        // fails this comparison instead of reading at index -1.
        EXPECT_EQ(ran.lines.value(ran.lines.size() - 1), QString::fromUtf8(closingLine)) << ran.shown;
        // The listing is empty for a folder that does not exist as well, so a run may leave these
        // folders unmade or make them and leave them empty.
        for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            EXPECT_EQ(QDir(home.filePath(QString::fromLatin1(folder))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                      QStringList{})
                << folder;
        // The checks above are not fatal, so the caller gets the run even when some of them failed
        // and can add its own findings.
        return ran;
    }

    // Counts facts by their prefix; closing lines such as "Multi-select self-test passed." do not
    // carry it and stay out of the number.
    qsizetype okLines(const Ran& ran) const
    {
        return ran.lines.filter(QRegularExpression(QStringLiteral("^OK: "))).size();
    }

    // Deleted with the fixture when the test ends; the checks look for the XDG folders and TMPDIR
    // in it under the names of their variables.
    QTemporaryDir home;
};

class SelectFlag : public FeatureFlagRun {};
class BrandingFlag : public FeatureFlagRun {};
class UserProfileFlag : public FeatureFlagRun {};
class AgentChatFlag : public FeatureFlagRun {};
class SweepFlag : public FeatureFlagRun {};
class SealFlag : public FeatureFlagRun {};
class SealRecordFlag : public FeatureFlagRun {};

}  // namespace

TEST_F(SelectFlag, passesAllTenSelectionFacts)
{
    EXPECT_EQ(okLines(expectClosesWith("--selftest-select", "Multi-select self-test passed.")), 10);
}

TEST_F(BrandingFlag, passesEverySectionAndCountsTheCatalogsStates)
{
    const Ran ran = expectClosesWith("--selftest-branding", "Branding substrate self-test passed.");
    EXPECT_EQ(okLines(ran), 48) << ran.shown;
    EXPECT_TRUE(ran.lines.contains(QStringLiteral("OK: vector logo upscales toward the target size (800px)"))) << ran.shown;
    EXPECT_TRUE(ran.lines.contains(QStringLiteral("OK: catalog ships a regulator for all 50 states + DC (51)"))) << ran.shown;
}

TEST_F(UserProfileFlag, passesAndLeavesNoScratchBehind)
{
    const Ran ran = expectClosesWith("--selftest-userprofile", "UserProfile self-test passed.");
    EXPECT_EQ(okLines(ran), 23) << ran.shown;
    // The mark picture's folder lies in the private base and a passing run removes it.
    const QDir tmp(home.filePath(QStringLiteral("TMPDIR")));
    for (const QString& base : tmp.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The mask keeps just the read bits of group and others: a folder of mode 0700 gives no
        // permissions and passes, one of mode 0750 keeps ReadGroup and fails.
        EXPECT_EQ(QFileInfo(tmp.filePath(base)).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                  QFileDevice::Permissions()) << base.toStdString();
        EXPECT_EQ(QDir(tmp.filePath(base)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{})
            << base.toStdString();
    }
}

TEST_F(AgentChatFlag, passesTheChatThenTheInterview)
{
    const Ran ran = expectClosesWith("--selftest-agentchat", "Onboarding interview self-test passed.");
    const qsizetype chatClosed = ran.lines.indexOf(QStringLiteral("Agent Veyla chat self-test passed."));
    // Fatal, because indexOf answers -1 for a missing line and first(-1) below would be out of
    // range.
    ASSERT_GE(chatClosed, 0) << ran.shown;
    // This flag runs two self-tests in one output, and the chat's closing line divides them: the
    // 20 facts are counted ahead of it, and the interview's fact is looked for from that line on.
    EXPECT_EQ(ran.lines.first(chatClosed).filter(QRegularExpression(QStringLiteral("^OK: "))).size(), 20) << ran.shown;
    EXPECT_TRUE(ran.lines.mid(chatClosed).contains(QStringLiteral("OK: parse: no-JSON → nil"))) << ran.shown;
}

TEST_F(SweepFlag, checksTheOutcomesOnTheMainLoopAndEnds)
{
    const Ran ran = expectClosesWith("--selftest-sweep", "Market Sweep self-test passed.");
    EXPECT_EQ(okLines(ran), 20) << ran.shown;
    EXPECT_TRUE(ran.lines.contains(QStringLiteral("OK: WAF FetchError.blocked → blocked bucket"))) << ran.shown;
}

TEST_F(SealFlag, passesTheLevelsAndEveryCaptionSize)
{
    const Ran ran = expectClosesWith("--selftest-seal", "Provenmark classifier self-test passed.");
    // 27 + 15, so 42 facts in all.
    EXPECT_EQ(okLines(ran), 27 + 5 * 3) << ran.shown;
    EXPECT_TRUE(ran.lines.contains(QStringLiteral("OK: disclaimer clears scene caption at 1080×1350"))) << ran.shown;
}

TEST_F(SealRecordFlag, validatesTheWorkedRecordAndItsVariants)
{
    const Ran ran = expectClosesWith("--selftest-seal-record", "Provenmark record/validator self-test passed.");
    // Matched by position, since the worked record has to be reported before its variants; both
    // lines are OK lines and so belong to the 13 counted below.
    EXPECT_EQ(ran.lines.value(0), QStringLiteral("OK: composite-video worked example validates (errors: [])")) << ran.shown;
    EXPECT_EQ(ran.lines.value(1), QStringLiteral("OK: vendor=Morrowick Labs, product=Quintara")) << ran.shown;
    EXPECT_EQ(okLines(ran), 13) << ran.shown;
}
