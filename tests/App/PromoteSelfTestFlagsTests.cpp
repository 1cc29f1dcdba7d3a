#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// "--selftest-promote" run as the whole program, as CI runs it: HOME, TMPDIR and every XDG
// folder in a fresh private folder, offscreen, no display and no session bus.
class PromoteFlag : public ::testing::Test {
protected:
    struct Ran {
        int exitCode = -1;
        QStringList lines;
        std::string shown;
    };

    Ran runPromoteFlag(const QProcessEnvironment& extra = {})
    {
        EXPECT_TRUE(home.isValid());
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/quintara");
        EXPECT_TRUE(QFileInfo(program).isExecutable()) << "build the quintara target first: " << program.toStdString();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* unset : {"DISPLAY", "WAYLAND_DISPLAY", "QN_DUMP_EHO", "QN_DUMP_CARDS", "QN_KEEP_STAMP"})
            environment.remove(QString::fromLatin1(unset));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/quintara-no-bus"));
        environment.insert(QStringLiteral("QUINTARA_NO_SESSION_BUS"), QStringLiteral("1"));
        for (const char* folder : {"TMPDIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                                   "XDG_RUNTIME_DIR"}) {
            const QString path = home.filePath(QString::fromLatin1(folder));
            QDir().mkpath(path);
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            environment.insert(QString::fromLatin1(folder), path);
        }
        environment.insert(extra);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, {QStringLiteral("--selftest-promote")});
        Ran ran;
        EXPECT_TRUE(process.waitForFinished(180000)) << "still running";
        ran.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        ran.lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        ran.shown = (ran.lines.join('\n') + QStringLiteral("\n--- stderr ---\n") +
                     QString::fromUtf8(process.readAllStandardError()).right(4000))
                        .toStdString();
        return ran;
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
