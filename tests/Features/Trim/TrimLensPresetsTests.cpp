/*
 * Exercises named lens presets against an in-memory defaults store, so nothing carries over
 * between tests. Results are read back through the same store that save and remove wrote to, and
 * the second test starts from stored text that cannot be used as presets.
 */
#include "Features/Trim/TrimLensPresets.h"
#include "Platform/Defaults.h"

#include <gtest/gtest.h>

TEST(TrimLensPresetsTest, presetsSaveReplaceDeleteAndReadSortedByCodePoint)
{
    const auto defaults = Defaults::inMemory();
    const ClipLens wide{0.1, 0, 1.5, -0.2, 0.3};
    const ClipLens drone{0, 0.2, 0, 0, 0};
    EXPECT_TRUE(TrimLensPresets::read(*defaults).isEmpty());
    TrimLensPresets::save(*defaults, QStringLiteral(" \tdji 24mm\t "), wide);
    TrimLensPresets::save(*defaults, QStringLiteral("Drone"), drone);
    // A blank name and a missing lens are both refused, so the four saves leave two presets.
    TrimLensPresets::save(*defaults, QStringLiteral("   "), wide);
    TrimLensPresets::save(*defaults, QStringLiteral("None"), std::nullopt);
    auto presets = TrimLensPresets::read(*defaults);
    ASSERT_EQ(presets.size(), 2);
    // Code point order puts capital D (68) before small d (100); ignoring case would put dji
    // first.
    EXPECT_EQ(presets[0].first, "Drone");
    EXPECT_EQ(presets[1].first, "dji 24mm");
    EXPECT_EQ(presets[1].second, wide);

    TrimLensPresets::save(*defaults, QStringLiteral("Drone"), wide);
    TrimLensPresets::remove(*defaults, QStringLiteral("dji 24mm"));
    presets = TrimLensPresets::read(*defaults);
    ASSERT_EQ(presets.size(), 1);
    EXPECT_EQ(presets[0].second, wide);
    EXPECT_FALSE(defaults->contains(QString::fromLatin1(TrimLensPresets::keptAsideKey)));
}

TEST(TrimLensPresetsTest, anUnreadableCollectionReadsAsNoneAndIsKeptAsideBeforeASaveReplacesIt)
{
    // The damage comes at three depths: text that is not JSON, an entry without a whole lens, and
    // JSON whose top level is an array.
    for (const QString& damaged : {QStringLiteral("{not json"), QStringLiteral("{\"Half\":{\"keystoneV\":1}}"), QStringLiteral("[1]")}) {
        SCOPED_TRACE(damaged.toStdString());
        const auto defaults = Defaults::inMemory();
        defaults->setString(QString::fromLatin1(TrimLensPresets::key), damaged);
        EXPECT_TRUE(TrimLensPresets::read(*defaults).isEmpty());
        TrimLensPresets::save(*defaults, QStringLiteral("Rig"), ClipLens{0.2, 0, 0, 0, 0});
        EXPECT_EQ(defaults->stringValue(QString::fromLatin1(TrimLensPresets::keptAsideKey)), damaged);
        EXPECT_EQ(TrimLensPresets::read(*defaults).size(), 1);
    }
}
