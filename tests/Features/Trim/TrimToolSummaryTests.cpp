/*
 * Pins the short texts that TrimToolSummary derives from a TrimSheetModel, along with whether a
 * section counts as adjusted. The tests walk tables of inputs beside the exact string expected, so
 * rounding, dead zones and punctuation are part of the contract. The section test poses a fresh
 * bench for each row, while the last test keeps one bench and overwrites the fields its rows
 * depend on before each call. The rate and value texts take plain numbers and need no model.
 */
#include "Features/Trim/TrimSheetModel.h"
#include "Features/Trim/TrimToolSummary.h"
#include "TrimFakes.h"

#include <gtest/gtest.h>

#include <functional>

namespace Summary = TrimToolSummary;

TEST(TrimToolSummaryTest, rateTextsUseFractionsWholeNumbersOrOneDecimal)
{
    // Rates a little off a round value still snap to it: 0.26 reads ¼×, 0.74 reads ¾× and 119.995
    // reads 120×. 0.9 and 2.5 are near neither a listed fraction nor a whole number, so they keep
    // one decimal.
    const QList<std::pair<double, QString>> cases = {
        {0.25, "¼×"}, {0.26, "¼×"}, {0.5, "½×"}, {0.74, "¾×"}, {1, "1×"}, {2.004, "2×"},
        {119.995, "120×"}, {1.5, "1.5×"}, {0.9, "0.9×"}, {2.5, "2.5×"},
    };
    for (const auto& [rate, text] : cases)
        EXPECT_EQ(Summary::rateLabel(rate), text) << rate;
}

TEST(TrimToolSummaryTest, eachSectionSummarisesWhatItDoesAndMarksOnlyRealAdjustments)
{
    using M = TrimSheetModel;
    // The pose changes a fresh model, then summary and active read it. Text and mark are separate
    // expectations because a section may have words without being adjusted: automatic length says
    // "Auto" and stays unmarked.
    struct Case {
        const char* name;
        std::function<void(M&)> pose;
        std::function<QString(const M&)> summary;
        std::function<bool(const M&)> active;
        QString text;
        bool marked;
    };
    const auto length = [](const M& m) { return Summary::length(m); };
    const auto lengthOn = [](const M& m) { return Summary::lengthActive(m); };
    // The second number of a section is its rate, and the text names the highest one: 1, 4 and 0.5
    // give "to 4×", 0.5 and 0.75 give "to ¾×". A single section shows its rate alone, and no
    // sections read as 1×. A cut with both halves at 1× is described but not marked.
    const auto speed = [](const M& m) { return Summary::speed(m); };
    const auto speedOn = [](const M& m) { return Summary::speedActive(m); };
    // An extend mode takes the place of the reverse text: ping-pong for 4.5 with reversed set
    // gives only "Ping-pong 4.5s". Reverse and freeze do combine, joined by a middle dot.
    const auto time = [](const M& m) { return Summary::time(m); };
    const auto timeOn = [](const M& m) { return Summary::timeActive(m); };
    // A punch of 1.001 counts as no punch, so it adds nothing to "270° · Flipped" and by itself
    // leaves the section empty and unmarked.
    const auto frame = [](const M& m) { return Summary::frame(m); };
    const auto frameOn = [](const M& m) { return Summary::frameActive(m); };
    const auto lens = [](const M& m) { return Summary::lens(m); };
    // Lens, color and light take their mark from the model's optional: it is empty when the values
    // amount to no change. A level of -0.02 is still "As shot", while 0.03 is already a change
    // even though it prints as +0.0°.
    const auto lensOn = [](const M& m) { return m.currentLens().has_value(); };
    // A tint of 0.4 is too small to count, but 0.6 marks the section and shows the untouched
    // warmth, 6500K. A sample marks it even at 6500. Warmth is cut to whole kelvins, not rounded:
    // 5600.9 gives 5600K.
    const auto color = [](const M& m) { return Summary::color(m); };
    const auto colorOn = [](const M& m) { return m.currentWhiteBalance().has_value(); };
    // At most two items are named, in a fixed order: with exposure, shadows and contrast set,
    // contrast is left out. Negative shadows count as no change, negative contrast does not.
    const auto light = [](const M& m) { return Summary::light(m); };
    const auto lightOn = [](const M& m) { return m.currentLight().has_value(); };
    const QList<Case> cases = {
        {"auto length", [](M& m) { m.mode = M::LengthMode::automatic(); }, length, lengthOn, "Auto", false},
        {"fixed 9", [](M& m) { m.mode = M::LengthMode::fixed(9); }, length, lengthOn, "9.0s", true},
        {"custom 7.5", [](M& m) { m.mode = M::LengthMode::custom(); m.customLength = 7.5; }, length, lengthOn, "7.5s", true},
        {"no sections", [](M& m) { m.sections.clear(); }, speed, speedOn, "1×", false},
        {"a cut without speed change", [](M& m) { m.sections = {{0, 1}, {2, 1}}; }, speed, speedOn, "2 sections, to 1×", false},
        {"three sections", [](M& m) { m.sections = {{0, 1}, {1, 4}, {2, 0.5}}; }, speed, speedOn, "3 sections, to 4×", true},
        {"two slow sections", [](M& m) { m.sections = {{0, 0.5}, {1, 0.75}}; }, speed, speedOn, "2 sections, to ¾×", true},
        {"one slow section", [](M& m) { m.sections = {{0, 0.5}}; }, speed, speedOn, "½×", true},
        {"ping-pong hides reverse",
         [](M& m) { m.extendMode = ClipExtendMode::pingPong; m.playsFor = 4.5; m.reversed = true; }, time, timeOn,
         "Ping-pong 4.5s", true},
        {"loop", [](M& m) { m.extendMode = ClipExtendMode::loop; m.playsFor = 6; }, time, timeOn, "Loop 6.0s", true},
        {"freeze", [](M& m) { m.freezeOn = true; m.freezeSeconds = 2; }, time, timeOn, "+2.0s freeze", true},
        {"reverse and freeze", [](M& m) { m.reversed = true; m.freezeOn = true; m.freezeSeconds = 2; }, time, timeOn,
         "Reversed · +2.0s freeze", true},
        {"plain time", [](M&) {}, time, timeOn, "", false},
        {"turned, flipped, punch at the edge", [](M& m) { m.quarterTurns = 3; m.mirrored = true; m.punch = 1.001; }, frame,
         frameOn, "270° · Flipped", true},
        {"only punch 1.001", [](M& m) { m.punch = 1.001; }, frame, frameOn, "", false},
        {"punch 1.25", [](M& m) { m.punch = 1.25; }, frame, frameOn, "1.25×", true},
        {"level in its dead zone", [](M& m) { m.lens.levelDegrees = -0.02; }, lens, lensOn, "As shot", false},
        {"level just out of it", [](M& m) { m.lens.levelDegrees = 0.03; }, lens, lensOn, "+0.0°", true},
        {"negative vignette removal", [](M& m) { m.lens.vignetteRemoval = -0.3; }, lens, lensOn, "As shot", false},
        {"every lens item",
         [](M& m) { m.lens = ClipLens{0, 0.2, -0.8, 0.1, 0.3}; }, lens, lensOn, "Keystone · -0.8° · Distortion · De-vignette", true},
        {"warmth 6500, small tint", [](M& m) { m.wbTint = 0.4; }, color, colorOn, "", false},
        {"warmth 6500, tint 0.6", [](M& m) { m.wbTint = 0.6; }, color, colorOn, "6500K", true},
        {"warmth 5600.9", [](M& m) { m.wbTemp = 5600.9; }, color, colorOn, "5600K", true},
        {"a sample at 6500", [](M& m) { m.wbSample = std::array<double, 3>{0.5, 0.5, 0.5}; }, color, colorOn, "6500K", true},
        {"only the first two light items",
         [](M& m) { m.light.exposureEV = 0.5; m.light.shadows = 0.4; m.light.contrast = 0.3; }, light, lightOn,
         "+0.50 EV · shadows 40%", true},
        {"negative shadows", [](M& m) { m.light.shadows = -0.2; }, light, lightOn, "", false},
        {"contrast and vibrance", [](M& m) { m.light.contrast = -0.3; m.light.vibrance = 0.2; }, light, lightOn,
         "contrast · vibrance", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Poses set only what they are about and lean on the defaults for the rest, so each row
        // needs its own bench; otherwise a frozen or reversed clip would carry into later rows.
        TrimFakes::Bench bench;
        c.pose(*bench.model);
        EXPECT_EQ(c.summary(*bench.model), c.text);
        EXPECT_EQ(c.active(*bench.model), c.marked);
    }
}

TEST(TrimToolSummaryTest, theToolsValueTextsAndNearestChoices)
{
    // 0.875 lies exactly halfway between the presets 0.75 and 1 and goes to the lower one, so a
    // tie must not round up.
    const QList<std::pair<double, double>> presets = {{2.5, 2}, {0.875, 0.75}, {0.3, 0.25}, {100, 120}, {1, 1}};
    for (const auto& [rate, shown] : presets)
        EXPECT_EQ(Summary::nearestRatePreset(rate), shown) << rate;
    // shutterChoice returns an index into shutterChoices, and the amount need not equal a choice's
    // own: 0.3 and 0.375 both land on the 90° entry, and 5 on "Extreme".
    const QList<std::pair<double, QString>> shutters = {
        {0, "Off"}, {0.3, "Subtle — 90°"}, {0.375, "Subtle — 90°"}, {1.5, "Heavy — 360°"}, {5, "Extreme"}};
    for (const auto& [amount, title] : shutters)
        EXPECT_EQ(Summary::shutterChoices()[Summary::shutterChoice(amount)].title, title) << amount;

    using V = Summary::LookValue;
    // The dash stands for no effect, which includes tiny values and a negative vignette. Keystone
    // rounds, so 0.006 (0.6 percent) becomes +1, whereas vignette truncates, so 0.257 becomes 25%.
    const QList<std::tuple<V, double, QString>> looks = {
        {V::keystone, 0.004, "—"}, {V::keystone, 0.006, "+1"}, {V::keystone, -0.3, "-30"},
        {V::level, 0.02, "—"}, {V::level, -1.24, "-1.2°"}, {V::vignette, 0.257, "25%"},
        {V::vignette, -0.5, "—"}, {V::exposure, 0.5, "+0.50"}, {V::lift, 0.005, "—"},
        {V::signedPercent, -0.4, "-40"},
    };
    for (const auto& [kind, value, text] : looks)
        EXPECT_EQ(Summary::lookValueText(kind, value), text) << value;
    EXPECT_EQ(Summary::warmthText(6501), "—");
    EXPECT_EQ(Summary::warmthText(5200.7), "5200K");
    // A tint of exactly 0.5 is still neutral, in line with the color section, where 0.6 is enough
    // to mark it.
    EXPECT_EQ(Summary::tintText(0.5), "—");
    EXPECT_EQ(Summary::tintText(-30), "-30");
    EXPECT_EQ(Summary::punchText(1.001), "Off");
    EXPECT_EQ(Summary::punchText(1.2), "1.20×");
}

TEST(TrimToolSummaryTest, frameRateNoteAndPassesLine)
{
    TrimFakes::Bench bench;
    TrimSheetModel& m = *bench.model;
    struct Fps {
        double fps;
        QList<SpeedSection> sections;
        QString note;
    };
    // Odd source rates are named by the nearest whole number: 59.94 as 60fps, 47.9 as 48fps. The
    // 60 and 120 notes appear without any speed sections, but the 48 note needs a slow one: rates
    // of 1 and 2 give no text.
    const QList<Fps> notes = {
        {59.94, {}, "60fps source — ½× is true slow motion, every frame real."},
        {119.88, {}, "120fps source — ½× is true slow motion, every frame real (down to ¼×)."},
        {47.9, {{0, 0.5}}, "48fps — slow motion repeats frames; 60fps footage slows smoothly."},
        {47.9, {{0, 1}, {1, 2}}, ""},
        {30, {}, ""},
    };
    for (const Fps& f : notes) {
        m.sourceFPS = f.fps;
        m.sections = f.sections;
        EXPECT_EQ(Summary::frameRateNote(m), f.note) << f.fps;
    }

    struct Passes {
        ClipExtendMode mode;
        double part;
        double playsFor;
        QString line;
        bool warning;
    };
    const QString once = "Plays-for ≈ the chosen part — it plays ONCE, nothing repeats yet. Shorten the trim or lengthen Plays-for.";
    // Passes are playsFor divided by part. 4.2 / 4 = 1.05 still counts as playing once and warns,
    // while 4.5 / 4 = 1.125 repeats and prints 1.1. A part of 0 must not divide by zero: one
    // second then gives 10.0 passes, as if the part were 0.1 s long.
    const QList<Passes> passes = {
        {ClipExtendMode::loop, 4, 4, once, true},
        {ClipExtendMode::loop, 4, 4.2, once, true},
        {ClipExtendMode::loop, 4, 4.5, "The chosen part repeats to fill this length. ≈ 1.1 passes.", false},
        {ClipExtendMode::pingPong, 2, 5, "Forward, then backward — no loop seam. ≈ 2.5 passes.", false},
        {ClipExtendMode::loop, 0, 1, "The chosen part repeats to fill this length. ≈ 10.0 passes.", false},
    };
    for (const Passes& p : passes) {
        m.extendMode = p.mode;
        m.mode = TrimSheetModel::LengthMode::fixed(p.part);
        m.playsFor = p.playsFor;
        // Reset for each row, so a true left by an earlier row cannot pass for this one's result.
        bool warning = false;
        EXPECT_EQ(Summary::passesLine(m, &warning), p.line) << p.playsFor;
        EXPECT_EQ(warning, p.warning) << p.playsFor;
    }
}
