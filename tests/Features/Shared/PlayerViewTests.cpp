/*
 * Checks how PlayerView sizes its video widget and swaps players. A size change of the view is not
 * passed on at once but waits for the next turn of the event loop, where several become one. The
 * fixture therefore settles the view first, then counts the resize events the video widget gets,
 * and the tests run the loop by hand.
 */
#include "Features/Shared/PlayerView.h"

#include "support/QtOwnedAllocations.h"

#include <QApplication>
#include <QMediaPlayer>
#include <QTest>
#include <QVideoWidget>

#include <gtest/gtest.h>

namespace {

// Counts the size changes the video widget is given.
class ResizeCounter : public QObject {
public:
    int count = 0;
    // Stays an invalid size until the first resize is counted.
    QSize last;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            ++count;
            last = static_cast<QResizeEvent*>(event)->size();
        }
        // False lets the event go on to the widget, so counting does not change its behaviour.
        return false;
    }
};

class PlayerViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.resize(320, 180);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QCoreApplication::processEvents();
        // Installed last, so the resizes that come with showing the view are not counted.
        view.videoWidget()->installEventFilter(&counter);
    }

    // Declared first, so it outlives the view and what the view's window leaves behind.
    QtOwnedAllocations qtOwned;
    PlayerView view;
    ResizeCounter counter;
};

TEST_F(PlayerViewTest, manySizeChangesInOneTurnResizeTheVideoOnceToTheLast)
{
    EXPECT_EQ(view.videoWidget()->geometry(), view.rect());
    EXPECT_EQ(view.videoWidget()->aspectRatioMode(), Qt::KeepAspectRatio);
    // The tenth step gives 320 + 100 by 180 + 50, the 420 by 230 expected below.
    for (int i = 1; i <= 10; ++i)
        view.resize(320 + 10 * i, 180 + 5 * i);
    EXPECT_EQ(counter.count, 0);  // nothing during the turn that changed the size
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(counter.last, QSize(420, 230));
}

TEST_F(PlayerViewTest, aTurnThatEndsAtTheSameSizeLeavesTheVideoAlone)
{
    // Goes away and back to the size SetUp gave, so the queued turn finds nothing to change.
    view.resize(500, 300);
    view.resize(320, 180);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.count, 0);
}

TEST_F(PlayerViewTest, aViewGoneBeforeItsTurnIsNotResized)
{
    auto* doomed = new PlayerView;
    doomed->resize(100, 100);
    doomed->show();
    delete doomed;
    QCoreApplication::processEvents();  // the queued resize finds no view and does nothing
}

TEST_F(PlayerViewTest, swappingThePlayerKeepsTheVideoWidget)
{
    QMediaPlayer first, second;
    QVideoWidget* video = view.videoWidget();
    view.setPlayer(&first);
    EXPECT_EQ(first.videoOutput(), video);
    // Setting the same player again must not detach it from the video.
    view.setPlayer(&first);
    EXPECT_EQ(first.videoOutput(), video);
    view.setPlayer(&second);
    EXPECT_EQ(view.videoWidget(), video);
    EXPECT_EQ(second.videoOutput(), video);
    EXPECT_EQ(first.videoOutput(), nullptr);
    // The players are locals and die before the fixture's view, so the view lets go of them first.
    view.setPlayer(nullptr);
}

}  // namespace
