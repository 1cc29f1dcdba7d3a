/*
 * Tests how a render is priced before it is made: which clips a job needs, how many of their
 * seconds are still to be billed, and which cache keys a listing owns. The tests write tiny stills
 * under a temporary root, build jobs from them and compare counts, seconds and cost. A clip counts
 * as made once a file named by its key stands in the render cache, so keys built here must match
 * those the estimate derives from the same bytes, orientation, length and generator. Cached files
 * last for a whole test, so the order of steps within one matters.
 */
#include "Services/Composition/RenderEstimate.h"

#include "Services/Composition/ClipPlanning/ClipKeys.h"
#include "Services/Composition/ClipPlanning/ClipProvision.h"
#include "Services/VideoGenerator/KlingQualities.h"
#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"
#include "support/FakeVideoGenerator.h"
#include "support/LaneFixtures.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Stills are small files whose bytes name them; plans and estimates hash them, never decode.
class RenderEstimateTest : public ::testing::Test {
protected:
    // Names a path without creating the file, so a letter never passed to still() stands for a
    // missing photo.
    QString path(char letter) const { return root.filePath(QStringLiteral("media/%1.jpg").arg(QChar(letter))); }
    // The content depends on the letter alone, which lets a test rebuild a clip's key without
    // reading the file back.
    QByteArray bytes(char letter) const { return QByteArray("still ") + letter; }

    // Writes the file on each call, so a test that needs an unreadable still must remove it
    // afterwards. A partner is linked by id only: its own still has to be added to the job as
    // well, as in job({still('a', 'b'), still('b')}).
    RenderJob::Photo still(char letter, std::optional<char> partner = std::nullopt) const
    {
        root.writeFile(QStringLiteral("media/%1.jpg").arg(QChar(letter)), bytes(letter));
        RenderJob::Photo photo =
            RenderJob::Photo::make(LaneFixtures::id(letter), path(letter), MediaKind::still, QStringLiteral("drift"));
        if (partner)
            photo.pairedWithID = LaneFixtures::id(*partner);
        return photo;
    }

    RenderJob job(const QList<RenderJob::Photo>& photos, double clipDuration = 4) const
    {
        RenderJob job;
        job.walkthrough = true;
        job.photos = photos;
        job.clipDuration = clipDuration;
        // The pair lengths differ so that a test can tell which was used. A horizontal film's own
        // pair is billed at 6 s; the 8 s length shows up when a vertical scene looks for its
        // horizontal twin.
        job.pairSeconds = 6;
        job.horizontalPairSeconds = 8;
        job.horizontalClipDuration = 5;
        return job;
    }

    // Opening for writing creates an empty file, and its presence is enough to count as a made
    // clip. A failed assertion here leaves this helper only; the calling test runs on.
    void cacheClip(const QString& key) const
    {
        QDir().mkpath(AppPaths::renderCache());
        QFile file(QDir(AppPaths::renderCache()).filePath(key + QStringLiteral(".mp4")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // The lead's bytes come before the partner's, so swapping the letters gives different key
    // input. Orientation and length are part of the key too.
    QString pairKey(char a, char b, bool portrait, int length) const
    {
        return ClipKeys::klingClipKey(bytes(a) + bytes(b), true, std::nullopt, portrait, {0.5, 0.5}, length, kling);
    }

    // Hands the same job to each format, so differences between films come from the format alone.
    // The 0.084 is the price of one second.
    std::expected<RenderEstimate, RenderPipelineError> estimate(const QList<RenderFormat>& formats,
                                                                const RenderJob& of) const
    {
        return RenderEstimate::estimate(formats, kling, 0.084, [&](RenderFormat) { return of; });
    }

    TempAppRoot root;
    FakeVideoGenerator kling{QStringLiteral("kling-v3-std-cfg085"), QStringLiteral("kling")};
};

TEST_F(RenderEstimateTest, aJobIsPlannedShotByShotAtTheLengthItsClipDurationCallsFor)
{
    RenderJob::Photo video = RenderJob::Photo::make(QUuid::createUuid(), path('v'), MediaKind::video, {});
    RenderJob::Photo local = still('b');
    local.useGenerator = false;
    const QList<RenderJob::Photo> shots{still('a'), video, local, still('c')};

    // Requests come in 5 s or 10 s: exactly 5 still fits the short one, 5.01 moves up to 10, and 3
    // is raised to 5.
    const std::pair<double, int> lengths[] = {{5, 5}, {5.01, 10}, {3, 5}};
    for (const auto& [clipDuration, requested] : lengths) {
        SCOPED_TRACE(clipDuration);
        const auto plans = ClipProvision::clipPlans(job(shots, clipDuration), RenderFormat::vertical9x16, kling);
        ASSERT_TRUE(plans);
        // Four photos give two plans, in photo order: the video and the still with the generator
        // turned off are passed over. The video's file was never written, and planning succeeds
        // all the same.
        ASSERT_EQ(plans->size(), 2);
        EXPECT_EQ(plans->at(0).photoPath, path('a'));
        EXPECT_EQ(plans->at(1).photoPath, path('c'));
        for (const ClipPlan& plan : *plans)
            EXPECT_EQ(plan.requestDuration, requested);
    }

    // One unreadable still fails the whole plan, even beside a readable one, and the error names
    // the file.
    RenderJob::Photo gone = still('g');
    QFile::remove(gone.path);
    const auto failed = ClipProvision::clipPlans(job({still('a'), gone}), RenderFormat::vertical9x16, kling);
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().underlying.contains(QStringLiteral("g.jpg")));
}

TEST_F(RenderEstimateTest, thePlanEstimateBillsEachClipNotYetMadeOnce)
{
    const auto v = RenderFormat::vertical9x16;
    const auto p = RenderFormat::portrait4x5;
    const RenderJob twoShots = job({still('a'), still('b')});

    struct Case {
        const char* name;
        QList<RenderFormat> formats;
        RenderJob job;
        RenderEstimate expected;
    };
    RenderJob local = twoShots;
    for (RenderJob::Photo& photo : local.photos)
        photo.useGenerator = false;
    // The expected numbers are total clips, cached clips, billed seconds and cost. A repeat within
    // one estimate counts as cached: two shots in two portrait films make 4 clips, 2 of them
    // repeats, leaving 2 x 5 s = 10 s to bill. The default 4 s duration is requested as 5 s.
    const Case cases[] = {
        {"no AI shot", {v}, local, {0, 0, 0, 0}},
        {"two shots", {v}, twoShots, {2, 0, 10, 10 * 0.084}},
        // 9:16 and 4:5 ask for the same portrait clips: the second film costs nothing.
        {"two portrait films", {v, p}, twoShots, {4, 2, 10, 10 * 0.084}},
        {"one shot twice", {v}, job({still('a'), still('a')}), {2, 1, 5, 5 * 0.084}},
        {"a long clip duration", {v}, job({still('a')}, 6), {1, 0, 10, 0.84}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = estimate(c.formats, c.job);
        ASSERT_TRUE(result) << result.error().description().toStdString();
        EXPECT_EQ(result->totalClips, c.expected.totalClips);
        EXPECT_EQ(result->cachedClips, c.expected.cachedClips);
        EXPECT_EQ(result->billedSeconds, c.expected.billedSeconds);
        EXPECT_NEAR(result->estimatedCost, c.expected.estimatedCost, 1e-9);
    }

    // Every clip made already: nothing to bill.
    const auto plans = ClipProvision::clipPlans(twoShots, v, kling);
    ASSERT_TRUE(plans);
    for (const ClipPlan& plan : *plans)
        cacheClip(plan.cacheKey);
    // Only the 9:16 plans were cached, yet the 4:5 film is covered too because its keys are the
    // same.
    EXPECT_EQ(*estimate({v, p}, twoShots), (RenderEstimate{4, 4, 0, 0}));

    // With no bytes to hash the shot has no key, so the estimate fails as a whole instead of
    // leaving the shot out.
    RenderJob missing = twoShots;
    missing.photos[1].path = path('z');
    EXPECT_FALSE(estimate({v}, missing));
}

TEST_F(RenderEstimateTest, theWalkthroughTallyBillsEachSceneOnceUnlessItsClipOrItsHorizontalTwinIsMade)
{
    const auto h = RenderFormat::horizontal16x9;
    const auto v = RenderFormat::vertical9x16;
    // Three photos make two scenes: b is used up as a's partner and is not billed again as a shot
    // of its own.
    const RenderJob pairAndBRoll = job({still('a', 'b'), still('b'), still('c')});
    // A photo's own clipSeconds replaces the job's 6 s pair length, but within bounds: 2.2 is
    // billed as 3 and 16 as 15.
    const auto withSeconds = [&](double seconds) {
        RenderJob longer = job({still('a', 'b'), still('b')});
        longer.photos[0].clipSeconds = seconds;
        return longer;
    };
    struct Case {
        const char* name;
        QList<std::pair<RenderFormat, RenderJob>> jobs;
        double seconds;
    };
    RenderJob studio = pairAndBRoll;
    for (RenderJob::Photo& photo : studio.photos)
        photo.studioLocal = true;
    const Case cases[] = {
        // A pair of 6 s and a b-roll of 4 s.
        {"one film", {{h, pairAndBRoll}}, 6 + 4},
        {"a short pair", {{h, withSeconds(2.2)}}, 3},
        {"a long pair", {{h, withSeconds(16)}}, 15},
        {"9:16 and 4:5 share their clips", {{v, pairAndBRoll}, {RenderFormat::portrait4x5, pairAndBRoll}}, 6 + 4},
        {"16:9 and 9:16 do not", {{h, pairAndBRoll}, {v, pairAndBRoll}}, 2 * (6 + 4)},
        {"no stills", {{h, job({})}}, 0},
        {"only studio stills", {{h, studio}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tally remembers the clips it has counted across add() calls, so each case needs a
        // new one. Unlike the plan estimate, it bills a 4 s scene as 4 s, not 5.
        RenderEstimate::WalkthroughTally tally(kling);
        for (const auto& [format, of] : c.jobs)
            tally.add(of, format);
        EXPECT_DOUBLE_EQ(tally.seconds(), c.seconds);
    }

    // A lead still that cannot be read is billed every time it is counted.
    RenderJob lost = job({still('x')});
    QFile::remove(lost.photos[0].path);
    RenderEstimate::WalkthroughTally tally(kling);
    // add() returns the seconds that this call contributed, while seconds() holds the running sum,
    // here 4 + 4.
    EXPECT_DOUBLE_EQ(tally.add(lost, h), 4);
    EXPECT_DOUBLE_EQ(tally.add(lost, h), 4);
    EXPECT_DOUBLE_EQ(tally.seconds(), 8);

    // A partner that cannot be read leaves the key to the lead's bytes alone.
    RenderJob halfLost = job({still('m', 'n'), still('n')});
    QFile::remove(halfLost.photos[1].path);
    // The scene keeps its pair length of 6 s in the key although the partner's bytes are gone; a
    // key made with the single shot's 4 s would not match.
    cacheClip(ClipKeys::klingClipKey(bytes('m'), true, std::nullopt, false, {0.5, 0.5}, 6, kling));
    EXPECT_DOUBLE_EQ(RenderEstimate::WalkthroughTally(kling).add(halfLost, h), 0);
}

TEST_F(RenderEstimateTest, aVerticalSceneIsFreeWhenItMayReframeItsCachedHorizontalClip)
{
    struct Case {
        const char* name;
        std::optional<bool> reframe;
        bool verticalCached;
        double seconds;
    };
    // The companion is the 8 s horizontal pair; the vertical clip is 6 s.
    const Case cases[] = {
        {"left open", std::nullopt, false, 0},
        {"refused", false, false, 6},
        {"refused, vertical made", false, true, 0},
        {"asked for", true, false, 0},
    };
    cacheClip(pairKey('a', 'b', false, 8));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderJob vertical = job({still('a', 'b'), still('b')});
        vertical.photos[0].reframeFromHorizontal = c.reframe;
        const QString own = QDir(AppPaths::renderCache()).filePath(pairKey('a', 'b', true, 6) + QStringLiteral(".mp4"));
        // The cache outlives a loop pass. Without this removal, the vertical clip made for the
        // third case would also make the fourth one free, and the reframe would go untested.
        QFile::remove(own);
        if (c.verticalCached)
            cacheClip(pairKey('a', 'b', true, 6));
        EXPECT_DOUBLE_EQ(RenderEstimate::WalkthroughTally(kling).add(vertical, RenderFormat::vertical9x16), c.seconds);
    }
}

TEST_F(RenderEstimateTest, theWalkthroughCostIsPricedAtTheChosenTier)
{
    root.defaults().setString(QString::fromLatin1(KlingQualities::settingsKey), QStringLiteral("pro"));
    RenderJob bRoll = job({still('a')});
    // Two formats that share no clip give two 5 s clips at 0.56 each, 1.12 in all. The tier comes
    // from the setting, since the generator passed in still carries the std model name.
    bRoll.clipDuration = 5;
    const double cost = RenderEstimate::walkthroughCost({RenderFormat::horizontal16x9, RenderFormat::vertical9x16},
                                                        kling, [&](RenderFormat) { return bRoll; });
    EXPECT_NEAR(cost, 2 * 0.56, 1e-9);
}

// A listing's keys: every unit of every render format, with the keys of the tier chosen now.
TEST(RenderEstimateCacheKeysTest, TheKeysOfAListingFollowItsFormatsAndTheChosenTier)
{
    TempAppRoot root;
    // The store is built on the root's defaults and folder, so the root is declared first and
    // destroyed last.
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.filePath(QStringLiteral("store"))};
    Project listing = LaneFixtures::listing("ss");
    listing.walkthroughMode = true;
    listing.renderFormats = {RenderFormat::horizontal16x9};
    QByteArray stills;
    for (ProjectPhoto& item : listing.photos) {
        const QByteArray content = "still " + item.path.toUtf8();
        item.path = root.writeFile(item.path, content);
        item.clipSeconds = 5;
        // Gathers the bytes in photo order, lead first, as the pair's key needs them. This holds
        // as long as the listing consists of just the two paired stills.
        stills += content;
    }
    // Pairing turns the two stills into one scene, hence a single expected key, with the 5 s set
    // above as its length.
    listing.photos[0].pairedWithID = listing.photos[1].id;

    const auto pairKey = [&](const QString& model) {
        return ClipKeys::klingClipKey(stills, true, std::nullopt, false, {0.5, 0.5}, 5,
                                       FakeVideoGenerator(model, QStringLiteral("kling")));
    };
    EXPECT_EQ(RenderEstimate::cacheKeys(listing, store), QSet<QString>{pairKey(QStringLiteral("kling-v3-std-cfg085"))});

    // The same store and listing now yield another key, so the tier has to be read at each call
    // and not kept from the first.
    root.defaults().setString(QString::fromLatin1(KlingQualities::settingsKey), QStringLiteral("pro"));
    EXPECT_EQ(RenderEstimate::cacheKeys(listing, store), QSet<QString>{pairKey(QStringLiteral("kling-v3-pro-cfg085"))});

    // Keys are gathered per format, so a listing without formats owns none, even though its photos
    // are still there.
    listing.renderFormats.clear();
    EXPECT_TRUE(RenderEstimate::cacheKeys(listing, store).isEmpty());
}

}  // namespace
