/*
 * Checks how the badge opens and closes over the length of a film. makeLayers returns three layers
 * in a fixed order, pill, text and seal, and the tests index them by that order. The first test
 * looks at which animations are present, the second reads their stored numbers, and the third asks
 * stateAt for the layers at chosen moments, where overlapping or wrongly filled animations would
 * show.
 */
#include "Services/Composition/Cards/DisclosureBadge.h"

#include <gtest/gtest.h>

namespace {

const QSize kBadgeFrame(1920, 1080);
const QString kText = QStringLiteral("AI-generated motion");

QStringList keysOf(const Layer& layer)
{
    // Keeps the order of the list, so the tests compare the order of the animations as well as
    // their names.
    QStringList keys;
    for (const LayerAnimation& animation : layer.animations.list())
        keys << animation.key;
    return keys;
}

QList<Layer> layersFor(double seconds, DisclosureProminence prominence, bool isStatic = false, QSize size = kBadgeFrame)
{
    return DisclosureBadge::makeLayers(kText, size, seconds, prominence, isStatic);
}

TEST(BadgeAnimationTest, onlyStandardFilmsLongerThanFourPointEightSecondsCloseThePillAgain)
{
    struct Case {
        const char* name;
        double seconds;
        DisclosureProminence prominence;
        bool isStatic;
        QStringList pill, text, seal;
    };
    const QStringList open{"expand"}, closing{"expand", "collapse"};
    const QStringList in{"textIn"}, inOut{"textIn", "textOut"};
    const QStringList seal{"sealIn"};
    using DP = DisclosureProminence;
    // The length matters for a standard, moving badge: at the threshold it stays open, just above
    // it closes. A prominent one stays open at 60 s, and a static one has no animations even then.
    const Case cases[] = {
        {"exactly 4.8", 4.8, DP::standard, false, open, in, seal},
        {"4.4 + 0.4", 4.4 + 0.4, DP::standard, false, open, in, seal},
        {"4.81", 4.81, DP::standard, false, closing, inOut, seal},
        {"a minute", 60, DP::standard, false, closing, inOut, seal},
        {"prominent", 60, DP::prominent, false, open, in, seal},
        {"prominent, short", 2, DP::prominent, false, open, in, seal},
        {"static", 60, DP::standard, true, {}, {}, {}},
        {"static, prominent", 3, DP::prominent, true, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<Layer> layers = layersFor(c.seconds, c.prominence, c.isStatic);
        ASSERT_EQ(layers.size(), 3);
        EXPECT_EQ(keysOf(layers[0]), c.pill);
        EXPECT_EQ(keysOf(layers[1]), c.text);
        EXPECT_EQ(keysOf(layers[2]), c.seal);
    }
    EXPECT_EQ(DisclosureBadge::collapseThreshold(), 4.4 + 0.4);
    // In binary floating point 4.4 + 0.4 comes out slightly above 4.8, so the threshold is the sum
    // itself; a film of exactly that length must still count as not longer.
    EXPECT_GT(DisclosureBadge::collapseThreshold(), 4.8);
}

TEST(BadgeAnimationTest, eachAnimationStartsLastsAndFillsAsTheTableSays)
{
    const QList<Layer> layers = layersFor(4.81, DisclosureProminence::standard);
    const double width = layers[0].frame.width();
    struct Case {
        qsizetype layer;
        const char* key;
        LayerKeyPath path;
        QList<double> values;
        double begin;
        double duration;
        TimingCurve curve;
        bool fillsBackwards;
    };
    // The text starts at 0.3825 s, which is 0.85 of the pill's 0.45 s, and is gone at 3.8 + 0.25 =
    // 4.05 s, before the pill shuts at 4.4 s. Opening animations fill backwards so that their
    // start value holds before they begin; the closing ones must not, or their open value would
    // cover the opening.
    const Case cases[] = {
        {0, "expand", LayerKeyPath::boundsWidth, {0, width}, 0, 0.45, TimingCurve::sharpEaseOut, true},
        {0, "collapse", LayerKeyPath::boundsWidth, {width, 0}, 4.0, 0.4, TimingCurve::sharpEaseIn, false},
        {1, "textIn", LayerKeyPath::opacity, {0, 1}, 0.3825, 0.3, TimingCurve::linear, true},
        {1, "textOut", LayerKeyPath::opacity, {1, 0}, 3.8, 0.25, TimingCurve::linear, false},
        {2, "sealIn", LayerKeyPath::opacity, {0, 1}, 0, 0.3, TimingCurve::linear, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const LayerAnimation* animation = layers[c.layer].animations.find(QString::fromLatin1(c.key));
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->keyPath, c.path);
        EXPECT_EQ(animation->values, c.values);
        EXPECT_DOUBLE_EQ(animation->beginTime, c.begin);
        EXPECT_DOUBLE_EQ(animation->duration, c.duration);
        EXPECT_EQ(animation->curves, QList<TimingCurve>{c.curve});
        EXPECT_EQ(animation->fillsBackwards, c.fillsBackwards);
    }
}

TEST(BadgeAnimationTest, theSealOpensFromItsCornerAndSettlesBackToTheSealAlone)
{
    for (const QSize size : {kBadgeFrame, QSize(1080, 1920)}) {
        SCOPED_TRACE(size.width());
        const QList<Layer> layers = layersFor(10, DisclosureProminence::standard, false, size);
        const Layer& pill = layers[0];
        const Layer& text = layers[1];
        const Layer& seal = layers[2];
        const QRectF full = pill.frame;
        const bool right = size.width() >= size.height();

        // Nothing shows on the first frame.
        EXPECT_DOUBLE_EQ(pill.stateAt(0).frame.width(), 0);
        EXPECT_DOUBLE_EQ(text.stateAt(0).opacity, 0);
        EXPECT_DOUBLE_EQ(seal.stateAt(0).opacity, 0);

        // Growing out of the seal: the seal end stays put; most of the way there by half time.
        const QRectF growing = pill.stateAt(0.225).frame;
        EXPECT_GT(growing.width(), 0.8 * full.width());
        EXPECT_LT(growing.width(), full.width());
        // The end under the seal is fixed: the right one in a landscape frame, the left one in a
        // portrait frame.
        if (right)
            EXPECT_DOUBLE_EQ(growing.right(), full.right());
        else
            EXPECT_DOUBLE_EQ(growing.left(), full.left());
        EXPECT_DOUBLE_EQ(seal.stateAt(0.3).opacity, 1);
        EXPECT_DOUBLE_EQ(text.stateAt(0.38).opacity, 0);  // the text waits for the pill
        EXPECT_DOUBLE_EQ(text.stateAt(0.6825).opacity, 1);
        EXPECT_EQ(pill.stateAt(2).frame, full);

        // Closing: the text goes first, the pill is shut at 4.4 s, the seal stays.
        EXPECT_NEAR(text.stateAt(3.925).opacity, 0.5, 1e-9);
        // The fade runs from 3.8 s for 0.25 s, so it is half done at 3.925 s and finished here.
        EXPECT_DOUBLE_EQ(text.stateAt(4.05).opacity, 0);
        EXPECT_GT(pill.stateAt(4.2).frame.width(), 0.5 * full.width());  // slow to start closing
        EXPECT_DOUBLE_EQ(pill.stateAt(4.4).frame.width(), 0);
        // Long after the animations have ended the closed values must still hold, or the pill and
        // text would come back to their open state.
        EXPECT_DOUBLE_EQ(pill.stateAt(9.9).frame.width(), 0);
        EXPECT_DOUBLE_EQ(text.stateAt(9.9).opacity, 0);
        EXPECT_DOUBLE_EQ(seal.stateAt(9.9).opacity, 1);
    }

    // Prominent: open to the end. Static: open from the first frame.
    const QList<Layer> prominent = layersFor(10, DisclosureProminence::prominent);
    EXPECT_EQ(prominent[0].stateAt(9.9).frame, prominent[0].frame);
    EXPECT_DOUBLE_EQ(prominent[1].stateAt(9.9).opacity, 1);
    for (const Layer& layer : layersFor(10, DisclosureProminence::standard, true)) {
        EXPECT_EQ(layer.stateAt(0).frame, layer.frame);
        EXPECT_DOUBLE_EQ(layer.stateAt(0).opacity, 1);
        EXPECT_DOUBLE_EQ(layer.stateAt(9.9).opacity, 1);
    }
}

}  // namespace
