/*
 * Checks that a double click on a slider returns it to its default value and runs the optional
 * callback. The fixture installs the reset on two of three stacked widgets and sends the clicks to
 * the window at mapped positions, so finding the right slider is part of the test.
 */
#include "Features/Shared/DoubleClickReset.h"

#include <QApplication>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Two wrapped sliders in one window, driven through the window as the platform would.
class DoubleClickResetTest : public ::testing::Test {
protected:
    // Both sliders start at 80 and reset to 50, so a reset can be told from no change. The top one
    // alone has a callback, so the counter stays still when the bottom one resets.
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        for (QSlider* slider : {top, bottom}) {
            slider->setOrientation(Qt::Horizontal);
            slider->setRange(0, 100);
            slider->setValue(80);
            layout->addWidget(slider);
        }
        layout->addWidget(spacer);
        DoubleClickReset::install(top, 50, [this] { ++resets; });
        DoubleClickReset::install(bottom, 50);
        window.resize(200, 120);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void doubleClick(QWidget* target, QPoint at)
    {
        // Clicks far apart in time, so one test's clicks never pair with another's.
        QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, target->mapTo(&window, at), 1000);
    }

    QWidget window;
    QSlider* top = new QSlider;
    QSlider* bottom = new QSlider;
    QWidget* spacer = new QWidget;
    int resets = 0;
};

TEST_F(DoubleClickResetTest, resetsOnlyTheSliderUnderTheDoubleClick)
{
    // Four pixels from the left edge is far from the handle at 80, so the reset has to work
    // anywhere on the slider, not just on its handle.
    doubleClick(bottom, QPoint(4, bottom->height() / 2));
    EXPECT_EQ(bottom->value(), 50);
    EXPECT_EQ(top->value(), 80);
    EXPECT_EQ(resets, 0);

    doubleClick(top, QPoint(4, top->height() / 2));
    EXPECT_EQ(top->value(), 50);
    EXPECT_EQ(resets, 1);

    // Moved off its default first, otherwise a wrong reset by the click on the spacer would not
    // show in the value.
    top->setValue(80);
    doubleClick(spacer, spacer->rect().center());
    EXPECT_EQ(top->value(), 80);
    EXPECT_EQ(bottom->value(), 50);
    EXPECT_EQ(resets, 1);
}

TEST_F(DoubleClickResetTest, followsTheSliderToItsNewPlace)
{
    window.resize(400, 300);
    // Lets the layout move the sliders before the click position is worked out from their new
    // geometry.
    QApplication::processEvents();
    doubleClick(top, QPoint(top->width() - 4, top->height() / 2));
    EXPECT_EQ(top->value(), 50);
}

TEST_F(DoubleClickResetTest, aThirdClickReachesTheSliderUnchanged)
{
    const QPoint left = top->mapTo(&window, QPoint(4, top->height() / 2));
    // The point is kept so that the third click can hit the same place.
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, left, 1000);
    ASSERT_EQ(top->value(), 50);
    top->setValue(80);
    // The third press comes at once; an ordinary click left of the handle pages the slider down.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, left, 1);
    // The count shows that no second reset ran, and a value below 80 other than 50 shows that the
    // slider handled the click itself.
    EXPECT_EQ(resets, 1);
    EXPECT_LT(top->value(), 80);
    EXPECT_NE(top->value(), 50);
}

}  // namespace
