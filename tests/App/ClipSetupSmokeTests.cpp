/*
 * Drives the running desktop program through its accessibility bus to show that a crop dragged in
 * the clip setup sheet is stored and read back by a second launch. Both launches reach the sheet
 * through openClipSetup, and settledExtents gives the drag a place that has stopped moving. The
 * strip's description text carries the crop value, and the test keeps it from the first launch to
 * compare in the second. The first session must have quit before the second starts, so that the
 * second works from what was saved.
 */
#include "App/DesktopSmoke.h"

#include <thread>

namespace DesktopSmoke {
namespace {

using ClipSetupSmokeTest = DesktopSmokeTest;

// Opens the clip setup sheet of the Ririv cut with Ctrl+K; answers its first still's crop strip.
std::optional<AtSpiClient::Node> openClipSetup(const DesktopSession& session)
{
    const AtSpiClient& bus = session.bus();
    const auto bar = session.waitFor([&] { return bus.findNamed(session.window(), {}, QStringLiteral("Grid tabs")); });
    if (!bar)
        return std::nullopt;
    // The tabs are looked up once, without a wait of their own, so the bar has to be found first.
    const auto ririv = bus.find(*bar, [&](const AtSpiClient::Node& node) {
        return bus.role(node) == QStringLiteral("page tab") && bus.name(node).startsWith(QStringLiteral("Ririv"));
    });
    if (!ririv)
        return std::nullopt;
    session.click(*ririv);
    session.waitUntil([&] { return chosenGridTab(session).startsWith(QStringLiteral("Ririv")); });
    // Three tiles, one for each still that the test puts in its shoot folder.
    waitForTiles(session, 3);
    session.activate();
    bus.pressKeys(QStringLiteral("Ctrl+K"));
    return session.waitForNamed(QStringLiteral("filler"), QStringLiteral("9:16 crop"), std::chrono::seconds(60));
}

// Where the strip stands once the sheet has stopped moving: on a busy machine the sheet is laid
// out again after the strip is first named, and a drag from its first place would miss it.
QRect settledExtents(const DesktopSession& session, const AtSpiClient::Node& strip)
{
    const AtSpiClient& bus = session.bus();
    QRect last = bus.extents(strip);
    // Settled means two equal, non-empty readings 250 ms apart. Readings of A, B, B end the wait
    // at the second B. If the wait runs out first, the latest reading is still what comes back.
    session.waitUntil([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const QRect now = bus.extents(strip);
        const bool still = now == last && !now.isEmpty();
        last = now;
        return still;
    });
    return last;
}

}  // namespace

TEST_F(ClipSetupSmokeTest, aCropDraggedInTheSheetIsThereAfterARestart)
{
    const QString shoot = shootFolder(QStringLiteral("Ash Shoot"), {"1 front.jpg", "2 porch.jpg", "3 side.jpg"});
    // Declared outside the first session's block because the second session compares against it.
    QString dragged;
    playsPreviews = true;
    {
        const auto session = start();
        ASSERT_TRUE(session->started());
        ASSERT_TRUE(makeListingFrom(*session, shoot));
        const auto strip = openClipSetup(*session);
        ASSERT_TRUE(strip) << describe(*session, session->window()).toStdString();
        const AtSpiClient& bus = session->bus();
        EXPECT_EQ(bus.description(*strip), QStringLiteral("0.50")) << "a still never framed is centred";
        const QRect box = settledExtents(*session, *strip);
        bus.press(box.center());
        // A short move of an eighth of the width comes first, so the drag arrives as several
        // motions and not as one jump.
        bus.moveTo(box.center() + QPoint(box.width() / 8, 0));
        // QRect::right() is left + width - 1, so a box at 100 with width 200 ends at 299 and the
        // pointer stops at 297, still inside the strip.
        bus.moveTo(QPoint(box.right() - 2, box.center().y()));
        bus.release(QPoint(box.right() - 2, box.center().y()));
        // The pane is drawn again from the stored listing once the units are rebuilt.
        ASSERT_TRUE(session->waitUntil([&] {
            // The strip is looked up afresh on each try, since the node held from before the drag
            // may no longer be the one on screen.
            const auto now = session->waitForNamed(QStringLiteral("filler"), QStringLiteral("9:16 crop"),
                                                   std::chrono::seconds(1));
            if (!now)
                return false;
            dragged = bus.description(*now);
            return dragged != QStringLiteral("0.50");
        })) << "the drag moves the window to the right edge";
        EXPECT_GT(dragged.toDouble(), 0.7);
        const auto done = session->waitForNamed(QStringLiteral("push button"), QStringLiteral("Done"));
        ASSERT_TRUE(done);
        session->click(*done);
        EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
    }
    const auto again = start();
    ASSERT_TRUE(again->started());
    const auto row = again->waitFor([&] {
        return again->bus().find(again->window(), [&](const AtSpiClient::Node& node) {
            return again->bus().role(node) == QStringLiteral("list item")
                   && again->bus().name(node).startsWith(QStringLiteral("Ash Shoot"));
        });
    });
    ASSERT_TRUE(row) << "the listing is in the library after the restart";
    again->click(*row);
    const auto strip = openClipSetup(*again);
    ASSERT_TRUE(strip) << describe(*again, again->window()).toStdString();
    // The two descriptions are compared as text, so the crop must come back to the same printed
    // digits.
    EXPECT_EQ(again->bus().description(*strip), dragged) << "the stored crop comes back";
    const auto done = again->waitForNamed(QStringLiteral("push button"), QStringLiteral("Done"));
    ASSERT_TRUE(done);
    again->click(*done);
    EXPECT_EQ(again->quit(), 0) << again->errors().toStdString();
}

}  // namespace DesktopSmoke
