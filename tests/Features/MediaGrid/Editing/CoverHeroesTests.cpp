/*
 * Checks which items serve as hero pictures on a listing's cover and which frame a video lends to
 * it. The calls work directly on a Project value, with no store or widgets. Heroes form an ordered
 * list of at most three; they are matched to items by kind and path, not by id, so two items
 * showing the same file share one hero.
 */
#include "Features/MediaGrid/Editing/CoverHeroes.h"

#include "Models/Listing/Project.h"
#include "support/LaneFixtures.h"

#include <gtest/gtest.h>

namespace {

ProjectPhoto video(double start, std::optional<double> length)
{
    ProjectPhoto item = ProjectPhoto::make(QStringLiteral("/m/walk.mov"), MediaKind::video);
    item.clip.trimStart = start;
    item.clip.trimLength = length;
    return item;
}

}  // namespace

// The figures fit a point 35% into the trim, at least 0.3 seconds in, but not past its end. From a
// start of 2, a length of 10 gives 2 + 3.5 = 5.5, 0.5 gives 2.3, and 0.2 stops at the end, 2.2.
// With no length set, the offset is 0.7.
TEST(CoverHeroes, aVideoGivesAFrameInsideItsTrim)
{
    const struct {
        std::optional<double> length;
        double time;
    } cases[] = {{10, 5.5}, {0.5, 2.3}, {std::nullopt, 2.7}, {0.2, 2.2}, {0, 2}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.length.value_or(-1));
        EXPECT_DOUBLE_EQ(CoverHeroes::frameTime(video(2, each.length)), each.time);
    }
}

TEST(CoverHeroes, atMostThreeHeroesAndTheRestMoveUpWhenOneGoes)
{
    Project project = LaneFixtures::listing("sssss");
    // The first toggle has to create the missing configuration itself.
    project.thumbnailConfig.reset();
    project.photos[0].clip.verticalCropCenterX = 0.3;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(CoverHeroes::toggle(project, project.photos[i]));
    ASSERT_TRUE(project.thumbnailConfig);
    EXPECT_TRUE(project.thumbnailConfig->showAgentPhoto);
    // A new hero takes over the crop centre already chosen for the item's vertical clip.
    EXPECT_EQ(project.thumbnailConfig->heroes[0].cropCenterX, 0.3);

    // False means nothing changed: the three places are taken and the fourth item is not added.
    EXPECT_FALSE(CoverHeroes::toggle(project, project.photos[3]));
    EXPECT_EQ(CoverHeroes::index(project, project.photos[3]), std::nullopt);
    EXPECT_EQ(CoverHeroes::index(project, project.photos[2]), 2);
    EXPECT_TRUE(CoverHeroes::toggle(project, project.photos[1]));
    EXPECT_EQ(CoverHeroes::index(project, project.photos[2]), 1);
    EXPECT_EQ(project.thumbnailConfig->heroes.size(), 2);
}

TEST(CoverHeroes, kindAndPathMarkAnItemAndOutsidePicturesMarkNothing)
{
    Project project = LaneFixtures::listing("s");
    ProjectPhoto still = project.photos[0];
    ProjectPhoto clip = video(0, 4);
    clip.path = still.path;
    ProjectPhoto twin = still;
    twin.id = QUuid::createUuid();
    project.photos = {still, clip, twin};
    project.thumbnailConfig = ThumbnailConfig{};
    // An outside picture matches no item but still takes place 0, so the first item toggled lands
    // at index 1.
    project.thumbnailConfig->heroes.append(ThumbnailHero{QUuid::createUuid(), ThumbnailHero::External{}, {}});

    EXPECT_TRUE(CoverHeroes::toggle(project, still));
    EXPECT_EQ(CoverHeroes::index(project, still), 1);
    EXPECT_EQ(CoverHeroes::index(project, twin), 1);
    EXPECT_EQ(CoverHeroes::index(project, clip), std::nullopt);
    EXPECT_TRUE(CoverHeroes::toggle(project, twin));  // the twin takes the shared hero away
    EXPECT_EQ(project.thumbnailConfig->heroes.size(), 1);
    EXPECT_TRUE(CoverHeroes::toggle(project, clip));
    EXPECT_EQ(CoverHeroes::index(project, clip), 1);
    EXPECT_EQ(CoverHeroes::index(project, still), std::nullopt);
}

TEST(CoverHeroes, aDeletedItemsHeroGoesUnlessAnotherItemStillShowsIt)
{
    Project project = LaneFixtures::listing("ss");
    ProjectPhoto twin = project.photos[0];
    twin.id = QUuid::createUuid();
    project.photos.append(twin);
    for (int i = 0; i < 2; ++i)
        CoverHeroes::toggle(project, project.photos[i]);

    // The items are copied before they are removed, because forgetRemoved needs their kind and
    // path after the project has lost them. The first one's hero survives through the twin; the
    // second one's goes.
    const QList<ProjectPhoto> removed{project.photos[0], project.photos[1]};
    project.photos.remove(0, 2);
    CoverHeroes::forgetRemoved(project, removed);
    ASSERT_EQ(project.thumbnailConfig->heroes.size(), 1);
    EXPECT_EQ(CoverHeroes::index(project, twin), 0);
}
