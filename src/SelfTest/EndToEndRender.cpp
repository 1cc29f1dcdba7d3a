/*
 * Makes its own photos, music, voiceover and logo, builds a job and a matching listing from them,
 * and renders one film after another through the same launch and coordinator the application uses.
 * The inputs must be complete before the job is built, because the job copies their paths and word
 * timings. Each film starts from a copy of that one job, with only its variant and file tag
 * changed. The first failure at any stage ends the run with its message.
 */
#include "SelfTest/EndToEndRender.h"

#include "Platform/Files/AtomicFile.h"
#include "Platform/Defaults.h"
#include "SelfTest/SampleMedia.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/Audio/BeatAnalyzer.h"
#include "Services/Composition/RenderCoordinator.h"
#include "Services/Composition/RenderEstimate.h"
#include "Services/Composition/RenderLaunch.h"
#include "Services/MusicGenerator/StubMusicGenerator.h"
#include "Services/VideoGenerator/MotionPromptBuilder.h"
#include "Services/VoiceGenerator/StubVoiceGenerator.h"
#include "Support/AppPaths.h"
#include "Support/SpendLedger.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace SelfTest {

namespace {

// What the estimate prices a generated second at; only the clip and second counts are printed.
constexpr double kCostPerSecond = 0.05;

// Sample values used in more than one place: the address names the job and, through it, the
// listing and output folder; the price is both a job field and the third photo's overlay.
const QString kAddress = QStringLiteral("123 Sample Street");
const QString kPrice = QStringLiteral("$1,250,000");

// Formats other than 16:9 and 4:5 are labelled "9x16".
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
        // Thins the output to whole percents divisible by 25: a fraction of 0.50 gives 50 and
        // prints, 0.51 gives 51 and does not. The test cuts decimals off while the print rounds,
        // so 0.257 passes as 25 and shows as 26%. Reports that jump over a multiple print nothing
        // for it, and several within the same percent each print.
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

// Fills in the photos and the music only; the logo and the voiceover are added later by run. The
// first write that fails ends it, and files already written stay in the folder.
std::expected<SampleInputs, QString> writeInputs(const QString& folder, int photoCount)
{
    SampleInputs inputs;
    print(QStringLiteral("Generating sample photos\u2026"));
    const QStringList labels = samplePhotoLabels(photoCount);
    for (int i = 0; i < labels.size(); ++i) {
        // Files are numbered from 1 while the sample picture is drawn from the index counted from
        // 0, so the first photo is photo-1.jpg. sampleShot later derives its camera wording from
        // this file name.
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

// Adds to inputs that writeInputs has already filled. The path is set before the write, so after a
// failure it may name a file that does not exist; the caller stops then.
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
    // The words come from the same take as the audio just written, so their timings belong to that
    // file. Replacing one means replacing the other.
    inputs.voiceWords = take->words;
    return {};
}

// The catalogue's preset of the format and variant, so the film is tagged and named as that
// preset's would be; a made-up one for a pair the catalogue does not offer.
SharePreset presetFor(RenderFormat format, RenderVariant variant)
{
    for (const SharePreset& preset : SharePreset::all())
        if (preset.format == format && preset.variant == variant)
            return preset;
    const QString id = QStringLiteral("selftest-%1-%2").arg(formatLabel(format), enumStored(variant));
    return SharePreset{id, id, QString(), format, variant, true, id};
}

// Launched as the render sheet launches a render, one film at a time, printing the stages as
// the coordinator reports them; waits on this thread's event loop until the coordinator has
// ended. Answers the film, or the text the coordinator shows the user.
std::expected<QString, QString> renderThroughTheLaunch(RenderLaunch& launch, RenderCoordinator& coordinator,
                                                       RenderRequest request)
{
    QEventLoop loop;
    // The coordinator counts as ended only once it has been seen rendering. Without this, a change
    // signalled before the render starts would look like its end and stop the wait too soon.
    bool started = false;
    const QMetaObject::Connection ended = QObject::connect(&coordinator, &RenderCoordinator::changed, &loop, [&] {
        started = started || coordinator.isRendering();
        if (started && !coordinator.isRendering())
            loop.quit();
    });
    const QMetaObject::Connection stages = QObject::connect(
        &coordinator, &RenderCoordinator::stageReported, &loop,
        [](const SharePreset&, const RenderStage& stage) { reportProgress(stage); });
    launch.begin(std::move(request));
    loop.exec();
    // The coordinator outlives this call and serves the next film. Both handlers are removed
    // before the result is dismissed, so changes made by that no longer reach this film's loop.
    QObject::disconnect(ended);
    QObject::disconnect(stages);

    // Taken as a copy, because the result is dismissed on the next line and the outcome is still
    // read below. Dismissing it leaves the coordinator ready for the next film.
    const RenderCoordinator::Status status = coordinator.status();
    coordinator.dismissResult();
    if (status.kind == RenderCoordinator::Status::Kind::failed)
        return std::unexpected(status.error);
    if (status.results.isEmpty())
        return std::unexpected(QStringLiteral("no result"));
    return status.results.first();
}

}  // namespace

QStringList samplePhotoLabels(int count)
{
    const QStringList labels{QStringLiteral("Exterior"), QStringLiteral("Living Room"), QStringLiteral("Kitchen"),
                             QStringLiteral("Primary Bedroom"), QStringLiteral("Bathroom"), QStringLiteral("Backyard")};
    // The count is held between 0 and the number of labels: 8 gives all six, 3 gives the first
    // three and -1 gives none.
    return labels.first(std::clamp<qsizetype>(count, 0, labels.size()));
}

// The prompt joins a camera clause chosen from the file name with the builder's base text for an
// empty input. Each call makes a new id, so two shots of the same file are different photos.
RenderJob::Photo sampleShot(const QString& path)
{
    const QString prompt = MotionPromptBuilder::cameraClauseForFileName(QFileInfo(path).fileName()) + u' '
                           + MotionPromptBuilder::safeBase({});
    RenderJob::Photo photo = RenderJob::Photo::make(QUuid::createUuid(), path, MediaKind::still, prompt);
    photo.useGenerator = true;
    photo.bRollMove = BRollMove::pushIn;
    return photo;
}

// Builds the job without reading or writing media. Settings are given outright, so the films do
// not follow the user's preferences.
RenderJob sampleJob(const SampleInputs& inputs, const RenderRun& run)
{
    RenderJob job;
    for (qsizetype i = 0; i < inputs.photoPaths.size(); ++i) {
        const QString& path = inputs.photoPaths[i];
        RenderJob::Photo photo = sampleShot(path);
        // The first three photos each exercise a different feature: a text overlay, a crop moving
        // from 0.2 to 0.8 across the width, and a price overlay. A run with fewer photos leaves
        // out the later ones.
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
    // A suffix is joined with a space: "A" gives "123 Sample Street A". It also changes the output
    // folder, which is derived from the address below.
    job.address = run.suffix ? kAddress + u' ' + *run.suffix : kAddress;
    job.eyebrow = QStringLiteral("Just Listed");
    job.tagline = QStringLiteral("Modern Lakefront Retreat");
    job.statsLine = QStringLiteral("4 BD  \u00b7  3 BA  \u00b7  2,480 SF");
    job.price = kPrice;
    // The agents' portraits borrow the first and last photos. With one photo both agents show the
    // same picture, and with none both go without, since taking the first of an empty list is not
    // allowed.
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
    // Depends on the address, so it has to stay after the address and its suffix are set.
    job.outputFolder = AppPaths::outputFolder(job.address);
    job.renderScale = run.renderScale;
    job.cardEntrance = CardEntrance::fade;
    return job;
}

// Gives the launch a listing that agrees with the job: same address, price, tagline and photos in
// the same order.
Project sampleListing(const RenderJob& job, const RenderRun& run)
{
    Project listing = Project::make(job.address, job.address);
    listing.price = job.price;
    listing.tagline = job.tagline;
    QList<QUuid> film;
    for (const RenderJob::Photo& shot : job.photos) {
        ProjectPhoto photo = ProjectPhoto::make(shot.path, MediaKind::still);
        // The new photo's id is replaced by the shot's before it is added to the film list.
        // Listing, cuts and job then refer to each photo by one id; leaving the made id in place
        // would break that link.
        photo.id = shot.id;
        if (run.generator)
            photo.clipEngine = MotionEngine::aiCinematic;
        listing.photos.append(photo);
        film.append(photo.id);
    }
    // Both cuts hold all the photos in one order, so the wide and upright films are made from the
    // same shots.
    listing.horizontalCut = film;
    listing.verticalCut = film;
    return listing;
}

int run(const RenderRun& run)
{
    const QString folder = freshFolder(QStringLiteral("Self"));
    if (folder.isEmpty())
        return fail(QStringLiteral("could not create the folder QuintaraSelfTest in ") + QDir::tempPath());

    // At least one photo is made even when 0 or fewer are asked for, so the job has a shot to show
    // and the agents have a portrait.
    auto inputs = writeInputs(folder, std::max(run.photoCount, 1));
    if (!inputs)
        return fail(inputs.error());

    // Only a missing analysis fails the run. The tempo is printed beside the expected 120 for the
    // reader to compare and is not checked.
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

    // Built after the logo and voiceover are written, because it copies their paths and the word
    // timings; anything added to the inputs later would not reach the films.
    const RenderJob job = sampleJob(*inputs, run);

    // Estimated before any film is rendered, so that clips the renders make cannot count as
    // cached. The same job is given for every format. Without a generator there is nothing to
    // price and the step is left out.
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

    // With no formats the run succeeds here, having tested the inputs, the beat analysis and any
    // estimate. It also guards the use of the first format below.
    if (run.formats.isEmpty())
        return 0;
    // One branded film per format, then one unbranded film in the first format: 16:9 and 9:16 give
    // three films, the last an unbranded 16:9.
    QList<std::pair<RenderFormat, RenderVariant>> renders;
    for (RenderFormat format : run.formats)
        renders.append({format, RenderVariant::branded});
    renders.append({run.formats.first(), RenderVariant::unbranded});

    // The films are stamped as the sheet's are; what the run spends stays in its own folder.
    SpendLedger ledger(Defaults::standard(), QDir(folder).filePath(QStringLiteral("ledger")), Clock::system());
    RenderCoordinator::Services services = RenderCoordinator::Services::builtIn();
    // Sample films are not the user's renders: not counted, sent or entered in the render log.
    services.telemetry = [](const QString&, const QMap<QString, QString>&, std::optional<double>) {};
    services.recordFailure = [](const RenderFailure&, const QString&) {};
    services.countsSuccess = false;
    // The services are moved in, so the replacements above must be made before this line.
    RenderCoordinator coordinator(ledger, std::move(services));
    RenderLaunch launch(coordinator);
    const Project listing = sampleListing(job, run);
    // Borrowed for the run: the coordinator and the requests end with it.
    const std::shared_ptr<VideoGenerator> generator(std::shared_ptr<void>(), run.generator);

    for (const auto& [format, variant] : renders) {
        const SharePreset preset = presetFor(format, variant);
        // A fresh copy for each film keeps one film's variant and tag from carrying over to the
        // next.
        RenderJob copy = job;
        copy.variant = variant;
        // Named by the preset as the sheet's jobs are: the branded 16:9 and 9:16 films would
        // otherwise share one file name, and the second would replace the first.
        copy.fileTag = preset.fileTag;
        RenderRequest request;
        request.project = listing;
        request.presets = {preset};
        // The job is filed under the same preset that is listed for rendering, which ties the two
        // together; the request holds one film.
        request.jobsByPreset.insert(preset, copy);
        request.klingGenerator = generator;
        print(QStringLiteral("Rendering %1-%2\u2026").arg(formatLabel(format), enumStored(variant)));
        const std::expected<QString, QString> film = renderThroughTheLaunch(launch, coordinator, std::move(request));
        // Stops at the first failed film. Those finished before it stay on disk, and the remaining
        // ones are not tried.
        if (!film)
            return fail(film.error());
        print(QStringLiteral("OK: %1 (%2 KB)").arg(*film).arg(kilobytes(*film)));
    }
    return 0;
}

}  // namespace SelfTest
