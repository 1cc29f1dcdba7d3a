/*
 * Exercises the self-test routines that work on disk and the scratch folders they work in. Tests
 * that touch the disk open a TempDirScope first, and the expected paths are built from it, so the
 * scope has to be alive before the code under test picks a folder. Links and plain files are
 * planted where a scratch folder would go, to check that they are replaced or refused and that
 * their targets survive. Whole routines go through captureStoreRoutine, which pairs the exit
 * status with the printed lines.
 */
#include "SelfTest/LedgerBoardPins.h"
#include "SelfTest/MigrationSelfTest.h"
#include "SelfTest/PathHealingSelfTest.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/SelfTestFrame.h"
#include "SelfTest/StoreBackupSelfTest.h"

#include "support/FakeClock.h"
#include "support/TempDirScope.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The status starts at -1, which matches neither the 0 of a pass nor the 1 of a failed run.
struct StoreRoutineRun {
    int status = -1;
    QStringList lines;
};

// Accepts a plain function pointer or a capturing lambda, as long as it takes no arguments and
// returns an int. GoogleTest allows one stdout capture at a time, so the routine must not start
// its own.
template <class Routine>
StoreRoutineRun captureStoreRoutine(Routine routine)
{
    testing::internal::CaptureStdout();
    StoreRoutineRun run;
    run.status = routine();
    run.lines = QString::fromStdString(testing::internal::GetCapturedStdout()).split('\n', Qt::SkipEmptyParts);
    return run;
}

// A failed ASSERT here returns from this helper only and the calling test carries on. The file is
// flushed and closed when the QFile goes out of scope, so the text is on disk on return.
void writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text);
}

// Must match the name the scratch code builds for itself; user id 1000 gives
// quintara-selftest-1000.
QString baseName()
{
    return QStringLiteral("quintara-selftest-%1").arg(::getuid());
}

}  // namespace

TEST(PrivateScratchTest, theBaseIsClosedToOthersAndARerunRemovesALinkNeverWhatItPointsTo)
{
    TempDirScope temp;
    // Opened up by someone: closed again before it is used.
    ASSERT_TRUE(QDir().mkpath(temp.filePath(baseName())));
    // The mode is set explicitly because mkpath leaves it subject to the umask.
    ASSERT_EQ(::chmod(QFile::encodeName(temp.filePath(baseName())).constData(), 0777), 0);
    const QString base = SelfTest::privateBase();
    ASSERT_EQ(base, temp.filePath(baseName()));
    // lstat describes the entry itself, so a link to a 0700 folder could not pass for the folder.
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(base).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Someone else's data, linked where the last run's folder stood.
    const QString victim = temp.filePath(QStringLiteral("victim"));
    ASSERT_TRUE(QDir().mkpath(victim));
    writeText(victim + QStringLiteral("/keep.txt"), "mine");
    ASSERT_TRUE(QFile::link(victim, base + QStringLiteral("/qn-demo")));
    const QString fresh = SelfTest::privateFolder(QStringLiteral("qn-demo"));
    ASSERT_EQ(fresh, base + QStringLiteral("/qn-demo"));
    // isDir() follows links, so it would also hold for a link to the victim folder; this check
    // rules that out.
    EXPECT_FALSE(QFileInfo(fresh).isSymLink());
    EXPECT_TRUE(QFileInfo(fresh).isDir());
    EXPECT_TRUE(QFileInfo::exists(victim + QStringLiteral("/keep.txt")));

    // QFile::remove does not delete a directory, so the recursive removal does the work. The name
    // has to be free, since QFile::link does not overwrite.
    ASSERT_TRUE(QFile::remove(fresh) || QDir(fresh).removeRecursively());
    ASSERT_TRUE(QFile::link(victim, fresh));
    SelfTest::removePrivateFolder(fresh);
    // exists() follows links and is false for a dangling one, so isSymLink() is needed to show
    // that the link itself is gone.
    EXPECT_FALSE(QFileInfo(fresh).exists() || QFileInfo(fresh).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(victim + QStringLiteral("/keep.txt")));

    // None of these is a plain name for a folder directly under the base: empty, the parent, a
    // nested path and the base itself.
    for (const QString& name : {QString(), QStringLiteral(".."), QStringLiteral("a/b"), QStringLiteral(".")})
        EXPECT_EQ(SelfTest::privateFolder(name), QString()) << name.toStdString();
}

TEST(PrivateScratchTest, aLinkOrAFileStandingAsTheBaseIsNeverUsed)
{
    TempDirScope temp;
    const QString elsewhere = temp.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, temp.filePath(baseName())));
    EXPECT_EQ(SelfTest::privateBase(), QString());
    EXPECT_EQ(SelfTest::privateFolder(QStringLiteral("qn-demo")), QString());
    // The refusal must come before anything is created, or the folder would appear at the far end
    // of the link.
    EXPECT_FALSE(QFileInfo::exists(elsewhere + QStringLiteral("/qn-demo")));
}

namespace {

using StoreRoutine = int (*)();

// Supplies the clock, so that the routine fits the argument-free StoreRoutine signature.
int backupNow()
{
    return SelfTest::runBackup(std::make_shared<FakeClock>());
}

int healNow()
{
    return SelfTest::runHeal(std::make_shared<FakeClock>());
}

}  // namespace

TEST(StoreSelfTestsTest, eachRunPassesWithItsClosingLineLastAndLeavesNothingBehind)
{
    struct Case {
        const char* name;
        StoreRoutine routine;
        const char* closing;
    };
    const Case cases[] = {
        {"backup", backupNow, "Project-store backup/recovery self-test passed."},
        {"heal", healNow, "Container-path healing self-test passed."},
        {"migrate", SelfTest::runMigration, "Migration self-test passed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case keeps one routine's leftovers out of the next one's check.
        TempDirScope temp;
        const StoreRoutineRun run = captureStoreRoutine(c.routine);
        EXPECT_EQ(run.status, 0) << run.lines.join('\n').toStdString();
        ASSERT_FALSE(run.lines.isEmpty());
        EXPECT_EQ(run.lines.last(), QString::fromLatin1(c.closing));
        EXPECT_TRUE(run.lines.filter(QStringLiteral("FAILED")).isEmpty()) << run.lines.join('\n').toStdString();
        // Requires at least four passed checks, so a routine that prints only its closing line
        // does not count as a pass.
        EXPECT_GT(run.lines.filter(QRegularExpression(QStringLiteral("^OK: "))).size(), 3);
        // The base folder may stay; only its contents must be gone, hidden entries included.
        EXPECT_EQ(QDir(temp.filePath(baseName())).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                  QStringList{});
    }
}

TEST(StoreSelfTestsTest, aScratchFolderThatCannotBeMadeFailsTheRunInsteadOfPassingIt)
{
    for (StoreRoutine routine : {backupNow, healNow, SelfTest::runMigration}) {
        TempDirScope temp;
        // A regular file under the base's name blocks the folder even for root, which permission
        // bits would not.
        writeText(temp.filePath(baseName()), "not a folder");
        const StoreRoutineRun run = captureStoreRoutine(routine);
        EXPECT_EQ(run.status, 1);
        ASSERT_EQ(run.lines.size(), 1) << run.lines.join('\n').toStdString();
        EXPECT_TRUE(run.lines.last().startsWith(QStringLiteral("FAILED: could not create the "))) << run.lines.last().toStdString();
    }
}

TEST(LedgerPinsMomentTest, theBoardsTotalsHoldAtAMonthsEdges)
{
    // The UTC moment can fall on another local date: at UTC+1 it is already 00:59:59.999 on 1
    // March.
    const QDateTime moments[] = {
        QDateTime(QDate(2026, 1, 31), QTime(23, 59, 59, 999)),  // a month's last evening, local time
        QDateTime(QDate(2026, 3, 1), QTime(0, 0)),
        QDateTime(QDate(2028, 2, 29), QTime(23, 59, 59, 999), Qt::UTC),
    };
    for (const QDateTime& now : moments) {
        const StoreRoutineRun run = captureStoreRoutine([&] { return SelfTest::runLedgerBoardPinsAt(now); });
        EXPECT_EQ(run.status, 0) << now.toString(Qt::ISODateWithMs).toStdString() << "\n"
                                 << run.lines.join('\n').toStdString();
    }
}

TEST(PrivateScratchTest, aRoutinesFolderInTheSharedTemporaryDirectoryNeverFollowsAPlantedLink)
{
    TempDirScope temp;
    const QString victim = temp.filePath(QStringLiteral("victim"));
    ASSERT_TRUE(QDir().mkpath(victim));
    writeText(victim + QStringLiteral("/keep.txt"), "mine");
    ASSERT_TRUE(QFile::link(victim, temp.filePath(QStringLiteral("QuintaraDemoTest"))));

    const QString folder = SelfTest::freshFolder(QStringLiteral("Demo"));
    ASSERT_EQ(folder, temp.filePath(QStringLiteral("QuintaraDemoTest")));
    EXPECT_FALSE(QFileInfo(folder).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(victim + QStringLiteral("/keep.txt")));
    // The type bits come from lstat, so S_ISDIR is false for a link even when it leads to a
    // directory.
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}
