/*
 * Checks how a field's panel and border follow the focus. The look is read at rest, after a click
 * has brought the focus and after the focus has left, waiting each time for the focus amount to
 * reach its end.
 */
#include "Features/Shell/AppStyle.h"
#include "Features/Shared/BrandedField.h"

#include "support/HolidayScope.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// On a plain day, whatever today is: on a holiday its accent lights the border.
TEST(BrandedFieldTest, focusLightsThePanelAndBorderAndLosingItDimsThem)
{
    HolidayScope plainDay{std::nullopt};
    QWidget window;
    auto* field = new BrandedField(&window);
    auto* other = new QLineEdit(&window);
    // There is no layout, so without the move both fields would sit in the same corner and the
    // click could land on the wrong one.
    other->move(0, 60);
    window.show();
    QApplication::setActiveWindow(&window);
    other->setFocus();

    EXPECT_DOUBLE_EQ(field->panelOpacity(), 0.07);
    EXPECT_DOUBLE_EQ(field->borderWidth(), 1.0);
    EXPECT_NEAR(field->borderColor().alphaF(), 0.16, 0.01);
    // rgb() leaves the alpha out, so colour and opacity are checked apart.
    EXPECT_EQ(field->borderColor().rgb(), QColor(Qt::white).rgb());

    QTest::mouseClick(field->lineEdit(), Qt::LeftButton);
    ASSERT_TRUE(field->lineEdit()->hasFocus());
    // The change runs over 0.12 seconds, not at once.
    EXPECT_LT(field->focusAmount(), 1);
    // The amount must land on exactly 1, and later on exactly 0, as the opacities and widths are
    // compared at those ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->focusAmount() == 1; }, 2000));
    EXPECT_DOUBLE_EQ(field->panelOpacity(), 0.12);
    EXPECT_DOUBLE_EQ(field->borderWidth(), 1.5);
    EXPECT_NEAR(field->borderColor().alphaF(), 0.85, 0.01);
    EXPECT_EQ(field->borderColor().rgb(), AppStyle::brandGold().rgb());

    other->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->focusAmount() == 0; }, 2000));
    EXPECT_DOUBLE_EQ(field->panelOpacity(), 0.07);
}

}  // namespace
