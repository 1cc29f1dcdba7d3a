/*
 * Checks the discs of light as a plain function of theme colours, time and card size. One test
 * bounds colour, size, strength and place at a single moment; the other compares three moments of
 * the same card to separate the repeating drift from the twinkle.
 */
#include "Services/Composition/Cards/BokehLights.h"

#include <gtest/gtest.h>

namespace {

const QColor kBokehPrimary = QColor(40, 60, 90);
const QColor kBokehAccent = QColor(200, 160, 40);

TEST(BokehLightsTest, sixteenDiscsWithEveryFourthInTheAccent)
{
    const QList<CardGlow> discs = BokehLights::glows(kBokehPrimary, kBokehAccent, 3, QSizeF(1920, 1080));
    ASSERT_EQ(discs.size(), 16);
    for (qsizetype i = 0; i < discs.size(); ++i) {
        const CardGlow& disc = discs[i];
        EXPECT_EQ(disc.color == kBokehAccent, i % 4 == 0) << i;
        // On a card 1080 high the radius runs from 1080 × 0.03 × 2.6 = 84.24 to 1080 × 0.10 × 2.6
        // = 280.8.
        EXPECT_GE(disc.radius, 1080 * 0.03 * 2.6 - 1e-9) << i;
        EXPECT_LE(disc.radius, 1080 * 0.10 * 2.6 + 1e-9) << i;
        EXPECT_GE(disc.alpha, 0.08) << i;
        EXPECT_LE(disc.alpha, 0.18) << i;
        EXPECT_TRUE(QRectF(0, 0, 1920, 1080).contains(disc.centre)) << i;
    }
}

TEST(BokehLightsTest, discsKeepTheirPlacesAfterTheFortySecondDrift)
{
    const QList<CardGlow> now = BokehLights::glows(kBokehPrimary, kBokehAccent, 2.5, QSizeF(640, 360));
    const QList<CardGlow> later = BokehLights::glows(kBokehPrimary, kBokehAccent, 42.5, QSizeF(640, 360));
    const QList<CardGlow> soon = BokehLights::glows(kBokehPrimary, kBokehAccent, 12.5, QSizeF(640, 360));
    ASSERT_EQ(now.size(), later.size());
    bool twinkled = false;
    for (qsizetype i = 0; i < now.size(); ++i) {
        EXPECT_NEAR(now[i].centre.x(), later[i].centre.x(), 1e-6) << i;
        EXPECT_NEAR(now[i].centre.y(), later[i].centre.y(), 1e-6) << i;
        EXPECT_EQ(now[i].radius, later[i].radius) << i;
        EXPECT_EQ(now[i].centre.x(), soon[i].centre.x()) << i;
        // A quarter of the cycle on, each disc has drifted a quarter of the card down (and wrapped).
        const double dropped = now[i].centre.y() - soon[i].centre.y();
        // A disc that wrapped on the way gives 90 − 360 = −270, and adding the height brings it
        // back to 90.
        EXPECT_NEAR(dropped < 0 ? dropped + 360 : dropped, 90, 1e-6) << i;
        // One disc with another alpha is enough, as some may happen to match.
        twinkled = twinkled || now[i].alpha != later[i].alpha;
    }
    EXPECT_TRUE(twinkled);
}

}  // namespace
