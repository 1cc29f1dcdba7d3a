#include "Services/Composition/KenBurns/FrameDrawer.h"

#include "Platform/Fonts.h"
#include "Services/Composition/Job/StillPicture.h"
#include "support/CardPixels.h"
#include "support/CardSpecFixtures.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

using CardSpecFixtures::solidImage;

namespace {
namespace frameDrawerTest {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 255, 0);
const QColor kGrey(40, 40, 40);

KenBurnsVideoWriter look(int width, int height)
{
    KenBurnsVideoWriter writer;
    writer.renderSize = QSize(width, height);
    return writer;
}

RenderSegment still(const QImage& image, double duration, std::optional<CameraMove> move = std::nullopt)
{
    RenderSegment segment;
    segment.image = image;
    segment.duration = duration;
    segment.cameraMove = move;
    return segment;
}

RenderSegment solid(const QColor& colour, double duration)
{
    return still(solidImage(32, 18, colour), duration);
}

RenderSegment captioned(const QImage& overlay, double duration, const QString& key = QStringLiteral("caption"))
{
    RenderSegment segment = still(solidImage(16, 16, kGrey), duration);
    segment.overlay = overlay;
    segment.overlayKey = key;
    return segment;
}

QImage frameAt(const KenBurnsVideoWriter& writer, const RenderTimeline& timeline, double time)
{
    // What a reused buffer may hold: nothing of it must show through.
    QImage frame(writer.renderSize, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::magenta);
    FrameDrawer(writer, timeline).draw(time, frame);
    return frame;
}

QColor centre(const QImage& frame)
{
    return frame.pixelColor(frame.width() / 2, frame.height() / 2);
}

::testing::AssertionResult near(const QColor& actual, const QColor& expected, int tolerance = 3)
{
    if (std::abs(actual.red() - expected.red()) <= tolerance && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << actual.red() << "/" << actual.green() << "/" << actual.blue()
                                         << ", expected " << expected.red() << "/" << expected.green() << "/"
                                         << expected.blue();
}

// A 3:2 still in thirds: red, green, blue from left to right.
QImage thirds()
{
    QImage image(300, 200, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 100, 200, kRed);
    painter.fillRect(100, 0, 100, 200, kGreen);
    painter.fillRect(200, 0, 100, 200, kBlue);
    return image;
}

TEST(FrameDrawerTest, TransitionsBlendDipAndFlash)
{
    const KenBurnsVideoWriter writer = look(64, 36);
    struct Case {
        TransitionStyle style;
        double crossfade;
        double time;
        QColor expected;
    };
    const Case cases[] = {
        // Crossfade midpoint: the incoming blue at half opacity over the outgoing red.
        {TransitionStyle::crossfade, 1, 2.5, QColor(128, 0, 127)},
        {TransitionStyle::crossfade, 1, 1.0, kRed},
        // Dip to black: the outgoing picture is half gone a quarter in, nothing shows midway.
        {TransitionStyle::dipToBlack, 1, 2.25, QColor(128, 0, 0)},
        {TransitionStyle::dipToBlack, 1, 2.5, Qt::black},
        {TransitionStyle::dipToBlack, 1, 2.75, QColor(0, 0, 128)},
        // Flash: 0.9 white exactly on the cut, half that a half-width later, none far away.
        {TransitionStyle::flash, 0.2, 3.0, QColor(230, 230, 255)},
        {TransitionStyle::flash, 0.2, 3.1, QColor(115, 115, 255)},
        {TransitionStyle::flash, 0.2, 1.5, kRed},
        {TransitionStyle::cut, 1, 3.0, kBlue},
    };
    for (const Case& c : cases) {
        const RenderTimeline timeline({solid(kRed, 3), solid(kBlue, 3)}, c.crossfade, c.style);
        EXPECT_TRUE(near(centre(frameAt(writer, timeline, c.time)), c.expected))
            << "style " << int(c.style) << " at " << c.time;
    }
}

TEST(FrameDrawerTest, StillRectPlacesTheCameraWindowOverTheFrame)
{
    struct Case {
        QSizeF image;
        CameraKeyframe keyframe;
        QSizeF frame;
        QRectF expected;
    };
    const Case cases[] = {
        // Same aspect, zoom 1: the still fills the frame exactly.
        {{320, 180}, {}, {160, 90}, {0, 0, 160, 90}},
        // A 3:2 still in a 9:16 frame shows a full-height window, against either edge.
        {{300, 200}, {0, 0.5, 1}, {90, 160}, {0, 0, 240, 160}},
        {{300, 200}, {1, 0.5, 1}, {90, 160}, {-150, 0, 240, 160}},
        // A portrait still in a wide frame: a full-width window, top or bottom.
        {{200, 300}, {0.5, 0, 1}, {160, 90}, {0, 0, 160, 240}},
        {{200, 300}, {0.5, 1, 1}, {160, 90}, {0, -150, 160, 240}},
        // Zoom 2 halves the window about its place; below 1 counts as 1.
        {{320, 180}, {0.5, 0.5, 2}, {160, 90}, {-80, -45, 320, 180}},
        {{320, 180}, {0.5, 0.5, 0.5}, {160, 90}, {0, 0, 160, 90}},
    };
    for (const Case& c : cases) {
        const QRectF rect = FrameDrawer::stillRect(c.image, c.keyframe, c.frame);
        EXPECT_NEAR(rect.x(), c.expected.x(), 1e-9) << c.keyframe.cx << " " << c.keyframe.cy;
        EXPECT_NEAR(rect.y(), c.expected.y(), 1e-9) << c.keyframe.cx << " " << c.keyframe.cy;
        EXPECT_NEAR(rect.width(), c.expected.width(), 1e-9);
        EXPECT_NEAR(rect.height(), c.expected.height(), 1e-9);
    }
}

TEST(FrameDrawerTest, WideStillInTallFrameShowsTheEdgeItsMoveAsksFor)
{
    const KenBurnsVideoWriter writer = look(90, 160);
    // From the left edge to the right over the segment, linearly.
    const CameraMove move{{0, 0.5, 1}, {1, 0.5, 1}, MoveEasing::linear};
    const RenderTimeline timeline({still(thirds(), 2, move)}, 0, TransitionStyle::cut);

    // 112.5 of the still's 300 pixels are seen; its red first third fills the left 80 pixels.
    const QImage left = frameAt(writer, timeline, 0);
    EXPECT_EQ(CardPixels::colourBounds(left, kRed), QRect(0, 0, 80, 160));
    EXPECT_TRUE(CardPixels::colourBounds(left, Qt::magenta, 100).isEmpty());
    EXPECT_TRUE(near(left.pixelColor(87, 80), kGreen));

    // Halfway the window is centred: 93.75 to 206.25, so green from 5 to 85.
    const QImage middle = frameAt(writer, timeline, 1);
    EXPECT_TRUE(near(middle.pixelColor(2, 80), kRed));
    EXPECT_TRUE(near(middle.pixelColor(45, 80), kGreen));
    EXPECT_TRUE(near(middle.pixelColor(88, 80), kBlue));

    // Nearly at the end the window has reached the right edge.
    const QImage right = frameAt(writer, timeline, 1.9999);
    EXPECT_EQ(CardPixels::colourBounds(right, kBlue), QRect(10, 0, 80, 160));
}

TEST(FrameDrawerTest, FrameSourceIsCalledWithSegmentTimeAndFillsTheFrame)
{
    const KenBurnsVideoWriter writer = look(64, 36);
    std::vector<double> asked;
    RenderSegment animated = solid(kRed, 2);
    animated.frameSource = [&asked](double t) {
        asked.push_back(t);
        return t < 1 ? solidImage(16, 9, Qt::yellow) : QImage();
    };
    const RenderTimeline timeline({solid(kBlue, 1), animated}, 0, TransitionStyle::cut);

    // Stretched over the whole frame, in place of the segment's still.
    const QImage drawn = frameAt(writer, timeline, 1.25);
    EXPECT_EQ(CardPixels::colourBounds(drawn, Qt::yellow, 3), QRect(0, 0, 64, 36));
    // A source with nothing for a frame leaves the ground black; the still is not drawn instead.
    EXPECT_TRUE(near(centre(frameAt(writer, timeline, 2.5)), Qt::black));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_DOUBLE_EQ(asked[0], 0.25);
    EXPECT_DOUBLE_EQ(asked[1], 1.5);
}

// The colours of a frame as the encoder's conversion reads them: alpha is not read.
std::vector<QRgb> colours(const QImage& frame)
{
    std::vector<QRgb> values;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            values.push_back(reinterpret_cast<const QRgb*>(frame.constScanLine(y))[x] & 0x00ffffffu);
    return values;
}

TEST(FrameDrawerTest, ACardAloneIsTheFrameItsPictureWouldBeDrawnAs)
{
    const KenBurnsVideoWriter writer = look(64, 36);
    // Translucent in places, as a card's soft edges may be: over black it is its own colours.
    QImage card(writer.renderSize, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < card.height(); ++y)
        for (int x = 0; x < card.width(); ++x)
            card.setPixelColor(x, y, QColor(200, 4 * x, 6 * y, 255 - 7 * y));
    RenderSegment titled = solid(kRed, 2);
    titled.frameSource = [card](double t) { return t < 1.5 ? card : solidImage(16, 9, Qt::yellow); };
    const RenderTimeline timeline({titled, solid(kBlue, 1)}, 0.5, TransitionStyle::crossfade);
    const FrameDrawer drawer(writer, timeline);

    const QImage alone = drawer.cardAlone(0.5);
    ASSERT_FALSE(alone.isNull());
    EXPECT_EQ(colours(alone), colours(frameAt(writer, timeline, 0.5)));
    // A picture of another size is stretched when drawn, and a crossfade blends two: both are drawn.
    EXPECT_TRUE(drawer.cardAlone(1.55).isNull());
    EXPECT_TRUE(drawer.cardAlone(1.8).isNull());
    // So is a still, and a card with a caption over it.
    EXPECT_TRUE(drawer.cardAlone(2.2).isNull());
    KenBurnsVideoWriter captioned = writer;
    captioned.persistentCaption = solidImage(8, 4, kGreen);
    EXPECT_TRUE(FrameDrawer(captioned, timeline).cardAlone(0.5).isNull());
}

// A card blending with a still is laid over it on the planes when nothing of the card lets the
// still show through; a see-through card, and a card on its own, take their other roads.
TEST(FrameDrawerTest, AnOpaqueCardBlendingWithAStillIsMadeOnThePlanes)
{
    const KenBurnsVideoWriter writer = look(64, 36);
    const MediaCompositionPlanes planes(writer.renderSize);
    QImage seeThrough(writer.renderSize, QImage::Format_ARGB32_Premultiplied);
    seeThrough.fill(QColor(0, 0, 0, 0));
    seeThrough.setPixelColor(5, 5, kRed);
    for (const bool opaque : {true, false}) {
        SCOPED_TRACE(opaque);
        RenderSegment titled = solid(kRed, 2);
        const QImage card = opaque ? solidImage(64, 36, Qt::yellow) : seeThrough;
        titled.frameSource = [card](double) { return card; };
        RenderSegment decoded = solid(kBlue, 2);
        decoded.image = QImage();
        decoded.still = std::make_shared<const StillPicture>(solidImage(64, 36, kBlue).convertToFormat(QImage::Format_RGB32));
        const RenderTimeline timeline({titled, decoded}, 0.5, TransitionStyle::crossfade);
        const FrameDrawer drawer(writer, timeline);
        EXPECT_EQ(drawer.onPlanes(1.8, planes).has_value(), opaque);
        EXPECT_FALSE(drawer.onPlanes(0.5, planes));
        EXPECT_TRUE(drawer.onPlanes(2.2, planes));
    }
}

// What a frame holds until the encoder takes it sets how far ahead frames are made: a card
// blended into a still holds a canvas and the card's picture on its background beside its
// converted picture.
TEST(FrameDrawerTest, AFrameHoldsWhatItsRoadNeeds)
{
    const KenBurnsVideoWriter writer = look(64, 36);
    const qint64 pixels = 64 * 36;
    RenderSegment titled = solid(kRed, 2);
    titled.frameSource = [](double) { return solidImage(64, 36, Qt::yellow); };
    RenderSegment decoded = solid(kBlue, 2);
    decoded.image = QImage();
    decoded.still = std::make_shared<const StillPicture>(solidImage(64, 36, kBlue));
    const RenderTimeline timeline({titled, decoded, solid(kGreen, 1)}, 0.5, TransitionStyle::crossfade);
    const FrameDrawer drawer(writer, timeline);

    EXPECT_EQ(drawer.heldBytes(0.5), 2 * pixels * 4 + pixels * 3 / 2);  // the card alone, on its background
    EXPECT_EQ(drawer.heldBytes(1.8), 3 * pixels * 4 + pixels * 3 / 2);  // the card into the still
    EXPECT_EQ(drawer.heldBytes(2.2), pixels * 3 / 2);                   // the still, on its planes
    EXPECT_EQ(drawer.heldBytes(3.8), pixels * 4 + pixels * 3 / 2);      // a picture of the timeline's own
    KenBurnsVideoWriter captioned = writer;
    captioned.persistentCaption = solidImage(8, 4, kGreen);
    EXPECT_EQ(FrameDrawer(captioned, timeline).heldBytes(2.2), pixels * 4 + pixels * 3 / 2);
}

TEST(FrameDrawerTest, LetterboxBarsAreBlack)
{
    KenBurnsVideoWriter writer = look(160, 90);
    writer.letterboxAspect = 2.4;  // bars of (90 - 66.67) / 2 = 11.67 pixels
    const RenderTimeline timeline({solid(kRed, 2)}, 0, TransitionStyle::cut);
    const QImage frame = frameAt(writer, timeline, 1);
    EXPECT_EQ(CardPixels::colourBounds(frame, kRed, 3), QRect(0, 12, 160, 66));
    EXPECT_TRUE(near(frame.pixelColor(80, 0), Qt::black));
    EXPECT_TRUE(near(frame.pixelColor(80, 89), Qt::black));

    // A picture as wide as the frame, or a bar of a pixel or less, draws no bars.
    for (const double aspect : {16.0 / 9, 160.0 / 88}) {
        writer.letterboxAspect = aspect;
        EXPECT_EQ(CardPixels::colourBounds(frameAt(writer, timeline, 1), kRed, 3), QRect(0, 0, 160, 90)) << aspect;
    }
}

TEST(FrameDrawerTest, OverlayCaptionsSitWhereTheirStyleAndTheFrameSay)
{
    struct Case {
        CaptionStyle style;
        QSize frame;
        bool spoken;
        QRect expected;
    };
    // A 40 × 10 caption: lower thirds at 5 % (6 % portrait) from the left, bottoms at 7 % (25 %);
    // scene captions centred, bottoms at 12 % (30 %); spoken captions lift both by 7.5 %.
    const Case cases[] = {
        {CaptionStyle::lowerThird, {400, 200}, false, {20, 176, 40, 10}},
        {CaptionStyle::lowerThird, {400, 200}, true, {20, 161, 40, 10}},
        {CaptionStyle::lowerThird, {200, 400}, false, {12, 290, 40, 10}},
        {CaptionStyle::lowerThird, {200, 400}, true, {12, 260, 40, 10}},
        {CaptionStyle::sceneCaption, {400, 200}, false, {180, 166, 40, 10}},
        {CaptionStyle::sceneCaption, {400, 200}, true, {180, 151, 40, 10}},
        {CaptionStyle::sceneCaption, {200, 400}, false, {80, 270, 40, 10}},
        {CaptionStyle::sceneCaption, {200, 400}, true, {80, 240, 40, 10}},
    };
    const RenderTimeline timeline({captioned(solidImage(40, 10, kGreen), 2)}, 0, TransitionStyle::cut);
    for (const Case& c : cases) {
        KenBurnsVideoWriter writer = look(c.frame.width(), c.frame.height());
        writer.captionStyle = c.style;
        if (c.spoken)  // a spoken caption elsewhere in the film
            writer.spokenSpans = {RenderedTextSpan{solidImage(8, 8, kBlue), 5, 6}};
        EXPECT_EQ(CardPixels::colourBounds(frameAt(writer, timeline, 1), kGreen, 3), c.expected)
            << int(c.style) << " " << c.frame.width() << "x" << c.frame.height() << " spoken " << c.spoken;
    }
}

TEST(FrameDrawerTest, OverlayCaptionsFadeAndSceneCaptionsPop)
{
    struct Case {
        CaptionStyle style;
        double length;
        double time;
        double alpha;
    };
    // Scene captions fade over 0.15 s; lower thirds over 0.3 s, or half a shorter span.
    const Case cases[] = {
        {CaptionStyle::sceneCaption, 1, 0.075, 0.5}, {CaptionStyle::sceneCaption, 1, 0.5, 1},
        {CaptionStyle::sceneCaption, 1, 0.925, 0.5}, {CaptionStyle::lowerThird, 0.4, 0.1, 0.5},
        {CaptionStyle::lowerThird, 0.4, 0.2, 1},     {CaptionStyle::lowerThird, 0.4, 0.3, 0.5},
        {CaptionStyle::lowerThird, 2, 0.15, 0.5},
    };
    for (const Case& c : cases) {
        KenBurnsVideoWriter writer = look(400, 200);
        writer.captionStyle = c.style;
        const RenderTimeline timeline({captioned(solidImage(40, 10, kGreen), c.length), solid(kGrey, 1)}, 0,
                                      TransitionStyle::cut);
        const QRect caption = c.style == CaptionStyle::sceneCaption ? QRect(180, 166, 40, 10) : QRect(20, 176, 40, 10);
        const QColor expected(int(kGrey.red() * (1 - c.alpha)), int(std::lround(kGrey.green() + (255 - 40) * c.alpha)),
                              int(kGrey.blue() * (1 - c.alpha)));
        EXPECT_TRUE(near(frameAt(writer, timeline, c.time).pixelColor(caption.center()), expected, 4))
            << int(c.style) << " at " << c.time;
    }

    // The pop: smaller than its size as it appears, past it at 0.14 s, back to it from 0.3 s.
    KenBurnsVideoWriter writer = look(400, 200);
    writer.captionStyle = CaptionStyle::sceneCaption;
    const RenderTimeline timeline({captioned(solidImage(40, 10, kGreen), 2)}, 0, TransitionStyle::cut);
    const auto inkWidth = [&](double time) {
        return CardPixels::bounds(frameAt(writer, timeline, time), [](const QColor& pixel) {
                   return pixel.green() > pixel.red() + 20;
               }).width();
    };
    EXPECT_LT(inkWidth(0.07), 40);
    EXPECT_GT(inkWidth(0.14), 41);  // 42.4 wide
    EXPECT_EQ(inkWidth(0.5), 40);
}

TEST(FrameDrawerTest, KineticCaptionDrawsItsWordsInsteadOfTheComposedImage)
{
    KenBurnsVideoWriter writer = look(400, 200);
    KineticCaption kinetic;
    kinetic.size = QSizeF(40, 10);
    kinetic.composed = solidImage(80, 20, kRed);
    // The right half of the caption, 1 to 7 down from its top, coming in 0.2 s after it.
    kinetic.words = {KineticCaption::Word{solidImage(20, 6, kGreen), QRectF(20, 1, 20, 6), 0.2, false}};
    RenderSegment segment = captioned(kinetic.composed, 2);
    segment.overlayKinetic = kinetic;
    const RenderTimeline timeline({segment}, 0, TransitionStyle::cut);

    // Twice the kinetic size (an 80 × 20 caption whose top is at 200 - 14 - 20 = 166).
    const QImage settled = frameAt(writer, timeline, 1);
    EXPECT_EQ(CardPixels::colourBounds(settled, kGreen, 3), QRect(60, 168, 40, 12));
    EXPECT_TRUE(CardPixels::colourBounds(settled, kRed).isEmpty());

    const QImage early = frameAt(writer, timeline, 0.19);
    EXPECT_TRUE(CardPixels::colourBounds(early, kGreen).isEmpty());
    EXPECT_TRUE(CardPixels::colourBounds(early, kRed).isEmpty());
}

TEST(FrameDrawerTest, SpokenAndPersistentCaptionsTakeTheirPlaces)
{
    const RenderTimeline timeline({solid(kGrey, 2)}, 0, TransitionStyle::cut);
    struct Case {
        QSize frame;
        QRect spoken;
        QRect persistent;
    };
    // Spoken: centred, bottom at 4.5 % (23.5 % portrait). Persistent: 3 % of the short side in
    // from the bottom-right corner (bottom at 3.5 %), or from the top-left on portrait frames.
    const Case cases[] = {
        {{400, 200}, {180, 181, 40, 10}, {354, 183, 40, 10}},
        {{200, 400}, {80, 296, 40, 10}, {6, 6, 40, 10}},
    };
    for (const Case& c : cases) {
        KenBurnsVideoWriter writer = look(c.frame.width(), c.frame.height());
        writer.spokenSpans = {RenderedTextSpan{solidImage(40, 10, kGreen), 0.5, 1.5}};
        writer.persistentCaption = solidImage(40, 10, kBlue);
        const QImage frame = frameAt(writer, timeline, 1);
        EXPECT_EQ(CardPixels::colourBounds(frame, kGreen, 3), c.spoken) << c.frame.width();
        EXPECT_EQ(CardPixels::colourBounds(frame, kBlue, 3), c.persistent) << c.frame.width();
        // Spoken captions fade over 0.12 s, and are gone at their end.
        EXPECT_TRUE(near(frameAt(writer, timeline, 0.56).pixelColor(c.spoken.center()),
                         QColor(20, 40 + (255 - 40) / 2, 20), 4));
        EXPECT_TRUE(CardPixels::colourBounds(frameAt(writer, timeline, 1.5), kGreen, 3).isEmpty());
    }
}

TEST(FrameDrawerTest, GrainTileMovesByTheFrameIndexOffsets)
{
    // A grey frame overlaid with grey tiles 13 and 11 pixels larger than it, each with one white
    // mark: where the mark lands shows which tile was drawn and at which offsets.
    KenBurnsVideoWriter writer = look(64, 36);
    QList<QPoint> marks = {{20, 10}, {30, 25}};
    for (const QPoint& mark : marks) {
        QImage tile = solidImage(77, 47, QColor(128, 128, 128));
        tile.setPixelColor(mark, Qt::white);
        writer.grainTiles.append(tile);
    }
    writer.grainAlpha = 1;
    const RenderTimeline timeline({solid(QColor(128, 128, 128), 4)}, 0, TransitionStyle::cut);
    struct Case {
        int frameIndex;
        QPoint mark;
    };
    // Offsets (x, y) of frames 0…3 are (1, 7), (12, 0), (9, 4), (6, 8); the tile's bottom-left
    // corner is that far left of and below the frame's.
    const Case cases[] = {{0, {19, 6}}, {1, {18, 14}}, {2, {11, 3}}, {3, {24, 22}}};
    for (const Case& c : cases) {
        const QImage frame = frameAt(writer, timeline, c.frameIndex / 30.0);
        EXPECT_EQ(CardPixels::bounds(frame, [](const QColor& pixel) { return pixel.red() > 200; }),
                  QRect(c.mark, QSize(1, 1)))
            << "frame " << c.frameIndex;
    }

    writer.grainAlpha = 0.001;  // too faint to be drawn at all
    EXPECT_TRUE(near(centre(frameAt(writer, timeline, 0)), QColor(128, 128, 128), 0));
}

TEST(FrameDrawerTest, FloatingIntroFadesItsScrimAndBackdrop)
{
    struct Case {
        double hold;
        double local;
        QColor expected;
    };
    // A white shot under a scrim of 0.8 at peak: fades of 0.35 s in and 0.5 s out for a 3 s
    // hold, 0.3 s each for 0.9 s; nothing outside the hold.
    const Case cases[] = {
        {3, -0.01, Qt::white},
        {3, 0.175, QColor(153, 153, 153)},
        {3, 1.5, QColor(51, 51, 51)},
        {3, 2.75, QColor(153, 153, 153)},
        {3, 3.0, Qt::white},
        {0.9, 0.15, QColor(153, 153, 153)},
        {0.9, 0.75, QColor(153, 153, 153)},
    };
    const RenderTimeline timeline({solid(Qt::white, 6)}, 0, TransitionStyle::cut);
    for (const Case& c : cases) {
        KenBurnsVideoWriter writer = look(64, 36);
        writer.floatingIntro = BrandedCards::FloatingIntro{{}, CardEntrance::fade, c.hold, 0.8, 0, QImage()};
        writer.floatingIntroStart = 1;
        EXPECT_TRUE(near(centre(frameAt(writer, timeline, 1 + c.local)), c.expected))
            << "hold " << c.hold << " at " << c.local;
    }

    // The defocused sample is there at once and fades out with the text.
    KenBurnsVideoWriter writer = look(64, 36);
    writer.floatingIntro = BrandedCards::FloatingIntro{{}, CardEntrance::fade, 3, 0.8, 0, solidImage(8, 8, kRed)};
    EXPECT_TRUE(near(centre(frameAt(writer, timeline, 0.01)), QColor(249, 0, 0)));
    EXPECT_TRUE(near(centre(frameAt(writer, timeline, 2.75)), QColor(153, 77, 77)));
}

TEST(FrameDrawerTest, ConcurrentDrawsGiveTheSerialPixels)
{
    KenBurnsVideoWriter writer = look(192, 108);
    writer.captionStyle = CaptionStyle::sceneCaption;
    writer.grainTiles = {solidImage(200, 120, QColor(100, 100, 100)), solidImage(210, 110, QColor(160, 160, 160))};
    writer.grainAlpha = 0.3;
    writer.spokenSpans = {RenderedTextSpan{solidImage(50, 8, kGreen), 0.2, 1.2}};
    writer.persistentCaption = solidImage(30, 6, kBlue);
    BrandedCards::PlacedPiece piece;
    piece.line = TypesetLine::make(QStringLiteral("Just listed"), Fonts::system(18, QFont::Bold), Qt::white, 0);
    piece.x = 40;
    piece.y = 50;
    writer.floatingIntro = BrandedCards::FloatingIntro{{piece}, CardEntrance::cascade, 1.2, 0.4, 0, QImage()};
    writer.floatingIntroStart = 0.1;

    RenderSegment animated;
    animated.duration = 1;
    animated.frameSource = [](double t) { return solidImage(48, 27, QColor::fromHsvF(float(t), 1, 1)); };
    const CameraMove push{{0.2, 0.3, 1}, {0.8, 0.6, 1.4}, MoveEasing::smooth};
    const RenderTimeline timeline({captioned(solidImage(60, 12, kRed), 0.8), still(thirds(), 0.8, push), animated}, 0.3,
                                  TransitionStyle::crossfade);
    const FrameDrawer drawer(writer, timeline);

    constexpr int frames = 60;
    const auto blank = [&] { return QImage(writer.renderSize, QImage::Format_ARGB32_Premultiplied); };
    std::vector<QImage> serial(frames, blank());
    for (int i = 0; i < frames; ++i)
        drawer.draw(i / 30.0, serial[size_t(i)]);

    std::vector<QImage> parallel(frames, blank());
    std::vector<std::thread> workers;
    for (int lane = 0; lane < 4; ++lane)
        workers.emplace_back([&, lane] {
            for (int i = lane; i < frames; i += 4)
                drawer.draw(i / 30.0, parallel[size_t(i)]);
        });
    for (std::thread& worker : workers)
        worker.join();

    for (int i = 0; i < frames; ++i)
        EXPECT_EQ(parallel[size_t(i)], serial[size_t(i)]) << "frame " << i;
    // The intro's text is in the frames it covers, and gone after.
    const auto white = [](const QColor& pixel) { return std::min({pixel.red(), pixel.green(), pixel.blue()}) > 200; };
    EXPECT_FALSE(CardPixels::bounds(serial[15], white).isEmpty());
    EXPECT_TRUE(CardPixels::bounds(serial[45], white).isEmpty());
}

}  // namespace frameDrawerTest
}  // namespace
