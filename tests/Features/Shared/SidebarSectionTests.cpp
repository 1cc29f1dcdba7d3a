/*
 * Checks a sidebar card's layout first and then its painting, sampling single pixels over black so
 * that the translucent white layers can be computed.
 */
#include "Features/Shared/SidebarSection.h"
#include "support/WidgetShot.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

TEST(SidebarSectionTest, isAsLargeAsItsContentPlusTheSideInsetsOnly)
{
    auto* content = new QWidget;
    content->setFixedSize(120, 40);
    SidebarSection panel(content);
    panel.adjustSize();
    panel.show();
    // The insets add 8 on the left and right, 120 + 2 × 8 = 136, and nothing to the height.
    EXPECT_EQ(panel.size(), QSize(136, 40));
    EXPECT_EQ(panel.panelRect(), QRect(8, 0, 120, 40));
    EXPECT_EQ(content->geometry(), panel.panelRect());
}

TEST(SidebarSectionTest, drawsAFaintCardWithAHairlineInsideItsEdge)
{
    auto* content = new QWidget;
    content->setFixedSize(120, 40);
    SidebarSection panel(content);
    panel.adjustSize();
    const QImage image = widgetShot(panel, Qt::black);
    const QColor inset = image.pixelColor(3, 20);
    const QColor fill = image.pixelColor(60, 20);
    const QColor border = image.pixelColor(8, 20);  // the card's first column holds the whole line
    EXPECT_EQ(inset, QColor(Qt::black));
    EXPECT_NEAR(fill.red(), qRound(255 * 0.045), 2);
    // White at 0.045 over black gives about 11. The line then covers 0.11 of what remains, 0.045 +
    // 0.11 × 0.955 ≈ 0.15, or about 38.
    EXPECT_NEAR(border.red(), qRound(255 * (0.045 + 0.11 * (1 - 0.045))), 3) << "the line over the fill";
    EXPECT_EQ(image.pixelColor(7, 20), QColor(Qt::black)) << "nothing is drawn outside the card";
    EXPECT_EQ(image.pixelColor(8, 0).red(), 0) << "the corner is rounded";
}
