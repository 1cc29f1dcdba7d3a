/*
 * Checks clip picture effects at two levels: which image steps ClipEffects::apply asks for, and
 * the rate, blur, sampling and motion figures behind such steps. The chain tests go through
 * looksRun, which hands apply a RecordingImageOps, so a case compares step names and numbers
 * instead of rendered pixels. The rate tests call the functions directly with hand-worked values,
 * and the sampling test paints single pixels into tiny images. The motion test needs real films,
 * so it encodes them into the fixture's folder first.
 */
#include "Services/Composition/MediaTools/ClipEffects.h"

#include "Platform/Media/MediaWriter.h"
#include "support/MediaFixtures.h"
#include "support/RecordingImageOps.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using ClipEffects::Motion;
using ClipEffects::Window;
using Step = RecordingImageOps::Step;

// A flat grey picture is enough because the chain tests look at step settings and image identity.
// The size does matter: centres, corners and blur lengths are derived from it.
QImage looksFrame(int width = 1920, int height = 1080)
{
    QImage frame(width, height, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::gray);
    return frame;
}

// The chain on `frame` with the recording backend; the steps it asked for.
struct LooksRun {
    QImage result;
    QList<Step> steps;
};

// A fresh recorder for each call keeps the steps of one case out of the next. `failing` names the
// steps that the recorder must report as not made, and `at` is the time for which the speed blur
// is worked out. With the default blur amount of 0, a colour or lens test gets no blur step.
LooksRun looksRun(const QImage& frame, const std::optional<WhiteBalance>& balance, const std::optional<ClipLight>& light,
                  const std::optional<ClipLens>& lens, double blurAmount = 0, const std::optional<SpeedRamp>& ramp = {},
                  const std::optional<QList<SpeedSection>>& sections = {}, const std::optional<Window>& window = {},
                  Motion motion = Motion::zoom(), const QSet<QString>& failing = {}, double at = 0)
{
    RecordingImageOps ops;
    ops.failing = failing;
    QImage result =
        ClipEffects::apply(frame, at, balance, light, lens, blurAmount, ramp, sections, window, motion, ops);
    return {result, ops.steps()};
}

void expectLooksValues(const Step& step, const QList<double>& values)
{
    // A fatal assertion leaves only this helper, not the test that called it. It still has to come
    // first, since the loop would otherwise index past the end of a shorter list.
    ASSERT_EQ(step.values.size(), values.size()) << step.name.toStdString();
    for (qsizetype i = 0; i < values.size(); ++i)
        EXPECT_NEAR(step.values[i], values[i], 1e-9) << step.name.toStdString() << " value " << i;
}

// The defaults of 6500 and 0 are the neutral warmth and tint, so a case that passes only the three
// components exercises the white point alone.
WhiteBalance looksBalance(std::optional<double> r, std::optional<double> g, std::optional<double> b,
                          double kelvin = 6500, double tint = 0)
{
    WhiteBalance balance;
    balance.neutralR = r;
    balance.neutralG = g;
    balance.neutralB = b;
    balance.tempKelvin = kelvin;
    balance.tint = tint;
    return balance;
}

}  // namespace

TEST(ClipEffectsChainTest, SettingsWithinTheirThresholdsAddNoStepAndReturnTheFrameItself)
{
    const QImage frame = looksFrame();
    struct Case {
        const char* name;
        std::optional<WhiteBalance> balance;
        std::optional<ClipLight> light;
        std::optional<ClipLens> lens;
    };
    // Each case sits on or just inside a limit. A warmth of 6501 is 1 away from neutral and adds
    // nothing, while 6501.5 in WhiteBalanceSteps does add a step. Shadows, highlights and vignette
    // removal count only when positive, so even -0.8 or -1 is ignored.
    const Case cases[] = {
        {"nothing given", {}, {}, {}},
        {"neutral values", WhiteBalance::neutral(), ClipLight::neutral(), ClipLens::neutral()},
        {"warmth and tint at their strict limits", looksBalance({}, {}, {}, 6501, 0.5), {}, {}},
        {"two neutral components only", looksBalance(0.4, 0.5, {}), {}, {}},
        {"negative shadows and highlights", {}, ClipLight{0.005, -0.3, -0.8, -0.005, 0.004}, {}},
        {"lens just inside", {}, {}, ClipLens{0.005, -0.005, 0.02, 0.005, 0.005}},
        {"negative vignette removal", {}, {}, ClipLens{0, 0, 0, 0, -1}},
    };
    for (const Case& c : cases) {
        const LooksRun run = looksRun(frame, c.balance, c.light, c.lens);
        EXPECT_TRUE(run.steps.isEmpty()) << c.name;
        // QImage gives a new cache key to a detached or changed copy, so equal keys show that the
        // very same image came back and no needless copy was made. Comparing pixels could not tell
        // the two apart.
        EXPECT_EQ(run.result.cacheKey(), frame.cacheKey()) << c.name;
    }
}

TEST(ClipEffectsChainTest, EveryStepRunsOnceInOrderWithItsSettings)
{
    // Every setting here is past its threshold, so a step missing from the list means the chain
    // dropped it. The time 4.0 is the middle of the fast section, which runs from 2 to the
    // window's end at 6.
    const ClipLens lens{0.5, 0, 10, 0.4, 1.5};
    const ClipLight light{0.7, 0.3, 0.5, -0.4, 0.2};
    const WhiteBalance balance = looksBalance(0.5, 0.4, 0.8, 5000, 10);
    const QList<SpeedSection> sections{{0, 1}, {2, 4}};
    const LooksRun run = looksRun(looksFrame(1920, 1080), balance, light, lens, 1, {}, sections, Window{0, 6},
                                  Motion::zoom(), {}, 4.0);

    QStringList names;
    for (const Step& step : run.steps)
        names.append(step.name);
    // The order is part of the result: lens geometry comes first, then colour and light, and the
    // speed blur works on the finished picture. Rotation and perspective are checked here by name
    // only; LensGeometry checks their numbers.
    EXPECT_EQ(names, (QStringList{"bump", "vignette", "rotateScale", "perspective", "whitePoint", "temperatureAndTint",
                                  "exposure", "highlightShadow", "colorControls", "vibrance", "zoomBlur"}));
    ASSERT_EQ(run.steps.size(), 11);
    // The radius is half the frame's diagonal, about 1101.5 / 2, and the strength is half the lens
    // setting: 0.4 gives 0.2.
    expectLooksValues(run.steps[0], {960, 540, 0.5 * std::hypot(1920.0, 1080.0), 0.2});
    expectLooksValues(run.steps[1], {-1, 2});  // vignette removal is held at 1
    // Each component is scaled to match green: 0.4 / 0.5 = 0.8 for red, 1 for green itself and 0.4
    // / 0.8 = 0.5 for blue.
    expectLooksValues(run.steps[4], {0.8, 1, 0.5});
    expectLooksValues(run.steps[5], {6500, 0, 5000, 10});
    expectLooksValues(run.steps[6], {0.7});
    // Shadows pass through unchanged, while highlights run downwards from 1: a setting of 0.5
    // gives 1 - 0.35 = 0.65.
    expectLooksValues(run.steps[7], {0.3, 1 - 0.7 * 0.5, 3});
    // Contrast is centred on 1 and a quarter as strong as its setting: 1 - 0.4 / 4 = 0.9.
    expectLooksValues(run.steps[8], {0.9, 1, 0});
    expectLooksValues(run.steps[9], {0.2});
    expectLooksValues(run.steps[10], {960, 540, 24});  // full speed in the middle of the 4x section
}

TEST(ClipEffectsChainTest, WhiteBalanceSteps)
{
    struct Case {
        const char* name;
        WhiteBalance balance;
        QList<Step> steps;
    };
    // The floor keeps a nearly black red sample from giving an enormous gain: 0.5 / 0.02 = 25,
    // where the raw 0.01 would give 50. A white point needs all three components, so the case
    // without green keeps only its warmth step.
    const Case cases[] = {
        {"red floored at 0.02", looksBalance(0.01, 0.5, 0.25), {{"whitePoint", {25, 1, 2}}}},
        {"two components: warmth only", looksBalance(0.3, {}, 0.3, 4000, 0),
         {{"temperatureAndTint", {6500, 0, 4000, 0}}}},
        {"just past the warmth limit", looksBalance({}, {}, {}, 6501.5, 0), {{"temperatureAndTint", {6500, 0, 6501.5, 0}}}},
        {"sample first, then warmth", looksBalance(0.5, 0.5, 0.5, 6500, -3),
         {{"whitePoint", {1, 1, 1}}, {"temperatureAndTint", {6500, 0, 6500, -3}}}},
    };
    for (const Case& c : cases) {
        const LooksRun run = looksRun(looksFrame(8, 8), c.balance, {}, {});
        EXPECT_EQ(run.steps, c.steps) << c.name;
    }
}

TEST(ClipEffectsChainTest, LensGeometry)
{
    const QImage square = looksFrame(100, 100);
    // A level of 45° on a square needs √2 to cover the frame; positive turns counter-clockwise.
    LooksRun run = looksRun(square, {}, {}, ClipLens{0, 0, 45, 0, 0});
    ASSERT_EQ(run.steps.size(), 1);
    // Turning a picture by an angle leaves empty corners unless it is also enlarged. For a square
    // the factor is cos 45° + sin 45° = √2.
    expectLooksValues(run.steps[0], {std::numbers::pi / 4, std::sqrt(2.0)});

    // Keystone corners (top left, top right, bottom right, bottom left) move outwards only.
    struct Case {
        const char* name;
        ClipLens lens;
        QList<double> corners;
    };
    // Corners are x, y pairs with y growing downwards. A setting of 0.5 moves two corners by 6
    // pixels on a side of 100, or 12 % of the side at full strength: the top left goes from (0, 0)
    // to (-6, 0) and the top right from (100, 0) to (106, 0).
    const Case cases[] = {
        {"positive vertical widens the top", ClipLens{0.5, 0, 0, 0, 0}, {-6, 0, 106, 0, 100, 100, 0, 100}},
        {"negative vertical widens the bottom", ClipLens{-0.5, 0, 0, 0, 0}, {0, 0, 100, 0, 106, 100, -6, 100}},
        {"positive horizontal lengthens the right", ClipLens{0, 0.5, 0, 0, 0}, {0, 0, 100, -6, 100, 106, 0, 100}},
        {"negative horizontal lengthens the left", ClipLens{0, -0.5, 0, 0, 0}, {0, -6, 100, 0, 100, 100, 0, 106}},
    };
    for (const Case& c : cases) {
        run = looksRun(square, {}, {}, c.lens);
        ASSERT_EQ(run.steps.size(), 1) << c.name;
        EXPECT_EQ(run.steps[0].name, "perspective") << c.name;
        expectLooksValues(run.steps[0], c.corners);
    }

    // A frame one pixel high gets no lens step, yet the rest of the chain still runs.
    run = looksRun(looksFrame(100, 1), {}, ClipLight{1, 0, 0, 0, 0}, ClipLens{0.5, 0.5, 5, 0.5, 0.5});
    EXPECT_EQ(run.steps, (QList<Step>{{"exposure", {1}}}));
}

TEST(ClipEffectsChainTest, AStepThatCannotBeMadeIsLeftOutAndTheChainGoesOn)
{
    const QImage frame = looksFrame(64, 1080);
    const QList<SpeedSection> sections{{0, 4}};
    // The recorder lists a step when it is asked for, even if it then fails. That is why exposure
    // and zoomBlur still appear in the list, and why colorControls between them proves the chain
    // went on after the first failure.
    LooksRun run = looksRun(frame, {}, ClipLight{1, 0, 0, 0.4, 0}, {}, 1, {}, sections, Window{0, 2}, Motion::zoom(),
                            {"exposure", "zoomBlur"}, 1);
    EXPECT_EQ((QStringList{run.steps[0].name, run.steps[1].name, run.steps[2].name}),
              (QStringList{"exposure", "colorControls", "zoomBlur"}));
    // The failed blur hands back the picture from before it.
    EXPECT_EQ(run.result.cacheKey(), frame.cacheKey());
}

TEST(ClipEffectsChainTest, SpeedBlurIsSizedForTheFrameAndItsMotion)
{
    // A section is a start time and a rate, and it lasts until the next one starts or the window
    // ends. These two play at normal speed from 0 to 2 and at 4x from 2 to 6.
    const QList<SpeedSection> sections{{0, 1}, {2, 4}};
    const Window window{0, 6};
    struct Case {
        const char* name;
        int height;
        double amount;
        Motion motion;
        std::optional<SpeedRamp> ramp;
        std::optional<QList<SpeedSection>> sections;
        double at;
        QList<Step> steps;
    };
    const double angle = 0.3;
    // Full blur is 24 pixels at 1080 lines and scales with height and amount, which is held at 2:
    // 24 * 540 / 1080 = 12, and 24 * 2 = 48. Four lines give 24 * 4 / 1080, about 0.09, too little
    // to draw. The blur follows how far the speed-up has progressed, not the rate itself, so the
    // 3x ramp also reaches 24.
    const Case cases[] = {
        {"1080 lines at full speed", 1080, 1, Motion::zoom(), {}, sections, 4, {{"zoomBlur", {8, 540, 24}}}},
        {"540 lines halves it", 540, 1, Motion::zoom(), {}, sections, 4, {{"zoomBlur", {8, 270, 12}}}},
        {"amount 5 blurs as 2", 1080, 5, Motion::zoom(), {}, sections, 4, {{"zoomBlur", {8, 540, 48}}}},
        {"directional is 1.6 times longer", 1080, 1, Motion::directional(angle), {}, sections, 4,
         {{"motionBlur", {1.6 * 24, angle}}}},
        {"at normal speed nothing", 1080, 1, Motion::zoom(), {}, sections, 1, {}},
        {"0.1 pixel or less adds no blur", 4, 1, Motion::zoom(), {}, sections, 4, {}},
        {"a ramp when no section is fast", 1080, 1, Motion::zoom(), SpeedRamp{1, 3, 3, 0},
         QList<SpeedSection>{{0, 1}}, 2, {{"zoomBlur", {8, 540, 24}}}},
    };
    for (const Case& c : cases) {
        const LooksRun run =
            looksRun(looksFrame(16, c.height), {}, {}, {}, c.amount, c.ramp, c.sections, window, c.motion, {}, c.at);
        EXPECT_EQ(run.steps, c.steps) << c.name;
    }
}

TEST(ClipEffectsRateTest, SectionShouldersEaseInsideTheFasterSection)
{
    const QList<SpeedSection> sections{{0, 1}, {2, 4}};
    const Window window{0, 6};
    // The shoulder is a quarter of this mean, (4 - 1) / ln(4 / 1), about 2.16. Halfway along it
    // the rate is midway between the neighbours, (1 + 4) / 2 = 2.5. At 1.5 the slower section is
    // still flat, so none of the easing spills into it.
    const double mean = 3 / std::log(4.0);  // the logarithmic mean of 4 and 1
    const double shoulder = 0.25 * mean;    // about 0.54 s
    EXPECT_DOUBLE_EQ(ClipEffects::localRate(2.0, {}, sections, window, 1), 1);
    EXPECT_NEAR(ClipEffects::localRate(2 + shoulder / 2, {}, sections, window, 1), 2.5, 1e-9);
    EXPECT_DOUBLE_EQ(ClipEffects::localRate(2 + shoulder + 0.01, {}, sections, window, 1), 4);
    EXPECT_DOUBLE_EQ(ClipEffects::localRate(1.5, {}, sections, window, 1), 1);
    // A shoulder scale below 1 counts as 1; the blur's shoulder is three times as long.
    EXPECT_NEAR(ClipEffects::localRate(2 + shoulder / 2, {}, sections, window, 0.2), 2.5, 1e-9);
    // The blur's shoulder is 0.75 * 2.16, about 1.62 s, so its midpoint gives half of 24. At 4 s
    // both ends of the section are far enough away for full blur. The next two lines cover an
    // amount and a speed-up too small to count.
    EXPECT_NEAR(ClipEffects::blurRadius(2 + 0.75 * mean / 2, sections, 0, 6, 1), 12, 1e-9);
    EXPECT_NEAR(ClipEffects::blurRadius(4, sections, 0, 6, 1), 24, 1e-9);
    EXPECT_DOUBLE_EQ(ClipEffects::blurRadius(4, sections, 0, 6, 0.001), 0);
    EXPECT_DOUBLE_EQ(ClipEffects::blurRadius(4, QList<SpeedSection>{{0, 1.001}}, 0, 6, 1), 0);

    // Rates within 0.0001 of each other have no shoulder.
    const QList<SpeedSection> close{{0, 2}, {3, 2.00005}};
    EXPECT_DOUBLE_EQ(ClipEffects::localRate(3.0, {}, close, window, 1), 2.00005);
    // Without a window the sections are not used; with nothing fast the ramp decides.
    EXPECT_DOUBLE_EQ(ClipEffects::localRate(4, {}, sections, {}, 1), 1);
}

TEST(ClipEffectsRateTest, RampEdges)
{
    // A ramp is start, end, rate and easing. With no easing both ends belong to it, so exactly 1.0
    // and 3.0 run at 4x, while 0.01 s outside either end the rate is 1 again.
    const SpeedRamp abrupt{1, 3, 4, 0};
    EXPECT_DOUBLE_EQ(ClipEffects::localRate(0.99, abrupt, {}, {}, 1), 1);
    EXPECT_DOUBLE_EQ(ClipEffects::localRate(1.0, abrupt, {}, {}, 1), 4);
    EXPECT_DOUBLE_EQ(ClipEffects::localRate(3.0, abrupt, {}, {}, 1), 4);
    EXPECT_DOUBLE_EQ(ClipEffects::localRate(3.01, abrupt, {}, {}, 1), 1);
    EXPECT_DOUBLE_EQ(ClipEffects::blurRadius(1.0, abrupt, 1), 24);
    EXPECT_DOUBLE_EQ(ClipEffects::blurRadius(0.99, abrupt, 1), 0);

    // Easing longer than a quarter of the ramp: the shoulders meet in its middle.
    const SpeedRamp eased{0, 4, 3, 2};
    EXPECT_DOUBLE_EQ(ClipEffects::localRate(2, eased, {}, {}, 1), 3);
    EXPECT_DOUBLE_EQ(ClipEffects::localRate(1, eased, {}, {}, 1), 2);
    EXPECT_DOUBLE_EQ(ClipEffects::localRate(3, eased, {}, {}, 1), 2);
    EXPECT_DOUBLE_EQ(ClipEffects::blurRadius(1, eased, 1), 12);
    // A ramp that does not speed up is no ramp.
    EXPECT_DOUBLE_EQ(ClipEffects::localRate(2, SpeedRamp{0, 4, 1.00005, 0}, {}, {}, 1), 1);
}

TEST(ClipEffectsRateTest, ShutterSamples)
{
    struct Case {
        double shutter, rate, fps;
        int cap, expected;
    };
    // The counts fit shutter * rate * fps / 30, held at the cap: 0.5 * 8 gives 4 at 30 frames a
    // second and 8 at 60. An open shutter on a sped-up clip gets at least 2 samples, as 0.01 * 1.5
    // shows, unless the cap is 1. A closed shutter, a rate barely above 1 or a frame rate of 0
    // gives 1.
    const Case cases[] = {
        {1, 4, 30, 8, 4},   {1, 1.0005, 30, 8, 1}, {1, 4, 30, 1, 1},  {1, 100, 30, 8, 8},
        {0.5, 8, 30, 15, 4}, {0.5, 8, 60, 15, 8},  {0, 8, 30, 15, 1}, {0.01, 1.5, 30, 15, 2},
        {1, 4, 0, 8, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClipEffects::shutterSamples(c.shutter, c.rate, c.fps, c.cap), c.expected)
            << c.shutter << " " << c.rate << " " << c.fps << " " << c.cap;
}

TEST(ClipEffectsSampleTest, FiveByFiveBlockHeldInsideTheImage)
{
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    image.setPixel(0, 0, qRgb(255, 0, 0));    // inside the top-left block only
    image.setPixel(9, 9, qRgb(0, 0, 255));    // inside the bottom-right block only
    image.setPixel(5, 5, qRgb(0, 255, 0));    // in neither
    // Positions run from 0 to 1 across the image. A block centred on the corner would hang
    // outside, so it is shifted to columns and rows 0 to 4, where one red pixel of 25 gives 1 /
    // 25.
    auto colour = ClipEffects::sampleColor(image, QPointF(0, 0));
    ASSERT_TRUE(colour);
    EXPECT_NEAR((*colour)[0], 1 / 25.0, 1e-9);
    EXPECT_EQ((*colour)[1], 0);
    colour = ClipEffects::sampleColor(image, QPointF(1, 1));
    ASSERT_TRUE(colour);
    EXPECT_NEAR((*colour)[2], 1 / 25.0, 1e-9);
    EXPECT_EQ((*colour)[0], 0);

    // Three pixels wide: the block reaches outside, and the outside counts as black.
    QImage narrow(3, 5, QImage::Format_RGB32);
    narrow.fill(Qt::white);
    colour = ClipEffects::sampleColor(narrow, QPointF(0.5, 0.5));
    ASSERT_TRUE(colour);
    // The sum is divided by 25 however many pixels exist: 3 * 5 white ones give 15 / 25.
    EXPECT_NEAR((*colour)[1], 15 / 25.0, 1e-9);

    // With no image or no usable position there is no colour at all, which differs from returning
    // black.
    EXPECT_FALSE(ClipEffects::sampleColor(QImage(), QPointF(0.5, 0.5)));
    EXPECT_FALSE(ClipEffects::sampleColor(image, QPointF(std::nan(""), 0.5)));
}

class ClipEffectsMotionTest : public MediaFixtures::ClipFolderTest {
protected:
    // 25 frames a second over a textured picture; each frame the view moves `step` pixels right.
    QString panClip(const QString& name, int step)
    {
        // The width stays a multiple of 8, so the blocks below fill it exactly and setPixel never
        // leaves the image. It also covers the last view: with a step of 5 that ends at 9 * 5 +
        // 320 = 365 of 680.
        QImage texture(480 + 40 * std::max(step, 1), 240, QImage::Format_RGB32);
        // A fixed seed gives the same texture on every run, so the measured motion does not vary
        // with the random pattern.
        QRandomGenerator random(7);
        for (int y = 0; y < texture.height(); y += 8)
            for (int x = 0; x < texture.width(); x += 8) {
                const int g = int(random.bounded(256));
                for (int dy = 0; dy < 8; ++dy)
                    for (int dx = 0; dx < 8; ++dx)
                        texture.setPixel(x + dx, y + dy, qRgb(g, g, g));
            }
        MediaWriterSettings settings;
        settings.videoSize = QSize(320, 240);
        settings.frameRate = 25;
        auto writer = MediaWriter::create(path(name), settings);
        if (!writer)
            return {};
        for (int i = 0; i < 10; ++i)
            if (!(*writer)->addFrame(texture.copy(i * step, 0, 320, 240)))
                return {};
        // The path is handed out only once the film is finished; an empty string tells the test
        // that the fixture failed.
        return (*writer)->finish() ? path(name) : QString();
    }
};

TEST_F(ClipEffectsMotionTest, PanIsDirectionalStillAndUnreadableAreZoom)
{
    const QString pan = panClip("pan.mp4", 5);
    ASSERT_FALSE(pan.isEmpty());
    const Motion motion = ClipEffects::dominantMotion(pan, 0);
    ASSERT_EQ(motion.kind, Motion::Kind::directional);
    // The view moves right, so the picture slides left: a horizontal blur either way.
    EXPECT_NEAR(std::abs(std::cos(motion.angle)), 1, 0.05);

    const QString still = panClip("still.mp4", 0);
    ASSERT_FALSE(still.isEmpty());
    EXPECT_EQ(ClipEffects::dominantMotion(still, 0), Motion::zoom());
    EXPECT_EQ(ClipEffects::dominantMotion(path("missing.mp4"), 0), Motion::zoom());
    // Zoom has no direction, so a leftover angle must not make two zooms unequal; for directional
    // motion the angle does count.
    EXPECT_EQ(Motion::zoom(), (Motion{Motion::Kind::zoom, 2}));
    EXPECT_NE(Motion::directional(0.1), Motion::directional(0.2));
}
