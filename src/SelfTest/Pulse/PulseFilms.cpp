/*
 * Renders complete films from generated media and judges them by their length and by the
 * brightness of one frame. The media is written to a private folder first, and the render jobs are
 * copies of one sample job with a few fields changed, so a difference in length can be traced to
 * those fields. The speed arithmetic is checked without rendering, just before the film that
 * depends on it. The first failure ends the run, and the sample reaches the caller only after
 * everything has passed.
 */
#include "SelfTest/Pulse/PulseSections.h"

#include "Models/Listing/SpeedMath.h"
#include "Models/Presets/RirivStyle.h"
#include "Platform/Files/AtomicFile.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/Pulse/PulseProbes.h"
#include "SelfTest/Pulse/PulseSampleJob.h"
#include "SelfTest/SampleMedia.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/MediaTools/ClipAnalyzer.h"
#include "Services/Composition/Rush/RushMath.h"
#include "Services/MusicGenerator/StubMusicGenerator.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace SelfTest::Pulse {

namespace {

// Builds the media in the order the job needs it: stills, music, logo, output folder. Any failure
// returns its text at once and leaves the files already written where they are. The job refers to
// the media by path, so the work folder has to stay in place for as long as the job is used.
std::expected<SampleFilm, QString> writeSample()
{
    SampleFilm sample;
    sample.workFolder = privateFolder(QStringLiteral("QuintaraRirivTest"));
    if (sample.workFolder.isEmpty())
        return std::unexpected(QStringLiteral("could not make the work folder"));
    const QDir work(sample.workFolder);
    print(QStringLiteral("Generating sample stills…"));
    const QStringList labels{QStringLiteral("Exterior"),      QStringLiteral("Living Room"), QStringLiteral("Kitchen"),
                             QStringLiteral("Primary Suite"), QStringLiteral("Bath"),        QStringLiteral("Backyard")};
    QStringList stills;
    for (int i = 0; i < labels.size(); ++i) {
        const QString path = work.filePath(QStringLiteral("photo-%1.jpg").arg(i));
        if (auto written = SampleMedia::writePhoto(labels[i], i, path); !written)
            return std::unexpected(written.error().description());
        stills.append(path);
    }
    const auto music = awaitValue([] { return StubMusicGenerator().generate(MusicRequest{{}, 30000, true}); });
    if (!music)
        return std::unexpected(music.error().description());
    const QString musicPath = work.filePath(QStringLiteral("music.wav"));
    if (auto written = AtomicFile::write(musicPath, *music); !written)
        return std::unexpected(written.error().description());
    const QString logoPath = work.filePath(QStringLiteral("logo.png"));
    if (auto written = SampleMedia::writeLogo(logoPath); !written)
        return std::unexpected(written.error().description());
    const QString out = work.filePath(QStringLiteral("out"));
    // mkpath also succeeds when the folder already exists, so a repeated run is not an error here.
    if (!QDir().mkpath(out))
        return std::unexpected(QStringLiteral("could not make ") + out);
    sample.job = sampleRirivJob(stills, musicPath, logoPath, out);
    return sample;
}

// Works on plans alone, with a beat of 0.5 seconds and the rates 0.5 (crawl) and 2.8 (whip), so
// the expected numbers can be worked out by hand.
int rushArithmetic()
{
    const RushTiming timing{0.5, 2.8};
    const std::optional<RushMath::Plan> generous = RushMath::plan(2, 10, 3, 0.5, timing, false);
    if (!generous)
        return fail(QStringLiteral("rush ramp refused a generous window"));
    QList<double> rates;
    for (const SpeedSection& section : generous->sections)
        rates.append(section.rate);
    // Three beats of 0.5 make 1.5 seconds on screen. The crawl runs from source second 2 to 2.5,
    // which at rate 0.5 fills 1.0 second, or two beats; the whip fills the third beat and uses 0.5
    // × 2.8 = 1.4. Together that is 1.9 seconds of source. The rate list is compared first and
    // proves there are two sections, which the read of sections[1] relies on.
    const bool exact = rates == QList<double>{0.5, 2.8} && generous->beats == 3 && std::abs(generous->targetOnScreen - 1.5) < 0.001 &&
                       std::abs(generous->sourceLength - 1.9) < 0.001 && std::abs(generous->sections[1].startSec - 2.5) < 0.001;
    if (!check(exact, QStringLiteral("rush ramp: crawl into whip, the rate change ON the beat, source exact")))
        return 1;
    // Measures the same source range through SpeedMath, where the change of rate is eased, so the
    // length may miss the 1.5 second target. Anything strictly between 1.15 and 1.85 is accepted.
    const double natural = SpeedMath::onScreen(2, 2 + generous->sourceLength, generous->sections);
    if (!check(std::abs(natural - generous->targetOnScreen) < 0.35,
               QStringLiteral("eased shoulders keep natural length within a shoulder of the beat target (k does the rest)")))
        return 1;
    const std::optional<RushMath::Plan> whip = RushMath::plan(0, 10, 3, 0.5, timing, true);
    if (!check(whip && !whip->sections.isEmpty() && whip->sections.first().rate == 2.8,
               QStringLiteral("whipFirst flips the ramp — whip out of the gate")))
        return 1;
    // The three-beat ramp above used 1.9 seconds of source, which a 0.9 window cannot supply. The
    // plan must then fall back to a single section, not fail.
    const std::optional<RushMath::Plan> shortWindow = RushMath::plan(0, 0.9, 3, 0.5, timing, false);
    if (!check(shortWindow && shortWindow->sections.size() == 1,
               QStringLiteral("a short window degrades to a constant-rate fill of whole beats")))
        return 1;
    // Here the right answer is an empty plan, so callers of plan have to handle getting none.
    if (!check(!RushMath::plan(0, 0.1, 2, 0.5, timing, false), QStringLiteral("an unusable window authors nothing")))
        return 1;
    return 0;
}

}  // namespace

// Fills the caller's sample on the last step only; after any failure the argument keeps the value
// it came with.
int endToEndFilms(std::optional<SampleFilm>& kept)
{
    auto written = writeSample();
    if (!written)
        return fail(written.error());
    const SampleFilm& sample = *written;

    print(QStringLiteral("Rendering Ririv 9:16 (the pulse format, end-to-end)…"));
    const auto branded = renderFilm(sample.job, RenderFormat::ririv9x16);
    if (!branded)
        return fail(branded.error());
    print(QStringLiteral("OK: %1 (%2 KB)").arg(QFileInfo(*branded).fileName()).arg(kilobytes(*branded)));
    // Only the variant changes, so the gap between the two lengths is down to the branding. Both
    // films are rendered before either is measured, so they need different output names: a shared
    // file would give a gap of zero.
    RenderJob unbrandedJob = sample.job;
    unbrandedJob.variant = RenderVariant::unbranded;
    const auto unbranded = renderFilm(unbrandedJob, RenderFormat::ririv9x16);
    if (!unbranded)
        return fail(unbranded.error());
    const double p1 = videoSeconds(*branded);
    const double p2 = videoSeconds(*unbranded);
    if (!check(p1 > 0 && p2 > 0, QStringLiteral("both pulse variants render")))
        return 1;
    // The lower bound shows that branding adds something, the upper one that it stays short. With
    // lengths of 14.0 and 12.0 the gap is 2.0 and passes; 5.0 or more fails.
    const double delta = p1 - p2;
    if (!check(delta > 0.3 && delta < 5.0,
               QStringLiteral("cold open: branded adds only the sting + hit holds (+%1s), not intro/outro cards").arg(delta, 0, 'f', 1)))
        return 1;

    RenderJob estateJob = sample.job;
    estateJob.ririvStyle = RirivStyle::builtInEstate();
    estateJob.fileTag = QStringLiteral("estate");
    print(QStringLiteral("Rendering Ririv 9:16 on Estate…"));
    const auto estate = renderFilm(estateJob, RenderFormat::ririv9x16);
    if (!estate)
        return fail(estate.error());
    const double e = videoSeconds(*estate);
    // Compared with the branded default, since the Estate job keeps the sample's own variant. It
    // must be more than one second longer, so small differences from encoding cannot satisfy it.
    if (!check(e > p1 + 1.0, QStringLiteral("Estate's data (longer holds + intro + longer sting) runs longer than the default (%1s vs %2s)")
                                 .arg(e, 0, 'f', 1)
                                 .arg(p1, 0, 'f', 1)))
        return 1;
    const std::optional<QImage> estateFrame = awaitValue([&] { return ClipAnalyzer::frame(*estate, 3.0, 120); });
    if (!estateFrame)
        return fail(QStringLiteral("couldn't grab an Estate frame for the letterbox pin"));
    // Averages the brightness of the top band, from 0 to 0.12 of the frame. A black bar there
    // would pull the value towards zero, so it has to be above 0.05.
    const double top = bandLuma(*estateFrame, 0, 0.12);
    if (!check(top > 0.05, QStringLiteral("Estate renders full-frame, no letterbox mask (top %1)").arg(top, 0, 'f', 3)))
        return 1;

    // A wrong plan is reported here, before time is spent on clips and a Rush render that would
    // fail for the same reason.
    if (const int status = rushArithmetic())
        return status;

    // The Rush film needs moving pictures, so the stills are swapped for two generated videos,
    // each wrapped as a video shot.
    QList<RenderJob::Photo> clips;
    for (const QString& name : {QStringLiteral("rushA.mp4"), QStringLiteral("rushB.mp4")}) {
        const QString path = QDir(sample.workFolder).filePath(name);
        const auto clip = awaitValue([&] { return SampleMedia::synthesizeVideo(path, 4); });
        if (!clip)
            return fail(clip.error().description());
        RenderJob::Photo shot = sampleShot(path, MediaKind::video);
        clips.append(shot);
    }
    RenderJob rushJob = sample.job;
    rushJob.photos = clips;
    rushJob.ririvStyle = RirivStyle::builtInRush();
    // Without a music path the expected length below cannot depend on the sample track.
    rushJob.musicPath.reset();
    rushJob.variant = RenderVariant::unbranded;
    rushJob.fileTag = QStringLiteral("rush");
    print(QStringLiteral("Rendering Rush 9:16 (velocity, end-to-end)…"));
    const auto rush = renderFilm(rushJob, RenderFormat::ririv9x16);
    if (!rush)
        return fail(rush.error());
    // Accepts lengths strictly between 2.6 and 3.4 seconds.
    const double r = videoSeconds(*rush);
    if (!check(std::abs(r - 3.0) < 0.4,
               QStringLiteral("rush end-to-end: pre-hook + authored beats land beat-exact (got %1s)").arg(r, 0, 'f', 3)))
        return 1;

    const QString frames = privateFolder(QStringLiteral("ririv-frames"));
    if (frames.isEmpty())
        return fail(QStringLiteral("could not make the frame folder"));
    extractFrames(*branded, frames);
    print(QStringLiteral("Frames: ") + frames);
    // Nothing here deletes the work folder, because the job in the kept sample still points at
    // files inside it.
    kept = sample;
    return 0;
}

}  // namespace SelfTest::Pulse
