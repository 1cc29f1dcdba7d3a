/*
 * Starts the built program as a child process with a private home folder and no display, then
 * judges it by exit status, printed lines and the films it leaves behind. The fixture's run
 * prepares the environment and gathers the output into a ProgramRun, while seed first writes a
 * listing to disk for the tests that need one. The two meet only through the temporary home, so
 * seed has to finish before run. Film tests take the path from the printed OK line and open that
 * file with FilmProbe.
 */
#include "Models/Branding/AgentProfile.h"
#include "Models/Branding/BrokerageProfile.h"
#include "Models/Listing/Project.h"
#include "Platform/Defaults.h"
#include "Store/ProjectStore.h"
#include "support/ClickTrack.h"
#include "support/FakeClock.h"
#include "support/FilmProbe.h"
#include "support/MediaFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace CommandLineProgramTesting {

struct ProgramRun {
    // -1 also stands for a run that crashed, so it cannot pass for the 0, 1 or 2 the tests expect.
    int exitCode = -1;
    QStringList lines;
    QString errors;
};

// The whole program, as a user starts it from a shell: no display, no platform named.
class CommandLineProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // home of its own.
        ASSERT_TRUE(home.isValid());
        for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            QDir().mkpath(home.filePath(QString::fromLatin1(folder)));
    }

    // run points XDG_DATA_HOME at the same folder, which is how the program comes to read what
    // seed saved. The two must change together.
    QString dataFolder() const { return home.filePath(QStringLiteral("XDG_DATA_HOME/Quintara")); }

    // One listing of one still with its agent and brokerage, saved where the program looks; an
    // AI still asks the film for an AI clip, which no one has made.
    void seed(bool ai = false)
    {
        QDir().mkpath(home.filePath(QStringLiteral("Shoot")));
        const QString still = MediaFixtures::writeJpeg(home.filePath(QStringLiteral("Shoot/front.jpg")), QSize(320, 240));
        ASSERT_FALSE(still.isEmpty());
        const std::shared_ptr<Defaults> defaults = Defaults::inMemory();
        ProjectStore store({dataFolder(), defaults.get(), std::make_shared<FakeClock>()});
        BrokerageProfile brokerage = BrokerageProfile::make(QStringLiteral("Quay"));
        brokerage.brokerageName = QStringLiteral("Quay Realty");
        AgentProfile agent = AgentProfile::make(QStringLiteral("Dana"));
        agent.agentName = QStringLiteral("Dana Reyes");
        agent.brokerageProfileID = brokerage.id;
        Project harbor = Project::make(QStringLiteral("Harbor House"), QStringLiteral("12 Harbor Lane"));
        harbor.photos = {ProjectPhoto::make(still)};
        if (ai)
            harbor.photos.first().clipEngine = MotionEngine::aiCinematic;
        // The cut holds ids of stills and not the stills themselves, so the photo must be in the
        // listing before its id can be taken.
        harbor.horizontalCut = QList<QUuid>{harbor.photos.first().id};
        harbor.agentProfileID = agent.id;
        harbor.brokerageProfileID = brokerage.id;
        store.setBrokerageProfiles({brokerage});
        store.setAgentProfiles({agent});
        store.setProjects({harbor});
        // The program runs in another process and sees the listing only through files, so the save
        // has to be done before run is called.
        store.saveNow();
    }

    // Runs the program to its end and returns all it printed. The checks inside are EXPECT and not
    // ASSERT because ASSERT returns without a value and so compiles only in a function returning
    // void.
    ProgramRun run(const QStringList& arguments)
    {
        // The path is relative to the test binary, so the program must be built in a src folder
        // beside the tests' own folder.
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/quintara");
        EXPECT_TRUE(QFileInfo(program).isExecutable()) << "build the quintara target first: " << program.toStdString();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child starts from a copy of the tester's environment, so whatever names a display, a
        // Qt platform or a holiday there is taken out to give the same run on every machine.
        for (const char* unset : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "QUINTARA_HOLIDAY"})
            environment.remove(QString::fromLatin1(unset));
        environment.insert(QStringLiteral("HOME"), home.path());
        // Temporary files go under home as well. This lets the film tests require a path inside
        // home, and the folder is removed together with the fixture.
        environment.insert(QStringLiteral("TMPDIR"), home.filePath(QStringLiteral("tmp")));
        QDir().mkpath(home.filePath(QStringLiteral("tmp")));
        for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            environment.insert(QString::fromLatin1(folder), home.filePath(QString::fromLatin1(folder)));

        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        ProgramRun result;
        // The limit is 240000 ms, four minutes, because a run may render several films before it
        // ends.
        EXPECT_TRUE(process.waitForFinished(240000)) << "still running: " << arguments.join(' ').toStdString();
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // Blank lines are dropped, so the line counts and positions in the tests refer to lines
        // with text only.
        result.lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        result.errors = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    // GoogleTest builds a new fixture for each test, so each has an empty home, and QTemporaryDir
    // deletes the folder when the fixture goes.
    QTemporaryDir home;
};

std::string shown(const ProgramRun& run)
{
    // Only the last 4000 characters of standard error are shown, which keeps the end of a long
    // log, where a failing run usually says why.
    return (run.lines.join('\n') + QStringLiteral("\n--- stderr ---\n") + run.errors.right(4000)).toStdString();
}

TEST_F(CommandLineProgramTest, theRenderDiagnosticRendersTheListingsFilmAsTheSheetDoesWithoutADisplay)
{
    seed();
    // The name is given in lower case and in part: "harbor" has to find the listing "Harbor
    // House".
    const ProgramRun rendered = run({QStringLiteral("--diag-render"), QStringLiteral("harbor")});
    ASSERT_EQ(rendered.exitCode, 0) << shown(rendered);
    const QStringList ok = rendered.lines.filter(QRegularExpression(QStringLiteral("^OK: ")));
    // This is fatal because ok.first() is read below, and it also makes sure there is output
    // before lines.first() is used.
    ASSERT_EQ(ok.size(), 1) << shown(rendered);
    EXPECT_TRUE(rendered.lines.filter(QRegularExpression(QStringLiteral("^FAILED"))).isEmpty()) << shown(rendered);
    EXPECT_TRUE(rendered.lines.first().startsWith(QStringLiteral("job: address=\"12 Harbor Lane\""))) << shown(rendered);

    // Cuts off "OK: ", four characters, and leaves the path of the film.
    const QString film = ok.first().mid(4);
    EXPECT_TRUE(film.startsWith(home.path())) << film.toStdString();
    const FilmProbe::Facts facts = FilmProbe::read(film);
    // The facts below mean nothing for a film that did not open, so the test stops here if it did
    // not.
    ASSERT_TRUE(facts.opened) << film.toStdString();
    EXPECT_EQ(facts.size, QSize(1920, 1080));
    EXPECT_GT(facts.duration, 1);
    // Stamped on the way out, as every film the render sheet starts is.
    EXPECT_TRUE(facts.tags.value(QStringLiteral("title")).contains(QStringLiteral("12 Harbor Lane")))
        << facts.tags.value(QStringLiteral("title")).toStdString();
    EXPECT_TRUE(facts.tags.value(QStringLiteral("comment")).startsWith(QStringLiteral("Keywords: ")));
    // The name is the one seeded in the agent profile, so this tag shows that the listing's agent
    // id was followed.
    EXPECT_EQ(facts.tags.value(QStringLiteral("artist")), QStringLiteral("Dana Reyes"));
    EXPECT_TRUE(facts.tags.value(QStringLiteral("copyright")).endsWith(QStringLiteral("Quay Realty")))
        << facts.tags.value(QStringLiteral("copyright")).toStdString();
}

TEST_F(CommandLineProgramTest, anAIClipMissingFromTheCacheIsAskedOfTheKeylessStandInAndNeverBought)
{
    seed(true);
    // The still asks for an AI clip and the new home holds none, so the render cannot complete and
    // has to say why.
    const ProgramRun rendered = run({QStringLiteral("--diag-render"), QStringLiteral("harbor")});
    // A film that failed is the diagnostic's one verdict: it ends 1, as it printed.
    EXPECT_EQ(rendered.exitCode, 1) << shown(rendered);
    const QStringList failed = rendered.lines.filter(QRegularExpression(QStringLiteral("^FAILED: ")));
    // One failure line and no more: the count guards the first() below and would also catch the
    // same failure being printed twice.
    ASSERT_EQ(failed.size(), 1) << shown(rendered);
    // The stand-in's own answer, not the draft preview's back end of the same role.
    EXPECT_TRUE(failed.first().startsWith(QStringLiteral("FAILED: AI clip for front.jpg failed: No AI video key is set.")))
        << shown(rendered);
    EXPECT_TRUE(rendered.lines.filter(QRegularExpression(QStringLiteral("^OK: "))).isEmpty()) << shown(rendered);
}

TEST_F(CommandLineProgramTest, theSelfTestRendersItsSampleFilmsThroughTheLaunchAndTagsThemWithoutADisplay)
{
    // No seed call here: the self-test brings its own sample listing, whose address and names are
    // checked at the end.
    const ProgramRun rendered = run({QStringLiteral("--selftest")});
    ASSERT_EQ(rendered.exitCode, 0) << shown(rendered);
    EXPECT_TRUE(rendered.lines.filter(QRegularExpression(QStringLiteral("^FAILED"))).isEmpty()) << shown(rendered);
    // The two pins come first, before the end-to-end run prints anything.
    ASSERT_GE(rendered.lines.size(), 2) << shown(rendered);
    EXPECT_TRUE(rendered.lines[0].startsWith(QString::fromUtf8("OK: Ledger Board — "))) << shown(rendered);
    EXPECT_TRUE(rendered.lines[1].startsWith(QString::fromUtf8("OK: Vision Writer T2 — "))) << shown(rendered);
    // Filtering by a plain string keeps lines that contain it, in their printed order. The
    // comparison therefore checks the three names, their order and that no fourth film was begun.
    EXPECT_EQ(rendered.lines.filter(QStringLiteral("Rendering ")),
              (QStringList{QString::fromUtf8("Rendering 16x9-branded…"), QString::fromUtf8("Rendering 9x16-branded…"),
                           QString::fromUtf8("Rendering 16x9-unbranded…")}))
        << shown(rendered);
    // contains on a string list compares whole lines, so the two leading blanks count.
    EXPECT_TRUE(rendered.lines.contains(QStringLiteral("  video 100%"))) << shown(rendered);
    // The pins above also begin with "OK: ". Asking for an .mp4 path and a size keeps them out:
    // "OK: /tmp/a.mp4 (12 KB)" matches and gives "/tmp/a.mp4".
    const QRegularExpression filmLine(QStringLiteral(R"(^OK: (.+\.mp4) \(\d+ KB\)$)"));
    const QStringList films = rendered.lines.filter(filmLine);
    ASSERT_EQ(films.size(), 3) << shown(rendered);
    // Equal paths fall together in the set, so two films written to one file would leave fewer
    // than three entries.
    QSet<QString> paths;
    for (const QString& line : films)
        paths.insert(filmLine.match(line).captured(1));
    EXPECT_EQ(paths.size(), 3) << "each film keeps a file of its own: " << shown(rendered);

    // The first film printed is the 16x9 branded one, hence the size of 1920 by 1080 and the agent
    // and brokerage tags.
    const QString film = filmLine.match(films.first()).captured(1);
    EXPECT_TRUE(film.startsWith(home.path())) << film.toStdString();
    const FilmProbe::Facts facts = FilmProbe::read(film);
    ASSERT_TRUE(facts.opened) << film.toStdString();
    EXPECT_EQ(facts.size, QSize(1920, 1080));
    EXPECT_TRUE(facts.tags.value(QStringLiteral("title")).contains(QStringLiteral("123 Sample Street")))
        << facts.tags.value(QStringLiteral("title")).toStdString();
    EXPECT_EQ(facts.tags.value(QStringLiteral("artist")), QStringLiteral("Sample Agent"));
    EXPECT_TRUE(facts.tags.value(QStringLiteral("copyright")).endsWith(QStringLiteral("Sample Realty")))
        << facts.tags.value(QStringLiteral("copyright")).toStdString();
}

TEST_F(CommandLineProgramTest, theBeatAnalysisPrintsItsGridWithoutADisplayAndAFailureInItsLineWithTheReasonOnStandardError)
{
    const QString clicks = ClickTrack::write(home.filePath(QStringLiteral("clicks.wav")), {.bpm = 120, .seconds = 8});
    ASSERT_FALSE(clicks.isEmpty());
    const ProgramRun analysed = run({QStringLiteral("--analyze-beats"), clicks});
    ASSERT_EQ(analysed.exitCode, 0) << shown(analysed);
    // Six lag lines and one grid line. The grid is the last of them, which is why lines.last() is
    // matched below.
    ASSERT_EQ(analysed.lines.size(), 7) << shown(analysed);
    EXPECT_EQ(analysed.lines.filter(QRegularExpression(QStringLiteral("^lag "))).size(), 6) << shown(analysed);
    // A line such as "bpm 120.00 · beat 0.500s · firstBeatOffset 0.000s · duration 8.0s" fits. The
    // anchors at both ends rule out any extra text.
    const QRegularExpression grid(QString::fromUtf8(
        R"(^bpm (\d+\.\d\d) · beat (\d\.\d{3})s · firstBeatOffset (\d\.\d{3})s · duration (\d+\.\d)s$)"));
    const QRegularExpressionMatch match = grid.match(analysed.lines.last());
    ASSERT_TRUE(match.hasMatch()) << shown(analysed);
    // The tempo is estimated from the sound, so it may be off by up to 1 bpm, while the duration
    // must print as exactly 8.0.
    EXPECT_NEAR(match.captured(1).toDouble(), 120, 1.0);
    EXPECT_EQ(match.captured(4), QStringLiteral("8.0"));

    // A file it cannot take: the one line on standard output, the reason on standard error.
    QFile noise(home.filePath(QStringLiteral("noise.mp3")));
    ASSERT_TRUE(noise.open(QIODevice::WriteOnly));
    // A fixed formula makes the same bytes on each run. It starts 0, 138, 25 and repeats after 251
    // bytes, so the file has content but no audio header.
    for (int i = 0; i < 4096; ++i)
        noise.putChar(char((i * 7919) % 251));
    // Closing writes out the buffered bytes before the child process opens the file.
    noise.close();
    // One second of proper audio: it opens, and is then refused for its length and not for its
    // format.
    const QString blip = ClickTrack::write(home.filePath(QStringLiteral("blip.wav")), {.bpm = 120, .seconds = 1});
    ASSERT_FALSE(blip.isEmpty());
    struct Refused {
        QString file;
        QString reason;
    };
    // "no song.wav" is never created, so the three cases are a file that is absent, one that is
    // not audio and one that is too short.
    const Refused refused[] = {
        {QStringLiteral("no song.wav"), QStringLiteral("Could not open")},
        {QStringLiteral("noise.mp3"), QStringLiteral("Could not open")},
        {QStringLiteral("blip.wav"), QStringLiteral("holds 1.0 s of audio, too little to show a rhythm")},
    };
    for (const Refused& file : refused) {
        SCOPED_TRACE(file.file.toStdString());
        const ProgramRun failed = run({QStringLiteral("--analyze-beats"), home.filePath(file.file)});
        // A failed analysis still ends with 0. A caller has to read the printed line to learn that
        // it failed.
        EXPECT_EQ(failed.exitCode, 0) << shown(failed);
        EXPECT_EQ(failed.lines, QStringList{QStringLiteral("analysis FAILED for ") + file.file}) << shown(failed);
        EXPECT_TRUE(failed.errors.contains(file.reason)) << failed.errors.toStdString();
        EXPECT_TRUE(failed.errors.contains(file.file)) << "the reason names the file: " << failed.errors.toStdString();
    }
}

TEST_F(CommandLineProgramTest, aRowThatDrawsNothingStillRunsWithoutADisplayAndARefusalEndsWithItsStatus)
{
    // Nothing is seeded, so any name would go unmatched. The name given is repeated in the message
    // as it was typed.
    const ProgramRun missing = run({QStringLiteral("--diag-render"), QStringLiteral("Nowhere")});
    EXPECT_EQ(missing.exitCode, 1) << shown(missing);
    EXPECT_EQ(missing.lines, QStringList{QStringLiteral("FAILED: no listing matching \"Nowhere\"")}) << shown(missing);

    QDir().mkpath(home.filePath(QStringLiteral("scan")));
    const ProgramRun scanned = run({QStringLiteral("--diag-scan"), home.filePath(QStringLiteral("scan"))});
    EXPECT_EQ(scanned.exitCode, 0) << shown(scanned);
    // An empty folder still prints both lines, with "[]" for the empty list and "[:]" for the
    // empty table of reasons.
    EXPECT_EQ(scanned.lines, (QStringList{QStringLiteral("accepted: []"), QStringLiteral("skipped: [:]")})) << shown(scanned);
}

TEST_F(CommandLineProgramTest, helpListsTheOptionsAndAnUnknownOneIsRefusedWithoutStartingTheWindow)
{
    const ProgramRun help = run({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0) << shown(help);
    ASSERT_FALSE(help.lines.isEmpty()) << shown(help);
    EXPECT_EQ(help.lines.first(), QStringLiteral("Usage: quintara [option]")) << shown(help);
    // The blank at the end of each flag is part of the search. Without it "--selftest" would also
    // match the line of "--selftest-motion" and the count would not be 1.
    for (const char* option : {"--selftest ", "--selftest-motion ", "--open-listing <name> ", "--diag-scan <folder> "})
        EXPECT_EQ(help.lines.filter(QRegularExpression(QStringLiteral("^  ") + QRegularExpression::escape(
                                                           QString::fromLatin1(option)))).size(), 1)
            << option << "\n" << shown(help);

    // No display: a window that started would end in Qt's own complaint instead.
    for (const QStringList& arguments : {QStringList{QStringLiteral("--selftest-motoin")},
                                         QStringList{QStringLiteral("--open-listing"), QStringLiteral("Harbor"),
                                                     QStringLiteral("--diag-render=Harbor")}}) {
        // The refusal is status 2, apart from the 1 of a failed render, and it leaves standard
        // output empty.
        const ProgramRun refused = run(arguments);
        EXPECT_EQ(refused.exitCode, 2) << shown(refused);
        EXPECT_TRUE(refused.lines.isEmpty()) << shown(refused);
        // In both cases the last argument is the unknown one. In the second, "Harbor" is taken as
        // the value of --open-listing, so the refusal falls on "--diag-render=Harbor".
        EXPECT_EQ(refused.errors, QStringLiteral("Unknown option \"%1\".\nRun \"quintara --help\" for the list of options.\n")
                                      .arg(arguments.last()))
            << shown(refused);
    }
}

}  // namespace CommandLineProgramTesting
