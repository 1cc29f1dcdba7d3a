/*
 * Renders short films from synthesized clips and compares their measured length with the length
 * the edits should give, then checks the hand-over from media item to shot without rendering. The
 * first two parts each make their own folder, put the source clip in it, render, and measure the
 * film before the folder is removed. The ramp part renders twice against one expected length, once
 * with ramp blur and once with cuts on the beat, and the second job is a copy of the first.
 */
#include "SelfTest/Render/TrimLandSelfTest.h"

#include "Platform/Files/AtomicFile.h"
#include "SelfTest/EndToEndRender.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/Render/RenderSelfTestKit.h"
#include "SelfTest/SampleMedia.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/RenderJobFactory.h"
#include "Services/MusicGenerator/StubMusicGenerator.h"

#include <QDir>

#include <cmath>

namespace SelfTest {

namespace {

// The trim is a start and a length, not a start and an end: 1 and 2 select source seconds 1 to 3.
RenderJob::Photo landingShot(const QString& clip, double trimStart, double trimLength)
{
    RenderJob::Photo shot = sampleShot(clip);
    shot.kind = MediaKind::video;
    shot.clip.trimStart = trimStart;
    shot.clip.trimLength = trimLength;
    return shot;
}

// Shots play in list order. The plain job cuts between them, so no overlap shortens the film and
// its length can be compared with the sum of the shots.
RenderJob landingJob(const QString& address, const QString& folder, const QList<RenderJob::Photo>& shots)
{
    RenderJob job = RenderSelfTestKit::plainJob(address, folder);
    job.eyebrow.clear();
    job.photos = shots;
    job.clipDuration = 3;
    job.cardDuration = 3;
    job.theme = RenderSelfTestKit::elegantTheme();
    return job;
}

// Uses the whole 9 s clip with one ramp. Blur is the only thing that varies: the blurred film
// passes an amount, and the beat film passes none.
RenderJob::Photo promotedPhoto(const QString& clip, std::optional<double> blur)
{
    RenderJob::Photo shot = landingShot(clip, 0, 9);
    shot.clipSeconds = 9;
    shot.clip.speedRamp = SpeedRamp{1.34, 7.51, 10, 0.977};
    shot.clip.rampBlurAmount = blur;
    return shot;
}

// For steps that could not be carried out: the folder goes first, then the error is reported under
// the step's name. A length check that fails returns 1 directly instead and leaves its folder in
// place.
int landingFailure(const QString& folder, const QString& step, const QString& error)
{
    removePrivateFolder(folder);
    return fail(step + error);
}

}  // namespace

int runTrimLand()
{
    const QString trimStep = QStringLiteral("trim-landing render: ");
    const QString trimFolder = privateFolder(QStringLiteral("QuintaraTrimLandTest"));
    if (trimFolder.isEmpty())
        return fail(trimStep + QStringLiteral("the working folder could not be made"));
    const QString clip = QDir(trimFolder).filePath(QStringLiteral("clip.mp4"));
    if (auto written = awaitValue([&] { return SampleMedia::synthesizeVideo(clip, 6.0); }); !written)
        return landingFailure(trimFolder, trimStep, written.error().description());
    // 2 s at half speed take 4 s, and the 1 s freeze comes on top, about 5 s in all.
    RenderJob::Photo s1 = landingShot(clip, 1, 2);
    s1.clip.playbackSpeed = 0.5;
    s1.clip.freezeSec = 1;
    RenderJob::Photo s2 = landingShot(clip, 0, 3);
    // Normal speed covers 2 of the 3 s. The middle second at 4× takes at least 0.25 s, and longer
    // because its two half-second eases fill it.
    s2.clip.speedRamp = SpeedRamp{1, 2, 4, 0.5};
    RenderJob::Photo s3 = landingShot(clip, 0, 4);
    // Before easing this is 1.2 / 6 + 1.6 + 1.2 / 6 = 2 s on screen for 4 s of footage.
    s3.clip.speedSections = QList<SpeedSection>{{0, 6}, {1.2, 1}, {2.8, 6}};
    // The argument is each shot's own trim length, so the sum is the film's length with all edits
    // applied.
    const double edited = s1.onScreenSeconds(2) + s2.onScreenSeconds(3) + s3.onScreenSeconds(4);
    const auto film =
        RenderSelfTestKit::renderFilm(landingJob(QStringLiteral("789 Trim Landing Ct"), trimFolder, {s1, s2, s3}),
                                      RenderFormat::horizontal16x9, nullptr);
    if (!film)
        return landingFailure(trimFolder, trimStep, film.error());
    const double rendered = RenderSelfTestKit::filmSeconds(*film);
    print(QString::asprintf("rendered %.2fs \u00b7 edited math %.2fs \u00b7 raw footage would be 18.00s", rendered, edited));
    // Three uses of the 6 s clip would run 18 s if the edits were ignored. The first check ties
    // the film to the edited sum, the second rules out anything close to the raw length.
    if (!check(std::abs(rendered - edited) < 0.8,
               QString::asprintf("trim + speed + freeze + ramp + SECTIONS land in the render (%.2fs)", rendered)) ||
        !check(rendered < 14, QStringLiteral("output is nowhere near the untrimmed 18s")))
        return 1;
    removePrivateFolder(trimFolder);

    const QString rampStep = QStringLiteral("ramp-landing repro: ");
    const QString rampFolder = privateFolder(QStringLiteral("QuintaraRampLandTest"));
    if (rampFolder.isEmpty())
        return fail(rampStep + QStringLiteral("the working folder could not be made"));
    const QString clip9 = QDir(rampFolder).filePath(QStringLiteral("clip9.mp4"));
    if (auto written = awaitValue([&] { return SampleMedia::synthesizeVideo(clip9, 9.0); }); !written)
        return landingFailure(rampFolder, rampStep, written.error().description());
    const std::optional<SpeedRamp> ramp = promotedPhoto(clip9, std::nullopt).clip.speedRamp;
    // Falls back to the full 9 s when the ramp would do nothing, that is at a rate of about 1 or
    // with an empty region. With the ramp above, the 2.83 s outside the region play normally and
    // the 6.17 s inside shrink to about 0.9 s, so roughly 3.75 s are expected.
    const double rampMath =
        ramp && ramp->rate > 1.0001 && ramp->startSec < ramp->endSec ? ramp->clipOnScreen(0, 9) : 9;

    RenderJob blurred = landingJob(QStringLiteral("Ramp Land A"), rampFolder, {promotedPhoto(clip9, 0.17)});
    const auto blurFilm = RenderSelfTestKit::renderFilm(blurred, RenderFormat::horizontal16x9, nullptr);
    if (!blurFilm)
        return landingFailure(rampFolder, rampStep, blurFilm.error());
    const double blurSeconds = RenderSelfTestKit::filmSeconds(*blurFilm);
    print(QString::asprintf("ramp+blur (effects pre-pass): rendered %.2fs \u00b7 edited math %.2fs \u00b7 unramped 9.00s",
                            blurSeconds, rampMath));
    // A ramp dropped along the way would give about 9 s, far outside the 0.6 s allowed.
    if (!check(std::abs(blurSeconds - rampMath) < 0.6,
               QString::asprintf("ramp SURVIVES the effects-bake pre-pass (%.2fs)", blurSeconds)))
        return 1;

    const auto bed = awaitValue([] { return StubMusicGenerator().generate(MusicRequest{{}, 30000, true}); });
    if (!bed)
        return landingFailure(rampFolder, rampStep, bed.error().description());
    const QString beat = QDir(rampFolder).filePath(QStringLiteral("beat.wav"));
    // The job takes its music as a path, so the bed must be on disk before the render starts.
    if (auto written = AtomicFile::write(beat, *bed); !written)
        return landingFailure(rampFolder, rampStep, written.error().description());
    // The copy keeps address, folder, theme and durations. The photo is replaced to switch the
    // blur off, leaving beat cutting as the thing under test.
    RenderJob onBeat = blurred;
    onBeat.photos = {promotedPhoto(clip9, std::nullopt)};
    onBeat.cutOnBeats = true;
    onBeat.musicPath = beat;
    const auto beatFilm = RenderSelfTestKit::renderFilm(onBeat, RenderFormat::horizontal16x9, nullptr);
    if (!beatFilm)
        return landingFailure(rampFolder, rampStep, beatFilm.error());
    const double beatSeconds = RenderSelfTestKit::filmSeconds(*beatFilm);
    print(QString::asprintf("ramp+beat-sync: rendered %.2fs \u00b7 edited math %.2fs (snap tolerance)", beatSeconds,
                            rampMath));
    // Snapping to a beat may move the end of the shot, hence the wider 1.2 s, which still lies far
    // from the unramped 9 s.
    if (!check(std::abs(beatSeconds - rampMath) < 1.2, QString::asprintf("ramp SURVIVES beat-sync (%.2fs)", beatSeconds)))
        return 1;
    removePrivateFolder(rampFolder);

    ProjectPhoto item = ProjectPhoto::make(QStringLiteral("/tmp/carry.mov"), MediaKind::video);
    // A reference into the item, so the values set here are what the factory reads, and the
    // comparison below looks at the same object.
    ClipSettings& tools = item.clip;
    tools.trimStart = 1;
    tools.trimLength = 4;
    item.clipSeconds = 7;
    // The ramp and the sections further down are both set, so each must reach the shot even though
    // both describe speed.
    tools.speedRamp = SpeedRamp{2, 3, 6, 0.3};
    tools.reversed = true;
    tools.playbackSpeed = 0.5;
    tools.freezeSec = 1.5;
    tools.rotationQuarterTurns = 1;
    tools.mirrored = true;
    tools.extendMode = ClipExtendMode::loop;
    tools.punchScale = 1.3;
    // The two centre values differ so that swapping them would show.
    tools.punchCenterX = 0.4;
    tools.punchCenterY = 0.6;
    tools.whiteBalance = WhiteBalance{0.4, 0.5, 0.6, 7000, 5};
    tools.light = ClipLight{0.5, 0.2, 0.3, 0.1, 0.25};
    tools.lens = ClipLens{0.1, -0.05, 1.5, 0.2, 0.3};
    tools.rampBlurAmount = 0.5;
    tools.speedSections = QList<SpeedSection>{{2, 3}, {3.5, 1}};
    const RenderJob::Photo shot =
        RenderJobFactory::jobPhoto(item, RenderFormat::horizontal16x9, RenderVariant::branded);
    const ClipSettings& carried = shot.clip;
    // The equalities are exact because the values should be copied, not recalculated. The list is
    // kept by hand: a new clip tool is covered only once it is set above and compared here.
    const bool carriesAll =
        carried.speedRamp == tools.speedRamp && carried.reversed && carried.playbackSpeed == 0.5 &&
        carried.freezeSec == 1.5 && carried.rotationQuarterTurns == 1 && carried.mirrored &&
        carried.extendMode == ClipExtendMode::loop && shot.clipSeconds == 7 && carried.punchScale == 1.3 &&
        carried.punchCenterX == 0.4 && carried.punchCenterY == 0.6 && carried.whiteBalance == tools.whiteBalance &&
        carried.light == tools.light && carried.lens == tools.lens && carried.rampBlurAmount == 0.5 &&
        carried.speedSections == tools.speedSections && carried.trimStart == 1 && carried.trimLength == 4;
    if (!check(carriesAll, QStringLiteral("RenderJobFactory carries EVERY clip tool into the job")))
        return 1;

    print(QStringLiteral("Trim-landing self-test passed."));
    return 0;
}

}  // namespace SelfTest
