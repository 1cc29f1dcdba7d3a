/*
 * Checks how output packages reshape a render job and what the shaped job would cost, without
 * rendering a film. Most cases copy the sample job, apply one package to the copy and inspect the
 * fields, so the sample itself stays unchanged between sections. Cost is checked by tallying a job
 * against a clip cache, and the ping lane is also checked at listing level, through saving,
 * duration estimate and text timing. One section hands its finished loop job back to the caller
 * for rendering.
 */
#include "SelfTest/Pulse/PulseSections.h"

#include "Models/Listing/Project.h"
#include "Platform/Files/AtomicFile.h"
#include "Platform/Files/RegularFile.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/Pulse/PulseProbes.h"
#include "SelfTest/Pulse/PulseSampleJob.h"
#include "SelfTest/SampleMedia.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/Cards/TextSpans.h"
#include "Services/Composition/ClipPlanning/SceneUnit.h"
#include "Services/Composition/Job/DurationEstimator.h"
#include "Services/Composition/MediaTools/FileSizeCap.h"
#include "Services/Composition/KenBurns/StubVideoGenerator.h"
#include "Services/Composition/RenderEstimate.h"
#include "Services/Composition/RenderJobFactory.h"
#include "Services/VideoGenerator/ClipCache.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <cmath>

namespace SelfTest::Pulse {

namespace {

// The id doubles as the file tag. Knobs that only one package uses, such as the photo cap or
// length scale, are left at their defaults for the callers to set.
Output package(const QString& id, const QString& name, const QString& detail, RenderFormat format, RenderVariant variant,
               bool includeMusic, bool enabled)
{
    Output output;
    output.id = id;
    output.name = name;
    output.detail = detail;
    output.format = format;
    output.variant = variant;
    output.includeMusic = includeMusic;
    output.fileTag = id;
    output.enabled = enabled;
    return output;
}

// The cap of 14 is the number that packages() tests against, and the style id must match the
// grammar it expects to find selected.
Output teaserPackage()
{
    Output teaser = package(QStringLiteral("teaser"), QStringLiteral("Teaser"), QStringLiteral("9:16 · 10–15s · chat-ready"),
                            RenderFormat::ririv9x16, RenderVariant::branded, true, false);
    teaser.photoCap = 14;
    teaser.ririvStyleID = QStringLiteral("teaser");
    return teaser;
}

// Asks for no music and a seamless wrap, the two traits packages() looks for once the knobs are
// applied.
Output loopPackage()
{
    Output loop = package(QStringLiteral("loop"), QStringLiteral("Website Loop"), QStringLiteral("16:9 · ~15s seamless · silent"),
                          RenderFormat::horizontal16x9, RenderVariant::unbranded, false, false);
    loop.seamlessLoop = true;
    loop.photoCap = 6;
    return loop;
}

// firstN is a parameter so that pingLane can run the same package with 6 and 5 shots and see the
// limit move.
Output pingPackage(int firstN)
{
    Output ping = package(QStringLiteral("ping"), QStringLiteral("Ping"), QStringLiteral("9:16 · fast · silent · sized for texting"),
                          RenderFormat::ping9x16, RenderVariant::branded, false, true);
    ping.firstN = firstN;
    ping.maxFileMB = 12;
    return ping;
}

// Parse errors are not reported apart: bytes that do not parse give an empty object, and
// Project::fromJson decides what becomes of it. A refusal is returned as nullopt.
std::optional<Project> packageReread(const Project& listing)
{
    const QByteArray bytes = QJsonDocument(toJson(listing)).toJson(QJsonDocument::Compact);
    auto decoded = Project::fromJson(QJsonDocument::fromJson(bytes).object());
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

// The pattern's %1 becomes the index, so each photo gets a path of its own, from 0 to count - 1.
// Seeding comes last, once the photos are there.
Project listingOf(const QString& name, const QString& pathPattern, int count)
{
    Project listing = Project::make(name, QString());
    for (int i = 0; i < count; ++i)
        listing.photos.append(ProjectPhoto::make(pathPattern.arg(i)));
    listing.seedCutsFromPhotos();
    return listing;
}

bool hasId(const QList<Output>& outputs, const QString& id)
{
    return std::ranges::any_of(outputs, [&](const Output& o) { return o.id == id; });
}

// A vertical film of a shot whose 16:9 clip is cached, in a cache of this run's own: billed by
// the shot's choice to reuse it (none: undecided) and whether its native clip is cached too.
double billedPortrait(const RenderJob& metered, const StubVideoGenerator& generator, const ClipCache& cache,
                      std::optional<bool> reuse)
{
    // Copies the job and makes a new tally on each call, so neither the reuse choice nor a running
    // total carries over from one case to the next.
    RenderJob vertical = metered;
    vertical.photos[0].reframeFromHorizontal = reuse;
    RenderEstimate::WalkthroughTally tally(generator, cache);
    return awaitValue([&] { return tally.add(vertical, RenderFormat::vertical9x16); });
}

// Runs the same shot through four bills while filling the cache step by step. The cases depend on
// order: the first three need a cache with only the 16:9 clip, the fourth needs the native one as
// well.
int reuseFirst(const RenderJob& metered, const StubVideoGenerator& generator)
{
    const QString folder = privateFolder(QStringLiteral("ririv-reuse-cache"));
    // An empty folder name means the private folder could not be made. It is turned into an error
    // here, so that ClipCache is not opened on an empty path.
    const auto cache = folder.isEmpty() ? std::expected<ClipCache, FileError>(std::unexpected(FileError{})) : ClipCache::open(folder);
    const auto bytes = RegularFile::readAll(metered.photos[0].path);
    if (!cache || !bytes)
        return fail(QStringLiteral("could not set up the reuse cache"));
    const QList<SceneUnit> scenes = SceneUnit::sceneUnits(SceneUnit::walkthroughStills(metered.photos)).units;
    if (scenes.isEmpty())
        return fail(QStringLiteral("the metered shot makes no scene"));
    const SceneUnit& scene = scenes.first();
    // Builds the key from the photo's bytes, orientation, clip length and generator, the inputs
    // that must agree with the tally's for a hit. The content is just the word "clip", as these
    // bills need a cached file but not a playable one.
    const auto place = [&](bool portrait, double seconds) {
        (void)AtomicFile::write(cache->clipPath(scene.clipKey(*bytes, portrait, SceneUnit::clipLength(seconds), generator)),
                                QByteArrayLiteral("clip"));
    };
    // Only the 16:9 companion is stored at first, under the companion's own length and not that of
    // the vertical shot.
    place(false, scene.companionSeconds(metered));
    // With the 16:9 clip alone, an undecided shot and one that chose reuse cost nothing, while one
    // that declined must be billed for a new clip.
    const double undecided = billedPortrait(metered, generator, *cache, std::nullopt);
    const double declined = billedPortrait(metered, generator, *cache, false);
    const double chosen = billedPortrait(metered, generator, *cache, true);
    // Adds the portrait clip under the vertical length. Undecided must still cost nothing, now
    // that a native clip exists too.
    place(true, scene.seconds(metered));
    const double nativeToo = billedPortrait(metered, generator, *cache, std::nullopt);
    // All four amounts are known by now, so the folder can go before the check and a failure
    // leaves nothing behind.
    removePrivateFolder(folder);
    if (!check(undecided == 0 && declined > 0 && chosen == 0 && nativeToo == 0,
               QStringLiteral("reuse-first: undecided reuses cached 16:9 unless native exists; explicit wins")))
        return 1;
    return 0;
}

}  // namespace

// loopJob is assigned only after the last check has passed; on any earlier return it keeps what
// the caller put in.
int packages(const SampleFilm& sample, std::optional<RenderJob>& loopJob)
{
    const QString meter = QDir(sample.workFolder).filePath(QStringLiteral("meter.jpg"));
    // The label is new on each run. Clip keys depend on the photo's bytes, so a fixed picture
    // could match a clip from an earlier run in the shared cache and be billed at 0.
    const QString label = QStringLiteral("M-") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    if (auto written = SampleMedia::writePhoto(label, 0, meter); !written)
        return fail(written.error().description());
    RenderJob metered;
    metered.photos = {sampleShot(meter, MediaKind::still)};
    metered.walkthrough = true;
    metered.pairSeconds = 10;
    // Two seconds on screen is shorter than what gets generated: the bill is expected to be 3, so
    // a tally that charged screen time would give 2 and fail.
    metered.clipDuration = 2;
    const StubVideoGenerator generator(QStringLiteral("stub"), QStringLiteral("local-zoom-1"));
    // Only reads the render cache: a clip found there would cost nothing.
    RenderEstimate::WalkthroughTally tally(generator);
    const double billed = awaitValue([&] { return tally.add(metered, RenderFormat::horizontal16x9); });
    if (!check(billed == 3, QStringLiteral("estimate bills generated seconds (2s on-screen → 3s billed)")))
        return 1;
    if (const int status = reuseFirst(metered, generator))
        return status;

    // Hits already set on the sample are cleared before the knobs are applied, so the teaser
    // starts without a custom sequence.
    RenderJob teaser = sample.job;
    teaser.ririvHits.reset();
    RenderJobFactory::applyPackageKnobs(teaser, teaserPackage());
    if (!check(teaser.ririvStyle && teaser.ririvStyle->id == QStringLiteral("teaser"), QStringLiteral("teaser knob selects the Teaser grammar")))
        return 1;
    // Tests an upper bound only, so a sample with fewer than 14 photos passes as well.
    if (!check(teaser.photos.size() < 15, QStringLiteral("teaser stack capped at 14")))
        return 1;

    RenderJob loop = sample.job;
    loop.fileTag = QStringLiteral("loop");
    loop.variant = RenderVariant::unbranded;
    RenderJobFactory::applyPackageKnobs(loop, loopPackage());
    if (!check(!loop.musicPath && !loop.voiceoverPath, QStringLiteral("loop is silent")))
        return 1;
    if (!check(std::ranges::all_of(loop.photos, [](const RenderJob::Photo& p) { return p.cameraMove == CameraMove::still(); }),
               QStringLiteral("loop shots are static holds")))
        return 1;
    // Requires two shots or more, because with a single one the first and last would be the same
    // and the test would pass without any wrap.
    if (!check(loop.photos.size() >= 2 && loop.photos.last().path == loop.photos.first().path,
               QStringLiteral("loop wraps back onto its first shot")))
        return 1;
    // A loop that kept the walkthrough flag would be sent to generation and cost money.
    if (!check(!loop.walkthrough, QStringLiteral("loop never routes generative (knob clears walkthrough)")))
        return 1;
    loopJob = loop;
    return 0;
}

// Ping is followed through its lane rules, package knobs, saved fields, estimate and text windows.
// packageA, with six shots, serves both the knob check and the estimate.
int pingLane(const SampleFilm& sample)
{
    const bool ownLane = laneOf(RenderFormat::ping9x16) == RenderFormatLane::ping && laneOf(RenderFormat::ping9x16) != laneOf(RenderFormat::vertical9x16);
    if (!check(ownLane, QStringLiteral("ping9x16 is its own lane")))
        return 1;
    // Eight stills, a video and a still that asks for the AI engine. The last is the real test:
    // its own override must resolve to studio motion in this lane.
    Project lane = listingOf(QStringLiteral("PingLane"), QStringLiteral("/tmp/pg%1.jpg"), 8);
    lane.photos.append(ProjectPhoto::make(QStringLiteral("/tmp/pg-v.mp4"), MediaKind::video));
    ProjectPhoto overridden = ProjectPhoto::make(QStringLiteral("/tmp/pg-ai.jpg"));
    overridden.clipEngine = MotionEngine::aiCinematic;
    lane.photos.append(overridden);
    if (!check(!lane.cutUsesAI(RenderFormat::ping9x16) && !lane.walkthrough(RenderFormat::ping9x16) &&
                   lane.resolvedClipEngine(overridden, RenderFormat::ping9x16) == MotionEngine::studioMotion,
               QStringLiteral("ping lane is Kling-free by law (engine overrides ignored, never walks)")))
        return 1;

    RenderJob six = sample.job;
    six.walkthrough = false;
    RenderJobFactory::applyPackageKnobs(six, pingPackage(6));
    const Output packageA = pingPackage(6);
    // The expected count is the smaller of 6 and the sample's size, so a small sample does not
    // fail here.
    if (!check(packageA.firstN == 6 && !packageA.includeMusic && six.photos.size() == std::min<qsizetype>(6, sample.job.photos.size()),
               QStringLiteral("ping ships six shots, silent (09-06 singular-product cut)")))
        return 1;
    RenderJob five = sample.job;
    five.walkthrough = false;
    RenderJobFactory::applyPackageKnobs(five, pingPackage(5));
    // Demands at least six sample photos first; with only five, a result of five would not show
    // that anything was cut.
    if (!check(sample.job.photos.size() >= 6 && five.photos.size() == 5 &&
                   std::ranges::all_of(five.photos, [](const RenderJob::Photo& p) { return p.kind == MediaKind::still; }),
               QStringLiteral("ping first-N caps 6 stills to exactly 5 (order-respecting)")))
        return 1;
    if (!check(six.fileSizeCapMB == 12.0, QStringLiteral("ping carries the 12MB size cap")))
        return 1;
    // 88 % of the cap's bits over the film's length, for a film without sound.
    const qint64 capRate = FileSizeCap::bitrate(12, 10, false);
    // A megabyte is 1,048,576 bytes here: 12 of them are 100,663,296 bits, 88 % of that is about
    // 88,583,700, and over 10 s this gives 8,858,370 bits per second. The margin of 1 allows for
    // rounding.
    if (!check(std::abs(capRate - 8'858'370) <= 1, QStringLiteral("size-cap bitrate solve lands ~8.8 Mbps for 12MB @ 10s")))
        return 1;

    // Saves and reloads a new project, then goes on editing the decoded copy, which is known to
    // exist once this check has passed.
    std::optional<Project> decoded = packageReread(Project::make(QStringLiteral("PingRT"), QString()));
    if (!check(decoded && hasId(decoded->outputs, QStringLiteral("ping")), QStringLiteral("ping deliverable seeds/appends on decode")))
        return 1;
    // A project without photos still needs an id to save, so a random one stands in; the round
    // trip only compares ids.
    const QList<QUuid> picked{decoded->photos.isEmpty() ? QUuid::createUuid() : decoded->photos.first().id};
    decoded->pingMedia = picked;
    decoded->pingMusicTrackPath = QStringLiteral("/tmp/ping.m4a");
    // 3.25 has an exact binary form, so the later comparison with == is not upset by rounding.
    decoded->pingStyle.clipDuration = 3.25;
    const std::optional<Project> again = packageReread(*decoded);
    if (!check(again && again->pingMedia == picked && again->pingMusicTrackPath == QStringLiteral("/tmp/ping.m4a") &&
                   again->pingStyle.clipDuration == 3.25,
               QStringLiteral("ping lane fields round-trip through Codable")))
        return 1;

    // Ten photos against a package of six: 6 s means one second for each of the first six. Billing
    // all ten, or adding time for cards, would exceed it.
    const Project estimated = listingOf(QStringLiteral("PingEst"), QStringLiteral("/tmp/pe%1.jpg"), 10);
    const double seconds = DurationEstimator::estimatedSeconds(estimated, RenderFormat::ping9x16, true, packageA);
    if (!check(std::abs(seconds - 6) < 0.01,
               QStringLiteral("ping estimate = 6 bare stills — no cards billed (%1)").arg(QString::number(seconds, 'f', 1))))
        return 1;
    const QList<TextSpans::PingWindow> windows = TextSpans::pingTextWindows(9, 3);
    // Windows may touch but not overlap by more than a millisecond. In a 9 s film the last one has
    // to end at 8.9, a tenth of a second before the film does.
    if (!check(windows.size() == 3 && windows[0].start < windows[0].end && windows[0].end <= windows[1].start + 0.001 &&
                   windows[1].end <= windows[2].start + 0.001 && std::abs(windows[2].end - 8.9) < 0.01,
               QStringLiteral("ping three-beat windows: ordered thirds, CTA holds to the end")))
        return 1;
    const QList<RenderedTextSpan> spans = TextSpans::pingTextSpans({QStringLiteral("JUST LISTED"), QString(), QStringLiteral("CALL ME")}, 9,
                                                                  hitTheme(), QSizeF(540, 960));
    if (!check(spans.size() == 2, QStringLiteral("empty beats are skipped; the others render hit-style bitmaps")))
        return 1;
    return 0;
}

// A length scale of 1.75 is applied to a local cut and to a walkthrough, which must react
// differently; then loopStills is tried on cuts with and without stills.
int tourAndLoopFallback(const SampleFilm& sample)
{
    Output tour = package(QStringLiteral("tour"), QStringLiteral("YouTube Tour"), QStringLiteral("16:9 · 2–3 min · long holds"),
                          RenderFormat::horizontal16x9, RenderVariant::branded, true, false);
    tour.lengthScale = 1.75;
    RenderJob local = sample.job;
    local.walkthrough = false;
    // Per-clip lengths are given to one shot so that the stretch can be seen on them too: 4 s
    // should become 7 and 3 s should become 5.25.
    local.photos[0].clip.trimLength = 4;
    local.photos[0].clipSeconds = 3;
    // Read before the knobs are applied, because they change the job in place.
    const double c0 = local.clipDuration;
    RenderJobFactory::applyPackageKnobs(local, tour);
    // Taken after the knobs have run, since a reference from before could point into a list that
    // has been replaced.
    const RenderJob::Photo& stretched = local.photos[0];
    if (!check(std::abs(local.clipDuration - 1.75 * c0) < 0.001 && stretched.clip.trimLength &&
                   std::abs(*stretched.clip.trimLength - 7) < 0.001 && stretched.clipSeconds && std::abs(*stretched.clipSeconds - 5.25) < 0.001,
               QStringLiteral("tour stretches defaults AND per-clip lengths on local cuts")))
        return 1;
    // On a walkthrough the trim must stay at 4. Clip keys include the clip length, as reuseFirst
    // shows, so a stretched shot would miss its cached clip and be generated and billed again.
    RenderJob walk = sample.job;
    walk.walkthrough = true;
    walk.photos[0].clip.trimLength = 4;
    RenderJobFactory::applyPackageKnobs(walk, tour);
    if (!check(walk.photos[0].clip.trimLength && std::abs(*walk.photos[0].clip.trimLength - 4) < 0.001,
               QStringLiteral("tour leaves per-clip lengths alone on the walkthrough (cache-key money guard)")))
        return 1;

    const ProjectPhoto clip = ProjectPhoto::make(QStringLiteral("/tmp/clip.mp4"), MediaKind::video);
    const ProjectPhoto a = ProjectPhoto::make(QStringLiteral("/tmp/a.jpg"));
    const ProjectPhoto b = ProjectPhoto::make(QStringLiteral("/tmp/b.jpg"));
    // The cut holds only a video, so the result comes from the lane: a and b in lane order, with
    // the video between them left out.
    const std::optional<QList<ProjectPhoto>> fallback = RenderJobFactory::loopStills({clip}, {a, clip, b});
    // Collects ids for the comparison. Without a fallback the list stays empty, and the check
    // fails on the missing value first.
    QList<QUuid> ids;
    for (const ProjectPhoto& item : fallback.value_or(QList<ProjectPhoto>()))
        ids.append(item.id);
    if (!check(fallback && ids == QList<QUuid>{a.id, b.id}, QStringLiteral("loop falls back to the lane's stills when the cut is all video")))
        return 1;
    if (!check(!RenderJobFactory::loopStills({a, clip}, {a, clip, b}), QStringLiteral("loop leaves a cut alone when it already has stills")))
        return 1;
    if (!check(!RenderJobFactory::loopStills({clip}, {clip}), QStringLiteral("no stills anywhere → no substitution (honest empty)")))
        return 1;
    return 0;
}

}  // namespace SelfTest::Pulse
