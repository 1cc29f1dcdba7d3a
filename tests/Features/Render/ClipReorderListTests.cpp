/*
 * Checks how a listing's shots get their thumbnails and how dragging rows reorders them. Loading
 * ends some time after loadIfNeeded returns, so those tests wait for the finished signal and then
 * look images up by the item's id. The list tests use a loader that yields no image, as only the
 * rows matter there. In their fixture a reorder goes out through a callback, which stores the
 * changed listing and hands it back to the list, so the rows and the store stay in step.
 */
#include "Features/Render/ClipReorderList.h"
#include "Features/Render/ClipThumbnails.h"

#include "support/ColourClips.h"
#include "support/MediaFixtures.h"
#include "support/StoreFixtures.h"

#include "support/RenderFixture.h"

#include <QSignalSpy>
#include <QTest>

#include <mutex>

namespace ClipReorderListTesting {

class ClipThumbnailsTest : public RenderFixture {};

TEST_F(ClipThumbnailsTest, loadsEachShotOnceInOrderAndSkipsOnesThatCannotBeRead)
{
    addStills(2);
    ProjectPhoto missing = ProjectPhoto::make(root.filePath(QStringLiteral("media/gone.jpg")), MediaKind::still);
    // The unreadable item stands between the two stills, so a loader that gave up at the first
    // failure would leave the second still without an image.
    listing.photos.insert(1, missing);
    ClipThumbnails thumbnails;
    QSignalSpy done(&thumbnails, &ClipThumbnails::finished);

    thumbnails.loadIfNeeded(listing);
    Project other = listing;
    other.photos.removeLast();
    // A call right after the first must not start another load, even for a different listing. This
    // one lacks the last still, so the two images counted below can only come from the first call.
    thumbnails.loadIfNeeded(other);
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return done.count() == 1; }));

    EXPECT_EQ(thumbnails.images().size(), 2);
    EXPECT_FALSE(thumbnails.images().contains(missing.id));
    const QImage first = thumbnails.images().value(listing.photos[0].id);
    EXPECT_LE(std::max(first.width(), first.height()), ClipThumbnails::maxSide);
    // Gives a second finished signal the chance to arrive before the count is checked again.
    StoreFixtures::drain();
    EXPECT_EQ(done.count(), 1);
}

TEST_F(ClipThumbnailsTest, aVideoIsGrabbedAtItsTrimStartAndNeverBeforeZero)
{
    // The loader may run on another thread, so the list it fills is guarded; the test reads that
    // list only after finished.
    std::mutex mutex;
    QList<double> asked;
    ClipThumbnails thumbnails([&](const ProjectPhoto& item, const std::optional<FileRef>&,
                                  std::stop_token) -> std::optional<QImage> {
        std::lock_guard lock(mutex);
        asked.append(item.clip.trimStart);
        return QImage(8, 8, QImage::Format_RGB32);
    });
    ProjectPhoto video = ProjectPhoto::make(QStringLiteral("/v.mp4"), MediaKind::video);
    video.clip.trimStart = -2;
    listing.photos = {video};
    QSignalSpy done(&thumbnails, &ClipThumbnails::finished);
    thumbnails.loadIfNeeded(listing);
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return done.count() == 1; }));
    // The loader gets the trim start as stored, -2 included. Keeping it at zero or above is thus
    // the loader's own task, which a replacement has to take on as well.
    EXPECT_EQ(asked, QList<double>{-2});

    // The application's loader takes the frame at 0 s for a negative trim start.
    const QString clip = ColourClips::write(root.filePath(QStringLiteral("clip.mp4")), QColor(Qt::red));
    video.path = clip;
    const std::optional<QImage> frame = ClipThumbnails::load(video, std::nullopt);
    ASSERT_TRUE(frame.has_value());
    EXPECT_LE(std::max(frame->width(), frame->height()), ClipThumbnails::maxSide);
}

TEST_F(ClipThumbnailsTest, aStopEndsTheFrameOfADamagedClip)
{
    ProjectPhoto video = ProjectPhoto::make(MediaFixtures::writeDamagedFragmentedClip(root.filePath(QStringLiteral("cut.mp4"))),
                                            MediaKind::video);
    ASSERT_FALSE(video.path.isEmpty());
    // Shows that the damaged clip does give a frame, so the empty result below is due to the stop
    // and not to the damage.
    EXPECT_TRUE(ClipThumbnails::load(video, std::nullopt).has_value());
    std::stop_source stopped;
    // The stop is requested before the load begins, so the result doesn't depend on timing.
    stopped.request_stop();
    EXPECT_FALSE(ClipThumbnails::load(video, std::nullopt, stopped.get_token()).has_value());
}

class ClipReorderListTest : public RenderFixture {
protected:
    ClipReorderListTest()
    {
        addStills(3);
        // This cut leaves out the second shot and runs third, first. It differs from the listing's
        // order, so a reorder that rewrote it would show.
        listing.horizontalCut = QList<QUuid>{listing.photos[2].id, listing.photos[0].id};
        store.setProjects({listing});
        // The callback uses list, which is set only once make_unique has returned, so it must not
        // run during the constructor.
        list = std::make_unique<ClipReorderList>(thumbnails, [this](const Project& changed) {
            store.setProjects({changed});
            list->setListing(changed);
        });
        list->setListing(stored());
        list->resize(400, 300);
        list->show();
        QCoreApplication::processEvents();
    }

    // Declared before list, which is built over it, so that the list is destroyed first.
    ClipThumbnails thumbnails{
        [](const ProjectPhoto&, const std::optional<FileRef>&, std::stop_token) { return std::optional<QImage>(); }};
    std::unique_ptr<ClipReorderList> list;
};

TEST_F(ClipReorderListTest, draggingTheThirdRowByItsHandleMakesItShotOne)
{
    const QList<QUuid> before{listing.photos[0].id, listing.photos[1].id, listing.photos[2].id};
    ASSERT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->rowText(2), QStringLiteral("Shot 3"));
    QWidget* handle = list->handle(2);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->accessibleName(), QStringLiteral("Drag Shot 3 to reorder"));

    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    // The handle takes points in its own coordinates, so the target is mapped from the rows'
    // parent. It lies 2 pixels below the top of the first row, which puts the drop before shot
    // one.
    const QPoint top = handle->mapFrom(list->row(0)->parentWidget(), list->row(0)->geometry().topLeft() + QPoint(5, 2));
    // In a move no button changes, so the left button is given only as held down; that is what
    // marks the move as a drag.
    QMouseEvent move(QEvent::MouseMove, top, handle->mapToGlobal(top), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, top);
    QCoreApplication::processEvents();

    QList<QUuid> after;
    for (const ProjectPhoto& item : stored().photos)
        after.append(item.id);
    EXPECT_EQ(after, (QList<QUuid>{before[2], before[0], before[1]}));
    ASSERT_EQ(list->rowCount(), 3);
    // Labels follow the position, not the item: the shot that read "Shot 3" now reads "Shot 1".
    EXPECT_EQ(list->rowText(0), QStringLiteral("Shot 1"));
    // The Cinema lane keeps its own cut.
    EXPECT_EQ(*stored().horizontalCut, (QList<QUuid>{before[2], before[0]}));
}

TEST_F(ClipReorderListTest, aDropInPlaceWritesNothingAndAnEmptyListingShowsNoRows)
{
    int writes = 0;
    ClipReorderList quiet(thumbnails, [&](const Project&) { ++writes; });
    quiet.setListing(stored());
    // A destination is a gap between rows, counted before the move. Row 1 lies between gaps 1 and
    // 2, so a drop in either leaves it where it is. Gap 3 is the end of three rows, so the later
    // move of row 0 is a real one.
    quiet.moveRows({1}, 1);
    quiet.moveRows({1}, 2);
    EXPECT_EQ(writes, 0);
    quiet.moveRows({0}, 3);
    EXPECT_EQ(writes, 1);

    Project empty = stored();
    empty.photos.clear();
    quiet.setListing(empty);
    EXPECT_EQ(quiet.rowCount(), 0);
}

}  // namespace ClipReorderListTesting
