/*
 * Pins the stored text, lane and AI ratio of the render formats, and the stored texts of the
 * render variants. One table drives the main test and is walked in step with the enum, so a new
 * format needs a row at the matching position.
 */
#include "Models/Listing/RenderFormat.h"
#include "Models/Listing/RenderVariant.h"
#include "Platform/Json.h"

#include <gtest/gtest.h>

namespace {

struct FormatRow {
    RenderFormat format;
    const char* raw;
    RenderFormatLane lane;
    const char* aiRatio;
};

// portrait4x5 has no lane or AI ratio of its own: it shares both with vertical9x16. ririv9x16 and
// ping9x16 share the ratio but keep separate lanes.
const FormatRow formatRows[] = {
    {RenderFormat::horizontal16x9, "horizontal16x9", RenderFormatLane::horizontal, "1280:720"},
    {RenderFormat::vertical9x16, "vertical9x16", RenderFormatLane::vertical, "720:1280"},
    {RenderFormat::portrait4x5, "portrait4x5", RenderFormatLane::vertical, "720:1280"},
    {RenderFormat::ririv9x16, "ririv9x16", RenderFormatLane::ririv, "720:1280"},
    {RenderFormat::ping9x16, "ping9x16", RenderFormatLane::ping, "720:1280"},
};

TEST(RenderFormatTest, everyCaseHasItsRawValueLaneAndAiRatioInDeclarationOrder)
{
    const QList<RenderFormat> all = enumAllCases<RenderFormat>();
    // Has to stop the test on a mismatch, because the loop uses the enum's index to read the
    // table.
    ASSERT_EQ(all.size(), std::ssize(formatRows));
    for (qsizetype i = 0; i < all.size(); ++i) {
        const FormatRow& row = formatRows[i];
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(all[i], row.format);
        EXPECT_EQ(enumStored(row.format), QLatin1String(row.raw));
        EXPECT_EQ(enumFromStored<RenderFormat>(QString::fromLatin1(row.raw)), row.format);
        EXPECT_EQ(laneOf(row.format), row.lane);
        EXPECT_EQ(aiRatio(row.format), QLatin1String(row.aiRatio));
    }
}

TEST(RenderFormatTest, rawValueMatchIsExact)
{
    // Matching does not fold case or trim spaces, so " vertical9x16" is unknown although the rest
    // of it is right.
    for (const char* text : {"Horizontal16x9", "PING9X16", "square1x1", "", " vertical9x16"})
        EXPECT_EQ(enumFromStored<RenderFormat>(QString::fromLatin1(text)), std::nullopt) << text;
}

TEST(RenderFormatTest, activeHoldsTheThreeFilmFormatsInOrder)
{
    // The ririv and ping formats exist as cases but are not active, so code that walks this list
    // does not see them.
    const QList<RenderFormat> expected = {RenderFormat::horizontal16x9, RenderFormat::vertical9x16,
                                          RenderFormat::portrait4x5};
    EXPECT_EQ(activeRenderFormats(), expected);
}

TEST(RenderFormatTest, decodingFailsOnAnUnknownTextOrAWrongType)
{
    EXPECT_EQ(Json::read<RenderFormat>(QJsonValue(QStringLiteral("ririv9x16"))), RenderFormat::ririv9x16);
    // Both an unknown text and a number give no value, so a caller has one failure to handle.
    EXPECT_FALSE(Json::read<RenderFormat>(QJsonValue(QStringLiteral("cinema"))));
    EXPECT_FALSE(Json::read<RenderFormat>(QJsonValue(3)));
}

TEST(RenderVariantTest, roundTripsAndRejectsUnknownTexts)
{
    const QList<RenderVariant> expected = {RenderVariant::branded, RenderVariant::unbranded};
    EXPECT_EQ(enumAllCases<RenderVariant>(), expected);
    for (RenderVariant v : expected)
        EXPECT_EQ(Json::read<RenderVariant>(Json::write(v)), v);
    EXPECT_EQ(Json::write(RenderVariant::unbranded), QJsonValue(QStringLiteral("unbranded")));
    // The capital letter alone makes this text unknown.
    EXPECT_FALSE(Json::read<RenderVariant>(QJsonValue(QStringLiteral("Branded"))));
}

}  // namespace
