/*
 * Checks the parts of a card import that work on files: pairing card files with their library
 * copies, comparing the contents, reading a card folder, and making thumbnails. Pairing runs on
 * made-up paths, while the other file tests write real files under a temporary root. A pair
 * without a copy counts as a failure in the comparison, which is how an item that was removed or
 * not copied keeps the card from being called verified. Comparison and thumbnails both take a stop
 * token and return an empty optional once it is set.
 */
#include "Features/CameraCard/CardCopyCheck.h"
#include "Features/CameraCard/CardScan.h"
#include "Features/CameraCard/CardThumbnails.h"
#include "support/MediaFixtures.h"
#include "support/TempAppRoot.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

Project listingWith(const QList<ProjectPhoto>& items)
{
    Project listing;
    listing.id = QUuid::createUuid();
    listing.photos = items;
    return listing;
}

// Sets a known id by hand, because the pairing tests look items up by id.
ProjectPhoto item(const QString& path)
{
    ProjectPhoto photo = ProjectPhoto::make(path);
    photo.id = QUuid::createUuid();
    return photo;
}

}  // namespace

// Matching goes by listing id and item id, so the reordered listing still pairs correctly, and the
// result keeps the order of the originals. There is no copy when the item still points at its card
// file, when its id is no longer in the listing, or when the listing itself is not passed in.
// Without the first rule, c.jpg would be compared with itself and pass.
TEST(CardCopyCheckTest, pairsEachCardFileWithTheItemMadeFromItWhereverItNowStands)
{
    const ProjectPhoto a = item("/lib/a.jpg");
    const ProjectPhoto b = item("/lib/b.jpg");
    const ProjectPhoto uncopied = item("/card/c.jpg");
    Project listing = listingWith({b, uncopied, a});  // reordered since the import
    const Project gone = listingWith({item("/lib/d.jpg")});
    const QList<CardCopyCheck::Original> originals = {
        {listing.id, a.id, "/card/a.jpg"},
        {listing.id, b.id, "/card/b.jpg"},
        {listing.id, uncopied.id, "/card/c.jpg"},
        {listing.id, QUuid::createUuid(), "/card/removed.jpg"},
        {gone.id, gone.photos[0].id, "/card/d.jpg"},
    };
    const QList<CardCopyCheck::Pair> expected = {
        {"/card/a.jpg", QString("/lib/a.jpg")},
        {"/card/b.jpg", QString("/lib/b.jpg")},
        {"/card/c.jpg", std::nullopt},
        {"/card/removed.jpg", std::nullopt},
        {"/card/d.jpg", std::nullopt},
    };
    EXPECT_EQ(CardCopyCheck::pairs(originals, {listing}), expected);
}

// Equal size is not enough, nor is an equal start: one file differs in its first byte, another
// lacks its last. Two empty files fail as well, although they are identical, and so does a pair
// whose card file is absent. Failures carry the bare name of the card file.
TEST(CardCopyCheckTest, failsEveryFileWithoutAnIdenticalCopyInPairOrder)
{
    TempAppRoot root;
    const QByteArray content(3000, 'x');
    QByteArray firstByte = content;
    firstByte[0] = 'y';
    const QList<CardCopyCheck::Pair> pairs = {
        {root.writeFile("card/good.jpg", content), root.writeFile("lib/good.jpg", content)},
        {root.writeFile("card/first.jpg", content), root.writeFile("lib/first.jpg", firstByte)},
        {root.writeFile("card/short.jpg", content), root.writeFile("lib/short.jpg", content.chopped(1))},
        {root.writeFile("card/none.jpg", content), std::nullopt},
        {root.writeFile("card/empty.jpg", {}), root.writeFile("lib/empty.jpg", {})},
        {root.filePath("card/vanished.jpg"), root.writeFile("lib/vanished.jpg", content)},
    };
    std::vector<std::pair<int, int>> progress;
    const std::optional<QStringList> failures =
        CardCopyCheck::run(pairs, [&](int done, int total) { progress.emplace_back(done, total); });
    ASSERT_TRUE(failures);
    EXPECT_EQ(*failures, (QStringList{"first.jpg", "short.jpg", "none.jpg", "empty.jpg", "vanished.jpg"}));
    // Progress is reported once per pair, failed ones included, and ends at the full total.
    ASSERT_EQ(progress.size(), 6u);
    EXPECT_EQ(progress.back(), std::make_pair(6, 6));

    std::stop_source stop;
    stop.request_stop();
    // An empty optional differs from an empty list, which would mean that every copy matched. The
    // call also shows that an empty progress callback is accepted.
    EXPECT_FALSE(CardCopyCheck::run(pairs, {}, stop.get_token())) << "a stopped check answers nothing";
}

// With a DCIM folder present, media beside it are left out, so outside.jpg is not found. The
// card's name and root still come from the chosen folder, not from DCIM. Without DCIM the whole
// folder is searched, subfolders included.
TEST(CardScanTest, readsTheDcimFolderWhenThereIsOneAndNamesTheChosenFolder)
{
    TempAppRoot root;
    root.writeFile("CARD/DCIM/100CAM/A.jpg", "a");
    root.writeFile("CARD/DCIM/100CAM/notes.txt", "n");
    root.writeFile("CARD/MISC/outside.jpg", "o");
    root.writeFile("Loose/sub/B.mov", "b");
    // Starts at a value no total can have, so the check below also proves that the callback ran.
    int lastTotal = -1;
    const CardScan card = CardScan::read(root.filePath("CARD"), [&](int, int total) { lastTotal = total; });
    EXPECT_EQ(card.cardName, "CARD");
    EXPECT_EQ(card.root, root.filePath("CARD"));
    ASSERT_EQ(card.clips.size(), 1);
    EXPECT_TRUE(card.clips[0].url.endsWith("DCIM/100CAM/A.jpg"));
    EXPECT_EQ(card.skipped.value("txt"), 1);
    // The text file counts as skipped and is not part of the total.
    EXPECT_EQ(lastTotal, 1);

    const CardScan loose = CardScan::read(root.filePath("Loose"));
    ASSERT_EQ(loose.clips.size(), 1);
    EXPECT_TRUE(loose.clips[0].isVideo);
}

// The user's own folder goes before the shared ones, even across the two trees: /media/ana beats
// /run/media. Between the shared ones /run/media comes first, and home is the last resort.
TEST(CardScanTest, withoutACardTheDialogOpensWhereRemovableMediaAreMounted)
{
    struct Case {
        QStringList existing;
        QString expected;
    };
    const QList<Case> cases = {
        {{"/run/media/ana", "/media"}, "/run/media/ana"},
        {{"/media/ana", "/run/media"}, "/media/ana"},
        {{"/run/media", "/media"}, "/run/media"},
        {{"/media"}, "/media"},
        {{}, "/home/ana"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CardScan::fallbackFolder("ana", [&](const QString& path) { return c.existing.contains(path); }, "/home/ana"),
                  c.expected);
    }
}

TEST(CardThumbnailsTest, makesSmallUprightThumbnailsAndPassesOverUnreadableFiles)
{
    TempAppRoot root;
    const QString portrait = MediaFixtures::writeJpeg(root.filePath("p.jpg"), QSize(600, 400), 6);
    MediaFixtures::ClipOptions options;
    options.size = QSize(320, 240);
    const QString clip = MediaFixtures::writeClip(root.filePath("c.mp4"), options);
    const QString broken = root.writeFile("broken.jpg", "not a picture");

    const std::optional<QImage> still = CardThumbnails::make({portrait, {}, false});
    ASSERT_TRUE(still);
    // Turned upright, 600 by 400 becomes 400 by 600; scaling by 0.4 brings the long side to 240
    // and the short one to 160.
    EXPECT_EQ(still->size(), QSize(160, 240)) << "turned upright and no larger than 240";
    const std::optional<QImage> frame = CardThumbnails::make({clip, {}, true});
    ASSERT_TRUE(frame);
    EXPECT_LE(std::max(frame->width(), frame->height()), 240);
    EXPECT_FALSE(CardThumbnails::make({broken, {}, false}));
    // The same bytes are tried as a still and as a clip, since the flag selects how the file is
    // read.
    EXPECT_FALSE(CardThumbnails::make({broken, {}, true}));
}

TEST(CardThumbnailsTest, aStopEndsTheFrameOfADamagedClip)
{
    TempAppRoot root;
    const QString damaged = MediaFixtures::writeDamagedFragmentedClip(root.filePath("cut.mp4"));
    ASSERT_FALSE(damaged.isEmpty());
    // Shows that the damaged clip does yield a frame, so the empty result below is due to the
    // stop.
    EXPECT_TRUE(CardThumbnails::make({damaged, {}, true}));
    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_FALSE(CardThumbnails::make({damaged, {}, true}, stopped.get_token()));
}
