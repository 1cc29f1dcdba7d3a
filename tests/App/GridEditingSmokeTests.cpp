#include "App/DesktopSmoke.h"

#include <QThread>

namespace DesktopSmoke {
namespace {

using GridEditingSmokeTest = DesktopSmokeTest;

// The tiles by the first letter of their photo's name ("Photo 1 front.jpg" is 'f').
QString initialsOf(const QStringList& tiles)
{
    QString initials;
    for (const QString& tile : tiles)
        initials += tile.section(u' ', 2, 2).front();
    return initials;
}

// Waits until the grid shows the tiles with these initials, in order; answers what it showed last.
QString waitForOrder(const DesktopSession& session, const QString& expected)
{
    QString shown;
    session.waitUntil([&] {
        shown = initialsOf(tilesInOrder(session));
        return shown == expected;
    });
    return shown;
}

// The middle of the shown tile whose name starts so.
QPoint tileCentre(const DesktopSession& session, const QString& start)
{
    const AtSpiClient& bus = session.bus();
    const auto tile = bus.find(session.window(), [&](const AtSpiClient::Node& node) {
        return bus.name(node).startsWith(start) && bus.role(node) != QStringLiteral("menu item");
    });
    return tile ? bus.extents(*tile).center() : QPoint();
}

// A drag with the pointer's button held, at a hand's pace, so the toolkit sees it start and cross.
void dragWithPointer(const AtSpiClient& bus, QPoint from, QPoint to)
{
    bus.press(from);
    constexpr int steps = 12;
    for (int step = 1; step <= steps; ++step) {
        bus.moveTo(from + (to - from) * step / steps + QPoint(0, step < steps ? 3 : 0));
        QThread::msleep(40);
    }
    bus.moveTo(to);
    QThread::msleep(100);
    bus.release(to);
}

}  // namespace

TEST_F(GridEditingSmokeTest, aTileDraggedOrDeletedFromItsMenuIsPutBackByCtrlZ)
{
    const QString shoot = shootFolder(QStringLiteral("Harbor Shoot"), {"1 front.jpg", "2 porch.jpg", "3 side.jpg"});
    const auto session = start();
    ASSERT_TRUE(session->started());
    const AtSpiClient& bus = session->bus();
    ASSERT_TRUE(makeListingFrom(*session, shoot));
    ASSERT_EQ(waitForOrder(*session, QStringLiteral("fps")), QStringLiteral("fps"))
        << describe(*session, session->window()).toStdString();

    dragWithPointer(bus, tileCentre(*session, QStringLiteral("Photo 1 front")), tileCentre(*session, QStringLiteral("Photo 3 side")));
    EXPECT_EQ(waitForOrder(*session, QStringLiteral("psf")), QStringLiteral("psf")) << "the first tile dropped on the last";
    session->activate();
    bus.pressKeys(QStringLiteral("Ctrl+Z"));
    EXPECT_EQ(waitForOrder(*session, QStringLiteral("fps")), QStringLiteral("fps")) << "Ctrl+Z puts the order back";

    bus.click(tileCentre(*session, QStringLiteral("Photo 1 front")), 3);
    const auto item = popupMenuItem(*session, QStringLiteral("Delete Photo from Project"));
    ASSERT_TRUE(item) << "the tile's context menu offers the delete\n" << [&] {
        QString all;
        for (const AtSpiClient::Node& top : session->topLevels())
            all += bus.role(top) + QStringLiteral(" \"") + bus.name(top) + QStringLiteral("\"\n") + describe(*session, top);
        return all.toStdString();
    }();
    session->click(*item);
    EXPECT_EQ(waitForOrder(*session, QStringLiteral("ps")), QStringLiteral("ps"));
    session->activate();
    bus.pressKeys(QStringLiteral("Ctrl+Z"));
    EXPECT_EQ(waitForOrder(*session, QStringLiteral("fps")), QStringLiteral("fps")) << "Ctrl+Z brings the photo back";
    EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
}

}  // namespace DesktopSmoke
