/*
 * Checks the path from ticked presets to a finished render request. RenderChoices turns a preset
 * and the stored listing into a job, RenderLaunchPlan::make gathers those jobs and prices the AI
 * clips among them, and plan.request adds the covers, the generator and the estimate. The tests
 * change the fixture's listing, push it with store.setProjects and read it back through stored(),
 * so an edit that is not pushed has no effect on what they check.
 */
#include "Services/Composition/RenderChoices.h"
#include "Services/Composition/RenderLaunchPlan.h"

#include "Services/VideoGenerator/KlingQualities.h"
#include "Support/AppPaths.h"
#include "Support/OutputSettings.h"
#include "support/FakeVideoGenerator.h"
#include "support/RenderFixture.h"

#include <QDir>

namespace RenderLaunchPlanTesting {

// An unknown id yields a default SharePreset instead of a failure here, so a mistyped id shows up
// only in the expectations further down.
SharePreset preset(const QString& id)
{
    for (const SharePreset& each : SharePreset::all())
        if (each.id == id)
            return each;
    return {};
}

// Keeps the order of the list, which lets a caller compare sequence as well as content.
QStringList ids(const QList<SharePreset>& presets)
{
    QStringList out;
    for (const SharePreset& each : presets)
        out.append(each.id);
    return out;
}

class RenderChoicesTest : public RenderFixture {
protected:
    // Fields not named here keep their defaults, and the ticks stay in the order given, so a test
    // can hand them over unsorted.
    RenderChoices choices(QList<QString> ticked, bool fourK, KlingQuality quality = KlingQuality::pro)
    {
        RenderChoices made;
        for (const QString& id : ticked)
            made.ticked.append(preset(id));
        made.render4K = fourK;
        made.quality = quality;
        return made;
    }
};

// Walks one listing through three states: no AI clip, a clip still to be generated, and a clip
// already generated at a lower tier. The 4K wish is set in each, and what changes is whether the
// cut can honour it.
TEST_F(RenderChoicesTest, fourKAppliesUnlessAnAICutBelowTheFourKTierIsSelected)
{
    addStills(2);
    // Reads stored() at each call, so the same lambda follows the later setProjects.
    const auto job = [&](const RenderChoices& made, const QString& id) { return made.makeJob(stored(), store, preset(id)); };

    RenderChoices plain = choices({QStringLiteral("youtube"), QStringLiteral("shorts")}, true);
    plain.alsoCleanCopy = true;
    EXPECT_FALSE(plain.fourKBlocked(stored()));
    EXPECT_EQ(job(plain, QStringLiteral("shorts")).fileTag, QStringLiteral("shorts-4k"));
    EXPECT_EQ(job(plain, QStringLiteral("shorts")).renderScale, 2);
    EXPECT_TRUE(job(plain, QStringLiteral("shorts")).alsoCleanCopy);
    EXPECT_EQ(job(choices({QStringLiteral("youtube")}, false), QStringLiteral("youtube")).fileTag, QStringLiteral("youtube"));

    // The first still now asks for an AI clip. The assertion on cutUsesAI proves that the clip
    // really lands in the 16:9 cut; without it the blocked result below could come from something
    // else.
    listing.photos[0].clipEngine = MotionEngine::aiCinematic;
    store.setProjects({listing});
    ASSERT_TRUE(stored().cutUsesAI(RenderFormat::horizontal16x9));
    const RenderChoices ai = choices({QStringLiteral("youtube"), QStringLiteral("shorts")}, true);
    EXPECT_TRUE(ai.fourKBlocked(stored()));
    // The blocked 16:9 cut takes 4K from the 9:16 film beside it too.
    EXPECT_EQ(job(ai, QStringLiteral("shorts")).fileTag, QStringLiteral("shorts"));
    EXPECT_EQ(job(ai, QStringLiteral("shorts")).renderScale, 1);
    // With the same AI still, picking the 4K tier lifts the block, because the clip would then be
    // generated at that tier.
    EXPECT_FALSE(choices({QStringLiteral("youtube")}, true, KlingQuality::ultra4K).fourKBlocked(stored()));

    // Now no clip is left to generate, but the second photo carries the marks of one made at the
    // pro tier. The recorded tier counts here, so choosing ultra4K for new clips does not lift the
    // block.
    listing.photos[0].clipEngine.reset();
    listing.photos[1].aiProvenance = QStringLiteral("kling");
    listing.photos[1].fabricationTier = QStringLiteral("pro");
    store.setProjects({listing});
    EXPECT_TRUE(choices({QStringLiteral("youtube")}, true, KlingQuality::ultra4K).fourKBlocked(stored()));
}

// Runs first on a listing without media: there is no length to show, yet filmSeconds answers with
// one entry for the one tick and none without a tick.
TEST_F(RenderChoicesTest, lengthsNeedMediaButTheRenderTimeOnlyATick)
{
    EXPECT_FALSE(RenderChoices::estimatedLength(stored(), preset(QStringLiteral("youtube"))).has_value());
    // The sheet turns these into its render-time row, which a tick alone shows.
    EXPECT_EQ(choices({QStringLiteral("youtube")}, false).filmSeconds(stored()).size(), 1);
    EXPECT_TRUE(choices({}, false).filmSeconds(stored()).isEmpty());
    addStills(3);
    const std::optional<QString> length = RenderChoices::estimatedLength(stored(), preset(QStringLiteral("youtube")));
    ASSERT_TRUE(length.has_value());
    EXPECT_TRUE(length->contains(QLatin1Char(':')));
}

class RenderLaunchPlanTest : public RenderChoicesTest {};

TEST_F(RenderLaunchPlanTest, presetsGoInIdOrderAndEachAIFormatIsPricedFromItsFirstJob)
{
    // The second argument makes these AI stills, so the plan has clips to price.
    addStills(2, true);
    const RenderLaunchPlan plan = RenderLaunchPlan::make(
        stored(), store, choices({QStringLiteral("youtube"), QStringLiteral("mls"), QStringLiteral("loop")}, false));
    // The ticks went in as youtube, mls, loop and must come out sorted by id. Three presets leave
    // a single AI job, since that list is kept per format: the 16:9 entry is the job of loop, the
    // first in sorted order.
    EXPECT_EQ(ids(plan.presets), (QStringList{QStringLiteral("loop"), QStringLiteral("mls"), QStringLiteral("youtube")}));
    ASSERT_EQ(plan.aiJobs.size(), 1);
    EXPECT_EQ(plan.aiJobs[0].first, RenderFormat::horizontal16x9);
    EXPECT_EQ(plan.aiJobs[0].second.fileTag, QStringLiteral("loop"));
    EXPECT_TRUE(plan.needsGenerator());

    // AI clips priced at the tier the keys name: a pro estimate is the standard one at pro prices.
    const QString cache = root.filePath(QStringLiteral("RenderCache"));
    const std::optional<double> standard = plan.price(KlingQuality::standard, cache, {});
    const std::optional<double> pro = plan.price(KlingQuality::pro, cache, {});
    // Both prices are dereferenced below, and the standard one is a divisor, hence the checks for
    // a value and for more than zero.
    ASSERT_TRUE(standard && pro);
    EXPECT_GT(*standard, 0);
    // Both estimates cover the same clip seconds, so the seconds cancel out and the ratio must
    // equal that of the two prices per second. The test therefore holds when prices or clip
    // lengths change.
    EXPECT_NEAR(*pro / *standard, KlingQualities::dollarsPerSecond(KlingQuality::pro)
                                      / KlingQualities::dollarsPerSecond(KlingQuality::standard), 1e-9);
    // Once a stop is requested, price gives no value at all, so a partial sum cannot pass for an
    // estimate.
    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_FALSE(plan.price(KlingQuality::pro, cache, stopped.get_token()).has_value());
}

TEST_F(RenderLaunchPlanTest, aRequestWithoutAIClipsCarriesNoGeneratorAndNoEstimate)
{
    addStills(2);
    // The first photo is an AI still, but the vertical cut lists just the second one. The shorts
    // film thus holds no AI clip, although the listing does.
    listing.photos[0].clipEngine = MotionEngine::aiCinematic;
    listing.verticalCut = QList<QUuid>{listing.photos[1].id};
    store.setProjects({listing});
    const RenderChoices made = choices({QStringLiteral("shorts")}, false);
    const RenderLaunchPlan plan = RenderLaunchPlan::make(stored(), store, made);
    EXPECT_FALSE(plan.needsGenerator());
    EXPECT_FALSE(plan.price(KlingQuality::pro, root.filePath(QStringLiteral("RenderCache")), {}).has_value());
    // A generator is handed in on purpose: the request must drop it, since later steps take its
    // presence as the sign of a paid render.
    const RenderRequest request = plan.request(stored(), store, made, std::make_shared<FakeVideoGenerator>(), std::nullopt);
    EXPECT_EQ(request.klingGenerator, nullptr);
    EXPECT_FALSE(request.estimatedCost.has_value());
}

TEST_F(RenderLaunchPlanTest, coversUseTheNeutralThemeStayInTheOutputFolderAndSkipTheRirivLane)
{
    addStills(2);
    // Joined to the output folder as it stands, this address would lead two levels up and into
    // another folder.
    listing.address = QStringLiteral("../../.config/x");
    store.setProjects({listing});
    RenderChoices made = choices({QStringLiteral("youtube")}, false);
    const RenderRequest request =
        RenderLaunchPlan::make(stored(), store, made).request(stored(), store, made, nullptr, 1.5);
    EXPECT_EQ(request.thumbnailTheme.primaryColorHex, QStringLiteral("#101114"));
    EXPECT_EQ(request.thumbnailTheme.accentColorHex, QStringLiteral("#C9A227"));
    EXPECT_FALSE(request.thumbnailLogoPath.has_value());
    EXPECT_TRUE(request.includeThumbnails);
    EXPECT_EQ(request.thumbnailFormats, QList<RenderFormat>{RenderFormat::horizontal16x9});
    EXPECT_EQ(request.estimatedCost, 1.5);
    // Cleaning resolves any ".." before the comparison. The added slash keeps a sibling folder
    // whose name merely begins like the base from matching, and the parent check below demands a
    // direct child, so the address becomes one folder name.
    const QString base = QDir::cleanPath(OutputSettings::baseURL());
    const QString folder = QDir::cleanPath(request.thumbnailFolder);
    EXPECT_TRUE(folder.startsWith(base + QLatin1Char('/'))) << folder.toStdString();
    EXPECT_EQ(QFileInfo(folder).dir().absolutePath(), QFileInfo(base).absoluteFilePath());

    // The same listing on the other lane: covers must be off in the flag, the config and the
    // format list alike.
    made = choices({QStringLiteral("ririv")}, false);
    made.lane = RenderFormatLane::ririv;
    const RenderRequest pulse = RenderLaunchPlan::make(stored(), store, made).request(stored(), store, made, nullptr, std::nullopt);
    EXPECT_FALSE(pulse.includeThumbnails);
    EXPECT_FALSE(pulse.thumbnailConfig.has_value());
    EXPECT_TRUE(pulse.thumbnailFormats.isEmpty());
}

}  // namespace RenderLaunchPlanTesting
