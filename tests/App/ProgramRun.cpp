/*
 * Builds a private environment below the given folder, runs the program in it once and gathers its
 * output and exit code for the caller. Failures on the way are recorded with EXPECT, since the
 * ASSERT macros cannot be used in a function that returns a value, so the caller still gets a
 * result to print.
 */
#include "ProgramRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

ProgramRun ProgramRun::of(const QTemporaryDir& home, const QStringList& arguments, const QProcessEnvironment& extra,
                          std::chrono::milliseconds timeout)
{
    ProgramRun result;
    EXPECT_TRUE(home.isValid());
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/quintara");
    EXPECT_TRUE(QFileInfo(program).isExecutable()) << "build the quintara target first: " << program.toStdString();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The self-tests' own switches act only when a test sets them.
    for (const char* unset : {"DISPLAY", "WAYLAND_DISPLAY", "QN_DUMP_EHO", "QN_DUMP_CARDS", "QN_KEEP_STAMP", "QN_DUMP_COVER"})
        environment.remove(QString::fromLatin1(unset));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home.path());
    // No keyring is ever reached: a run that asks for a key finds none.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/quintara-no-bus"));
    environment.insert(QStringLiteral("QUINTARA_NO_SESSION_BUS"), QStringLiteral("1"));
    for (const char* folder : {"TMPDIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                               "XDG_RUNTIME_DIR", "XDG_DESKTOP_DIR", "XDG_VIDEOS_DIR"}) {
        const QString path = home.filePath(QString::fromLatin1(folder));
        QDir().mkpath(path);
        // mkpath leaves the mode to the umask, so access is narrowed afterwards. The XDG rules ask
        // for a runtime folder that only its owner can enter.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment.insert(QString::fromLatin1(folder), path);
    }
    environment.insert(extra);

    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(int(timeout.count()))) << "still running: " << arguments.join(' ').toStdString();
    // Output such as "a\n\nb\n" becomes two entries, so tests can count and index lines without
    // minding blank ones or the final line break.
    result.lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // Reading drains a channel, so the text is rebuilt from the lines already taken. Only the last
    // 4000 characters of standard error are kept.
    result.shown = (result.lines.join('\n') + QStringLiteral("\n--- stderr ---\n") +
                    QString::fromUtf8(process.readAllStandardError()).right(4000))
                       .toStdString();
    // A crash has no usable exit code, so it becomes -1, which cannot equal the 0, 1 or 2 that
    // tests expect.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}
