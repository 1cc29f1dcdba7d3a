#include "Services/Composition/Cards/SVGPath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using SVGTokens = QList<SVGPath::Token>;

struct SVGTokenizeCase {
    const char* data;
    SVGTokens expected;
};

class SVGPathTokenizeTest : public ::testing::TestWithParam<SVGTokenizeCase> {};

TEST_P(SVGPathTokenizeTest, readsCommandsAndTheirNumbers)
{
    EXPECT_EQ(SVGPath::tokenize(QString::fromUtf8(GetParam().data)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SVGPathTokenizeTest,
    ::testing::Values(SVGTokenizeCase{"M10 10h4v4h-4z",
                                      {{u'M', {10, 10}}, {u'h', {4}}, {u'v', {4}}, {u'h', {-4}}, {u'z', {}}}},
                      // Compact numbers: a second point or a sign starts the next number.
                      SVGTokenizeCase{"M1.5.5L3-2", {{u'M', {1.5, 0.5}}, {u'L', {3, -2}}}},
                      SVGTokenizeCase{"l.5-.5+.25,+3", {{u'l', {0.5, -0.5, 0.25, 3}}}},
                      SVGTokenizeCase{"C1\n2\t3 , 4,5 6", {{u'C', {1, 2, 3, 4, 5, 6}}}},
                      // Whatever comes before the first command is dropped.
                      SVGTokenizeCase{"12 3 M1 2", {{u'M', {1, 2}}}},
                      // A lone sign ends the command's numbers; the numbers after it up to the next command go.
                      SVGTokenizeCase{"L1 - 2 L3", {{u'L', {1}}, {u'L', {3}}}},
                      // A character that starts no number ends the numbers too and is skipped.
                      SVGTokenizeCase{"M1#2 L3", {{u'M', {1}}, {u'L', {3}}}}, SVGTokenizeCase{"5.L2", {{u'L', {2}}}},
                      SVGTokenizeCase{"", {}}));

// Where a path's curve is pathHalfway along its length.
QPointF pathHalfway(const QPainterPath& path)
{
    return path.pointAtPercent(0.5);
}

void expectPathPointNear(QPointF actual, QPointF expected, double tolerance = 1e-3)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << "x";
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << "y";
}

void expectPathRectNear(const QRectF& actual, const QRectF& expected, double tolerance = 1e-3)
{
    expectPathPointNear(actual.topLeft(), expected.topLeft(), tolerance);
    expectPathPointNear(actual.bottomRight(), expected.bottomRight(), tolerance);
}

TEST(SVGPathTest, relativeLinesAndCloseBuildASquare)
{
    const QPainterPath square = SVGPath::path(QStringLiteral("M10 10h4v4h-4z"));
    expectPathRectNear(square.boundingRect(), QRectF(10, 10, 4, 4));
    EXPECT_TRUE(square.contains(QPointF(12, 12)));
    EXPECT_FALSE(square.contains(QPointF(9, 12)));
    const QPainterPath::Element last = square.elementAt(square.elementCount() - 1);
    EXPECT_EQ(QPointF(last), QPointF(10, 10)) << "closed back to its start";
}

TEST(SVGPathTest, lineGroupsDrawOneSegmentEachAndIncompleteGroupsNothing)
{
    const QPainterPath two = SVGPath::path(QStringLiteral("M0 0L1 0 1 1"));
    ASSERT_EQ(two.elementCount(), 3);
    EXPECT_TRUE(two.elementAt(1).isLineTo());
    EXPECT_EQ(QPointF(two.elementAt(2)), QPointF(1, 1));

    EXPECT_EQ(SVGPath::path(QStringLiteral("M0 0L5")).elementCount(), 1);
    EXPECT_EQ(SVGPath::path(QStringLiteral("M0 0C1 2 3 4 5")).elementCount(), 1);
}

TEST(SVGPathTest, drawingStartsAtTheOriginAndFurtherMovePairsAreLines)
{
    const QPainterPath unmoved = SVGPath::path(QStringLiteral("L5 5"));
    ASSERT_EQ(unmoved.elementCount(), 2);
    EXPECT_EQ(QPointF(unmoved.elementAt(0)), QPointF(0, 0));

    // The empty subpath at (1, 1) leaves nothing behind.
    const QPainterPath moves = SVGPath::path(QStringLiteral("M1 1m1 1 2 2"));
    ASSERT_EQ(moves.elementCount(), 2);
    EXPECT_TRUE(moves.elementAt(0).isMoveTo());
    EXPECT_EQ(QPointF(moves.elementAt(0)), QPointF(2, 2));
    EXPECT_TRUE(moves.elementAt(1).isLineTo());
    EXPECT_EQ(QPointF(moves.elementAt(1)), QPointF(4, 4));
}

TEST(SVGPathTest, closingReturnsTheCurrentPointToTheSubpathStart)
{
    const QPainterPath path = SVGPath::path(QStringLiteral("M2 2l4 0l0 4zl-1 0"));
    EXPECT_EQ(path.currentPosition(), QPointF(1, 2));
}

TEST(SVGPathTest, relativeArcDrawsAQuarterCircleAboutItsCentre)
{
    const QPainterPath arc = SVGPath::path(QStringLiteral("M0 0a1 1 0 0 1 1 1"));
    expectPathPointNear(arc.currentPosition(), QPointF(1, 1));
    expectPathPointNear(pathHalfway(arc), QPointF(std::sqrt(0.5), 1 - std::sqrt(0.5)));
    for (double at : {0.1, 0.3, 0.7, 0.9}) {
        const QPointF p = arc.pointAtPercent(at);
        EXPECT_NEAR(std::hypot(p.x(), p.y() - 1), 1, 2e-3) << "at " << at;
    }
}

TEST(SVGPathTest, arcFlagsPickWhichOfTheFourArcs)
{
    // Two large arcs make the whole circle; small arcs each bulge to one side of the chord.
    expectPathRectNear(SVGPath::path(QStringLiteral("M2 12A10 10 0 1 0 22 12A10 10 0 1 0 2 12Z")).boundingRect(),
                       QRectF(2, 2, 20, 20));
    expectPathPointNear(pathHalfway(SVGPath::path(QStringLiteral("M0 0A5 5 0 0 1 10 0"))), QPointF(5, -5));
    expectPathPointNear(pathHalfway(SVGPath::path(QStringLiteral("M0 0A5 5 0 0 0 10 0"))), QPointF(5, 5));
    // A small arc on a radius larger than the half chord stays shallow; the large one goes round.
    EXPECT_LT(SVGPath::path(QStringLiteral("M0 0A10 10 0 0 1 10 0")).boundingRect().height(), 2);
    EXPECT_GT(SVGPath::path(QStringLiteral("M0 0A10 10 0 1 1 10 0")).boundingRect().height(), 18);
}

TEST(SVGPathTest, arcTooSmallForItsChordGrowsAndTurnsWithItsRotation)
{
    expectPathRectNear(SVGPath::path(QStringLiteral("M0 0A1 1 0 0 1 4 0")).boundingRect(), QRectF(0, -2, 4, 2));
    // Rotated a quarter turn, the ellipse's long axis lies along the vertical chord.
    const QRectF turned = SVGPath::path(QStringLiteral("M0 0A2 1 90 0 1 0 4")).boundingRect();
    EXPECT_NEAR(turned.width(), 1, 1e-3);
    EXPECT_NEAR(turned.height(), 4, 1e-3);
}

TEST(SVGPathTest, arcWithAZeroRadiusIsAStraightLine)
{
    const QPainterPath line = SVGPath::path(QStringLiteral("M0 0A0 5 0 0 1 3 4"));
    ASSERT_EQ(line.elementCount(), 2);
    EXPECT_TRUE(line.elementAt(1).isLineTo());
    EXPECT_EQ(QPointF(line.elementAt(1)), QPointF(3, 4));
}

TEST(SVGPathTest, smoothCurvesReflectOnlyTheControlOfTheCommandJustBefore)
{
    // Element 1 of a curve is its first control point.
    const QPainterPath afterMove = SVGPath::path(QStringLiteral("M1 1S5 1 5 5"));
    EXPECT_EQ(QPointF(afterMove.elementAt(1)), QPointF(1, 1));

    const QPainterPath afterCurve = SVGPath::path(QStringLiteral("M0 0C0 2 2 2 2 0S4 -2 4 0s2 2 2 0"));
    EXPECT_EQ(QPointF(afterCurve.elementAt(4)), QPointF(2, -2));
    EXPECT_EQ(QPointF(afterCurve.elementAt(7)), QPointF(4, 2)) << "a later group reflects the group before";

    const QPainterPath afterLine = SVGPath::path(QStringLiteral("M0 0C0 2 2 2 2 0L3 0S5 1 5 0"));
    EXPECT_EQ(QPointF(afterLine.elementAt(5)), QPointF(3, 0));
}

TEST(SVGPathTest, smoothQuadraticsReflectTheQuadraticControl)
{
    // A quadratic is stored as a cubic: its first control lies two thirds of the way to the
    // quadratic control, so the reflected control (3, -2) shows as (2, 0) + 2/3 × ((3, -2) - (2, 0)).
    const QPainterPath path = SVGPath::path(QStringLiteral("M0 0Q1 2 2 0T4 0"));
    expectPathPointNear(QPointF(path.elementAt(4)), QPointF(2 + 2.0 / 3, -4.0 / 3));
    expectPathPointNear(path.currentPosition(), QPointF(4, 0));
}

TEST(SVGPathTest, unknownCommandsDrawNothingAndBreakTheSmoothChain)
{
    const QPainterPath path = SVGPath::path(QStringLiteral("M0 0C0 2 2 2 2 0K7 7S5 1 5 0"));
    ASSERT_EQ(path.elementCount(), 7);
    EXPECT_EQ(QPointF(path.elementAt(4)), QPointF(2, 0));
}

TEST(SVGPathTest, pathsFillEvenOdd)
{
    const QPainterPath ring = SVGPath::path(QStringLiteral("M0 0H10V10H0ZM2 2H8V8H2Z"));
    EXPECT_EQ(ring.fillRule(), Qt::OddEvenFill);
    EXPECT_FALSE(ring.contains(QPointF(5, 5)));
    EXPECT_TRUE(ring.contains(QPointF(1, 5)));
}

}  // namespace
