#include "Features/Shell/FireworksOverlay.h"

#include "support/FakeClock.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

const QList<QColor> colors{Qt::red, Qt::green, Qt::blue};

TEST(FireworksOverlayTest, burstsGrowFastThenSlowAndRestAtTheStartOfTheirCycle)
{
    const QSizeF size(400, 300);
    // Halfway through the first cycle burst 0 is at progress 0.5: radius 0.75 of 0.16 × 300.
    // Burst 2, half a cycle later, is just starting its next cycle and draws nothing.
    const double half = FireworksOverlay::cycleSeconds / 2;
    const auto halfway = FireworksOverlay::bursts(half, size, colors);
    ASSERT_EQ(halfway.size(), 3);
    EXPECT_NEAR(halfway[0].radius, 0.75 * 48, 1e-9);
    EXPECT_NEAR(halfway[0].life, 0.5, 1e-9);
    EXPECT_EQ(halfway[0].color, QColor(Qt::red));
    EXPECT_EQ(halfway[2].color, QColor(Qt::red));  // burst 3 starts the colours again
    for (const auto& burst : halfway) {
        EXPECT_GE(burst.centre.x(), 0);
        EXPECT_LT(burst.centre.x(), 400);
        EXPECT_GE(burst.centre.y(), 0.06 * 300);
        EXPECT_LT(burst.centre.y(), 0.61 * 300);
    }
    // At 0.01 of a cycle burst 0 draws nothing; the others are a quarter cycle on.
    const auto early = FireworksOverlay::bursts(0.01 * FireworksOverlay::cycleSeconds, size, colors);
    EXPECT_EQ(early.size(), 3);
    // A new cycle puts the burst somewhere else.
    const auto next = FireworksOverlay::bursts(half + FireworksOverlay::cycleSeconds, size, colors);
    EXPECT_NE(next[0].centre, halfway[0].centre);
}

TEST(FireworksOverlayTest, animatesOnlyWhileShownAndOnlyAddsLight)
{
    QWidget parent;
    parent.resize(200, 200);
    auto* overlay = new FireworksOverlay(colors, &parent);
    overlay->resize(200, 200);
    auto clock = std::make_shared<FakeClock>(QDateTime::fromMSecsSinceEpoch(qint64(1.7 * 1000), Qt::UTC));
    overlay->setClock(clock);
    EXPECT_FALSE(overlay->isAnimating());
    parent.show();
    EXPECT_TRUE(overlay->isAnimating());
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));

    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(20, 20, 20));
    overlay->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    bool brighter = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            ASSERT_GE(std::min({c.red(), c.green(), c.blue()}), 20);
            brighter = brighter || c != QColor(20, 20, 20);
        }
    EXPECT_TRUE(brighter);

    parent.hide();
    EXPECT_FALSE(overlay->isAnimating());
}

}  // namespace
