/*
 * Turns the process's arguments into one routine to run, or into the text that explains why none
 * fits. The table ties each flag to its value count, help line and routine; find picks a row and
 * copies its values out, and Command::run then calls the routine with them. The same table feeds
 * helpText and unknownOption, so a new row is runnable, listed and recognised at once. Many of the
 * routines are thin adapters that hand a self-test its inputs, among them functions of the feature
 * layer. The caller asks find first and turns to unknownOption when no row runs.
 */
#include "App/CommandLine.h"

#include "App/FeatureSelfTestRows.h"
#include "Features/Inspector/Audio/MusicPrompt.h"
#include "Features/Inspector/Audio/NarrationTiming.h"
#include "Features/Inspector/Audio/VoiceRunRules.h"
#include "Features/Shared/AddressField.h"
#include "Features/Shell/AppCommands.h"
#include "Features/Shell/Holidays.h"
#include "Features/Trim/TrimTimeText.h"
#include "Platform/Clock.h"
#include "Platform/Defaults.h"
#include "Platform/Media/MediaAudio.h"
#include "SelfTest/ClipToolsSelfTest.h"
#include "SelfTest/CoordinatorSelfTest.h"
#include "SelfTest/DepthSpike.h"
#include "SelfTest/DiagRefine.h"
#include "SelfTest/DiagRender.h"
#include "SelfTest/EndToEndRender.h"
#include "SelfTest/ErrorHelpSelfTest.h"
#include "SelfTest/Features/AgentChatSelfTest.h"
#include "SelfTest/Features/BrandingSelfTest.h"
#include "SelfTest/Features/MarketSweepSelfTest.h"
#include "SelfTest/Features/SealRecordSelfTest.h"
#include "SelfTest/Features/SealSelfTest.h"
#include "SelfTest/Features/UserProfileSelfTest.h"
#include "SelfTest/HolidaySelfTest.h"
#include "SelfTest/LedgerBoardPins.h"
#include "SelfTest/LedgerSelfTest.h"
#include "SelfTest/LookupSelfTest.h"
#include "SelfTest/MigrationSelfTest.h"
#include "SelfTest/MotionPromptSelfTest.h"
#include "SelfTest/PathHealingSelfTest.h"
#include "SelfTest/Promote/PromoteSelfTest.h"
#include "SelfTest/Pulse/OverlaySelfTest.h"
#include "SelfTest/Pulse/PulseSelfTest.h"
#include "SelfTest/Render/AutoPickSelfTest.h"
#include "SelfTest/Render/BadgeProofs.h"
#include "SelfTest/Render/CameraMoveSelfTest.h"
#include "SelfTest/Render/CardProofs.h"
#include "SelfTest/Render/ClipDiagnostics.h"
#include "SelfTest/Render/ClipEffectsSelfTest.h"
#include "SelfTest/Render/CoverAndIconProofs.h"
#include "SelfTest/Render/DepthModelSelfTest.h"
#include "SelfTest/Render/FeedSelfTest.h"
#include "SelfTest/Render/GlyphSheet.h"
#include "SelfTest/Render/MixedMediaSelfTest.h"
#include "SelfTest/Render/PingSample.h"
#include "SelfTest/Render/SpeedMathSelfTest.h"
#include "SelfTest/Render/SpeedRampSelfTest.h"
#include "SelfTest/Render/TrimLandSelfTest.h"
#include "SelfTest/Render/TrimPreviewSelfTest.h"
#include "SelfTest/RosterSelfTest.h"
#include "SelfTest/ShotPlanSelfTest.h"
#include "SelfTest/SpeechSelfTest.h"
#include "SelfTest/StoreBackupSelfTest.h"
#include "SelfTest/VisionWriterPins.h"
#include "SelfTest/Voice/DiagVoice.h"
#include "Services/Composition/Audio/BeatAnalyzer.h"
#include "Services/Composition/KenBurns/StubVideoGenerator.h"
#include "Support/ImageLoader.h"

#include <QCoreApplication>

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace CommandLine {

// The outer loop runs over the rows, not the arguments, which is what makes table order decide:
// with "--selftest-ai --selftest" on the command line, the row of --selftest comes first and wins.
// The result points into the table that was passed in, so that list has to outlive the Command; a
// temporary list would leave its row dangling.
std::optional<Command> find(const QList<Row>& table, const QStringList& arguments)
{
    for (const Row& row : table) {
        // Command::run calls the pointer without a check, so a row with no routine must never
        // leave this function.
        if (!row.routine)
            continue;
        // indexOf compares whole strings, case included, and gives the first match or -1. A later
        // repeat of the flag is not tried, even when the first one has too few values after it.
        const qsizetype at = arguments.indexOf(QString::fromLatin1(row.flag));
        // With --card-proof at index 1 of 5 arguments, 5 - 2 leaves 3 values for a row that wants
        // 4, so the search goes on to later rows; with 6 arguments it matches. A row with 0 values
        // passes this test wherever its flag stands, even as the last argument.
        if (at < 0 || arguments.size() - (at + 1) < row.valueCount)
            continue;
        return Command{&row, arguments.mid(at + 1, row.valueCount)};
    }
    return std::nullopt;
}

// Built on the first call and kept until the process ends, so the row pointers that find hands out
// stay valid. A value count is what find insists on, not what the help names: rows such as
// --selftest-depth name an image path yet count 0, so they match without one and their routine
// receives an empty list. The row of --selftest-parallaxwire passes on the process's arguments
// instead.
const QList<Row>& table()
{
    // New rows keep their place in this order: an earlier row wins when several are present.
    static const QList<Row> rows{
        // Read by the entry and by the application once its window is up.
        {"--help", 0, "Prints these options and ends.", nullptr},
        {"--version", 0, "Prints the version and ends.", nullptr},
        {"--open-listing", 1, "<name> Opens the first listing whose name holds the text.", nullptr},
        {"--demo-trim", 0, "Shows the trim window's demonstration in the main window.", nullptr},
        {"--holiday=", 0, "<key> Shows that holiday's theme whatever the date.", nullptr},
        {"--selftest", 0, "Runs the full self-test: the ledger and vision pins, then the sample films.", selfTest},
        {"--analyze-beats", 1, "<file> Prints the tempo and beat grid of an audio or video file.", analyzeBeats, false},
        {"--diag-render", 1, "<listing> Renders a listing's film as the render sheet does (--splice, --spec-only).",
         diagRender},
        {"--card-proof", 4, "<primary> <accent> <mode> <background> Draws title-card proofs in those colours.",
         [](const QStringList& values) {
             return SelfTest::runCardProof(values.value(0), values.value(1), values.value(2), values.value(3));
         }},
        {"--diag-voice", 1, "<listing> Voices a listing's narration as the Voice inspector does; new takes are paid.",
         [](const QStringList& values) {
             // Hands over chargeUSD and closeAnchorShot from the inspector's audio headers, so a
             // change to them reaches this diagnostic without an edit here.
             return SelfTest::runDiagVoice(values.value(0), {.chargeUSD = VoiceRunRules::chargeUSD,
                                                             .closeShot = NarrationTiming::closeAnchorShot});
         },
         false},
        {"--diag-refine", 1, "<listing> Sends a listing's media to the paid room classifier and prints its verdicts.",
         [](const QStringList& values) {
             // The connection is read when the routine runs, not when the table is built, so
             // building the table for --help or for another flag touches no saved settings.
             return SelfTest::runDiagRefine(values.value(0), {ClaudeConnection::saved(Defaults::standard())});
         },
         false},
        {"--selftest-ai", 0, "Renders the sample films on the AI-clip road with the offline clip generator.",
         selfTestAI},
        {"--selftest-migrate", 0, "Checks that older stored listings, presets and branding still read.",
         selfTestMigrate, false},
        {"--selftest-speech", 0, "Checks the speech text and the narration language.",
         [](const QStringList&) { return SelfTest::runSpeech(); }, false},
        {"--selftest-ledger", 0, "Checks the spend ledger's prices and stored records.",
         [](const QStringList&) { return SelfTest::runLedger({MusicPrompt::priceUSD, VoiceRunRules::chargeUSD}); }, false},
        {"--selftest-overlays", 0, "Checks captions, overlays, covers and the reference card.", selfTestOverlays},
        {"--selftest-feed", 0, "Checks the 4:5 feed format and renders its films.",
         [](const QStringList&) { return SelfTest::runFeed(); }},
        {"--selftest-pulse", 0, "Checks the beat-cut montage styles and renders their films.",
         [](const QStringList&) { return SelfTest::runPulse(); }},
        {"--ping-sample", 1, "<folder> Renders the folder's stills as a Ping draft onto the Desktop.",
         [](const QStringList& values) { return SelfTest::runPingSample(values.value(0)); }},
        {"--selftest-icon", 0, "Draws the application icon masters.",
         [](const QStringList&) { return SelfTest::renderAppIcon(); }},
        {"--selftest-holidays", 0, "Checks the holiday calendar and its themes.",
         [](const QStringList&) {
             return SelfTest::runHolidays({
                 [](int year) {
                     const Holidays::MonthDay sunday = Holidays::easter(year);
                     return std::pair{sunday.month, sunday.day};
                 },
                 Holidays::thanksgivingDay,
                 [](const QDate& day) -> std::optional<SelfTest::HolidayFacts> {
                     // A day without a theme stays none. For a themed day the test receives plain
                     // facts: whether there is a greeting, not its text; whether the effect is
                     // fireworks, not which other one it is; and how many colours the palette has,
                     // not the colours.
                     const std::optional<HolidayTheme> theme = Holidays::theme(day);
                     if (!theme)
                         return std::nullopt;
                     return SelfTest::HolidayFacts{theme->name, theme->greeting.has_value(), theme->solemn,
                                                   theme->effect == HolidayEffect::fireworks, int(theme->palette.size())};
                 },
             });
         },
         false},
        {"--selftest-coordinator", 0, "Runs one real request through the render coordinator and the clip queue.",
         selfTestCoordinator},
        {"--selftest-select", 0, "Checks the media grid's click and marquee selection.",
         FeatureSelfTestRows::selection, false},
        {"--selftest-roster", 0, "Checks the roster spreadsheet's import and export.",
         [](const QStringList&) { return SelfTest::runRoster(); }, false},
        {"--selftest-glyphs", 0, "Draws the cards' contact icons on one sheet.",
         [](const QStringList&) { return SelfTest::runGlyphs(); }},
        {"--selftest-branding", 0, "Checks logos, brand voice, site scraping and the brand catalog.",
         [](const QStringList&) { return SelfTest::runBranding(); }},
        {"--selftest-userprofile", 0, "Checks the producer profile and its credit.",
         [](const QStringList&) { return SelfTest::runUserProfile(); }},
        {"--selftest-agentchat", 0, "Checks the assistant's prompt and the onboarding interview.",
         [](const QStringList&) { return SelfTest::runAgentChat(); }, false},
        {"--selftest-sweep", 0, "Checks the market sweep's candidates, estimate and outcomes.",
         [](const QStringList&) { return SelfTest::runMarketSweep(); }, false},
        {"--selftest-shotplan", 0, "Checks the shot plan and the motion prompt editor's parts.",
         [](const QStringList&) { return SelfTest::runShotPlan(); }, false},
        {"--selftest-depth", 0, "<imagePath> [model.onnx] [outDir] Writes the depth map of a photo.",
         DepthSpike::runRow},
        {"--selftest-depthmodel", 0, "Runs the configured depth model on a test image.",
         [](const QStringList&) { return SelfTest::runDepthModel(); }},
        {"--selftest-parallaxwire", 0, "<imagePath> Checks that parallax frames come from the depth model.",
         [](const QStringList&) { return SelfTest::runParallaxWire(QCoreApplication::arguments()); }},
        {"--selftest-parallaxclip", 0, "<imagePath> [model.onnx] [outDir] Renders a parallax clip of a photo.",
         DepthSpike::runParallaxClipRow},
        {"--selftest-parallaxcompare", 0,
         "<imagePath> [model.onnx] [outDir] Renders a flat and a parallax clip of a photo side by side.",
         DepthSpike::runParallaxCompareRow},
        {"--selftest-transition", 0, "<imageA> <imageB> [model] [outDir] Renders a depth transition of two photos.",
         DepthSpike::runTransitionRow},
        {"--selftest-zoomramp", 0, "<imageA> <imageB> [model] [outDir] Renders a zoom ramp between two photos.",
         DepthSpike::runZoomRampRow},
        {"--selftest-kling", 0, "<imageA> <imageB> [outDir] Makes a paid AI clip between two photos.",
         DepthSpike::runKlingRow},
        {"--selftest-kling-broll", 0, "<image> [outDir] Makes a paid AI b-roll clip of a photo.",
         DepthSpike::runKlingBRollRow},
        {"--selftest-parallax", 0, "<imagePath> [model.onnx] [outDir] Writes parallax frames of a photo.",
         DepthSpike::runParallaxRow},
        {"--selftest-badge", 0, "Draws proofs of the AI-disclosure badge.",
         [](const QStringList&) { return SelfTest::runBadge(); }},
        {"--selftest-lookup", 0, "Checks the property and licence lookup links.",
         [](const QStringList&) { return SelfTest::runLookup({AddressField::streetPart}); }, false},
        {"--selftest-trimpreview", 0, "Checks the trim window's time mapping and renders its previews.",
         [](const QStringList&) { return SelfTest::runTrimPreview(); }},
        {"--selftest-clipeffects", 0, "Checks the clip look tools and bakes a clip.",
         [](const QStringList&) { return SelfTest::runClipEffects(); }},
        {"--selftest-promote", 0, "Checks clip promotion, exports and the conform.",
         [](const QStringList&) { return SelfTest::runPromote(); }},
        {"--selftest-trimland", 0, "Checks that the trim window's clip tools reach the rendered film.",
         [](const QStringList&) { return SelfTest::runTrimLand(); }},
        {"--selftest-autopick", 0, "Checks the automatic in-point of a clip.",
         [](const QStringList&) { return SelfTest::runAutoPick(); }},
        {"--selftest-speedmath", 0, "Checks speed sections and their time arithmetic.",
         [](const QStringList&) { return SelfTest::runSpeedMath(); }, false},
        {"--selftest-backup", 0, "Checks the listing store's backups and recovery.", selfTestBackup, false},
        {"--selftest-heal", 0, "Checks the healing of stored paths into a moved application folder.",
         selfTestHeal, false},
        {"--selftest-seal", 0, "Checks the AI-disclosure levels and the disclaimer caption.",
         [](const QStringList&) { return SelfTest::runSeal(); }},
        {"--selftest-seal-record", 0, "Checks the disclosure record and its validator.",
         [](const QStringList&) { return SelfTest::runSealRecord(); }, false},
        {"--selftest-errors", 0, "Checks the texts shown when a paid AI call fails.",
         [](const QStringList&) { return SelfTest::runErrorHelp(*Clock::system()); }, false},
        {"--selftest-motionprompt", 0, "Checks the wording rules of AI motion prompts.",
         [](const QStringList&) { return SelfTest::runMotionPrompt(); }, false},
        {"--selftest-motion", 0, "Checks still camera moves and renders three films.",
         [](const QStringList&) { return SelfTest::runMotion(); }},
        {"--selftest-cards", 0, "Draws a sheet of intro cards, one per background.",
         [](const QStringList&) { return SelfTest::renderCardSwatches(); }},
        {"--selftest-outro", 0, "Draws outro cards in every background and shape.",
         [](const QStringList&) { return SelfTest::renderOutroCards(); }},
        {"--selftest-thumb", 0, "Draws sample covers and a lower-third caption.",
         [](const QStringList&) { return SelfTest::renderThumbnailSample(); }},
        {"--diag-scan", 1, "<folder> Lists the media a scan of the folder takes and what it skips.", diagScan, false},
        {"--diag-thumb-video", 1, "<file> Draws a cover from a frame of the video.",
         [](const QStringList& values) { return SelfTest::diagThumbVideo(values.value(0)); }},
        {"--diag-clip", 1, "<file> Reports how a video clip reads and composes into a film.",
         [](const QStringList& values) { return SelfTest::diagClip(values.value(0)); }},
        {"--selftest-video", 0, "Renders mixed-media, walkthrough and Ping films.",
         [](const QStringList&) { return SelfTest::runVideo(); }},
        {"--selftest-speedramp", 0, "Checks a speed ramp's length and renders it.",
         [](const QStringList&) { return SelfTest::runSpeedRamp(); }},
        {"--selftest-cliptools", 0, "Checks the clip tools, lane rules and imports.",
         [](const QStringList&) { return SelfTest::runClipTools({TrimTimeText::parseTime}); }},
    };
    return rows;
}

namespace {

const QList<RenderFormat> kSelfTestFormats{RenderFormat::horizontal16x9, RenderFormat::vertical9x16};

// The options Qt's application objects and its X11 platform take from the command line, with
// how many values follow each; a name ending in "=" holds its value.
struct QtOption {
    const char* name;
    int values;
};
// The order carries no meaning, since no argument fits two entries: "stylesheet=x" does not begin
// with "style=", and a name without "=" has to match in full.
constexpr QtOption kQtOptions[] = {
    {"platform", 1}, {"platformpluginpath", 1}, {"platformtheme", 1}, {"plugin", 1},
    {"qwindowgeometry", 1}, {"geometry", 1}, {"qwindowtitle", 1}, {"title", 1},
    {"qwindowicon", 1}, {"icon", 1}, {"session", 1}, {"style", 1},
    {"style=", 0}, {"stylesheet", 1}, {"stylesheet=", 0}, {"display", 1},
    {"name", 1}, {"visual", 1}, {"qmljsdebugger", 1}, {"qmljsdebugger=", 0},
    {"reverse", 0}, {"testability", 0}, {"widgetcount", 0}, {"nograb", 0},
    {"dograb", 0},
};

// How many values follow an argument that begins with "--", or none when no one reads it.
std::optional<int> knownOptionValues(const QList<Row>& table, const QString& argument)
{
    // The table's rows are tried before Qt's names. A flag ending in "=" matches by its beginning,
    // so "--holiday=easter" is known and takes 0 further arguments, while "--holiday" alone is
    // not; any other flag must match in full, so "--selftest=1" is not known either.
    for (const Row& row : table) {
        const QString flag = QString::fromLatin1(row.flag);
        if (flag.endsWith(u'=') ? argument.startsWith(flag) : argument == flag)
            return row.valueCount;
    }
    const QStringView name = QStringView(argument).mid(2);
    for (const QtOption& option : kQtOptions) {
        const QLatin1String known(option.name);
        if (known.endsWith(u'=') ? name.startsWith(known) : name.compare(known) == 0)
            return option.values;
    }
    return std::nullopt;
}

// A help text's leading value names and the rest.
std::pair<QString, QString> helpColumns(const Row& row)
{
    // Splits at single spaces and takes words off the front while they open with "<" or "[":
    // "<imagePath> [model.onnx] [outDir] Writes the depth map of a photo." gives three values and
    // the rest as its text. A value name therefore must not contain a space, and the text must not
    // begin with either bracket.
    QStringList words = QString::fromUtf8(row.help).split(u' ');
    QStringList values;
    while (!words.isEmpty() && (words.first().startsWith(u'<') || words.first().startsWith(u'[')))
        values.append(words.takeFirst());
    QString option = QString::fromLatin1(row.flag);
    // A flag ending in "=" is joined straight to its value, "--holiday=<key>"; others get a space
    // between, "--open-listing <name>".
    if (!values.isEmpty())
        option += (option.endsWith(u'=') ? QString() : QStringLiteral(" ")) + values.join(u' ');
    return {option, words.join(u' ')};
}

QString quoted(const QString& text)
{
    return u'"' + text + u'"';
}

}  // namespace

QString helpText(const QList<Row>& table)
{
    // The texts line up in one column; the few options with many values run past it.
    constexpr qsizetype column = 32;
    QString text = QStringLiteral("Usage: quintara [option]\n");
    for (const Row& row : table) {
        const auto [option, what] = helpColumns(row);
        // "--help" is 6 characters long and gets 26 spaces, so its text starts 34 characters into
        // the line, after the indent of 2. An option with three values can be longer than the
        // column: "--selftest-depth <imagePath> [model.onnx] [outDir]" has 50 characters, the
        // difference is -18, and the minimum of 2 spaces keeps it apart from its text.
        text += QStringLiteral("  ") + option + QString(std::max<qsizetype>(column - option.size(), 2), u' ') + what
                + u'\n';
    }
    return text;
}

std::optional<QString> unknownOption(const QList<Row>& table, const QStringList& arguments)
{
    // Starts at 1 to leave out the program's path. The index is also moved inside the loop, past
    // the values of a known option.
    for (qsizetype at = 1; at < arguments.size(); ++at) {
        const QString& argument = arguments[at];
        // Has to come before the lookup: a bare "--" begins with two dashes as well and matches no
        // row and no Qt name, so it would be returned as unknown.
        if (argument == QStringLiteral("--"))
            return std::nullopt;
        if (!argument.startsWith(QStringLiteral("--")))
            continue;
        const std::optional<int> values = knownOptionValues(table, argument);
        if (!values)
            return argument;
        // In "--open-listing --demo --bogus", --open-listing at 1 moves the index to 2, the loop's
        // own step to 3, and --demo is never looked at while --bogus is returned. A count that
        // runs past the end just ends the loop.
        at += *values;
    }
    return std::nullopt;
}

// The option is put in by a single arg call, which does not scan the inserted text again, so a
// "%1" typed by the user is shown as it is.
QString unknownOptionText(const QString& option)
{
    return QStringLiteral("Unknown option \"%1\".\nRun \"quintara --help\" for the list of options.\n").arg(option);
}

int selfTest(const QStringList&)
{
    return selfTestInOrder({SelfTest::runLedgerBoardPins, SelfTest::runVisionT2Pins, [] {
                                return SelfTest::run({nullptr, std::nullopt, 6, kSelfTestFormats, TransitionStyle::crossfade});
                            }});
}

int selfTestInOrder(const SelfTestSteps& steps)
{
    // Any status but 0 counts as a failure and is returned unchanged, so a ledger status of 3
    // becomes the result and the vision pins do not run.
    if (const int status = steps.ledgerPins())
        return status;
    if (const int status = steps.visionPins())
        return status;
    // Reached when both pins returned 0. endToEnd has to hold a function by then: calling an empty
    // std::function throws.
    return steps.endToEnd();
}

int selfTestAI(const QStringList&)
{
    // The generator lives in this stack frame and goes in by pointer, so the run must be done with
    // it by the time it returns.
    StubVideoGenerator generator(QStringLiteral("stub"), QStringLiteral("local-zoom-1"));
    return SelfTest::run({&generator, QStringLiteral("AI"), 6, kSelfTestFormats, TransitionStyle::dipToBlack});
}

int selfTestOverlays(const QStringList&)
{
    QStringList keys;
    for (const AppCommands::Shortcut& shortcut : AppCommands::shortcuts())
        keys.append(shortcut.keys);
    // The lambda spells the shortcut of a tab by counting on from Qt::Key_0, as the digit keys are
    // consecutive: tab 1 gives Key_1. That holds for 0 to 9; 10 would land on the colon key.
    // Native text follows the platform, so the same tab reads "Ctrl+1" on Linux and shows the
    // Command sign on macOS.
    return SelfTest::runOverlaySpans({NarrationTiming::wordBudget, keys, [](int tab) {
                                          return QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + tab)).toString(QKeySequence::NativeText);
                                      }});
}

int diagRender(const QStringList& values)
{
    // The row takes one value, the listing. Switches such as --splice stand elsewhere on the
    // command line and are not in values, so the process's whole argument list goes along; it is
    // available once an application object exists.
    return SelfTest::runDiagRender(values.value(0), QCoreApplication::arguments());
}

int selfTestCoordinator(const QStringList&)
{
    return SelfTest::runCoordinator();
}

int selfTestMigrate(const QStringList&)
{
    return SelfTest::runMigration();
}

int selfTestBackup(const QStringList&)
{
    return SelfTest::runBackup(Clock::system());
}

int selfTestHeal(const QStringList&)
{
    return SelfTest::runHeal(Clock::system());
}

int diagScan(const QStringList& values)
{
    // Relative folders are taken from the current directory: in /home/a, "b/../c/" becomes
    // "/home/a/c", with the dots and the trailing slash gone.
    const QString folder = QDir::cleanPath(QDir::current().absoluteFilePath(values.value(0)));
    const ImageLoader::ScanResult scan = ImageLoader::scanFolder(folder);
    QStringList accepted;
    for (const QString& path : scan.urls)
        accepted.append(quoted(QFileInfo(path).fileName()));
    QStringList skipped;
    for (auto it = scan.skipped.begin(); it != scan.skipped.end(); ++it)
        skipped.append(quoted(it.key()) + QStringLiteral(": ") + QString::number(it.value()));
    std::printf("accepted: [%s]\n", accepted.join(QStringLiteral(", ")).toUtf8().constData());
    // With nothing skipped the line reads "[:]", while an empty accepted list prints "[]". The
    // encoded bytes are temporaries that last until the end of this statement, so the pointers
    // must not be stored for a later one.
    std::printf("skipped: [%s]\n", skipped.isEmpty() ? ":" : skipped.join(QStringLiteral(", ")).toUtf8().constData());
    std::fflush(stdout);
    return 0;
}

namespace {

// Why the beat analysis of a file found nothing: what the media layer says of its audio, or
// that there is too little of it. Reads at most a few seconds again.
QString whyNoBeats(const QString& path)
{
    constexpr double enough = 4;
    MediaAudioRequest request;
    request.sampleRate = BeatAnalyzer::sampleRate;
    request.channels = 1;
    request.lengthSeconds = enough;
    const auto audio = Media::decodeAudio(path, request);
    if (!audio)
        return audio.error().description();
    const double seconds = audio->durationSeconds();
    // Four seconds were asked for, so less means that the audio itself ended: a file with 2.5 s
    // yields the text with "2.5". Both values go into one arg call, so a "%2" in the file's path
    // is not replaced by the number.
    if (seconds < enough)
        return QStringLiteral("“%1” holds %2 s of audio, too little to show a rhythm (it takes more than about 2 s)")
            .arg(path, QString::number(seconds, 'f', 1));
    // Left for files with a full 4 seconds of readable audio in which the analysis still found no
    // grid.
    return QStringLiteral("No rhythm was found in the audio of “%1”").arg(path);
}

}  // namespace

int analyzeBeats(const QStringList& values)
{
    const QString path = values.value(0);
    QString line;
    if (const auto analysis = BeatAnalyzer::analyze(path, true)) {
        // The beat length is derived from the tempo, 60 seconds divided by the beats per minute:
        // 120 gives "bpm 120.00 · beat 0.500s".
        line = QString::asprintf("bpm %.2f \u00b7 beat %.3fs \u00b7 firstBeatOffset %.3fs \u00b7 duration %.1fs",
                                 analysis->bpm, 60 / analysis->bpm, analysis->firstBeatOffset, analysis->duration);
    } else {
        // Named as the file's last path component, a trailing slash or not.
        const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(path));
        line = QStringLiteral("analysis FAILED for ") + QFileInfo(absolute).fileName();
        // The reason goes to standard error, so the one line on standard output stays as
        // scripts read it.
        std::fprintf(stderr, "%s\n", whyNoBeats(absolute).toUtf8().constData());
        std::fflush(stderr);
    }
    // Printed on both branches, after any reason has been flushed to standard error, so a terminal
    // showing both has the reason first.
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
    return 0;
}

}  // namespace CommandLine
