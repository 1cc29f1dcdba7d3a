#include "SelfTest/EndToEndRender.h"

#include "Platform/AtomicFile.h"
#include "SelfTest/SampleMedia.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/Audio/BeatAnalyzer.h"
#include "Services/Composition/RenderEstimate.h"
#include "Services/Composition/RenderPipeline.h"
#include "Services/MusicGenerator/StubMusicGenerator.h"
#include "Services/VideoGenerator/MotionPromptBuilder.h"
#include "Services/VoiceGenerator/StubVoiceGenerator.h"
#include "Support/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace SelfTest {

namespace {

// What the estimate prices a generated second at; only the clip and second counts are printed.
constexpr double kCostPerSecond = 0.05;

const QString kAddress = QStringLiteral("123 Sample Street");
const QString kPrice = QStringLiteral("$1,250,000");

QString formatLabel(RenderFormat format)
{
    switch (format) {
    case RenderFormat::horizontal16x9:
        return QStringLiteral("16x9");
    case RenderFormat::portrait4x5:
        return QStringLiteral("4x5");
    default:
        return QStringLiteral("9x16");
    }
}

void reportProgress(const RenderStage& stage)
{
    switch (stage.kind) {
    case RenderStage::Kind::generatingClips:
        print(QStringLiteral("  clips %1/%2").arg(stage.completed).arg(stage.total));
        break;
    case RenderStage::Kind::renderingVideo: {
        const double percent = stage.fraction * 100;
        if (int(percent) % 25 == 0)
            print(QString::asprintf("  video %3.0f%%", percent));
        break;
    }
    case RenderStage::Kind::compositing:
        print(QStringLiteral("  compositing\u2026"));
        break;
    default:
        break;
    }
}

RenderJob::AgentCard agentCard(const QString& name, const QString& title, const QString& phone, const QString& email,
                               const QString& logo, const std::optional<QString>& photo)
{
    RenderJob::AgentCard card;
    card.name = name;
    card.title = title;
    card.brokerage = QStringLiteral("Sample Realty");
    card.phone = phone;
    card.email = email;
    card.logoPath = logo;
    card.photoPath = photo;
    return card;
}

std::expected<SampleInputs, QString> writeInputs(const QString& folder, int photoCount)
{
    SampleInputs inputs;
    print(QStringLiteral("Generating sample photos\u2026"));
    const QStringList labels = samplePhotoLabels(photoCount);
    for (int i = 0; i < labels.size(); ++i) {
        const QString path = QDir(folder).filePath(QStringLiteral("photo-%1.jpg").arg(i + 1));
        if (auto written = SampleMedia::writePhoto(labels[i], i, path); !written)
            return std::unexpected(written.error().description());
        inputs.photoPaths.append(path);
    }

    print(QStringLiteral("Generating sample music bed (stub generator)\u2026"));
    const auto music = awaitValue([] { return StubMusicGenerator().generate(MusicRequest{{}, 30000, true}); });
    if (!music)
        return std::unexpected(music.error().description());
    inputs.musicPath = QDir(folder).filePath(QStringLiteral("sample-music.wav"));
    if (auto written = AtomicFile::write(inputs.musicPath, *music); !written)
        return std::unexpected(written.error().description());
    return inputs;
}

std::expected<void, QString> writeVoice(const QString& folder, SampleInputs& inputs)
{
    print(QStringLiteral("Generating sample voiceover (stub, with word timings)\u2026"));
    const VoiceRequest request{
        QStringLiteral("Welcome to this beautiful home with four bedrooms and three baths."), {}};
    const auto take = awaitValue([&request] { return StubVoiceGenerator().generateWithTimings(request); });
    if (!take)
        return std::unexpected(take.error().description());
    inputs.voiceoverPath = QDir(folder).filePath(QStringLiteral("sample-vo.wav"));
    if (auto written = AtomicFile::write(inputs.voiceoverPath, take->audio); !written)
        return std::unexpected(written.error().description());
    inputs.voiceWords = take->words;
    return {};
}

}  // namespace

QStringList samplePhotoLabels(int count)
{
    const QStringList labels{QStringLiteral("Exterior"), QStringLiteral("Living Room"), QStringLiteral("Kitchen"),
                             QStringLiteral("Primary Bedroom"), QStringLiteral("Bathroom"), QStringLiteral("Backyard")};
    return labels.first(std::clamp<qsizetype>(count, 0, labels.size()));
}

RenderJob::Photo sampleShot(const QString& path)
{
    const QString prompt = MotionPromptBuilder::cameraClauseForFileName(QFileInfo(path).fileName()) + u' '
                           + MotionPromptBuilder::safeBase({});
    RenderJob::Photo photo = RenderJob::Photo::make(QUuid::createUuid(), path, MediaKind::still, prompt);
    photo.useGenerator = true;
    photo.bRollMove = BRollMove::pushIn;
    return photo;
}

RenderJob sampleJob(const SampleInputs& inputs, const RenderRun& run)
{
    RenderJob job;
    for (qsizetype i = 0; i < inputs.photoPaths.size(); ++i) {
        const QString& path = inputs.photoPaths[i];
        RenderJob::Photo photo = sampleShot(path);
        if (i == 0)
            photo.overlayText = QStringLiteral("Just Listed");
        if (i == 1) {
            photo.clip.verticalCropCenterX = 0.2;
            photo.clip.verticalCropEndX = 0.8;
        }
        if (i == 2)
            photo.overlayText = kPrice;
        job.photos.append(photo);
    }
    job.address = run.suffix ? kAddress + u' ' + *run.suffix : kAddress;
    job.eyebrow = QStringLiteral("Just Listed");
    job.tagline = QStringLiteral("Modern Lakefront Retreat");
    job.statsLine = QStringLiteral("4 BD  \u00b7  3 BA  \u00b7  2,480 SF");
    job.price = kPrice;
    const std::optional<QString> first =
        inputs.photoPaths.isEmpty() ? std::nullopt : std::optional(inputs.photoPaths.first());
    const std::optional<QString> last =
        inputs.photoPaths.isEmpty() ? std::nullopt : std::optional(inputs.photoPaths.last());
    job.agents = {agentCard(QStringLiteral("Sample Agent"), QStringLiteral("REALTOR\u00ae"),
                            QStringLiteral("(555) 010-0123"), QStringLiteral("agent@samplerealty.example"),
                            inputs.logoPath, first),
                  agentCard(QStringLiteral("Partner Agent"), QStringLiteral("Co-Listing"),
                            QStringLiteral("(555) 010-0456"), QStringLiteral("partner@samplerealty.example"),
                            inputs.logoPath, last)};
    job.clipDuration = 3.0;
    job.transitionDuration = 0.3;
    job.transitionStyle = run.transitionStyle;
    job.motionEnergy = MotionEnergy::calm;
    job.cardStyle = CardStyle::elegant;
    job.cardDuration = 3.0;
    job.introAfterShot = 0;
    job.introPresentation = IntroPresentation::card;
    job.introBackdrop = IntroBackdrop::scrim;
    job.variant = RenderVariant::branded;
    job.walkthrough = false;
    job.pairSeconds = 10.0;
    job.cutOnBeats = true;
    job.musicPath = inputs.musicPath;
    job.voiceoverPath = inputs.voiceoverPath;
    job.voiceWords = inputs.voiceWords;
    job.duckMusic = true;
    job.musicVolume = 1.0;
    job.voiceoverVolume = 1.0;
    job.theme = BrandingTheme{QStringLiteral("#14253D"), QStringLiteral("#C9A227"),
                              QStringLiteral("AvenirNext-Medium"), CardBackground::softGlow,
                              CardBackgroundMode::brand, QString()};
    job.captionStyle = CaptionStyle::lowerThird;
    job.pacingRecipe = PacingRecipe::standard;
    job.disclaimerText = QStringLiteral("Created with AI \u2014 may not accurately represent the physical property.");
    job.affiliationProminent = false;
    job.showsEqualHousing = false;
    job.disclosureProminence = DisclosureProminence::standard;
    job.disclosureStatic = false;
    job.alsoCleanCopy = false;
    job.discloseAnimatedStills = false;
    job.outputFolder = AppPaths::outputFolder(job.address);
    job.renderScale = run.renderScale;
    job.cardEntrance = CardEntrance::fade;
    return job;
}

int run(const RenderRun& run)
{
    const QString folder = freshFolder(QStringLiteral("Self"));
    if (folder.isEmpty())
        return fail(QStringLiteral("could not create the folder QuintaraSelfTest in ") + QDir::tempPath());

    auto inputs = writeInputs(folder, std::max(run.photoCount, 1));
    if (!inputs)
        return fail(inputs.error());

    const auto analysis = BeatAnalyzer::analyze(inputs->musicPath);
    if (!analysis)
        return fail(QStringLiteral("beat analysis returned nil"));
    print(QString::asprintf("Beat analysis: %.1f BPM, first beat %.2fs (expected 120 BPM)", analysis->bpm,
                            analysis->firstBeatOffset));

    print(QStringLiteral("Generating sample logo\u2026"));
    inputs->logoPath = QDir(folder).filePath(QStringLiteral("sample-logo.png"));
    if (auto written = SampleMedia::writeLogo(inputs->logoPath); !written)
        return fail(written.error().description());

    if (auto voiced = writeVoice(folder, *inputs); !voiced)
        return fail(voiced.error());

    const RenderJob job = sampleJob(*inputs, run);

    if (run.generator) {
        const auto estimate = awaitValue([&] {
            return RenderEstimate::estimate(run.formats, *run.generator, kCostPerSecond,
                                            [&](RenderFormat) { return job; });
        });
        if (!estimate)
            return fail(estimate.error().description());
        print(QStringLiteral("Estimate: %1 clips, %2 cached, would bill %3s")
                  .arg(estimate->totalClips)
                  .arg(estimate->cachedClips)
                  .arg(estimate->billedSeconds));
    }

    if (run.formats.isEmpty())
        return 0;
    QList<std::pair<RenderFormat, RenderVariant>> renders;
    for (RenderFormat format : run.formats)
        renders.append({format, RenderVariant::branded});
    renders.append({run.formats.first(), RenderVariant::unbranded});

    const RenderPipeline pipeline;
    for (const auto& [format, variant] : renders) {
        RenderJob copy = job;
        copy.variant = variant;
        print(QStringLiteral("Rendering %1-%2\u2026").arg(formatLabel(format), enumStored(variant)));
        const RenderPipeline::Result films = awaitValue(
            [&] { return pipeline.render(copy, format, run.generator, reportProgress); });
        if (!films)
            return fail(films.error().description());
        if (films->isEmpty())
            return fail(QStringLiteral("no result"));
        print(QStringLiteral("OK: %1 (%2 KB)").arg(films->first()).arg(kilobytes(films->first())));
    }
    return 0;
}

}  // namespace SelfTest
