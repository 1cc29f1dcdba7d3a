/*
 * Checks the clip timing arithmetic and the storage of an edited media item. The first test
 * compares calculated screen times and a mirrored ramp with values worked out by hand, within a
 * tolerance. The second sends an item through its JSON text and compares the fields exactly, then
 * tries the time parser it was handed. Both stop at the first mismatch and print their OK line
 * just when they get to the end.
 */
#include "SelfTest/ClipToolsSections.h"

#include "Models/Listing/ClipTiming.h"
#include "Models/Listing/ProjectPhoto.h"
#include "Platform/Json.h"
#include "SelfTest/SelfTestFrame.h"

#include <cmath>

namespace SelfTest::ClipTools {

namespace {

// NaN is never near anything, so a broken rule cannot pass by producing one.
bool nearTiming(double got, double want)
{
    return std::abs(got - want) < 0.001;
}

// A whole number keeps its ".0", so "7.0" cannot be misread as an index in the message.
QString doubleText(double value)
{
    // Seventeen significant digits are enough to tell any two doubles apart, so a value that is
    // slightly off doesn't print as the expected one. Infinity, NaN and exponent forms get no
    // suffix.
    QString text = QString::number(value, 'g', 17);
    if (std::isfinite(value) && !text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

// The fields are filled by position, so the order of these four doubles has to match SpeedRamp; a
// swap would still compile.
SpeedRamp timingRamp(double startSec, double endSec, double rate, double easeSec)
{
    return SpeedRamp{startSec, endSec, rate, easeSec};
}

// Through the same text a listing file holds.
std::expected<ProjectPhoto, QString> storedAndReadBack(const ProjectPhoto& item)
{
    const auto document = Json::parse(Json::serialize(toJson(item)));
    if (!document)
        return std::unexpected(document.error().description());
    const auto read = ProjectPhoto::fromJson(QJsonValue(document->object()));
    if (!read)
        return std::unexpected(read.error().description());
    return *read;
}

}  // namespace

int clipTiming()
{
    struct Row {
        double windowStart;
        double windowEnd;
        std::optional<SpeedRamp> ramp;
        std::optional<double> speed;
        std::optional<double> freezeSec;
        double expected;
        const char* message;
    };
    // The last row also fixes the order of the steps: speed divides the ramped time and the freeze
    // is added afterwards. Adding it first would give (6.75 + 1) / 2 = 3.875 instead of 4.375.
    const Row rows[] = {
        {0, 6, std::nullopt, 2.0, std::nullopt, 3, "2× should halve a 6s window"},
        {0, 3, std::nullopt, 0.5, std::nullopt, 6, "½× should double a 3s window"},
        {0, 4, std::nullopt, std::nullopt, 2.0, 6, "freeze should add 2s to a 4s window"},
        // 3 s before the ramp, 6 s at 8× (0.75 s), 3 s after: 6.75 s, halved, plus the freeze.
        {0, 12, timingRamp(3, 9, 8, 0), 2.0, 1.0, 4.375, "ramp+speed+freeze compose wrong"},
    };
    for (const Row& row : rows) {
        const double got = ClipTiming::onScreen(row.windowStart, row.windowEnd, row.ramp, row.speed, row.freezeSec);
        if (!nearTiming(got, row.expected))
            return fail(QString::fromUtf8(row.message));
    }

    // Mirroring within 0 to 12 swaps the ends: the new start is 12 - 5 = 7 and the new end is 12 -
    // 2 = 10.
    const SpeedRamp mirrored = timingRamp(2, 5, 4, 0).mirrored(0, 12);
    if (!nearTiming(mirrored.startSec, 7) || !nearTiming(mirrored.endSec, 10))
        return fail(QStringLiteral("mirrored ramp [%1,%2] != [7,10]")
                        .arg(doubleText(mirrored.startSec), doubleText(mirrored.endSec)));

    print(QStringLiteral("OK: ClipTiming math — speed halves/doubles, freeze adds, ramp composes, mirror maps"));
    return 0;
}

int mediaItemRoundTrip(const ClipToolsInputs& inputs)
{
    if (!inputs.parseTime)
        return fail(QStringLiteral("the readout time parser was not handed in"));

    ProjectPhoto item = ProjectPhoto::make(QStringLiteral("/tmp/clip.mp4"), MediaKind::video);
    ClipSettings& clip = item.clip;
    clip.trimStart = 1.5;
    clip.trimLength = 6.0;
    clip.speedRamp = timingRamp(2, 5, 8, 0.2);
    clip.reversed = true;
    clip.playbackSpeed = 2.0;
    clip.freezeSec = 1.5;
    clip.rotationQuarterTurns = 3;
    clip.mirrored = true;
    clip.extendMode = ClipExtendMode::pingPong;
    clip.punchScale = 1.3;
    clip.punchCenterX = 0.7;
    clip.punchCenterY = 0.4;
    item.trimMarkers = QList<double>{1.25, 4.5};

    const auto decoded = storedAndReadBack(item);
    if (!decoded)
        return fail(QStringLiteral("round-trip threw: ") + decoded.error());
    const ClipSettings& back = decoded->clip;

    // Equality is exact here and below. Values such as 0.2 and 1.3 have no exact binary form, so
    // the text must keep enough digits to give the same double back.
    if (back.speedRamp != timingRamp(2, 5, 8, 0.2))
        return fail(QStringLiteral("speedRamp did not round-trip (CodingKeys regression)"));
    if (!back.reversed || back.playbackSpeed != 2.0 || back.freezeSec != 1.5 || back.rotationQuarterTurns != 3 ||
        !back.mirrored)
        return fail(QStringLiteral("clip tools did not round-trip"));
    if (back.extendMode != ClipExtendMode::pingPong || back.punchScale != 1.3 || back.punchCenterX != 0.7 ||
        back.punchCenterY != 0.4)
        return fail(QStringLiteral("extend/punch did not round-trip"));
    if (decoded->trimMarkers != QList<double>{1.25, 4.5})
        return fail(QStringLiteral("trim markers did not round-trip"));

    // A minute counts sixty seconds, so 1:23.4 is 60 + 23.4 = 83.4. A trailing s is accepted, and
    // text that is no time gives an empty result rather than zero.
    const struct {
        const char* typed;
        std::optional<double> seconds;
    } times[] = {{"7.5", 7.5}, {"7.5s", 7.5}, {"1:23.4", 83.4}, {"x", std::nullopt}};
    for (const auto& time : times) {
        if (inputs.parseTime(QString::fromUtf8(time.typed)) != time.seconds)
            return fail(QStringLiteral("readout time parser wrong"));
    }

    print(QStringLiteral("OK: ProjectPhoto round-trip — speedRamp + all Tier 1/2 tools persist"));
    return 0;
}

}  // namespace SelfTest::ClipTools
