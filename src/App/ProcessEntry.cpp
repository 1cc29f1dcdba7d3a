#include "App/ProcessEntry.h"

#include "App/Application.h"
#include "App/CommandLine.h"
#include "App/LaunchOptions.h"
#include "Platform/Media/MediaWriter.h"
#include "Platform/Stills/StillDecodedRuns.h"
#include "Platform/Tasks.h"
#include "Support/OutputSettings.h"
#include "Support/RunningInstance.h"
#include "Version.h"

#include <QApplication>
#include <QDir>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>

namespace ProcessEntry {

namespace {

// A film killed in mid-render leaves its staging file in its listing's folder, which goes at the
// next start, on a worker of its own (as the stills' cache is swept): the output folder and the
// listings' folders in it, one level down.
void sweepFilmsStagingAsTheProgramStarts()
{
    const QString base = OutputSettings::baseURL();
    if (base.isEmpty())
        return;
    static Tasks* const sweeper = new Tasks(1);
    sweeper->run([base](std::stop_token stop) { MediaWriter::sweepDeadStagingBelow(base, stop); });
}

}  // namespace

int run(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Quintara %s\n", QUINTARA_VERSION);
            return 0;
        }
    }

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (arguments.contains(QStringLiteral("--help"))) {
        std::fputs(CommandLine::helpText(CommandLine::table()).toUtf8().constData(), stdout);
        return 0;
    }
    if (const auto command = CommandLine::find(CommandLine::table(), arguments)) {
        // A command-line run needs no display, and none of the application's windows or stores;
        // a row that draws text or images needs fonts, which only a QGuiApplication gives.
        std::unique_ptr<QCoreApplication> core;
        if (command->row->draws) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            core = std::make_unique<QGuiApplication>(argc, argv);
        } else {
            core = std::make_unique<QCoreApplication>(argc, argv);
        }
        // Qt takes the user's locale for the C library too; printed numbers keep their points.
        std::setlocale(LC_NUMERIC, "C");
        StillDecodedRuns::sweepAsTheProgramStarts();
        return command->run();
    }
    // A mistyped flag would otherwise open the window as if nothing had been asked; it is told
    // before any application object exists, so it needs no display either.
    if (const auto unknown = CommandLine::unknownOption(CommandLine::table(), arguments)) {
        std::fputs(CommandLine::unknownOptionText(*unknown).toUtf8().constData(), stderr);
        return 2;
    }

    QApplication app(argc, argv);
    StillDecodedRuns::sweepAsTheProgramStarts();
    const LaunchOptions launch = LaunchOptions::parse(QCoreApplication::arguments().mid(1));
    // Diagnostics that open the same store refuse to run while this lock is held.
    const auto instanceLock = RunningInstance::claim();
    Application application;
    sweepFilmsStagingAsTheProgramStarts();
    application.start(launch);
    return app.exec();
}

}  // namespace ProcessEntry
