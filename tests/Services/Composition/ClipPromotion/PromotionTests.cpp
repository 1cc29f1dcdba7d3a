/*
 * Checks how the rendered clips of one listing's cut become the photos of a new listing in the
 * same store. The fixture writes stills and videos to disk and fills a render cache. The store
 * tests set a source listing's photos, seed its cuts from them, store it, call
 * ClipPromoter::promote, then compare the Outcome counts with the store and the folders on disk.
 * The cut matters as much as the photos, since a video left out of it is not carried along. Naming
 * and merging are tested alone, without a store or files.
 */
#include "Services/Composition/ClipPromotion/Promotion.h"
#include "Platform/TextForms.h"
#include "Services/Composition/RenderJobFactory.h"
#include "Support/AppPaths.h"
#include "support/ListingStoreFixture.h"
#include "support/MediaFixtures.h"
#include "support/RenderCacheFixture.h"
#include "support/StoreFixtures.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using ClipPromoter::Outcome;
using Cache = RenderCacheFixture;

class PromotionTest : public ListingStoreFixture {
protected:
    ProjectPhoto stillAt(const QString& name)
    {
        return ProjectPhoto::make(MediaFixtures::writeJpeg(root.filePath(QStringLiteral("user/") + name), {8, 6}),
                                  MediaKind::still);
    }
    // Copies a cached clip to the given path. QFile::copy neither creates folders nor overwrites a
    // file, so the parent folder is made first and the path must not exist yet.
    ProjectPhoto videoAt(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::copy(*cache.lookup(cache.clip(QStringLiteral("source video"))), path);
        return ProjectPhoto::make(path, MediaKind::video);
    }
    // Lists the folders that promotions made for their clips. QDir gives an empty list for a
    // folder that does not exist, so this also works before the first promotion.
    QStringList promotionFolders() const
    {
        return QDir(AppPaths::importedMedia()).entryList({QStringLiteral("AIEdit-*")}, QDir::Dirs);
    }

    // As a member of the derived class it is built after the ListingStoreFixture base and
    // destroyed before it.
    Cache cache{AppPaths::renderCache()};
};

TEST_F(PromotionTest, clipsTakeTheirStillsPlacesVideosComeAlongAndTheNewListingOwnsItsFiles)
{
    Project source = StoreFixtures::listing(QStringLiteral("12 Elm St"));
    source.beds = QStringLiteral("3");
    source.tagline = QStringLiteral("not carried");
    const ProjectPhoto a = stillAt(QStringLiteral("a.jpg"));
    const ProjectPhoto owned = videoAt(AppPaths::libraryMedia(source.id) + QStringLiteral("/V1/walk.mp4"));
    const ProjectPhoto b = stillAt(QStringLiteral("b.jpg"));
    const ProjectPhoto users = videoAt(root.filePath(QStringLiteral("user/own.mp4")));
    // A link in the application's folder that leads out of it is not the application's file.
    const ProjectPhoto outside = videoAt(root.filePath(QStringLiteral("user/secret.mp4")));
    const QString link = AppPaths::libraryMedia(source.id) + QStringLiteral("/L1/link.mp4");
    QDir().mkpath(QFileInfo(link).absolutePath());
    ASSERT_TRUE(QFile::link(outside.path, link));
    // Keeps the id and kind of the outside video and changes only the path, so the listing reaches
    // that file through the link alone.
    ProjectPhoto linked = outside;
    linked.path = link;
    const ProjectPhoto excluded = videoAt(root.filePath(QStringLiteral("user/left-out.mp4")));
    source.photos = {a, owned, b, users, linked, excluded};
    source.seedCutsFromPhotos();
    // Still one of the photos but no longer in the horizontal cut, so it must not count among the
    // carried videos: owned, users and linked make three.
    source.setIncluded(excluded.id, RenderFormat::horizontal16x9, false);
    store->setProjects({source});
    // A copy taken from the store, to compare after promote has added to the list.
    const Project before = store->projects()[0];

    // One unit for each way a clip can go: A is cached and has a still, C was never rendered
    // (missing), the studio shot has no clip file to take (skipped), and the orphan is cached but
    // names no still. So two are promoted.
    const QList<ClipUnit> units = {Cache::pair(cache.clip(QStringLiteral("A")), a.id, b.id),
                                   Cache::bRoll(cache.clip(QStringLiteral("C"), false), b.id),
                                   Cache::studio(b.path, b.id), Cache::pair(cache.clip(QStringLiteral("orphan")))};
    const Outcome outcome = ClipPromoter::promote(source, RenderFormat::horizontal16x9, units, cache.lookupFunction(),
                                                  QStringLiteral("pro"), *store);

    EXPECT_EQ(outcome.promoted, 2);
    EXPECT_EQ(outcome.missing, 1);
    EXPECT_EQ(outcome.skippedStudio, 1);
    EXPECT_EQ(outcome.carriedVideos, 3);
    EXPECT_EQ(outcome.projectName, QStringLiteral("12 Elm St — AI Edit"));
    EXPECT_EQ(outcome.summary(), QStringLiteral("Promoted 2 clips · 3 video clips carried along · 1 not rendered yet "
                                                "(run Fabricate All first) · 1 Zivado Veziva shot render live — not promotable"));
    ASSERT_EQ(store->projects().size(), 2);
    EXPECT_EQ(store->projects()[0], before) << "the source listing is not changed";
    const Project& made = store->projects()[1];
    ASSERT_EQ(outcome.projectID, made.id);

    const QStringList folders = promotionFolders();
    ASSERT_EQ(folders.size(), 1);
    const QDir folder(AppPaths::importedMedia() + u'/' + folders[0]);
    // Files are numbered by the unit's place in the list, not by a count of promoted clips: units
    // 1 and 4 have clips, so 02 and 03 stay unused.
    EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name), (QStringList{QStringLiteral("clip-01.mp4"), QStringLiteral("clip-04.mp4")}));

    // The source order a, owned, b, users, linked becomes clip A, walk, own, link, orphan. Still b
    // disappears, as neither of its own units gave a clip.
    ASSERT_EQ(made.photos.size(), 5);
    EXPECT_EQ(made.photos[0].path, folder.filePath(QStringLiteral("clip-01.mp4")));
    EXPECT_EQ(made.photos[0].aiProvenance, QStringLiteral("kling"));
    EXPECT_EQ(made.photos[0].fabricationTier, QStringLiteral("pro"));
    EXPECT_EQ(made.photos[0].clipSeconds, 5.0);
    EXPECT_EQ(made.photos[4].path, folder.filePath(QStringLiteral("clip-04.mp4"))) << "the clip without a still comes last";

    const ProjectPhoto& carried = made.photos[1];
    // The application's own video gets a new id and a file under the new listing's folder, so the
    // two listings share neither.
    EXPECT_NE(carried.id, owned.id);
    EXPECT_EQ(carried.path, AppPaths::libraryMedia(made.id) + u'/' + TextForms::uuidText(carried.id) + QStringLiteral("/walk.mp4"));
    EXPECT_TRUE(QFileInfo(carried.path).isFile());
    EXPECT_EQ(made.photos[2].path, users.path) << "a video in the user's folder keeps its path";
    EXPECT_EQ(made.photos[3].path, link) << "a link leading out is not re-homed";

    QList<QUuid> ids;
    for (const ProjectPhoto& item : made.photos)
        ids.append(item.id);
    EXPECT_EQ(made.horizontalCut, ids);
    EXPECT_EQ(made.ririvCut, ids);
    EXPECT_EQ(made.beds, QStringLiteral("3"));
    EXPECT_TRUE(made.tagline.isEmpty());
    // It has from the start the deliverables it will come back with, the Ping among them.
    ASSERT_TRUE(std::ranges::any_of(made.outputs, [](const Output& o) { return o.id == u"ping"; }));
    // Writing and reading back must not add or drop an output, or the listing would change on its
    // first reload.
    const auto reread = Project::fromJson(toJson(made));
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->outputs, made.outputs);
}

TEST_F(PromotionTest, nothingToMergeMakesNoListingAndLeavesNoEmptyFolder)
{
    Project source = StoreFixtures::listing(QStringLiteral("Elm"));
    const ProjectPhoto a = stillAt(QStringLiteral("a.jpg"));
    source.photos = {a};
    source.seedCutsFromPhotos();
    store->setProjects({source});
    // The only unit has no clip in the cache and the cut holds no video, so there is nothing to
    // build a listing from.
    const Outcome outcome =
        ClipPromoter::promote(source, RenderFormat::horizontal16x9, {Cache::pair(cache.clip(QStringLiteral("A"), false), a.id)},
                              cache.lookupFunction(), QStringLiteral("standard"), *store);
    EXPECT_EQ(outcome.missing, 1);
    EXPECT_EQ(outcome.projectID, std::nullopt);
    EXPECT_EQ(store->projects().size(), 1);
    EXPECT_TRUE(promotionFolders().isEmpty());
}

TEST_F(PromotionTest, aListingOfStillsPlannedThroughTheRenderCacheHasOnlyLiveShots)
{
    Project source = StoreFixtures::listing(QStringLiteral("Elm"));
    source.photos = {stillAt(QStringLiteral("a.jpg")), stillAt(QStringLiteral("b.jpg"))};
    source.seedCutsFromPhotos();
    store->setProjects({source});
    const RenderJob job = RenderJobFactory::brandedJob(source, *store, RenderFormat::horizontal16x9, false);
    // This overload takes its units and lookup from the render job. Each still is planned as a
    // live shot, which gives two skipped and no listing.
    const Outcome outcome = ClipPromoter::promote(source, RenderFormat::horizontal16x9, job, *store);
    EXPECT_EQ(outcome.skippedStudio, 2);
    EXPECT_EQ(outcome.projectID, std::nullopt);
    EXPECT_TRUE(promotionFolders().isEmpty());
}

TEST_F(PromotionTest, aSecondPromotionMakesASecondListing)
{
    Project source = StoreFixtures::listing(QStringLiteral("Elm"));
    const ProjectPhoto a = stillAt(QStringLiteral("a.jpg"));
    source.photos = {a};
    source.seedCutsFromPhotos();
    store->setProjects({source});
    // The same units are promoted twice. The second listing gets the same name with no number
    // added, but a folder of its own.
    const QList<ClipUnit> units = {Cache::bRoll(cache.clip(QStringLiteral("A")), a.id)};
    for (int i = 0; i < 2; ++i)
        ClipPromoter::promote(source, RenderFormat::horizontal16x9, units, cache.lookupFunction(), QStringLiteral("4k"), *store);
    ASSERT_EQ(store->projects().size(), 3);
    EXPECT_EQ(store->projects()[1].name, store->projects()[2].name);
    EXPECT_EQ(promotionFolders().size(), 2);
}

TEST(PromotionNaming, derivedNames)
{
    // Trailing blanks are kept: the two spaces of the name stand before the suffix's own space.
    // Only a name made up wholly of blanks, a no-break space included, falls back to the bare
    // suffix.
    EXPECT_EQ(ClipPromoter::derivedName(QStringLiteral("Elm  ")), QStringLiteral("Elm   — AI Edit"));
    EXPECT_EQ(ClipPromoter::derivedName(QStringLiteral(" \t")), QStringLiteral("AI Edit"));
    EXPECT_EQ(ClipPromoter::derivedName(QStringLiteral("\u00a0")), QStringLiteral("AI Edit"));
    EXPECT_EQ(ClipPromoter::derivedName(QString()), QStringLiteral("AI Edit"));
    // A line break is no blank.
    EXPECT_EQ(ClipPromoter::derivedName(QStringLiteral("\n")), QStringLiteral("\n — AI Edit"));
    EXPECT_EQ(ClipPromoter::derivedName(QStringLiteral("../x")), QStringLiteral("../x — AI Edit"));
}

TEST(PromotionMerge, aClipWhoseStillIsNotInTheCutLandsAfterTheOrphans)
{
    const ProjectPhoto a = ProjectPhoto::make(QStringLiteral("/a.jpg"), MediaKind::still);
    const ProjectPhoto clipA = ProjectPhoto::make(QStringLiteral("/1.mp4"), MediaKind::video);
    const ProjectPhoto clipGone = ProjectPhoto::make(QStringLiteral("/2.mp4"), MediaKind::video);
    const ProjectPhoto orphan = ProjectPhoto::make(QStringLiteral("/3.mp4"), MediaKind::video);
    // The last two lists run in parallel: clipGone has an id the cut lacks, orphan has none, clipA
    // has a's. Clip A takes a's place, then come clips without a still, then those whose still is
    // not found, although clipGone was given first.
    const auto merged = ClipPromoter::mergePromoted({a}, {a.id}, {clipGone, orphan, clipA},
                                                    {QUuid::createUuid(), std::nullopt, a.id});
    EXPECT_EQ(merged.photos, (QList<ProjectPhoto>{clipA, orphan, clipGone}));
    EXPECT_EQ(merged.carriedVideos, 0);
}

}  // namespace
