#include "Features/ReferenceCard/HoverDelay.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

class HoverDelayTest : public ::testing::Test {
protected:
    // Moves the clock and gives a wait that ended the time to hand its outcome back.
    void pass(Clock::Duration duration)
    {
        clock->advance(duration);
        QTest::qWait(30);
    }
    // The zoom settles on panel, or on none, soon.
    bool settles(std::optional<int> panel)
    {
        return QTest::qWaitFor([&] { return hover.hovered() == panel; }, 5000);
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    HoverDelay hover{clock};
};

}  // namespace

TEST_F(HoverDelayTest, aPanelZoomsOnlyAfterThePointerRestedOnIt)
{
    QSignalSpy changed(&hover, &HoverDelay::hoveredChanged);
    hover.entered(2);
    pass(500ms);
    EXPECT_FALSE(hover.hovered());
    hover.left(2);  // not zoomed: only the pending change goes
    pass(300ms);
    EXPECT_FALSE(hover.hovered());
    EXPECT_EQ(changed.count(), 0);

    hover.entered(2);
    pass(719ms);
    EXPECT_FALSE(hover.hovered());
    pass(1ms);
    EXPECT_TRUE(settles(2));
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(HoverDelayTest, leavingTheZoomedPanelClearsItSoonAndAnotherPanelTakesOverAfterItsRest)
{
    hover.entered(0);
    pass(720ms);
    ASSERT_TRUE(settles(0));

    // Leaving another panel never clears the zoom.
    hover.left(1);
    pass(200ms);
    EXPECT_EQ(hover.hovered(), std::optional<int>(0));

    // A quick crossing: the clear is replaced before it happens.
    hover.left(0);
    pass(50ms);
    hover.entered(1);
    pass(100ms);
    EXPECT_EQ(hover.hovered(), std::optional<int>(0));
    pass(620ms);
    EXPECT_TRUE(settles(1));

    // A slow crossing: the zoom collapses first.
    hover.left(1);
    pass(89ms);
    EXPECT_EQ(hover.hovered(), std::optional<int>(1));
    pass(1ms);
    EXPECT_TRUE(settles(std::nullopt));
}
