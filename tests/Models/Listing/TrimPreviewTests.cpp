/*
 * Checks the arithmetic that relates a trimmed clip's source time to its edited time. A Spec
 * describes the edit; editedDuration gives its length, sourceTime maps an edited moment to a
 * source frame, and editedTime maps back. The tests build variants from a few base specs and
 * compare them with hand-worked numbers. Ramps are also checked slice by slice through
 * playbackSegments, and the fingerprint is checked as exact text.
 */
#include "Models/Listing/TrimPreview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using TrimPreview::Spec;

namespace {

Spec window(double ws, double we)
{
    Spec spec;
    spec.path = QStringLiteral("/clips/a.mov");
    spec.windowStart = ws;
    spec.windowEnd = we;
    return spec;
}

// The spec is taken by value, so the change lands on a copy and the base specs can be reused for
// further variants.
Spec with(Spec spec, auto change)
{
    change(spec);
    return spec;
}

}  // namespace

TEST(TrimPreviewTest, editedLengthsAndBothMappingsOfTheWorkedExamples)
{
    const Spec plain = window(2, 7);
    const Spec loop = with(window(2, 4), [](Spec& s) { s.extend = ClipExtendMode::loop; s.extendTarget = 7; });
    // Built from loop, so it keeps the window 2 to 4 and the target of 7 s.
    const Spec pingPong = with(loop, [](Spec& s) { s.extend = ClipExtendMode::pingPong; });
    const Spec reversed = with(plain, [](Spec& s) { s.reversed = true; });
    const Spec reversedFreeze = with(reversed, [](Spec& s) { s.freezeSec = 1; });
    const Spec frozen = with(plain, [](Spec& s) { s.freezeSec = 2; });

    struct Length {
        const char* name;
        Spec spec;
        double seconds;
    };
    // Speed is held to 0.25 to 4, so 0.1 gives 5 / 0.25 = 20. NaN also lands on the 0.25 floor
    // here, unlike in ClipTiming::onScreen, where it counts as 1x. An extended clip lasts exactly
    // its target, whatever its speed, direction and freeze.
    for (const Length& c : {
             Length{"plain", plain, 5},
             Length{"speed 2", with(plain, [](Spec& s) { s.speed = 2; }), 2.5},
             Length{"speed 0.1 floors at 0.25", with(plain, [](Spec& s) { s.speed = 0.1; }), 20},
             Length{"speed 9 caps at 4", with(plain, [](Spec& s) { s.speed = 9; }), 1.25},
             Length{"speed NaN floors", with(plain, [](Spec& s) { s.speed = std::nan(""); }), 20},
             Length{"freeze adds its length", frozen, 7},
             Length{"an extension is its target", with(loop, [](Spec& s) { s.speed = 3; s.reversed = true; s.freezeSec = 4; }), 7},
             Length{"an empty window is its freeze", with(window(3, 3), [](Spec& s) { s.freezeSec = 1.5; }), 1.5},
             Length{"ramp window 2...7", with(plain, [](Spec& s) { s.ramp = SpeedRamp{3, 5, 8, 0.2}; }), 3.3071},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(TrimPreview::editedDuration(c.spec), c.seconds, 0.0001);
    }

    struct Mapping {
        const char* name;
        Spec spec;
        double edited;
        double source;
    };
    // The loop's pass is 2 s long, so 2.5 is 0.5 s into the second pass: 2 + 0.5 = 2.5 when
    // looping, 4 - 0.5 = 3.5 when ping-pong runs backward. A freeze holds the last frame shown,
    // which is the window's start once the clip is reversed.
    for (const Mapping& c : {
             Mapping{"plain", plain, 1.5, 3.5},
             Mapping{"below 0 shows the first frame", plain, -1, 2},
             Mapping{"inside the freeze", frozen, 6, 7},
             Mapping{"reversed start", reversed, 0, 7},
             Mapping{"reversed end", reversed, 5, 2},
             Mapping{"reversed freeze", reversedFreeze, 5.5, 2},
             Mapping{"loop second pass", loop, 2.5, 2.5},
             Mapping{"loop multiple starts the next pass", loop, 4, 2},
             Mapping{"ping-pong backward pass", pingPong, 2.5, 3.5},
             Mapping{"ping-pong third pass", pingPong, 4.5, 2.5},
             Mapping{"ping-pong at 2", pingPong, 2, 4},
             Mapping{"ping-pong at 4", pingPong, 4, 2},
             Mapping{"empty window", window(3, 3), 1, 3},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(TrimPreview::sourceTime(c.edited, c.spec), c.source, 1e-9);
    }

    EXPECT_NEAR(TrimPreview::editedTime(3.5, plain), 1.5, 1e-9);
    EXPECT_NEAR(TrimPreview::editedTime(9, plain), 5, 1e-9) << "clamped into the window, never the freeze";
    // The freeze repeats a single source frame, so the way back stops at 5, where playing ends,
    // and not at 7.
    EXPECT_NEAR(TrimPreview::editedTime(9, frozen), 5, 1e-9);
    EXPECT_NEAR(TrimPreview::editedTime(7, reversed), 0, 1e-9);
    // Source time 3 occurs in several passes of the loop; the first one, at 1 s, is returned.
    EXPECT_NEAR(TrimPreview::editedTime(3, loop), 1, 1e-9);
    EXPECT_EQ(TrimPreview::editedTime(4, window(5, 5)), 0);
}

TEST(TrimPreviewTest, aRampShortensTheClipAndMapsBothWaysMonotonically)
{
    const Spec ramp = with(window(2, 7), [](Spec& s) { s.ramp = SpeedRamp{3, 5, 8, 0.2}; });
    const QList<TrimPreview::Segment> list = TrimPreview::playbackSegments(ramp);
    // One plain piece on either side leaves 24 slices for the 2 s region, each 1/12 s of source.
    // The first has its middle 0.0417 s into the 0.2 s ease, so it plays at 1 + 7 * 0.2083 =
    // 2.458x and lasts 0.0339 s. Summing slices gives 3.3071, a little under the exact integral of
    // about 3.3188.
    ASSERT_EQ(list.size(), 26);
    EXPECT_EQ(list.first(), (TrimPreview::Segment{2, 3, 1}));
    EXPECT_NEAR(list[1].onScreen, 0.0339, 0.0001);
    EXPECT_NEAR(list[12].onScreen, 1.0 / 12 / 8, 0.0001);
    EXPECT_EQ(list.last(), (TrimPreview::Segment{5, 7, 2}));

    const double total = TrimPreview::editedDuration(ramp);
    EXPECT_NEAR(TrimPreview::sourceTime(0, ramp), 2, 1e-9);
    EXPECT_NEAR(TrimPreview::sourceTime(total, ramp), 7, 1e-9);
    double previous = -1;
    for (double t = 0; t <= total; t += 0.01) {
        const double source = TrimPreview::sourceTime(t, ramp);
        // Source time may stand still but must not run backward; the small allowance covers
        // rounding.
        EXPECT_GE(source, previous - 1e-12) << t;
        EXPECT_NEAR(TrimPreview::editedTime(source, ramp), t, 0.02) << t;
        previous = source;
    }

    // An ease longer than half the region is held to half of it: the slices then climb to the
    // peak in the middle and never exceed the ramp's rate.
    const Spec long_ease = with(ramp, [](Spec& s) { s.ramp->easeSec = 5; });
    for (const TrimPreview::Segment& s : TrimPreview::playbackSegments(long_ease))
        EXPECT_GE(s.onScreen, (s.s1 - s.s0) / 8 - 1e-9);

    // Sections that all play at about 1x leave the constant speed and the ramp in charge.
    const Spec idle = with(window(2, 7), [](Spec& s) { s.sections = {{2, 1.0005}, {4, 0.9995}}; s.speed = 2; });
    // The 5 s window at speed 2 gives 2.5; had the sections taken over, it would be close to 5.
    EXPECT_NEAR(TrimPreview::editedDuration(idle), 2.5, 1e-9);
}

TEST(TrimPreviewTest, theFingerprintNamesEveryFieldInItsShortestForm)
{
    Spec spec = window(2, 7.25);
    spec.sections = {{2, 1}, {4.5, 2}};
    spec.freezeSec = 0.1;
    spec.extendTarget = 3;
    // Whole numbers keep their ".0", and an absent ramp is written as "none", so the fields keep
    // their places between the bars.
    EXPECT_EQ(spec.fingerprint(),
              QStringLiteral("/clips/a.mov|2.0|7.25|none|2.0@1.0,4.5@2.0|1.0|0.1|false|none|3.0"));
    spec.ramp = SpeedRamp{3, 5, 8, 0.2};
    spec.reversed = true;
    spec.extend = ClipExtendMode::pingPong;
    EXPECT_EQ(spec.fingerprint(),
              QStringLiteral("/clips/a.mov|2.0|7.25|3.0-5.0-8.0-0.2|2.0@1.0,4.5@2.0|1.0|0.1|true|pingPong|3.0"));

    // The smallest change of a number changes the text.
    Spec nudged = spec;
    // nextafter gives the neighbouring double, which a fixed number of decimals would print the
    // same as 7.25.
    nudged.windowEnd = std::nextafter(7.25, 8.0);
    EXPECT_NE(nudged.fingerprint(), spec.fingerprint());
}
