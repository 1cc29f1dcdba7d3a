/*
 * Table-driven checks of how RenderJob::Photo reads its clip settings and is built from a listing
 * item, and of how a frame size is scaled. In the first two tests each row holds a setter that
 * changes one freshly made plain shot, after which the shot's own queries are compared with the
 * row. The conversion tests go the other way, from a ProjectPhoto through fromItem, and compare
 * the result with a shot or a move written out by hand. The cases share no state, so a row can be
 * added or moved without touching its neighbours.
 */
#include "Services/Composition/Job/RenderJob.h"

#include "Models/Listing/ProjectPhoto.h"
#include "Services/VideoGenerator/MotionPromptBuilder.h"
#include "support/PhotoFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Gives a video shot with an id, path, kind and prompt and nothing else set, so whatever a query
// reports afterwards comes from the one setting a case adds. The "plain" rows pin that starting
// point: no rule applies, and 4 seconds of window stay 4 seconds.
RenderJob::Photo plainShot()
{
    return RenderJob::Photo::make(QUuid::createUuid(), QStringLiteral("/media/a.mov"), MediaKind::video,
                                  QStringLiteral("prompt"));
}

// One shot setting with the answers expected from hasActiveSections, isTimeRemapped and
// hasClipEffects, in that order. The three are listed separately because they do not move
// together: a reversed clip is remapped without having sections.
struct RuleCase {
    const char* name;
    // Takes the shot by reference, since the change has to land on the shot the loop then queries.
    std::function<void(RenderJob::Photo&)> set;
    bool activeSections;
    bool timeRemapped;
    bool clipEffects;
};

}  // namespace

// The thresholds sit right at the edges, where an off-by-one comparison or a sign slip turns
// a plain clip into a baked one (or leaves a real correction out of the film).
TEST(RenderJobTest, shotRulesAtTheirThresholds)
{
    using P = RenderJob::Photo;
    // Rows come in pairs on either side of a limit. A section rate 0.0005 away from 1 counts as
    // normal speed and one 0.002 away does not; for a ramp, 0.0001 is ignored and 0.0002 counts.
    // White balance ignores 6501 but not 6501.5 or 6498.5, and needs all three neutrals before
    // they matter. Sign matters for some fields only: shadows at 0.3 are an effect and at -0.3 are
    // not, while exposure, contrast and vibrance count when negative.
    const QList<RuleCase> cases = {
        {"plain", [](P&) {}, false, false, false},
        {"section 1.0005", [](P& p) { p.clip.speedSections = QList<SpeedSection>{{0, 1.0005}}; }, false, false, false},
        {"section 1.002", [](P& p) { p.clip.speedSections = QList<SpeedSection>{{0, 1}, {2, 1.002}}; }, true, true, false},
        {"section 0.5", [](P& p) { p.clip.speedSections = QList<SpeedSection>{{1, 0.5}}; }, true, true, false},
        {"ramp rate 1.0001", [](P& p) { p.clip.speedRamp = SpeedRamp{1, 3, 1.0001, 0}; }, false, false, false},
        {"ramp start at end", [](P& p) { p.clip.speedRamp = SpeedRamp{3, 3, 2, 0}; }, false, false, false},
        {"ramp start after end", [](P& p) { p.clip.speedRamp = SpeedRamp{3, 1, 2, 0}; }, false, false, false},
        {"ramp 1.0002", [](P& p) { p.clip.speedRamp = SpeedRamp{1, 3, 1.0002, 0}; }, false, true, false},
        {"speed 1", [](P& p) { p.clip.playbackSpeed = 1; }, false, false, false},
        {"speed 0.5", [](P& p) { p.clip.playbackSpeed = 0.5; }, false, true, false},
        {"reversed", [](P& p) { p.clip.reversed = true; }, false, true, false},
        {"freeze -1", [](P& p) { p.clip.freezeSec = -1; }, false, false, false},
        {"freeze 0.01", [](P& p) { p.clip.freezeSec = 0.01; }, false, false, false},
        {"freeze 0.011", [](P& p) { p.clip.freezeSec = 0.011; }, false, true, false},
        {"wb 6501 tint 0.5 two neutrals",
         [](P& p) { p.clip.whiteBalance = WhiteBalance{0.9, 1.0, std::nullopt, 6501, 0.5}; }, false, false, false},
        {"wb 6501.5", [](P& p) { p.clip.whiteBalance = WhiteBalance{std::nullopt, std::nullopt, std::nullopt, 6501.5, 0}; },
         false, false, true},
        {"wb 6498.5", [](P& p) { p.clip.whiteBalance = WhiteBalance{std::nullopt, std::nullopt, std::nullopt, 6498.5, 0}; },
         false, false, true},
        {"wb tint -0.51", [](P& p) { p.clip.whiteBalance = WhiteBalance{std::nullopt, std::nullopt, std::nullopt, 6500, -0.51}; },
         false, false, true},
        {"wb three neutrals", [](P& p) { p.clip.whiteBalance = WhiteBalance{1, 1, 1, 6500, 0}; }, false, false, true},
        {"light shadows -0.3", [](P& p) { p.clip.light = ClipLight{0, -0.3, 0, 0, 0}; }, false, false, false},
        {"light highlights -0.3", [](P& p) { p.clip.light = ClipLight{0, 0, -0.3, 0, 0}; }, false, false, false},
        {"light shadows 0.3", [](P& p) { p.clip.light = ClipLight{0, 0.3, 0, 0, 0}; }, false, false, true},
        {"light exposure -0.3", [](P& p) { p.clip.light = ClipLight{-0.3, 0, 0, 0, 0}; }, false, false, true},
        {"light contrast -0.01", [](P& p) { p.clip.light = ClipLight{0, 0, 0, -0.01, 0}; }, false, false, true},
        {"light vibrance -0.01", [](P& p) { p.clip.light = ClipLight{0, 0, 0, 0, -0.01}; }, false, false, true},
        {"lens level 0.015", [](P& p) { p.clip.lens = ClipLens{0, 0, 0.015, 0, 0}; }, false, false, false},
        {"lens level 0.025", [](P& p) { p.clip.lens = ClipLens{0, 0, 0.025, 0, 0}; }, false, false, true},
        {"lens level -0.025", [](P& p) { p.clip.lens = ClipLens{0, 0, -0.025, 0, 0}; }, false, false, true},
        {"lens keystone -0.01", [](P& p) { p.clip.lens = ClipLens{-0.01, 0, 0, 0, 0}; }, false, false, true},
        {"lens barrel -0.01", [](P& p) { p.clip.lens = ClipLens{0, 0, 0, -0.01, 0}; }, false, false, true},
        {"lens vignette -0.3", [](P& p) { p.clip.lens = ClipLens{0, 0, 0, 0, -0.3}; }, false, false, false},
        {"blur alone", [](P& p) { p.clip.rampBlurAmount = 0.5; }, false, false, false},
        {"blur with slow section",
         [](P& p) {
             // Blur needs motion faster than normal to show. Here the only section runs at half
             // speed, so the clip is remapped but blur adds no effect.
             p.clip.rampBlurAmount = 0.5;
             p.clip.speedSections = QList<SpeedSection>{{0, 0.5}};
         },
         true, true, false},
        {"blur with fast section",
         [](P& p) {
             // The same blur over a section at 1.5 is an effect, which makes the section's rate,
             // not its mere presence, the deciding point.
             p.clip.rampBlurAmount = 0.5;
             p.clip.speedSections = QList<SpeedSection>{{0, 1.5}};
         },
         true, true, true},
        {"blur with ramp",
         [](P& p) {
             // A ramp up to rate 2 also wakes the blur, with no sections involved.
             p.clip.rampBlurAmount = 0.5;
             p.clip.speedRamp = SpeedRamp{1, 3, 2, 0};
         },
         false, true, true},
        {"blur 0.001 with ramp",
         [](P& p) {
             // An amount of 0.001 is treated as no blur, even over a ramp that would otherwise
             // bring it out.
             p.clip.rampBlurAmount = 0.001;
             p.clip.speedRamp = SpeedRamp{1, 3, 2, 0};
         },
         false, true, false},
    };
    for (const RuleCase& c : cases) {
        // A new shot for each row; reusing one would let an earlier row's sections or ramp leak
        // into later answers.
        RenderJob::Photo shot = plainShot();
        c.set(shot);
        EXPECT_EQ(shot.hasActiveSections(), c.activeSections) << c.name;
        // In the rows above, active sections always go with a remapped clip, but not the reverse:
        // ramps, constant speed, reversing and freezes remap without sections.
        EXPECT_EQ(shot.isTimeRemapped(), c.timeRemapped) << c.name;
        EXPECT_EQ(shot.hasClipEffects(), c.clipEffects) << c.name;
    }
}

// Pins how a window of source footage turns into seconds in the film: the window is divided by the
// rate that applies to it, then a positive freeze is added unscaled.
TEST(RenderJobTest, onScreenSeconds)
{
    using P = RenderJob::Photo;
    struct Case {
        const char* name;
        std::function<void(P&)> set;
        // Seconds of source handed to onScreenSeconds. It may be negative, in which case it counts
        // as zero.
        double window;
        double expected;
    };
    // The constant speed is limited to 0.25 through 4 before dividing, so 0.1 gives 4 / 0.25 = 16
    // and 8 gives 4 / 4 = 1. The ramp row runs one second at normal rate, two source seconds at
    // double rate and one more at normal rate: 1 + 2 / 2 + 1 = 3.
    const QList<Case> cases = {
        {"plain", [](P&) {}, 4, 4},
        {"speed 0.1 held at 0.25", [](P& p) { p.clip.playbackSpeed = 0.1; }, 4, 16},
        {"speed 8 held at 4", [](P& p) { p.clip.playbackSpeed = 8; }, 4, 1},
        {"speed 2 plus a freeze it does not scale",
         [](P& p) {
             // 4 / 2 + 1 = 3. Scaling the freeze along with the footage would give 2.5.
             p.clip.playbackSpeed = 2;
             p.clip.freezeSec = 1;
         },
         4, 3},
        {"negative freeze adds nothing", [](P& p) { p.clip.freezeSec = -1; }, 3, 3},
        {"negative window gives only the freeze", [](P& p) { p.clip.freezeSec = 0.5; }, -2, 0.5},
        {"inactive section ignored, speed still applies",
         [](P& p) {
             // A section this close to normal speed must not switch off the constant speed, or the
             // answer would be about 4 instead of 4 / 2 = 2.
             p.clip.speedSections = QList<SpeedSection>{{0, 1.0005}};
             p.clip.playbackSpeed = 2;
         },
         4, 2},
        {"ramp without eases", [](P& p) { p.clip.speedRamp = SpeedRamp{1, 3, 2, 0}; }, 4, 3},
        {"ramp at rate 1.0001 is no ramp", [](P& p) { p.clip.speedRamp = SpeedRamp{1, 3, 1.0001, 0}; }, 4, 4},
        {"double-speed section from before the in-point, plus freeze",
         [](P& p) {
             // The section begins at source second 0, before the in-point at 1, yet its rate holds
             // for the whole window: 4 / 2 + 0.5 = 2.5. Using the constant speed of 4 would give
             // 1.5, and looking only for sections that start inside the window would miss this
             // one.
             p.clip.trimStart = 1;
             p.clip.speedSections = QList<SpeedSection>{{0, 2}};
             p.clip.playbackSpeed = 4;  // sections win over the constant speed
             p.clip.freezeSec = 0.5;
         },
         4, 2.5},
        {"negative freeze adds nothing to sections either",
         [](P& p) {
             // The sections take their own path through the calculation, so the rule that a
             // negative freeze counts as zero is checked there too: 4 / 2 = 2, not 1.
             p.clip.speedSections = QList<SpeedSection>{{0, 2}};
             p.clip.freezeSec = -1;
         },
         4, 2},
    };
    for (const Case& c : cases) {
        RenderJob::Photo shot = plainShot();
        c.set(shot);
        EXPECT_NEAR(shot.onScreenSeconds(c.window), c.expected, 1e-9) << c.name;
    }
}

// A preview shows the clip as its item is set up, wants an AI clip of its own, and never
// shares its id with the item (a preview's cache and the film's must not collide).
TEST(RenderJobTest, singleShotConversionCopiesTheItemUnderAFreshID)
{
    // The fixture fills the item's fields with telling values, so a field that the conversion
    // forgets shows up as a difference from the expected shot.
    const ProjectPhoto item = PhotoFixtures::everyFieldSet();
    for (RenderFormat format : {RenderFormat::horizontal16x9, RenderFormat::vertical9x16, RenderFormat::ping9x16}) {
        // Only the overlay texts depend on the format here: the wide frame gets the longer title
        // and subtitle, and both 9:16 formats get the short ones.
        const bool horizontal = format == RenderFormat::horizontal16x9;
        const RenderJob::Photo shot = RenderJob::Photo::fromItem(item, format);
        // Converting the same item a second time shows that the id is made anew on each call and
        // not derived from the item.
        const RenderJob::Photo again = RenderJob::Photo::fromItem(item, format);
        EXPECT_NE(shot.id, item.id);
        EXPECT_NE(shot.id, again.id);
        EXPECT_FALSE(shot.id.isNull());

        // Borrows the random id of the converted shot, so that the whole-value comparison below
        // turns on the copied fields.
        RenderJob::Photo expected = RenderJob::Photo::make(
            shot.id, QStringLiteral("/listing/kitchen.mov"), MediaKind::video,
            MotionPromptBuilder::fullPrompt(MotionStyle::custom, QStringLiteral("Drift past the island"),
                                            QStringLiteral("kitchen.mov"), {LivingElement::fireplace, LivingElement::water}));
        expected.overlayText = horizontal ? QStringLiteral("Chef’s kitchen") : QStringLiteral("Kitchen");
        expected.overlaySubtitle = horizontal ? QStringLiteral("Quartz · Gas range") : QStringLiteral("Quartz");
        // This is 2^53 + 1, the first whole number a double cannot hold. A seed passed through a
        // double on the way would come out as 9007199254740992 and fail the comparison.
        expected.clip.seed = 9'007'199'254'740'993;
        expected.clip.verticalCropCenterX = 0.3;
        expected.clip.verticalCropEndX = 0.7;
        expected.clip.trimStart = 1.25;
        expected.clip.trimLength = 3.5;
        expected.cameraMove = CameraMove{{0.2, 0.4, 1.1}, {0.8, 0.6, 1.3}, MoveEasing::settle};  // the vertical move
        expected.useGenerator = true;
        expected.clip.speedRamp = SpeedRamp{2, 4, 2.5, 0.3};
        expected.clip.reversed = true;
        expected.clip.playbackSpeed = 1.5;
        expected.clip.freezeSec = 0.75;
        expected.clip.rotationQuarterTurns = 3;
        expected.clip.mirrored = true;
        expected.clip.extendMode = ClipExtendMode::pingPong;
        expected.clip.punchScale = 1.4;
        expected.clip.punchCenterX = 0.45;
        expected.clip.punchCenterY = 0.55;
        expected.clip.whiteBalance = WhiteBalance{0.9, 1.0, 1.1, 5200, -3};
        expected.clip.light = ClipLight{0.3, 0.2, 0.1, -0.15, 0.25};
        expected.clip.lens = ClipLens{0.05, -0.04, 1.5, 0.02, 0.3};
        expected.clip.rampBlurAmount = 0.6;
        expected.clip.speedSections = QList<SpeedSection>{{1.25, 1}, {2, 3}, {3.5, 0.5}};
        expected.aiGenerated = true;
        // Not the item's: parallax, pairing, b-roll move, own length and reframing stay at their defaults.
        EXPECT_EQ(shot, expected) << enumStored(format).toStdString();
    }
}

// The order of choice for a single shot's move: the item's vertical move first, then a pan made
// from the vertical crop, then none. The horizontal move is not used even for a horizontal frame.
TEST(RenderJobTest, singleShotMoveIsTheVerticalOneInEveryFormat)
{
    struct Case {
        const char* name;
        std::optional<CameraMove> verticalMove;
        std::optional<double> cropCenter;
        std::optional<double> cropEnd;
        std::optional<CameraMove> expected;
    };
    const CameraMove vertical{{0.1, 0.5, 1}, {0.9, 0.5, 1.2}, MoveEasing::pop};
    // A pan needs the crop's end. With the end at 0.8 and no centre, it starts from the middle at
    // 0.5; with a centre of 0.2 and no end, there is no move. Pans keep the vertical centre at 0.5
    // and the zoom at 1.
    const QList<Case> cases = {
        {"vertical move wins over a crop pan", vertical, 0.2, 0.8, vertical},
        {"crop pan", std::nullopt, 0.2, 0.8, CameraMove{{0.2, 0.5, 1}, {0.8, 0.5, 1}, MoveEasing::smooth}},
        {"crop pan from the middle", std::nullopt, std::nullopt, 0.8,
         CameraMove{{0.5, 0.5, 1}, {0.8, 0.5, 1}, MoveEasing::smooth}},
        {"crop centre alone is no move", std::nullopt, 0.2, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        ProjectPhoto item = ProjectPhoto::make(QStringLiteral("/media/room.jpg"), MediaKind::still);
        // Set on every item and asked for in the horizontal format below, so a conversion that
        // picked it would be caught in all four rows.
        item.horizontalMove = CameraMove{{0.5, 0.5, 1}, {0.5, 0.5, 1.3}, MoveEasing::linear};
        item.verticalMove = c.verticalMove;
        item.clip.verticalCropCenterX = c.cropCenter;
        item.clip.verticalCropEndX = c.cropEnd;
        const RenderJob::Photo shot = RenderJob::Photo::fromItem(item, RenderFormat::horizontal16x9);
        EXPECT_EQ(shot.cameraMove, c.expected) << c.name;
        EXPECT_FALSE(shot.aiGenerated) << c.name;
    }
}

// Scaled sides are cut down to even numbers and never fall below 2, but a scale of exactly 1
// returns the base untouched.
TEST(RenderJobTest, scaledSizes)
{
    struct Case {
        QSize base;
        double scale;
        QSize expected;
    };
    // 1350 * 0.5 = 675 becomes 674. 1081 stays odd at scale 1, while 3 at a scale just above 1
    // already becomes 2. A side of 1 at 0.001 would vanish and is held at 2.
    const QList<Case> cases = {
        {{1920, 1080}, 2, {3840, 2160}},   {{1080, 1920}, 2, {2160, 3840}}, {{1080, 1350}, 0.5, {540, 674}},
        {{1081, 1081}, 1, {1081, 1081}},   {{1080, 1080}, 1.5, {1620, 1620}}, {{1920, 1}, 0.001, {2, 2}},
        {{3, 3}, 1.0000001, {2, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RenderJob::scaledSize(c.base, c.scale), c.expected) << c.base.width() << "x" << c.base.height() << " * " << c.scale;
}
