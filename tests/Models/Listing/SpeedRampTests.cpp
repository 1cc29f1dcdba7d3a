/*
 * Checks how a speed ramp, a constant speed and a freeze turn source seconds into on-screen
 * seconds, and how ramp and section records are written to and read from JSON. The timing tests
 * run through tables whose row name is printed on a mismatch. Lengths found for the ramp alone
 * come back in the ClipTiming rows, where speed divides them and the freeze is added afterwards.
 */
#include "Models/Listing/ClipTiming.h"
#include "Models/Listing/SpeedRamp.h"
#include "Models/Listing/SpeedSection.h"

#include "support/SpeedPrinting.h"

#include <QJsonDocument>
#include <QSet>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using SpeedTestValues::notANumber;
using SpeedTestValues::tolerance;

// Malformed text gives an empty object here instead of a failure, so a typing slip in a literal
// would look like missing keys.
QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

}  // namespace

TEST(SpeedRampTest, regionAndWindowOnScreen)
{
    // Speed climbs linearly during an ease, so e seconds of easing up to 4x last e * ln4 / 3. For
    // {3, 6, 4, 0.5} the two eases give ln4 / 3 together, and the 2 s between them give 2 / 4 =
    // 0.5.
    const double ln4 = std::log(4.0);
    struct Case {
        const char* name;
        SpeedRamp ramp;
        double windowStart, windowEnd;
        // The region is measured without regard to the window. A ramp of -3 to 3 at 4x has a
        // region of 6 / 4 = 1.5, while the clip 0 to 9 holds half of it: 3 / 4 + 6 = 6.75.
        double region, window;
    };
    const Case cases[] = {
        {"3 s at 4x", {3, 6, 4, 0}, 0, 9, 0.75, 6.75},
        {"eased ends", {3, 6, 4, 0.5}, 0, 9, 0.5 + ln4 / 3, 6 + 0.5 + ln4 / 3},
        {"ease longer than half is all ease", {0, 2, 4, 5}, 0, 2, 2 * ln4 / 3, 2 * ln4 / 3},
        {"negative ease counts as none", {3, 6, 4, -1}, 0, 9, 0.75, 6.75},
        {"rate 1.0001 is inactive", {3, 6, 1.0001, 0}, 0, 9, 3, 9},
        {"a ramp never slows", {3, 6, 0.5, 0}, 0, 9, 3, 9},
        {"inverted region", {6, 3, 4, 0}, 0, 9, 0, 9},
        {"outside the window", {12, 15, 4, 0}, 0, 9, 0.75, 9},
        {"clamped into the window", {-3, 3, 4, 0}, 0, 9, 1.5, 6.75},
        {"empty window", {3, 6, 4, 0}, 9, 9, 0.75, 0},
        {"inverted window", {3, 6, 4, 0}, 9, 0, 0.75, 0},
        {"start not a number", {notANumber, 6, 4, 0}, 0, 9, 0, 9},
        {"ease not a number", {3, 6, 4, notANumber}, 0, 9, 0.75, 6.75},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.ramp.regionOnScreen(), c.region, tolerance) << c.name;
        EXPECT_NEAR(c.ramp.clipOnScreen(c.windowStart, c.windowEnd), c.window, tolerance) << c.name;
    }
}

TEST(SpeedRampTest, mirroredIntoTheReversedWindow)
{
    // Reversed positions count back from the window's end: 10 - 5 = 5 and 10 - 2 = 8. Next, 10 -
    // (-1) = 11 is cut to 10, and a ramp wholly outside collapses to 0, 0.
    EXPECT_EQ((SpeedRamp{2, 5, 3, 0.25}.mirrored(1, 10)), (SpeedRamp{5, 8, 3, 0.25}));
    EXPECT_EQ((SpeedRamp{-1, 3, 3, 0}.mirrored(0, 10)), (SpeedRamp{7, 10, 3, 0}));
    EXPECT_EQ((SpeedRamp{12, 15, 3, 0}.mirrored(0, 10)), (SpeedRamp{0, 0, 3, 0}));

    const SpeedRamp ramp{3, 5, 4, 0.4};
    // The mirrored ramp counts from zero, here 5 to 7, so it is measured in 0 to 8 and not in 2 to
    // 10.
    const SpeedRamp mirrored = ramp.mirrored(2, 10);
    EXPECT_NEAR(mirrored.clipOnScreen(0, 8), ramp.clipOnScreen(2, 10), tolerance);
}

TEST(ClipTimingTest, onScreenWithRampSpeedAndFreeze)
{
    const SpeedRamp fast{3, 6, 4, 0};
    struct Case {
        const char* name;
        double windowStart, windowEnd;
        std::optional<SpeedRamp> ramp;
        std::optional<double> speed, freeze;
        double expected;
    };
    // With ramp, speed and freeze together, 6.75 / 2 + 0.5 = 3.875. A speed that is not a number
    // plays at 1x, and an inverted window leaves just the freeze.
    const Case cases[] = {
        {"plain", 0, 10, {}, {}, {}, 10},
        {"speed clamps to 4", 0, 10, {}, 8, {}, 2.5},
        {"speed clamps to 0.25", 0, 10, {}, 0.1, {}, 40},
        {"freeze is not scaled", 0, 10, {}, 2, 1.5, 6.5},
        {"negative freeze adds nothing", 0, 10, {}, {}, -1, 10},
        {"active ramp", 0, 9, fast, {}, {}, 6.75},
        {"ramp and speed", 0, 9, fast, 2, 0.5, 3.875},
        {"inactive ramp", 0, 9, SpeedRamp{3, 6, 1.0001, 0}, {}, {}, 9},
        {"inverted window", 10, 5, {}, {}, 1, 1},
        {"speed not a number", 0, 10, {}, notANumber, {}, 10},
        {"freeze not a number", 0, 10, {}, {}, notANumber, 10},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ClipTiming::onScreen(c.windowStart, c.windowEnd, c.ramp, c.speed, c.freeze), c.expected, tolerance) << c.name;
}

TEST(SpeedRecordsTest, jsonRoundTripAndStrictReading)
{
    const SpeedRamp ramp{1.25, 4.5, 3, 0.4};
    const SpeedSection section{2.5, 0.5};
    EXPECT_EQ(SpeedRamp::fromJson(toJson(ramp)), ramp);
    EXPECT_EQ(SpeedSection::fromJson(toJson(section)), section);
    EXPECT_EQ(toJson(ramp).keys(), (QStringList{"easeSec", "endSec", "rate", "startSec"}));
    EXPECT_EQ(toJson(SpeedSection{}).keys(), (QStringList{"rate", "startSec"}));
    EXPECT_EQ(QSet<SpeedSection>({section, section, SpeedSection{}}).size(), 2);
    EXPECT_EQ(QSet<SpeedRamp>({ramp, ramp}).size(), 1);

    EXPECT_EQ(SpeedSection::fromJson(object(R"({"startSec":1,"rate":2,"note":"x"})")), (SpeedSection{1, 2}));
    struct Case {
        const char* json;
        const char* path;
    };
    // A missing key, a null and a number in quotes are all refused, and the error's path names the
    // key at fault.
    const Case sectionFailures[] = {
        {R"({"startSec":1})", "rate"},
        {R"({"rate":1})", "startSec"},
        {R"({"startSec":1,"rate":null})", "rate"},
        {R"({"startSec":"1","rate":2})", "startSec"},
    };
    for (const Case& c : sectionFailures) {
        auto read = SpeedSection::fromJson(object(c.json));
        ASSERT_FALSE(read.has_value()) << c.json;
        EXPECT_EQ(read.error().path, QString::fromLatin1(c.path)) << c.json;
    }
    EXPECT_FALSE(SpeedRamp::fromJson(object(R"({"startSec":1,"endSec":2,"rate":3})")).has_value());
    EXPECT_FALSE(SpeedRamp::fromJson(object(R"({"startSec":1,"endSec":2,"rate":true,"easeSec":0})")).has_value());
    EXPECT_FALSE(SpeedSection::fromJson(QJsonValue(3)).has_value());
}
