/*
 * Samples one track's gain at chosen times and compares it with values worked out by hand from its
 * ramps.
 */
#include "Services/Composition/Audio/AudioMix.h"

#include <gtest/gtest.h>

namespace {

TEST(AudioMixTest, levelIsFullBeforeTheFirstRampAndHeldBetweenRamps)
{
    AudioMix mix;
    mix.duration = 10;
    // A ramp reads start, end, from, to: 4.5 is halfway from 1 down to 0.2, hence 0.6.
    mix.tracks.append({AudioMix::Kind::music, QStringLiteral("m.wav"), {}, {{1, 2, 0, 1}, {4, 5, 1, 0.2f}}});
    const QList<std::pair<double, float>> expected = {
        {0, 1}, {0.99, 1}, {1, 0}, {1.5, 0.5f}, {2, 1}, {3, 1}, {4.5, 0.6f}, {5, 0.2f}, {9, 0.2f},
    };
    for (const auto& [t, level] : expected)
        EXPECT_FLOAT_EQ(mix.level(0, t), level) << "at " << t;

    mix.tracks[0].ramps = {{1, 2, 0.5f, 0.5f}, {3, 3, 0.5f, 0.1f}};  // a level, then a jump
    EXPECT_FLOAT_EQ(mix.level(0, 2.5), 0.5f);
    EXPECT_FLOAT_EQ(mix.level(0, 3), 0.1f);
}

}  // namespace
