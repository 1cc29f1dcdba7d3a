#include "Features/Shared/FlowLayoutLite.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <climits>

TEST(FlowLayoutLiteTest, rowsWrapOnlyWhenTheNextChildWouldPassTheWidth)
{
    const QList<QSize> three(3, QSize(40, 20));
    const struct {
        int width;
        QList<QPoint> origins;
        int height;
    } cases[] = {
        {90, {{0, 0}, {45, 0}, {0, 25}}, 45},
        {129, {{0, 0}, {45, 0}, {0, 25}}, 45},
        {130, {{0, 0}, {45, 0}, {90, 0}}, 20},  // the third ends exactly on the edge
        {INT_MAX, {{0, 0}, {45, 0}, {90, 0}}, 20},
        {10, {{0, 0}, {0, 25}, {0, 50}}, 70},   // each alone, overhanging
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        int height = -1;
        const QList<QRect> frames = FlowLayoutLite::arrange(three, c.width, 5, &height);
        QList<QPoint> origins;
        for (const QRect& frame : frames)
            origins.append(frame.topLeft());
        EXPECT_EQ(origins, c.origins);
        EXPECT_EQ(height, c.height);
    }

    int height = -1;
    EXPECT_TRUE(FlowLayoutLite::arrange({}, 100, 5, &height).isEmpty());
    EXPECT_EQ(height, 0);

    // A child as wide as the row that follows others takes a row of its own, and the next one
    // starts another; rows are as tall as their tallest child.
    const QList<QRect> frames =
        FlowLayoutLite::arrange({QSize(30, 10), QSize(100, 30), QSize(20, 10)}, 100, 5, &height);
    EXPECT_EQ(frames[1].topLeft(), QPoint(0, 15));
    EXPECT_EQ(frames[2].topLeft(), QPoint(0, 50));
    EXPECT_EQ(height, 60);
}

TEST(FlowLayoutLiteTest, theParentsChildrenFollowTheOrderSoAReaderWalksItAndWhatLiesOverThemStays)
{
    QWidget host;
    auto* flow = new FlowLayoutLite(4, &host);
    QList<QWidget*> tiles;
    for (int i = 0; i < 3; ++i)
        tiles.append(new QWidget);
    flow->setOrder(tiles);
    auto* overlay = new QWidget(&host);
    overlay->raise();
    // A widget made again, as an undone delete makes its tile, goes first.
    auto* again = new QWidget(&host);
    flow->setOrder({again, tiles[0], tiles[1], tiles[2]});
    QList<QObject*> expected{again, tiles[0], tiles[1], tiles[2]};
    QList<QObject*> children;
    for (QObject* child : host.children())
        if (child->isWidgetType())
            children.append(child);
    EXPECT_EQ(children.first(4), expected);
    EXPECT_EQ(children.indexOf(overlay), 4) << "the overlay stays over the tiles";
}
