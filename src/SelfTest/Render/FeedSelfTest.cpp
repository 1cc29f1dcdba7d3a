/*
 * Tests the feed format in stages: plain lookups of lane, ratio and size come first, then a
 * branded film is rendered and probed, then estimates and clip plans are compared without
 * rendering, and last a stills-only film with a disclosure is rendered. Three sample photos
 * written at the start serve the jobs in this test, which differ in the fields a stage is about.
 * The first failing step ends the run, so a later stage can rely on what an earlier one proved.
 */
#include "SelfTest/Render/FeedSelfTest.h"

#include "Platform/Media/MediaProbe.h"
#include "SelfTest/EndToEndRender.h"
#include "SelfTest/Render/RenderSelfTestKit.h"
#include "SelfTest/SampleMedia.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/ClipPlanning/ClipProvision.h"
#include "Services/Composition/KenBurns/StubVideoGenerator.h"
#include "Services/Composition/RenderEstimate.h"
#include "Services/Composition/RenderPipeline.h"

#include <QDir>
#include <QFileInfo>

namespace SelfTest {

namespace {

// Builds on plainJob, which is unbranded, has hard cuts and gives its cards no time; here the job
// becomes a branded film with 2 s shots, short crossfades and 3 s cards. The shot list is copied
// into the job, so a caller can change one job's shots without touching another's.
RenderJob feedTestJob(const QList<RenderJob::Photo>& shots, const QString& folder)
{
    RenderJob job = RenderSelfTestKit::plainJob(QStringLiteral("1 Feed St"), folder);
    job.photos = shots;
    job.clipDuration = 2.0;
    job.transitionDuration = 0.2;
    job.transitionStyle = TransitionStyle::crossfade;
    job.cardDuration = 3.0;
    job.variant = RenderVariant::branded;
    return job;
}

}  // namespace

int runFeed()
{
    if (!check(laneOf(RenderFormat::portrait4x5) == RenderFormatLane::vertical &&
                   laneOf(RenderFormat::vertical9x16) == RenderFormatLane::vertical,
               QStringLiteral("the feed format uses the portrait family")))
        return 1;
    // The feed film can reuse a clip made for the 9:16 film only while both formats ask the
    // generator for the same ratio. The comparison of billed seconds further down rests on this.
    if (!check(aiRatio(RenderFormat::portrait4x5) == aiRatio(RenderFormat::vertical9x16),
               QStringLiteral("feed format generates at 9:16 (shared clip cache)")))
        return 1;
    const QSize feedSize = RenderJob::baseSize(RenderFormat::portrait4x5);
    if (!check(feedSize == QSize(1080, 1350), QStringLiteral("feed render size: 4:5 = 1080\u00d71350")))
        return 1;

    // An empty path means that the folder could not be made, so nothing is written before this is
    // known.
    const QString folder = privateFolder(QStringLiteral("QuintaraFeedTest"));
    if (folder.isEmpty())
        return fail(QStringLiteral("could not create the folder QuintaraFeedTest in the private temporary folder"));
    QList<RenderJob::Photo> shots;
    const QStringList labels{QStringLiteral("Living Room"), QStringLiteral("Kitchen"), QStringLiteral("Backyard")};
    for (int i = 0; i < labels.size(); ++i) {
        const QString path = QDir(folder).filePath(QStringLiteral("p%1.jpg").arg(i));
        if (auto written = SampleMedia::writePhoto(labels[i], i, path); !written)
            return fail(written.error().description());
        shots.append(sampleShot(path));
    }
    // Set before any job is built, so the caption travels with the list into each job below.
    shots[1].overlayText = QStringLiteral("Chef's Kitchen");
    const QString logo = QDir(folder).filePath(QStringLiteral("logo.png"));
    if (auto written = SampleMedia::writeLogo(logo); !written)
        return fail(written.error().description());

    RenderJob feed = feedTestJob(shots, folder);
    feed.tagline = QStringLiteral("Modern Lakefront Retreat");
    feed.statsLine = QStringLiteral("4 BD \u00b7 3 BA \u00b7 2,480 SF");
    feed.price = QStringLiteral("$1,250,000");
    // The first sample photo doubles as the agent's portrait, which saves writing another file.
    feed.agents = {RenderSelfTestKit::sampleAgent(logo, shots.first().path)};
    feed.theme = RenderSelfTestKit::elegantTheme();
    feed.captionStyle = CaptionStyle::sceneCaption;

    // The job keeps plainJob's render scale of 1.0, so the film must come out at exactly 1080 ×
    // 1350. With a smaller scale the comparison with the base size would fail.
    const auto film = RenderSelfTestKit::renderFilm(feed, RenderFormat::portrait4x5, nullptr);
    if (!film)
        return fail(film.error());
    const auto probed = awaitValue([&] { return Media::probe(*film); });
    if (!probed)
        return fail(probed.error().description());
    const MediaStreamInfo* video = probed->firstVideo();
    // A film without a video stream gives a null pointer. The 0 × 0 used in its place cannot equal
    // the feed size, so the same check reports that case too.
    const QSize measured = video ? video->naturalSize : QSize(0, 0);
    const QString sizeFact = formatTag(RenderFormat::portrait4x5) + QStringLiteral(" renders at %1\u00d7%2")
                                                                        .arg(feedSize.width())
                                                                        .arg(feedSize.height());
    if (measured != feedSize)
        return fail(sizeFact);
    print(QStringLiteral("OK: ") + sizeFact);

    const StubVideoGenerator stub(QStringLiteral("stub"), QStringLiteral("local-zoom-1"));
    // Answers the same job whatever format is asked for, so the two estimates differ in their
    // format lists alone. It holds the job by reference, and the job must stay alive and unchanged
    // until both estimates are done.
    const auto jobFor = [&feed](RenderFormat) { return feed; };
    const auto vertical = RenderEstimate::estimate({RenderFormat::vertical9x16}, stub, 0.05, jobFor);
    if (!vertical)
        return fail(vertical.error().description());
    const auto withFeed =
        RenderEstimate::estimate({RenderFormat::vertical9x16, RenderFormat::portrait4x5}, stub, 0.05, jobFor);
    if (!withFeed)
        return fail(withFeed.error().description());
    if (!check(vertical->billedSeconds == withFeed->billedSeconds,
               QStringLiteral("feed formats reuse 9:16 clips \u2014 no extra billed seconds (%1s)")
                   .arg(withFeed->billedSeconds)))
        return 1;

    // Starts from the same shots and turns the generator off for the first one. The texts and
    // theme of the feed job are missing here, which does not matter because only the number of
    // plans is compared.
    RenderJob forcedLocal = feedTestJob(shots, folder);
    forcedLocal.photos[0].useGenerator = false;
    const auto plansA = ClipProvision::clipPlans(feed, RenderFormat::horizontal16x9, stub);
    if (!plansA)
        return fail(plansA.error().description());
    const auto plansB = ClipProvision::clipPlans(forcedLocal, RenderFormat::horizontal16x9, stub);
    if (!plansB)
        return fail(plansB.error().description());
    // With three shots the counts must be 3 and 2. Asking for exactly 3 as well as a difference of
    // one keeps a planner that drops other shots, giving 2 and 1 for example, from passing.
    if (!check(plansA->size() == 3 && plansA->size() == plansB->size() + 1,
               QStringLiteral("forced-local clip drops from AI plans (%1 \u2192 %2)")
                   .arg(plansA->size())
                   .arg(plansB->size())))
        return 1;

    // Built from the shared base and not from the feed job, so it carries no agent, tagline or
    // price beside the disclosure.
    RenderJob disclosure = feedTestJob(shots, folder);
    disclosure.variant = RenderVariant::unbranded;
    disclosure.disclaimerText = QStringLiteral("Animated from supplied photographs \u2014 test.");
    disclosure.discloseAnimatedStills = true;
    const auto disclosed = RenderSelfTestKit::renderFilm(disclosure, RenderFormat::horizontal16x9, nullptr);
    if (!disclosed)
        return fail(disclosed.error());
    // That the film exists does not show which road made it, so the route is asked for separately,
    // with the same job and format as the render.
    if (!check(QFileInfo::exists(*disclosed) &&
                   RenderPipeline::route(disclosure, RenderFormat::horizontal16x9, false) ==
                       RenderPipeline::Route::composited,
               QStringLiteral("stills-only + discloseAnimatedStills renders via compositor with the disclosure overlay")))
        return 1;

    print(QStringLiteral("Feed-format self-test passed."));
    return 0;
}

}  // namespace SelfTest
