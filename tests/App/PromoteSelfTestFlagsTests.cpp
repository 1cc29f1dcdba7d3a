#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "ProgramRun.h"

#include <gtest/gtest.h>

namespace {

// "--selftest-promote" run as the whole program, as CI runs it: HOME, TMPDIR and every XDG
// folder in a fresh private folder, offscreen, no display and no session bus.
class PromoteFlag : public ::testing::Test {
protected:
    using Ran = ProgramRun;

    Ran runPromoteFlag(const QProcessEnvironment& extra = {})
    {
        return ProgramRun::of(home, {QStringLiteral("--selftest-promote")}, extra, std::chrono::seconds(180));
    }

    QStringList filesBelow(const char* folder) const
    {
        QStringList found;
        QDirIterator it(home.filePath(QString::fromLatin1(folder)), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found.append(it.next());
        return found;
    }

    QTemporaryDir home;
};

}  // namespace

TEST_F(PromoteFlag, passesEverySectionClosesLastAndLeavesNothingBehind)
{
    const Ran ran = runPromoteFlag();
    EXPECT_EQ(ran.exitCode, 0) << ran.shown;
    EXPECT_TRUE(ran.lines.filter(QRegularExpression(QStringLiteral("^FAILED"))).isEmpty()) << ran.shown;
    EXPECT_EQ(ran.lines.value(ran.lines.size() - 1), QStringLiteral("Clip-promote self-test passed.")) << ran.shown;
    // Every line but the closing one is a checked fact: nothing was skipped or merely printed.
    EXPECT_EQ(ran.lines.filter(QRegularExpression(QStringLiteral("^OK: "))).size(), ran.lines.size() - 1) << ran.shown;
    EXPECT_GE(ran.lines.size(), 100) << ran.shown;
    for (const char* fact : {"OK: claimed file survives source reclaim (hard link holds the data)",
                             "OK: metadata stamp: embedded title survives the passthrough re-mux",
                             "OK: legacy photo decodes with clipEngine nil (lane default)"})
        EXPECT_TRUE(ran.lines.contains(QString::fromUtf8(fact))) << fact;
    // The re-homing section's files in the application's folders, the scratch folders and the
    // stamp folder are all gone; the private base itself may stay, closed to others.
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        EXPECT_EQ(filesBelow(folder), QStringList{}) << folder;
    const QDir tmp(home.filePath(QStringLiteral("TMPDIR")));
    for (const QString& base : tmp.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        EXPECT_EQ(QFileInfo(tmp.filePath(base)).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                  QFileDevice::Permissions())
            << base.toStdString();
        EXPECT_EQ(QDir(tmp.filePath(base)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{})
            << base.toStdString();
    }
}

TEST_F(PromoteFlag, keptStampIsNamedAndStaysWithItsFilm)
{
    QProcessEnvironment keep;
    keep.insert(QStringLiteral("QN_KEEP_STAMP"), QStringLiteral("1"));
    const Ran ran = runPromoteFlag(keep);
    EXPECT_EQ(ran.exitCode, 0) << ran.shown;
    const QStringList named = ran.lines.filter(QRegularExpression(QStringLiteral("^  stamp file: ")));
    ASSERT_EQ(named.size(), 1) << ran.shown;
    const QString film = named.first().mid(QStringLiteral("  stamp file: ").size());
    EXPECT_TRUE(QFileInfo(film).isFile()) << film.toStdString();
    EXPECT_TRUE(film.startsWith(home.filePath(QStringLiteral("TMPDIR")) + u'/')) << film.toStdString();
    EXPECT_EQ(ran.lines.value(ran.lines.size() - 1), QStringLiteral("Clip-promote self-test passed.")) << ran.shown;
}
