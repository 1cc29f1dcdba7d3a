/*
 * Drives the full-window media viewer through paging, zooming, video playback and an empty
 * listing. The fixture writes real JPEG files to a temporary folder, and the view loads items
 * asynchronously, so the tests wait for loading to end before they look at the picture. Turning a
 * page resets the zoom, swaps the stage's content and discards whatever belonged to the item
 * before it, including a video player.
 */
#include "Features/MediaDetail/PhotoDetailView.h"

#include "Features/MediaDetail/MediaDetailStage.h"
#include "Features/Shared/PlaybackControls.h"
#include "support/MediaFixtures.h"
#include "support/QtOwnedAllocations.h"
#include "support/TempAppRoot.h"

#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

class PhotoDetailViewTest : public ::testing::Test {
protected:
    PhotoDetailViewTest()
    {
        // The widths are 300, 400 and 500, so the size of the shown image tells which photo is on
        // the stage.
        for (int i = 0; i < 3; ++i)
            project.photos.append(ProjectPhoto::make(
                MediaFixtures::writeJpeg(root.filePath(QStringLiteral("room-%1.jpg").arg(i)), QSize(300 + 100 * i, 200)),
                MediaKind::still));
    }
    // Spins the event loop until the load is done, for at most five seconds. An ASSERT macro needs
    // a function returning void, and a failure here leaves this helper, not the calling test.
    static void loaded(PhotoDetailView& view)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view.isLoading(); }, 5000));
    }

    TempAppRoot root;
    Project project = Project::make(QStringLiteral("Oak"), QStringLiteral("1 Oak St"));
};

TEST_F(PhotoDetailViewTest, pagesEveryItemAndShowsEachAtFit)
{
    PhotoDetailView view(project, project.photos[2].id);
    view.show();
    loaded(view);
    EXPECT_EQ(view.positionLabel()->text(), QStringLiteral("3 of 3"));
    EXPECT_EQ(view.nameLabel()->text(), QStringLiteral("room-2.jpg"));
    EXPECT_FALSE(view.nextButton()->isEnabled());
    EXPECT_TRUE(view.zoomGroup()->isVisibleTo(&view));
    view.zoom().setSliderScale(3.0);
    QTest::keyClick(&view, Qt::Key_Left);
    EXPECT_EQ(view.index(), 1);
    // The zoom of 3 set on the last photo must not carry over to the next one shown.
    EXPECT_DOUBLE_EQ(view.zoom().scale(), 1.0);
    loaded(view);
    EXPECT_EQ(view.stage()->image().size(), QSize(400, 200));
    view.showPrevious();
    // The second call is made at index 0 already and has to stay there without wrapping round.
    view.showPrevious();
    EXPECT_EQ(view.index(), 0);
    EXPECT_FALSE(view.previousButton()->isEnabled());
    loaded(view);
    QTest::keyClick(&view, Qt::Key_Space);
    EXPECT_FALSE(view.isVisible());
}

// A clip shows paused, under a play button and a position slider that follow the shown item.
TEST_F(PhotoDetailViewTest, aClipShowsInAPausedPlayerWithItsControls)
{
    project.photos.append(
        ProjectPhoto::make(MediaFixtures::writeClip(root.filePath(QStringLiteral("walk.mp4")), {}), MediaKind::video));
    // Declared first: a shown video widget's window may leave Qt's own backing store behind.
    const QtOwnedAllocations qtOwned;
    PhotoDetailView view(project, project.photos[3].id);
    view.show();
    // The player exists while the clip is still loading, so a non-null player does not mean that
    // it can play yet.
    ASSERT_NE(view.player(), nullptr);
    EXPECT_TRUE(view.isLoading()) << "the clip is read off the main thread";
    loaded(view);
    ASSERT_NE(view.player(), nullptr);
    PlaybackControls* controls = view.playbackControls();
    EXPECT_TRUE(controls->isVisibleTo(&view));
    EXPECT_TRUE(controls->isEnabled());
    EXPECT_EQ(view.player()->playbackState(), QMediaPlayer::PausedState);
    controls->playButton()->click();
    EXPECT_EQ(view.player()->playbackState(), QMediaPlayer::PlayingState);
    controls->playButton()->click();
    EXPECT_EQ(view.player()->playbackState(), QMediaPlayer::PausedState);
    view.showPrevious();
    // Leaving the clip drops the player, so the pointer must be fetched again after each page
    // turn. The controls outlive it, disabled and hidden.
    EXPECT_EQ(view.player(), nullptr);
    EXPECT_FALSE(controls->isEnabled());
    EXPECT_FALSE(controls->isVisibleTo(&view));
}

TEST_F(PhotoDetailViewTest, aLoadFinishingAfterAPageTurnIsDropped)
{
    PhotoDetailView view(project, project.photos[0].id);
    view.show();
    view.showNext();
    loaded(view);
    // Gives the first photo's load time to arrive late. If it were accepted, the image would be
    // 300 wide instead of 400.
    QTest::qWait(50);
    EXPECT_EQ(view.stage()->image().size(), QSize(400, 200));
}

TEST_F(PhotoDetailViewTest, theWheelZoomsOnlyOverTheStage)
{
    PhotoDetailView view(project, project.photos[0].id);
    view.show();
    loaded(view);
    // An angle delta of 120 is one notch of an ordinary wheel, and the empty pixel delta marks it
    // as not precise, hence the 6% step.
    QWheelEvent overStage(QPointF(10, 10), view.stage()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.stage(), &overStage);
    EXPECT_NEAR(view.zoom().scale(), 1.06, 1e-9);
    QWheelEvent overHeader(QPointF(10, 10), view.nameLabel()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                           Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.nameLabel(), &overHeader);
    EXPECT_NEAR(view.zoom().scale(), 1.06, 1e-9);
    EXPECT_TRUE(view.fitButton()->isEnabled());
}

TEST_F(PhotoDetailViewTest, aListingWithoutMediaShowsNothingToPage)
{
    project.photos.clear();
    // The id matches no item. The index still starts at 0, which is why the label reads "1 of 0".
    PhotoDetailView view(project, QUuid::createUuid());
    view.show();
    EXPECT_EQ(view.positionLabel()->text(), QStringLiteral("1 of 0"));
    EXPECT_FALSE(view.previousButton()->isEnabled());
    EXPECT_FALSE(view.nextButton()->isEnabled());
    EXPECT_FALSE(view.zoomGroup()->isVisibleTo(&view));
}

}  // namespace
