/*
 * Checks when, where and how captions, spoken phrases, the floating intro and the disclosure seal
 * appear over a film. Each test lays out clips with laidOutClips(), describes the extras in an
 * OverlayMaterial and passes both through overlays(), which takes the film's length from the last
 * placed clip. The resulting layer tree is then read in two ways: by the timing of an animation
 * found by its key, and by the state a layer has at a given second. Layer order matters
 * throughout, since the tests pick layers by index, and the last test draws a tree into an image
 * to check the outcome in pixels.
 */
#include "Services/Composition/Compositor/CompositorOverlays.h"

#include "Services/Composition/Cards/DisclosureBadge.h"

#include "Platform/Fonts.h"

#include "support/PlacedClipFixtures.h"

#include <gtest/gtest.h>

namespace {

// Small frames with round sides keep the expected positions readable: 1% of the landscape height
// is one pixel, and of the portrait height two.
constexpr QSize landscape(200, 100);
constexpr QSize portrait(100, 200);

QImage solidImage(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// The overlay measures 40 × 10, which the position and drawing tests rely on. Clips next to each
// other share a caption only if both carry the same key; an empty optional never joins them.
ClipSource captioned(std::optional<QString> key, QColor colour = Qt::red)
{
    ClipSource clip;
    clip.path = QStringLiteral("clip.mp4");
    clip.overlay = solidImage({40, 10}, colour);
    clip.overlayKey = std::move(key);
    return clip;
}

ClipSource plain()
{
    ClipSource clip;
    clip.path = QStringLiteral("clip.mp4");
    return clip;
}

// Clips overlap during transitions, so the film's length is the end of the last clip and not the
// sum of the lengths.
double totalOf(const QList<PlacedClip>& placed)
{
    return placed.isEmpty() ? 0 : placed.last().timeRange.endSeconds();
}

double opacityAt(const Layer& layer, double seconds)
{
    return layer.stateAt(seconds).opacity;
}

// The reference points into the layer, so the layer must outlive it. A missing key is reported as
// a failure but doesn't stop the test; the static empty animation gives the caller something valid
// to read.
const LayerAnimation& animation(const Layer& layer, const char* key)
{
    const LayerAnimation* found = layer.animations.find(QString::fromLatin1(key));
    if (!found)
        ADD_FAILURE() << "no animation " << key;
    static const LayerAnimation none;
    return found ? *found : none;
}

// Here y is the baseline's height above the bottom of the frame, so the default 40 falls on row 60
// of a landscape image.
BrandedCards::PlacedPiece piece(const QString& text, BrandedCards::TypeRole role, int index, double x = 20,
                                double y = 40)
{
    BrandedCards::PlacedPiece placed;
    placed.line = TypesetLine::make(text, Fonts::system(16, QFont::Bold), Qt::white, 0);
    placed.x = x;
    placed.y = y;
    placed.role = role;
    placed.index = index;
    return placed;
}

// With no pieces and no blurred sample this yields a single layer, the scrim, which comes before
// the pieces in the tree.
OverlayMaterial introMaterial(CardEntrance entrance, QList<BrandedCards::PlacedPiece> pieces, int clipIndex,
                              double hold = 3)
{
    BrandedCards::FloatingIntro intro;
    intro.pieces = std::move(pieces);
    intro.entrance = entrance;
    intro.hold = hold;
    intro.scrimAlpha = 0.4;
    intro.clipIndex = clipIndex;
    OverlayMaterial material;
    material.introOverlay = intro;
    return material;
}

std::optional<LayerTree> overlays(const QList<ClipSource>& clips, const QList<PlacedClip>& placed, double fade,
                                  const OverlayMaterial& material, QSize size = landscape)
{
    return CompositorOverlays::overlayTool(clips, placed, fade, material, totalOf(placed), size);
}

TEST(CompositorOverlaysTest, nothingToDrawGivesNoLayerPassAndADisclaimerAloneGivesOnlyTheSeal)
{
    const QList<PlacedClip> placed = laidOutClips({3, 3}, 0.5);
    const QList<ClipSource> clips{plain(), plain()};
    // A missing text and one of nothing but white space count alike as no disclaimer.
    for (const std::optional<QString>& text : {std::optional<QString>(), std::optional<QString>(" \n\t ")}) {
        OverlayMaterial material;
        material.disclaimerText = text;
        EXPECT_EQ(overlays(clips, placed, 0.5, material), std::nullopt);
    }

    OverlayMaterial material;
    material.disclaimerText = QStringLiteral("Made with AI");
    material.showsAIMedia = true;
    const std::optional<LayerTree> tree = overlays(clips, placed, 0.5, material);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->size(), landscape);
    EXPECT_EQ(tree->layers(), DisclosureBadge::makeLayers("Made with AI", landscape, totalOf(placed),
                                                          DisclosureProminence::standard, false));
}

TEST(CompositorOverlaysTest, neighboursWithOneKeyShareOneCaptionThatHasFadedOutWhenTheirRunsOutgoingTransitionBegins)
{
    // Each start is the previous end less one fade, as the transition overlaps both clips.
    const double fade = 0.5;
    const QList<PlacedClip> placed = laidOutClips({4, 4, 4}, fade);  // 0–4, 3.5–7.5, 7–11
    const QList<ClipSource> clips{captioned("A"), captioned("A", Qt::green), captioned("B", Qt::blue)};
    const std::optional<LayerTree> tree = overlays(clips, placed, fade, {});
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->layers().size(), 2);

    const Layer& first = tree->layers()[0];
    EXPECT_EQ(first.contents, clips[0].overlay);  // the run shows its first clip's image
    EXPECT_DOUBLE_EQ(opacityAt(first, 0.5), 0);   // in once the incoming transition is over
    EXPECT_DOUBLE_EQ(opacityAt(first, 0.8), 1);
    EXPECT_DOUBLE_EQ(opacityAt(first, 6.7), 1);   // held through the second A clip
    EXPECT_NEAR(opacityAt(first, 6.85), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(opacityAt(first, 7.0), 0);   // out as the second A clip's transition begins

    const Layer& second = tree->layers()[1];
    EXPECT_EQ(second.contents, clips[2].overlay);
    EXPECT_DOUBLE_EQ(animation(second, "overlay-in").beginTime, 7.5);
    // The last clip has no transition after it, yet its caption still leaves one fade before the
    // film ends: 11 - 0.5 = 10.5.
    EXPECT_DOUBLE_EQ(animation(second, "overlay-out").endTime(), 10.5);  // the film's end less one fade

    // Without a key a caption holds its own clip only.
    const std::optional<LayerTree> unkeyed = overlays({captioned({}), captioned({}), plain()}, placed, fade, {});
    // Two captions without a key stay apart even though they are neighbours with equal images.
    ASSERT_TRUE(unkeyed);
    EXPECT_EQ(unkeyed->layers().size(), 2);
}

TEST(CompositorOverlaysTest, aCaptionOnAShortClipHoldsThreeSecondsUnlessTheLastClipComesSooner)
{
    struct Case {
        QList<double> lengths;
        double fadedOutAt;
    };
    const double fade = 0.5;
    // The start of the last clip limits only the 3-second minimum, not a run's own end. In the
    // third case the last clip starts at 5.5, and the caption still lasts until 5.5 rather than 5,
    // because its own clip holds it until then.
    const Case cases[] = {
        // The last clip starts at 5.5: the 3-second minimum from the fade-in at 0.5 rules.
        {{1, 3, 3.5, 4.5}, 3.5},
        // The last clip starts at 2.5: out by its start less one fade.
        {{1, 2.5, 4}, 2.0},
        // A long run ends after the minimum: out by its outgoing transition.
        {{6, 4}, 5.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fadedOutAt);
        const QList<PlacedClip> placed = laidOutClips(c.lengths, fade);
        QList<ClipSource> clips(c.lengths.size(), plain());
        clips[0] = captioned("A");
        const std::optional<LayerTree> tree = overlays(clips, placed, fade, {});
        ASSERT_TRUE(tree);
        ASSERT_EQ(tree->layers().size(), 1);
        // The end is checked both on the animation and through the layer's state, so a caption
        // that ends on time but stays visible, or vanishes early, is caught too.
        EXPECT_NEAR(animation(tree->layers()[0], "overlay-out").endTime(), c.fadedOutAt, 1e-9);
        EXPECT_GT(opacityAt(tree->layers()[0], c.fadedOutAt - 0.01), 0);
        EXPECT_DOUBLE_EQ(opacityAt(tree->layers()[0], c.fadedOutAt), 0);
    }
}

TEST(CompositorOverlaysTest, aFadeOutNeverStartsBeforeItsFadeInHasEnded)
{
    // Captions on clips of 0.6 s with fades of 0.2 s: the next caption, less one fade, comes
    // 0.2 s after this one begins to fade in.
    const double fade = 0.2;
    const QList<PlacedClip> placed = laidOutClips({0.6, 0.6, 2}, fade);
    const QList<ClipSource> clips{captioned("A"), captioned("B"), plain()};
    // The styles fade in at different speeds, 0.3 s for a lower third and 0.16 s for a scene
    // caption, so the fade-out has to follow the actual end of each fade-in.
    for (CaptionStyle style : {CaptionStyle::lowerThird, CaptionStyle::sceneCaption}) {
        SCOPED_TRACE(int(style));
        OverlayMaterial material;
        material.captionStyle = style;
        const std::optional<LayerTree> tree = overlays(clips, placed, fade, material);
        ASSERT_TRUE(tree);
        const Layer& caption = tree->layers()[0];
        const LayerAnimation& in = animation(caption, "overlay-in");
        // For the lower third the fade-in runs from 0.2 to 0.5, past the moment at which the next
        // caption would have this one gone. The fade-out waits for 0.5 instead of starting
        // earlier.
        EXPECT_DOUBLE_EQ(animation(caption, "overlay-out").beginTime, in.endTime());
        EXPECT_DOUBLE_EQ(opacityAt(caption, in.endTime()), 1);
        // Rising all the way: never cut short by the fade-out.
        EXPECT_LT(opacityAt(caption, in.beginTime + 0.05), opacityAt(caption, in.beginTime + 0.1));
    }

    // A spoken phrase shorter than its two fades shows nothing before it starts.
    OverlayMaterial material;
    // Each spoken fade takes 0.12 s. Counted back from 1.1 the fade-out would begin at 0.98,
    // before the phrase itself; it is moved to 1.12, where the fade-in ends, and so the phrase is
    // gone by 1.24.
    material.spokenSpans = {{solidImage({50, 8}, Qt::white), 1.0, 1.1}};
    const std::optional<LayerTree> tree = overlays({plain()}, laidOutClips({3}, 0), 0, material);
    ASSERT_TRUE(tree);
    EXPECT_DOUBLE_EQ(opacityAt(tree->layers()[0], 0.99), 0);
    EXPECT_DOUBLE_EQ(opacityAt(tree->layers()[0], 1.12), 1);
    EXPECT_DOUBLE_EQ(opacityAt(tree->layers()[0], 1.25), 0);
}

TEST(CompositorOverlaysTest, captionsSitByStyleAndOrientationAndRiseOverSpokenPhrases)
{
    struct Case {
        CaptionStyle style;
        QSize size;
        bool spoken;
        QPointF origin;
    };
    // Origins are the lower left corner, measured from the bottom of the frame. A lower third
    // keeps a margin at the left, while a scene caption is centred: (200 - 40) / 2 = 80. Spoken
    // phrases lift either style by 7.5% of the height, which is 7.5 in landscape and 15 in
    // portrait.
    const Case cases[] = {
        {CaptionStyle::lowerThird, landscape, false, {10, 7}},
        {CaptionStyle::lowerThird, landscape, true, {10, 14.5}},
        {CaptionStyle::lowerThird, portrait, false, {6, 50}},
        {CaptionStyle::lowerThird, portrait, true, {6, 65}},
        {CaptionStyle::sceneCaption, landscape, false, {80, 12}},
        {CaptionStyle::sceneCaption, landscape, true, {80, 19.5}},
        {CaptionStyle::sceneCaption, portrait, false, {30, 60}},
        {CaptionStyle::sceneCaption, portrait, true, {30, 75}},
        {CaptionStyle::lowerThird, QSize(100, 100), false, {5, 7}},  // a square frame is landscape
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.style) << " " << c.size.width() << "x" << c.size.height() << " "
                                        << c.spoken);
        OverlayMaterial material;
        material.captionStyle = c.style;
        // The phrase runs from 5 to 6 s, after the 4 s clip has ended. A caption is lifted as soon
        // as the film has any phrase, whether or not the two are on screen together.
        if (c.spoken)
            material.spokenSpans = {{solidImage({50, 8}, Qt::white), 5, 6}};
        const std::optional<LayerTree> tree = overlays({captioned("A")}, laidOutClips({4}, 0), 0, material, c.size);
        ASSERT_TRUE(tree);
        ASSERT_FALSE(tree->layers().isEmpty());
        // The caption comes before the spoken phrase in the tree, so index 0 is the caption in
        // every case.
        EXPECT_EQ(tree->layers()[0].frame, QRectF(c.origin, QSizeF(40, 10)));
    }
}

TEST(CompositorOverlaysTest, sceneCaptionsPopWhileLowerThirdsOnlyFade)
{
    const QList<PlacedClip> placed = laidOutClips({5, 5}, 0.5);
    const QList<ClipSource> clips{plain(), captioned("A")};  // in at 4.5 + 0.5 = 5

    OverlayMaterial scene;
    scene.captionStyle = CaptionStyle::sceneCaption;
    // The layer is copied because the tree returned here is a temporary that ends with this
    // statement.
    const Layer popped = overlays(clips, placed, 0.5, scene)->layers()[0];
    EXPECT_DOUBLE_EQ(animation(popped, "overlay-in").duration, 0.16);
    EXPECT_DOUBLE_EQ(popped.stateAt(5).scale, 0.82);
    // The pop overshoots: it grows from 0.82 to 1.06 in the first 65% of its 0.42 s and then
    // settles at 1. The fade-in is much shorter, so the caption is fully opaque while it is still
    // growing.
    EXPECT_NEAR(popped.stateAt(5 + 0.65 * 0.42).scale, 1.06, 1e-9);
    EXPECT_DOUBLE_EQ(popped.stateAt(5.42).scale, 1.0);
    EXPECT_NEAR(opacityAt(popped, 5.08), 0.5, 1e-9);

    const Layer faded = overlays(clips, placed, 0.5, {})->layers()[0];
    // The lookup is made directly because animation() would report the missing pop as a failure,
    // and here its absence is what is wanted.
    EXPECT_EQ(faded.animations.find("overlay-pop"), nullptr);
    EXPECT_DOUBLE_EQ(faded.stateAt(5.1).scale, 1);
    EXPECT_NEAR(opacityAt(faded, 5.15), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(animation(faded, "overlay-out").duration, 0.3);
}

TEST(CompositorOverlaysTest, spokenPhrasesSitLowAndCentredAndFadeFromTheFilmsFirstFrame)
{
    OverlayMaterial material;
    material.spokenSpans = {{solidImage({60, 8}, Qt::white), 0, 2}, {solidImage({80, 8}, Qt::yellow), 2, 4}};
    const QList<PlacedClip> placed = laidOutClips({4}, 0);
    const std::optional<LayerTree> wide = overlays({plain()}, placed, 0, material);
    ASSERT_TRUE(wide);
    ASSERT_EQ(wide->layers().size(), 2);
    // Each phrase is centred by its own width, (200 - 60) / 2 = 70 and (200 - 80) / 2 = 60, so
    // both stay in the middle although their left edges differ.
    EXPECT_EQ(wide->layers()[0].frame, QRectF(70, 4.5, 60, 8));
    EXPECT_EQ(wide->layers()[1].frame, QRectF(60, 4.5, 80, 8));
    const Layer& first = wide->layers()[0];
    EXPECT_DOUBLE_EQ(opacityAt(first, 0), 0);
    EXPECT_NEAR(opacityAt(first, 0.06), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(opacityAt(first, 1), 1);
    EXPECT_NEAR(opacityAt(first, 1.94), 0.5, 1e-9);
    // The fade-out ends exactly at the phrase's end, which is also where the next phrase begins,
    // so the two never overlap.
    EXPECT_DOUBLE_EQ(opacityAt(first, 2), 0);

    const std::optional<LayerTree> tall = overlays({plain()}, placed, 0, material, portrait);
    // Portrait frames place phrases higher in proportion: 47 of 200 rows, against 4.5 of 100 in
    // landscape.
    EXPECT_EQ(tall->layers()[0].frame, QRectF(20, 47, 60, 8));

    // Nothing begins before the film: a phrase timed from before zero fades in from its first frame.
    material.spokenSpans = {{solidImage({60, 8}, Qt::white), -0.06, 2}};
    const Layer early = overlays({plain()}, placed, 0, material)->layers()[0];
    EXPECT_DOUBLE_EQ(animation(early, "spoken-in").beginTime, 0);
    EXPECT_DOUBLE_EQ(opacityAt(early, 0), 0);
}

TEST(CompositorOverlaysTest, theIntroStartsOnItsClipOneFadeInUnlessItIsTheFirstAndOthersAreLeftOut)
{
    const double fade = 0.5;
    const QList<PlacedClip> placed = laidOutClips({4, 4}, fade);  // the second starts at 3.5
    const QList<ClipSource> clips{plain(), plain()};
    struct Case {
        int clipIndex;
        std::optional<double> start;
    };
    // The second clip starts at 3.5 and its transition takes 0.5 s, which gives 4.0; the first
    // clip has no transition to wait for. The indexes 2 and -1 name no clip.
    for (const Case& c : {Case{0, 0.0}, Case{1, 4.0}, Case{2, std::nullopt}, Case{-1, std::nullopt}}) {
        SCOPED_TRACE(c.clipIndex);
        const std::optional<LayerTree> tree
            = overlays(clips, placed, fade, introMaterial(CardEntrance::fade, {}, c.clipIndex));
        ASSERT_TRUE(tree);
        if (!c.start) {
            // An intro that names no clip still gives a tree, just one without layers, unlike the
            // case with nothing to draw at all.
            EXPECT_TRUE(tree->layers().isEmpty());
            continue;
        }
        ASSERT_EQ(tree->layers().size(), 1);  // the scrim alone
        const Layer& scrim = tree->layers()[0];
        EXPECT_EQ(scrim.frame, QRectF(0, 0, 200, 100));
        EXPECT_EQ(scrim.background, QColor::fromRgbF(0, 0, 0, 0.4));
        EXPECT_DOUBLE_EQ(animation(scrim, "fi-in").beginTime, *c.start);
        EXPECT_DOUBLE_EQ(animation(scrim, "fi-in").duration, 0.35);
        // Out over the last 0.5 s of the 3-second hold.
        EXPECT_DOUBLE_EQ(animation(scrim, "fi-out").beginTime, *c.start + 2.5);
        EXPECT_DOUBLE_EQ(opacityAt(scrim, *c.start + 2.4), 1);
        EXPECT_DOUBLE_EQ(opacityAt(scrim, *c.start + 3), 0);
    }
}

TEST(CompositorOverlaysTest, introLayersStackBlurScrimThenPiecesEachDrawnFullFrameWithItsShadow)
{
    OverlayMaterial material = introMaterial(CardEntrance::fade,
                                             {piece("Hello", BrandedCards::TypeRole::display, 0),
                                              piece("World", BrandedCards::TypeRole::supporting, 1, 20, 15)},
                                             0);
    // A blurred sample adds a layer at the bottom, which moves the scrim to index 1 and the pieces
    // to 2 and 3.
    material.introOverlay->blurredSample = solidImage(landscape, Qt::darkGreen);
    const std::optional<LayerTree> tree = overlays({plain()}, laidOutClips({4}, 0), 0, material);
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->layers().size(), 4);

    const Layer& blur = tree->layers()[0];
    EXPECT_EQ(blur.contents, material.introOverlay->blurredSample);
    EXPECT_DOUBLE_EQ(opacityAt(blur, 0.005), 1);  // on at once
    EXPECT_DOUBLE_EQ(opacityAt(blur, 2.5), 1);
    EXPECT_GT(opacityAt(blur, 2.75), 0);
    // The fade-out runs from 2.5 to 3, so 2.75 is its middle. A linear fade would stand at exactly
    // 0.5 there.
    EXPECT_LT(opacityAt(blur, 2.75), 0.5);  // easing out: more than half gone half-way
    EXPECT_TRUE(tree->layers()[1].contents.isNull());  // the scrim

    const Layer& headline = tree->layers()[2];
    EXPECT_EQ(headline.frame, QRectF(0, 0, 200, 100));
    // The piece's image is as large as the frame and not cropped to its text, so the line's
    // position is part of the image and the layer's frame always starts at (0, 0).
    EXPECT_EQ(headline.contents.size(), landscape);
    EXPECT_DOUBLE_EQ(opacityAt(headline, 0), 0);
    EXPECT_DOUBLE_EQ(opacityAt(headline, 1), 1);
    // The line's glyphs sit above its baseline at y = 40 (row 60 from the top), its shadow below.
    const QImage& image = headline.contents;
    // Fully opaque pixels with full red are counted as glyph, and dark ones with any opacity as
    // shadow. Blended edge pixels may fall into neither group, so only minimum counts are checked.
    int white = 0;
    int shadow = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 255 && pixel.red() == 255) {
                ++white;
                EXPECT_GT(y, 40) << "glyph far above the line";
                EXPECT_LE(y, 61);
            } else if (pixel.alpha() > 0 && pixel.red() < 40) {
                ++shadow;
            }
        }
    EXPECT_GT(white, 20);
    EXPECT_GT(shadow, 20);
    EXPECT_EQ(image.pixelColor(150, 90).alpha(), 0);  // transparent away from the text
}

TEST(CompositorOverlaysTest, anEntranceThatWouldOutlastNinetyPercentOfTheHoldRunsFaster)
{
    // A track-in with a last line index of 16 settles after 4 s; the hold is 3 s, so k = 0.675.
    const double k = 0.675;
    const QList<BrandedCards::PlacedPiece> pieces{piece("Head", BrandedCards::TypeRole::display, 0),
                                                  piece("Line", BrandedCards::TypeRole::supporting, 16)};
    const std::optional<LayerTree> tree
        = overlays({plain()}, laidOutClips({5}, 0), 0, introMaterial(CardEntrance::trackIn, pieces, 0, 3));
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->layers().size(), 3);
    const Layer& headline = tree->layers()[1];
    EXPECT_NEAR(animation(headline, "fi-in").duration, k * 0.9, 1e-12);
    const LayerAnimation& settle = animation(headline, "fi-settle");
    EXPECT_EQ(settle.keyPath, LayerKeyPath::scale);
    EXPECT_NEAR(settle.duration, k * 0.9, 1e-12);
    EXPECT_DOUBLE_EQ(headline.stateAt(0).scale, 1.06);
    // The headline's settling takes 0.675 * 0.9 = 0.6075 s, so it is over by 1 s.
    EXPECT_DOUBLE_EQ(headline.stateAt(1).scale, 1.0);
    const Layer& line = tree->layers()[2];
    EXPECT_NEAR(animation(line, "fi-in").beginTime, k * (16 * 0.2 + 0.3), 1e-12);
    EXPECT_NEAR(animation(line, "fi-in").duration, k * 0.5, 1e-12);
    // Every piece leaves with the scrim, at the pace of the hold.
    EXPECT_DOUBLE_EQ(animation(line, "fi-out").beginTime, 2.5);
    EXPECT_DOUBLE_EQ(opacityAt(line, 3), 0);
}

TEST(CompositorOverlaysTest, aCascadeRisesEachLineInTurn)
{
    const QList<BrandedCards::PlacedPiece> pieces{piece("Head", BrandedCards::TypeRole::display, 0),
                                                  piece("Line", BrandedCards::TypeRole::supporting, 2)};
    const std::optional<LayerTree> tree
        = overlays({plain()}, laidOutClips({5}, 0), 0, introMaterial(CardEntrance::cascade, pieces, 0, 4));
    ASSERT_TRUE(tree);
    const Layer& line = tree->layers()[2];  // rest 1.1 s fits the hold: k = 1
    // A line waits 0.22 s for each step of its index, plus 0.16 s: index 2 starts at 0.6 s and,
    // after rising for 0.5 s, rests at 1.1 s.
    const double at = 2 * 0.22 + 0.16;
    EXPECT_DOUBLE_EQ(animation(line, "fi-in").beginTime, at);
    EXPECT_DOUBLE_EQ(line.stateAt(at).translationY, -2);  // 0.02 of the frame's height, below
    EXPECT_GT(line.stateAt(at + 0.25).translationY, -1);  // easing out
    EXPECT_DOUBLE_EQ(line.stateAt(at + 0.5).translationY, 0);
    // The offset applies only while the line is rising. Before that the line sits at its final
    // place, which can't be seen because its opacity is still 0.
    EXPECT_DOUBLE_EQ(line.stateAt(at - 0.01).translationY, 0);
    EXPECT_DOUBLE_EQ(opacityAt(line, at - 0.01), 0);
}

TEST(CompositorOverlaysTest, aWriteOnHeadlineIsRevealedLeftToRightFromAMaskThatNeverStartsNegative)
{
    // A headline at x = 40 gives a mask that is 40 - 8 = 32 wide at first; at x = 5 the same sum
    // would be -3, so the mask starts at 0.
    for (double x : {5.0, 40.0}) {
        SCOPED_TRACE(x);
        const BrandedCards::PlacedPiece headline = piece("Headline", BrandedCards::TypeRole::display, 0, x);
        const std::optional<LayerTree> tree
            = overlays({plain()}, laidOutClips({5}, 0), 0, introMaterial(CardEntrance::writeOn, {headline}, 0, 4));
        ASSERT_TRUE(tree);
        const Layer& layer = tree->layers()[1];
        ASSERT_TRUE(layer.mask);
        const double from = std::max(x - 8, 0.0);
        EXPECT_EQ(layer.mask->frame, QRectF(0, 0, from, 100));
        EXPECT_DOUBLE_EQ(animation(layer, "fi-in").beginTime, 0.1);
        const LayerAnimation* mask = layer.mask->animations.find("fi-sweep");
        ASSERT_NE(mask, nullptr);
        // The sweep ends 16 beyond the line's right edge, so the whole text is uncovered when it
        // stops.
        EXPECT_EQ(mask->values, (QList<double>{from, x + headline.line.width + 16}));
        EXPECT_DOUBLE_EQ(mask->beginTime, 0.1);
        EXPECT_DOUBLE_EQ(mask->duration, 1.15);
        // The sweep runs from 0.1 to 1.25 s. Before it the mask has its first width, and after it
        // the last one stays, or the headline would be covered again.
        EXPECT_EQ(layer.stateAt(0.05).mask->width(), from);
        EXPECT_EQ(layer.stateAt(2).mask->width(), x + headline.line.width + 16);
    }
}

TEST(CompositorOverlaysTest, theTreeDrawsTheCaptionOverTheFrameOnceItHasFadedIn)
{
    const std::optional<LayerTree> tree = overlays({captioned("A")}, laidOutClips({4}, 0), 0, {});
    ASSERT_TRUE(tree);
    QImage frame(landscape, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::black);
    // At 0 s the caption is in the tree but fully transparent, so drawing it must leave the copy
    // identical to the untouched black frame.
    QImage before = frame;
    tree->drawOver(before, 0);
    EXPECT_EQ(before, frame);
    tree->drawOver(frame, 1);
    // Lower third at (10, 7) from the bottom: rows 83…92, columns 10…49.
    EXPECT_EQ(frame.pixelColor(12, 85), QColor(Qt::red));
    // The four samples lie just inside and just outside the caption's edges, so a shift of a few
    // pixels or an upside-down vertical axis shows up here.
    EXPECT_EQ(frame.pixelColor(48, 91), QColor(Qt::red));
    EXPECT_EQ(frame.pixelColor(12, 80), QColor(Qt::black));
    EXPECT_EQ(frame.pixelColor(52, 85), QColor(Qt::black));
}

}  // namespace
