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

#include <cstdio>

namespace CommandLine {

std::optional<Command> find(const QList<Row>& table, const QStringList& arguments)
{
    for (const Row& row : table) {
        const qsizetype at = arguments.indexOf(QString::fromLatin1(row.flag));
        if (at < 0 || arguments.size() - (at + 1) < row.valueCount)
            continue;
        return Command{&row, arguments.mid(at + 1, row.valueCount)};
    }
    return std::nullopt;
}

const QList<Row>& table()
{
    // New rows keep their place in this order: an earlier row wins when several are present.
    static const QList<Row> rows{
        {"--selftest", 0, selfTest},
        {"--analyze-beats", 1, analyzeBeats, false},
        {"--diag-render", 1, diagRender},
        {"--card-proof", 4,
         [](const QStringList& values) {
             return SelfTest::runCardProof(values.value(0), values.value(1), values.value(2), values.value(3));
         }},
        {"--diag-voice", 1,
         [](const QStringList& values) {
             return SelfTest::runDiagVoice(values.value(0), {.chargeUSD = VoiceRunRules::chargeUSD,
                                                             .closeShot = NarrationTiming::closeAnchorShot});
         },
         false},
        {"--diag-refine", 1,
         [](const QStringList& values) {
             return SelfTest::runDiagRefine(values.value(0), {ClaudeConnection::saved(Defaults::standard())});
         },
         false},
        {"--selftest-ai", 0, selfTestAI},
        {"--selftest-migrate", 0, selfTestMigrate, false},
        {"--selftest-speech", 0, [](const QStringList&) { return SelfTest::runSpeech(); }, false},
        {"--selftest-ledger", 0,
         [](const QStringList&) { return SelfTest::runLedger({MusicPrompt::priceUSD, VoiceRunRules::chargeUSD}); }, false},
        {"--selftest-overlays", 0, selfTestOverlays},
        {"--selftest-feed", 0, [](const QStringList&) { return SelfTest::runFeed(); }},
        {"--selftest-pulse", 0, [](const QStringList&) { return SelfTest::runPulse(); }},
        {"--ping-sample", 1, [](const QStringList& values) { return SelfTest::runPingSample(values.value(0)); }},
        {"--selftest-icon", 0, [](const QStringList&) { return SelfTest::renderAppIcon(); }},
        {"--selftest-holidays", 0,
         [](const QStringList&) {
             return SelfTest::runHolidays({
                 [](int year) {
                     const Holidays::MonthDay sunday = Holidays::easter(year);
                     return std::pair{sunday.month, sunday.day};
                 },
                 Holidays::thanksgivingDay,
                 [](const QDate& day) -> std::optional<SelfTest::HolidayFacts> {
                     const std::optional<HolidayTheme> theme = Holidays::theme(day);
                     if (!theme)
                         return std::nullopt;
                     return SelfTest::HolidayFacts{theme->name, theme->greeting.has_value(), theme->solemn,
                                                   theme->effect == HolidayEffect::fireworks, int(theme->palette.size())};
                 },
             });
         },
         false},
        {"--selftest-coordinator", 0, selfTestCoordinator},
        {"--selftest-select", 0, FeatureSelfTestRows::selection, false},
        {"--selftest-roster", 0, [](const QStringList&) { return SelfTest::runRoster(); }, false},
        {"--selftest-glyphs", 0, [](const QStringList&) { return SelfTest::runGlyphs(); }},
        {"--selftest-branding", 0, [](const QStringList&) { return SelfTest::runBranding(); }},
        {"--selftest-userprofile", 0, [](const QStringList&) { return SelfTest::runUserProfile(); }},
        {"--selftest-agentchat", 0, [](const QStringList&) { return SelfTest::runAgentChat(); }, false},
        {"--selftest-sweep", 0, [](const QStringList&) { return SelfTest::runMarketSweep(); }, false},
        {"--selftest-shotplan", 0, [](const QStringList&) { return SelfTest::runShotPlan(); }, false},
        {"--selftest-depth", 0, DepthSpike::runRow},
        {"--selftest-depthmodel", 0, [](const QStringList&) { return SelfTest::runDepthModel(); }},
        {"--selftest-parallaxwire", 0,
         [](const QStringList&) { return SelfTest::runParallaxWire(QCoreApplication::arguments()); }},
        {"--selftest-parallaxclip", 0, DepthSpike::runParallaxClipRow},
        {"--selftest-parallaxcompare", 0, DepthSpike::runParallaxCompareRow},
        {"--selftest-transition", 0, DepthSpike::runTransitionRow},
        {"--selftest-zoomramp", 0, DepthSpike::runZoomRampRow},
        {"--selftest-kling", 0, DepthSpike::runKlingRow},
        {"--selftest-kling-broll", 0, DepthSpike::runKlingBRollRow},
        {"--selftest-parallax", 0, DepthSpike::runParallaxRow},
        {"--selftest-badge", 0, [](const QStringList&) { return SelfTest::runBadge(); }},
        {"--selftest-lookup", 0, [](const QStringList&) { return SelfTest::runLookup({AddressField::streetPart}); }, false},
        {"--selftest-trimpreview", 0, [](const QStringList&) { return SelfTest::runTrimPreview(); }},
        {"--selftest-clipeffects", 0, [](const QStringList&) { return SelfTest::runClipEffects(); }},
        {"--selftest-promote", 0, [](const QStringList&) { return SelfTest::runPromote(); }},
        {"--selftest-trimland", 0, [](const QStringList&) { return SelfTest::runTrimLand(); }},
        {"--selftest-autopick", 0, [](const QStringList&) { return SelfTest::runAutoPick(); }},
        {"--selftest-speedmath", 0, [](const QStringList&) { return SelfTest::runSpeedMath(); }, false},
        {"--selftest-backup", 0, selfTestBackup, false},
        {"--selftest-heal", 0, selfTestHeal, false},
        {"--selftest-seal", 0, [](const QStringList&) { return SelfTest::runSeal(); }},
        {"--selftest-seal-record", 0, [](const QStringList&) { return SelfTest::runSealRecord(); }, false},
        {"--selftest-errors", 0,
         [](const QStringList&) { return SelfTest::runErrorHelp(*Clock::system()); }, false},
        {"--selftest-motionprompt", 0, [](const QStringList&) { return SelfTest::runMotionPrompt(); }, false},
        {"--selftest-motion", 0, [](const QStringList&) { return SelfTest::runMotion(); }},
        {"--selftest-cards", 0, [](const QStringList&) { return SelfTest::renderCardSwatches(); }},
        {"--selftest-outro", 0, [](const QStringList&) { return SelfTest::renderOutroCards(); }},
        {"--selftest-thumb", 0, [](const QStringList&) { return SelfTest::renderThumbnailSample(); }},
        {"--diag-scan", 1, diagScan, false},
        {"--diag-thumb-video", 1, [](const QStringList& values) { return SelfTest::diagThumbVideo(values.value(0)); }},
        {"--diag-clip", 1, [](const QStringList& values) { return SelfTest::diagClip(values.value(0)); }},
        {"--selftest-video", 0, [](const QStringList&) { return SelfTest::runVideo(); }},
        {"--selftest-speedramp", 0, [](const QStringList&) { return SelfTest::runSpeedRamp(); }},
        {"--selftest-cliptools", 0,
         [](const QStringList&) { return SelfTest::runClipTools({TrimTimeText::parseTime}); }},
    };
    return rows;
}

namespace {

const QList<RenderFormat> kSelfTestFormats{RenderFormat::horizontal16x9, RenderFormat::vertical9x16};

QString quoted(const QString& text)
{
    return u'"' + text + u'"';
}

}  // namespace

int selfTest(const QStringList&)
{
    return selfTestInOrder({SelfTest::runLedgerBoardPins, SelfTest::runVisionT2Pins, [] {
                                return SelfTest::run({nullptr, std::nullopt, 6, kSelfTestFormats, TransitionStyle::crossfade});
                            }});
}

int selfTestInOrder(const SelfTestSteps& steps)
{
    if (const int status = steps.ledgerPins())
        return status;
    if (const int status = steps.visionPins())
        return status;
    return steps.endToEnd();
}

int selfTestAI(const QStringList&)
{
    StubVideoGenerator generator(QStringLiteral("stub"), QStringLiteral("local-zoom-1"));
    return SelfTest::run({&generator, QStringLiteral("AI"), 6, kSelfTestFormats, TransitionStyle::dipToBlack});
}

int selfTestOverlays(const QStringList&)
{
    QStringList keys;
    for (const AppCommands::Shortcut& shortcut : AppCommands::shortcuts())
        keys.append(shortcut.keys);
    return SelfTest::runOverlaySpans({NarrationTiming::wordBudget, keys, [](int tab) {
                                          return QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + tab)).toString(QKeySequence::NativeText);
                                      }});
}

int diagRender(const QStringList& values)
{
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
    const QString folder = QDir::cleanPath(QDir::current().absoluteFilePath(values.value(0)));
    const ImageLoader::ScanResult scan = ImageLoader::scanFolder(folder);
    QStringList accepted;
    for (const QString& path : scan.urls)
        accepted.append(quoted(QFileInfo(path).fileName()));
    QStringList skipped;
    for (auto it = scan.skipped.begin(); it != scan.skipped.end(); ++it)
        skipped.append(quoted(it.key()) + QStringLiteral(": ") + QString::number(it.value()));
    std::printf("accepted: [%s]\n", accepted.join(QStringLiteral(", ")).toUtf8().constData());
    std::printf("skipped: [%s]\n", skipped.isEmpty() ? ":" : skipped.join(QStringLiteral(", ")).toUtf8().constData());
    std::fflush(stdout);
    return 0;
}

int analyzeBeats(const QStringList& values)
{
    const QString path = values.value(0);
    QString line;
    if (const auto analysis = BeatAnalyzer::analyze(path, true)) {
        line = QString::asprintf("bpm %.2f \u00b7 beat %.3fs \u00b7 firstBeatOffset %.3fs \u00b7 duration %.1fs",
                                 analysis->bpm, 60 / analysis->bpm, analysis->firstBeatOffset, analysis->duration);
    } else {
        // Named as the file's last path component, a trailing slash or not.
        const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(path));
        line = QStringLiteral("analysis FAILED for ") + QFileInfo(absolute).fileName();
    }
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
    return 0;
}

}  // namespace CommandLine
