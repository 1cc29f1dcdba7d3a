/*
 * Checks the plain functions behind a tile's texts and its hover scrubbing, with no widget, cache
 * or file involved. Tables of inputs and results cover rounding, clamping and unusable values. The
 * accessible name is built from a TileModel that is changed step by step, so each check shows what
 * one field adds or takes away.
 */
#include "Features/MediaGrid/Tile/TileBadges.h"
#include "Features/MediaGrid/Tile/TileScrub.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(TileBadges, videoLabelRoundsTheTrimHalvesAwayFromZero)
{
    // 2.5 must give 3, where rounding halves to even would give 2. 0.4 gives 0s, since a very
    // short trim is still a length. No trim, NaN, a negative value and one far too large for an
    // integer all fall back to the plain word.
    const struct {
        std::optional<double> trim;
        const char* label;
    } rows[] = {
        {std::nullopt, "clip"}, {7.5, "8s"}, {7.4, "7s"}, {0.4, "0s"}, {2.5, "3s"}, {12.0, "12s"},
        {std::numeric_limits<double>::quiet_NaN(), "clip"}, {1e300, "clip"}, {-3.0, "clip"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TileBadges::clipLabel(row.trim), QString::fromLatin1(row.label)) << row.label;
}

TEST(TileBadges, videoLabelAndMotionBadgeNeverMix)
{
    TileModel tile;
    tile.kind = MediaKind::still;
    EXPECT_FALSE(TileBadges::kindBadge(tile));  // automatic motion: no badge
    tile.motionStyle = MotionStyle::panLeft;
    EXPECT_EQ(TileBadges::kindBadge(tile), motionStyleBadge(MotionStyle::panLeft));
    // The motion style is still set from above, so this shows that the kind decides.
    tile.kind = MediaKind::video;  // a video shows its length, never a motion badge
    EXPECT_EQ(TileBadges::kindBadge(tile), QStringLiteral("clip"));
    tile.trimLength = 7.5;
    EXPECT_EQ(TileBadges::kindBadge(tile), QStringLiteral("8s"));
}

TEST(TileBadges, coverHeroLabelAndAccessibleTexts)
{
    EXPECT_EQ(TileBadges::coverHeroText(0), QStringLiteral("C1"));
    EXPECT_EQ(TileBadges::labelName(ColorLabel::red), QStringLiteral("Red label"));

    TileModel tile;
    // Just the part after the last slash is spoken, with the markup characters left as they are.
    tile.path = QStringLiteral("/listing/<b>kitchen.jpg");
    tile.position = 4;
    tile.coverHero = 0;
    tile.zone = TileZoneBadge{QStringLiteral("K_01"), true};
    tile.colorLabel = ColorLabel::blue;
    tile.selected = true;
    EXPECT_EQ(TileBadges::accessibleName(tile),
              QStringLiteral("Photo <b>kitchen.jpg, number 4, Cover hero 1, Suggested zone K_01 — unconfirmed, "
                             "Blue label, selected"));
    tile.zone->suggested = false;
    // The comma shows that the "unconfirmed" ending is gone and the next part follows directly.
    EXPECT_TRUE(TileBadges::accessibleName(tile).contains(QStringLiteral("Zone tag K_01,")));

    // The Inventory's room strip is heard with the rooms that use the item.
    tile.roomDots = {{u'C', true}, {u'R', false}, {u'P', true}};
    EXPECT_TRUE(TileBadges::accessibleName(tile).contains(QStringLiteral("number 4, Rooms using this item: C, P, Cover hero 1")))
        << TileBadges::accessibleName(tile).toStdString();
    // Dots with none filled say "none", while an empty list further down leaves the phrase out
    // altogether.
    tile.roomDots = {{u'C', false}, {u'R', false}};
    EXPECT_TRUE(TileBadges::accessibleName(tile).contains(QStringLiteral("Rooms using this item: none,")));
    tile.roomDots.clear();
    EXPECT_FALSE(TileBadges::accessibleName(tile).contains(QStringLiteral("Rooms")));
}

TEST(TileBadges, aTileIsNamedByItsItemAndSaysWhenItsFileIsMissing)
{
    const struct {
        MediaKind kind;
        const char* path;
        bool missing;
        const char* name;
    } rows[] = {
        {MediaKind::still, "/shoot/IMG_0002.jpg", false, "Photo IMG_0002.jpg"},
        {MediaKind::still, "/shoot/IMG_0002.jpg", true, "Photo IMG_0002.jpg, file missing"},
        {MediaKind::video, "/shoot/IMG_021.MOV", false, "Video IMG_021.MOV, clip"},
        {MediaKind::video, "/shoot/IMG_021.MOV", true, "Video IMG_021.MOV, file missing, clip"},
    };
    for (const auto& row : rows) {
        TileModel tile;
        tile.kind = row.kind;
        tile.path = QString::fromLatin1(row.path);
        tile.fileMissing = row.missing;
        EXPECT_EQ(TileBadges::accessibleName(tile), QString::fromLatin1(row.name));
    }
}

TEST(TileScrub, pointerPicksAFrameAcrossTheBox)
{
    // Twelve frames, a box 300 wide.
    const struct {
        double x;
        double line;
        int frame;
    } rows[] = {{0, 0, 0}, {150, 150, 6}, {300, 300, 11}, {400, 300, 11}, {-5, 0, 0}, {27.3, 27.3, 1}};
    for (const auto& row : rows) {
        EXPECT_DOUBLE_EQ(TileScrub::lineX(row.x, 300), row.line) << row.x;
        EXPECT_EQ(TileScrub::frameIndex(row.x, 300, 12), row.frame) << row.x;
    }
    EXPECT_EQ(TileScrub::frameIndex(200, 300, 1), 0);  // one frame shows everywhere
    EXPECT_FALSE(TileScrub::frameIndex(100, 0, 12));   // not measured yet
    // A width of 0 must not be divided by. The line rests at 0, while the frame index is empty.
    EXPECT_DOUBLE_EQ(TileScrub::lineX(100, 0), 0);
    EXPECT_FALSE(TileScrub::frameIndex(100, 300, 0));
}
