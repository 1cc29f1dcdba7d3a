/*
 * Follows clips into a listing's cut and back out again. Building swaps matches each unit of the
 * cut with its stills, finds or bakes a clip and claims the file into a folder of its own under
 * the listing. Applying the swaps inserts the clips and shelves the stills; going back to a still,
 * or discarding swaps, removes the claimed files. Most tests use a fake bake and call these steps
 * separately, while the preparation test runs the real bake from plan to applied listing.
 */
#include "Services/Composition/ClipPromotion/ConformOutcome.h"
#include "Services/Composition/ClipPromotion/ConformPreparation.h"
#include "Services/Composition/ClipPromotion/ConformSwaps.h"
#include "Services/Composition/ClipPromotion/FileClaim.h"
#include "Services/Composition/RenderJobFactory.h"
#include "Support/AppPaths.h"
#include "support/ListingStoreFixture.h"
#include "support/MediaFixtures.h"
#include "support/RenderCacheFixture.h"
#include "support/StoreFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using ClipPromoter::applyConform;
using ClipPromoter::applyResolvedMoves;
using ClipPromoter::backToStill;
using ClipPromoter::bakeItems;
using ClipPromoter::BakeFunction;
using ClipPromoter::BakeItem;
using ClipPromoter::buildConformSwaps;
using ClipPromoter::ClaimFunction;
using ClipPromoter::ConformOutcome;
using ClipPromoter::ConformPlan;
using ClipPromoter::ConformSwap;
using ClipPromoter::discardConform;
using ClipPromoter::planConform;
using ClipPromoter::prepareConform;
using ClipPromoter::PreparedConform;
using ClipPromoter::restoreStill;
using ClipPromoter::SwapBuild;
using ClipPromoter::VerticalCrops;
using Cache = RenderCacheFixture;

// Holds a listing of five stills, of which A to D are real files and E has a path but no file. The
// cuts are seeded only after all five are added, and the copy in stills is taken last so that it
// has the same ids.
class ConformTest : public ListingStoreFixture {
protected:
    ConformTest()
    {
        listing = StoreFixtures::listing(QStringLiteral("Elm"));
        for (const char* name : {"A", "B", "C", "D"})
            listing.photos.append(ProjectPhoto::make(
                MediaFixtures::writeJpeg(root.filePath(QStringLiteral("user/%1.jpg").arg(QLatin1String(name))), {8, 6}),
                MediaKind::still));
        listing.photos.append(ProjectPhoto::make(root.filePath(QStringLiteral("user/E-gone.jpg")), MediaKind::still));
        listing.seedCutsFromPhotos();
        stills = listing.photos;
    }
    // The stills as made: conforming inserts clips, so places in the listing move.
    const ProjectPhoto& photo(int i) const { return stills[i]; }
    QUuid id(int i) const { return stills[i].id; }
    // Searches by id because inserted clips shift the positions. The id must be in the listing, as
    // the search result is dereferenced without a check.
    const ProjectPhoto& current(const QUuid& itemID) const
    {
        return *std::ranges::find(listing.photos, itemID, &ProjectPhoto::id);
    }

    ClaimFunction claim() const
    {
        // The listing id is copied into the function when it is made, and each clip's own id picks
        // its folder.
        return [id = listing.id](const QString& source, const ProjectPhoto& clip) { return FileClaim::claim(source, id, clip.id); };
    }
    // D bakes; anything else does not.
    BakeFunction bake()
    {
        // Returning nothing stands for a failed bake. For D it copies a cached clip to a temporary
        // file, so claiming the result leaves the cache entry out of it.
        return [this](const ClipUnit& unit) -> std::optional<QString> {
            if (unit.photoID != id(3))
                return std::nullopt;
            const QString file = root.filePath(QStringLiteral("tmp/QuintaraPreview-D.mp4"));
            QDir().mkpath(QFileInfo(file).absolutePath());
            QFile::copy(*cache.lookup(cache.clip(QStringLiteral("bake"))), file);
            return file;
        };
    }
    QList<ClipUnit> cut() const
    {
        // One unit for each result: a rendered pair (A and B), a clip not rendered yet (C), a shot
        // that bakes (D) and one that fails to bake (E).
        return {Cache::pair(cache.clip(QStringLiteral("AB")), id(0), id(1)),
                Cache::bRoll(cache.clip(QStringLiteral("C"), false), id(2)), Cache::studio(photo(3).path, id(3)),
                Cache::studio(photo(4).path, id(4))};
    }
    SwapBuild build(const VerticalCrops& crops = {})
    {
        return buildConformSwaps(cut(), listing.photos, crops, cache.lookupFunction(), claim(), bake(), QStringLiteral("pro"));
    }

    Cache cache{AppPaths::renderCache()};
    Project listing;
    QList<ProjectPhoto> stills;
};

TEST_F(ConformTest, clipsTakeTheirStillsSlotsAndTheStillsGoToTheShelf)
{
    const SwapBuild built = build();
    ASSERT_EQ(built.swaps.size(), 2);
    EXPECT_EQ(built.missing, 1);
    EXPECT_EQ(built.baked, 1);
    EXPECT_EQ(built.bakeFailed, 1);
    EXPECT_EQ(built.already, 0);
    const ProjectPhoto& pairClip = built.swaps[0].clip;
    // A pair replaces two stills with one clip, so its swap carries both ids.
    EXPECT_EQ(built.swaps[0].stillIDs, (QList<QUuid>{id(0), id(1)}));
    EXPECT_EQ(pairClip.path, FileClaim::itemFolder(listing.id, pairClip.id) + u'/' + cache.clip(QStringLiteral("AB")) + QStringLiteral(".mp4"));
    EXPECT_TRUE(QFileInfo(pairClip.path).isFile());
    EXPECT_EQ(pairClip.aiProvenance, QStringLiteral("kling"));
    EXPECT_EQ(pairClip.fabricationTier, QStringLiteral("pro"));
    // A baked clip is marked as a studio proxy and has no AI provenance, unlike the rendered pair
    // above.
    EXPECT_EQ(built.swaps[1].clip.isStudioProxy, true);
    EXPECT_EQ(built.swaps[1].clip.aiProvenance, std::nullopt);

    // The shelved count starts at 0 because it is known only once the swaps are applied. A, B and
    // D then make 3.
    ConformOutcome outcome{int(built.swaps.size()), 0, built.missing, built.baked, built.bakeFailed, built.already};
    outcome.shelved = applyConform(listing, built.swaps);
    EXPECT_EQ(outcome.shelved, 3);
    EXPECT_EQ(outcome.summary(), QStringLiteral("Brought 2 clips into the cut (1 baked from Zivado Veziva, free) · 3 stills "
                                                "moved to the shelf · 1 AI clip not rendered yet (Fabricate Clips ▸ Fabricate "
                                                "All) · 1 Studio bake failed"));
    EXPECT_EQ(listing.photos[1].id, pairClip.id) << "the clip sits right after its still";
    EXPECT_EQ(listing.shelvedIDs, (QList<QUuid>{id(0), id(1), id(3)}));
    EXPECT_FALSE(listing.isIncluded(id(0), RenderFormat::horizontal16x9));
    EXPECT_FALSE(listing.isIncluded(id(1), RenderFormat::vertical9x16));
    EXPECT_TRUE(listing.isIncluded(id(0), RenderFormat::ririv9x16)) << "the stills keep their Ririv membership";
    EXPECT_TRUE(listing.isIncluded(pairClip.id, RenderFormat::horizontal16x9));
    EXPECT_FALSE(listing.isIncluded(pairClip.id, RenderFormat::ririv9x16));

    // The cut still lists the same units, but the listing now holds their clips. Both are
    // recognised and counted as already there, so running the step twice adds no duplicates.
    const SwapBuild again =
        buildConformSwaps(cut(), listing.photos, {}, cache.lookupFunction(), claim(), bake(), QStringLiteral("pro"));
    EXPECT_TRUE(again.swaps.isEmpty());
    EXPECT_EQ(again.already, 2);
    EXPECT_EQ((ConformOutcome{0, 0, again.missing, 0, again.bakeFailed, again.already}.summary()),
              QStringLiteral("2 already in the cut · 1 AI clip not rendered yet (Fabricate Clips ▸ Fabricate All) · "
                             "1 Studio bake failed"));
}

TEST_F(ConformTest, aBakeCountsOnceBakedOnlyWhenClaimedElseFailed)
{
    // The bake itself works here, but the claim returns nothing. Without a claimed file there is
    // no clip to bring in, so the unit counts as a failed bake.
    const ClaimFunction refuse = [](const QString&, const ProjectPhoto&) { return std::optional<QString>(); };
    const SwapBuild built =
        buildConformSwaps({Cache::studio(photo(3).path, id(3))}, listing.photos, {}, cache.lookupFunction(), refuse, bake(),
                          QStringLiteral("pro"));
    EXPECT_EQ(built.baked, 0);
    EXPECT_EQ(built.bakeFailed, 1);
}

TEST_F(ConformTest, cropSeedsPartnersAndVideos)
{
    // B becomes a video, and the snapshot is taken again to agree with the listing.
    listing.photos[1].kind = MediaKind::video;
    stills = listing.photos;
    // Each value holds a start and an end for the crop centre. From 0.3 to 0.3005 is too small a
    // change to count as movement, so no end is stored; from 0.3 to 0.6 the end is kept.
    const VerticalCrops crops = {{id(0), {0.3, 0.3005}}, {id(2), {0.3, 0.6}}};
    const QList<ClipUnit> units = {Cache::pair(cache.clip(QStringLiteral("A")), id(0), QUuid::createUuid()),
                                   Cache::bRoll(cache.clip(QStringLiteral("B")), id(1)),
                                   Cache::bRoll(cache.clip(QStringLiteral("C")), id(2))};
    const SwapBuild built =
        buildConformSwaps(units, listing.photos, crops, cache.lookupFunction(), claim(), bake(), QStringLiteral("standard"));
    ASSERT_EQ(built.swaps.size(), 2) << "the unit made from a video is passed over without a count";
    EXPECT_EQ(built.missing + built.bakeFailed + built.already, 0);
    EXPECT_EQ(built.swaps[0].stillIDs, QList<QUuid>{id(0)}) << "a partner that is not in the listing is left out";
    EXPECT_EQ(built.swaps[0].clip.clip.verticalCropCenterX, 0.3);
    EXPECT_EQ(built.swaps[0].clip.clip.verticalCropEndX, std::nullopt);
    EXPECT_EQ(built.swaps[1].clip.clip.verticalCropCenterX, 0.3);
    EXPECT_EQ(built.swaps[1].clip.clip.verticalCropEndX, 0.6);
}

TEST_F(ConformTest, backToStillRestoresTheLanesTheClipWasInAndRemovesItsFolder)
{
    // B is on the shelf beforehand, so applying adds only A and D and returns 2.
    listing.shelvedIDs = {id(1)};
    const SwapBuild built = build();
    EXPECT_EQ(applyConform(listing, built.swaps), 2) << "a still already on the shelf is not counted again";
    const ProjectPhoto clip = built.swaps[0].clip;
    // Taking the clip out of the vertical lane after the swap shows that the stills get back the
    // lanes the clip is in now, not the ones they had before.
    listing.setIncluded(clip.id, RenderFormat::vertical9x16, false);

    backToStill(listing, clip.id);
    EXPECT_FALSE(std::ranges::any_of(listing.photos, [&](const ProjectPhoto& item) { return item.id == clip.id; }));
    EXPECT_FALSE(QFileInfo::exists(FileClaim::itemFolder(listing.id, clip.id)));
    // Both stills of the pair leave the shelf, even B, which was there before the swap. D stays
    // because its own clip is still in the cut.
    EXPECT_EQ(listing.shelvedIDs, QList<QUuid>{id(3)});
    for (int still : {0, 1}) {
        EXPECT_TRUE(listing.isIncluded(id(still), RenderFormat::horizontal16x9)) << still;
        EXPECT_FALSE(listing.isIncluded(id(still), RenderFormat::vertical9x16)) << still;
    }
    EXPECT_EQ(restoreStill(listing, id(2)), std::nullopt) << "a still is no conformed clip";
}

TEST_F(ConformTest, claimedFilesOfSwapsNotAppliedGoAgain)
{
    const SwapBuild built = build();
    ASSERT_EQ(built.swaps.size(), 2);
    // The pair's still left the listing before the swaps were applied.
    Project changed = listing;
    // Removes A, so the pair no longer has all its stills and its swap is skipped. Only D is
    // shelved, which gives 1, and applying deletes the file claimed for the skipped clip.
    changed.photos.removeFirst();
    EXPECT_EQ(applyConform(changed, built.swaps), 1);
    EXPECT_FALSE(QFileInfo::exists(built.swaps[0].clip.path));
    EXPECT_TRUE(QFileInfo::exists(built.swaps[1].clip.path));

    // Discarding takes the whole list, including the pair whose file has already gone, and removes
    // the clip folders but not the user's photos.
    discardConform(listing.id, built.swaps);
    EXPECT_FALSE(QFileInfo::exists(FileClaim::itemFolder(listing.id, built.swaps[1].clip.id)));
    EXPECT_TRUE(QFileInfo::exists(photo(3).path)) << "the still itself stays";
}

TEST_F(ConformTest, resolvedMovesNeverOverwriteTheUsersMove)
{
    const CameraMove users{{0.2, 0.5, 1.0}, {0.8, 0.5, 1.0}, MoveEasing::smooth};
    const CameraMove baked{{0.5, 0.5, 1.0}, {0.5, 0.5, 1.12}, MoveEasing::smooth};
    listing.photos[0].horizontalMove = users;
    // Both stills are offered the same baked move. Only the second takes it, because the first
    // already has one set by the user.
    applyResolvedMoves(listing, {{id(0), baked}, {id(1), baked}});
    EXPECT_EQ(current(id(0)).horizontalMove, users);
    EXPECT_EQ(current(id(1)).horizontalMove, baked);
}

TEST_F(ConformTest, bakeMovesRotateByPlaceAndKeepTheStillsOwn)
{
    QList<ClipUnit> units;
    Project many = StoreFixtures::listing(QStringLiteral("Many"));
    // Seven stills: the first five take moves by place, the sixth has parallax and the seventh has
    // a move of its own. No image files are needed, as only the moves are worked out.
    for (int i = 0; i < 7; ++i) {
        many.photos.append(ProjectPhoto::make(QStringLiteral("/s%1.jpg").arg(i), MediaKind::still));
        units.append(Cache::studio(many.photos[i].path, many.photos[i].id));
    }
    const CameraMove own{{0.2, 0.5, 1.0}, {0.8, 0.5, 1.0}, MoveEasing::smooth};
    many.photos[6].horizontalMove = own;
    many.photos[5].parallax = true;
    const QList<BakeItem> items = bakeItems(units, many.photos, MotionEnergy::calm);
    ASSERT_EQ(items.size(), 7);
    QList<CameraMove> rotated;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(items[i].move) << i;
        // Each move is compared with all earlier ones, so the first five must all differ.
        EXPECT_FALSE(rotated.contains(*items[i].move)) << i;
        rotated.append(*items[i].move);
    }
    EXPECT_EQ(items[5].move, std::nullopt) << "a parallax still records no move";
    EXPECT_EQ(items[6].move, own);
}

TEST_F(ConformTest, aPreparationBakesTinyClipsClaimsThemAndLeavesNoTemporaries)
{
    // This local listing hides the fixture's member of the same name for the rest of the test.
    Project stills = StoreFixtures::listing(QStringLiteral("Stills"));
    for (const char* name : {"s1", "s2"})
        stills.photos.append(ProjectPhoto::make(
            MediaFixtures::writeJpeg(root.filePath(QStringLiteral("user/%1.jpg").arg(QLatin1String(name))), {16, 12}),
            MediaKind::still));
    stills.seedCutsFromPhotos();
    store->setProjects({stills});

    ConformPlan plan = planConform(stills, RenderJobFactory::brandedJob(stills, *store, RenderFormat::horizontal16x9, true),
                                   RenderJobFactory::brandedJob(stills, *store, RenderFormat::vertical9x16, true));
    // A tiny frame keeps the real bakes short.
    plan.bakeSize = {64, 36};
    QList<std::pair<int, int>> told;
    const PreparedConform prepared = prepareConform(plan, [&](int done, int total) { told.append({done, total}); });

    // Progress is told after each finished item, so it starts at 1 and ends with done equal to
    // total.
    EXPECT_EQ(told, (QList<std::pair<int, int>>{{1, 2}, {2, 2}}));
    // Two clips are ready and both were baked. The shelved count is still 0, since preparing does
    // not change the listing.
    EXPECT_EQ(prepared.outcome, (ConformOutcome{2, 0, 0, 2, 0, 0}));
    ASSERT_EQ(prepared.swaps.size(), 2);
    for (const ConformSwap& swap : prepared.swaps) {
        EXPECT_TRUE(swap.clip.path.startsWith(FileClaim::itemFolder(stills.id, swap.clip.id) + u'/'));
        EXPECT_TRUE(QFileInfo(swap.clip.path).isFile());
    }
    EXPECT_EQ(prepared.resolvedMoves.size(), 2);
    // Once the clips are claimed, no preview file may remain in the temporary folder.
    EXPECT_TRUE(QDir(AppPaths::temporaryFolder()).entryList({QStringLiteral("QuintaraPreview-*")}, QDir::Files).isEmpty());

    Project applied = stills;
    EXPECT_EQ(applyConform(applied, prepared.swaps), 2);
    applyResolvedMoves(applied, prepared.resolvedMoves);
    // Two stills plus two clips make 4. The first still keeps position 0 because its clip goes in
    // after it, so the recorded move can be read there.
    EXPECT_EQ(applied.photos.size(), 4);
    EXPECT_TRUE(applied.photos[0].horizontalMove.has_value());
}

TEST(ConformSummary, nothingToBringIn)
{
    // With every count at zero the summary gives a hint instead of an empty line. Once a clip is
    // brought in, the shelf part is shown even for 0 stills.
    EXPECT_EQ(ConformOutcome{}.summary(), QStringLiteral("No clips to bring in — set up and render clips first."));
    EXPECT_EQ((ConformOutcome{1, 0, 0, 0, 0, 0}.summary()), QStringLiteral("Brought 1 clip into the cut · 0 stills moved to the shelf"));
}

}  // namespace
