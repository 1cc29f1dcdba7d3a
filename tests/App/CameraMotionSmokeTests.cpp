#include "App/DesktopSmoke.h"

namespace DesktopSmoke {
namespace {

using CameraMotionSmokeTest = DesktopSmokeTest;

// Opens the first tile's "Camera Motion…" sheet in the Ririv cut; answers whether it showed.
bool openCameraMotion(const DesktopSession& session)
{
    const AtSpiClient& bus = session.bus();
    const auto bar = session.waitFor([&] { return bus.findNamed(session.window(), {}, QStringLiteral("Grid tabs")); });
    if (!bar)
        return false;
    const auto ririv = bus.find(*bar, [&](const AtSpiClient::Node& node) {
        return bus.role(node) == QStringLiteral("page tab") && bus.name(node).startsWith(QStringLiteral("Ririv"));
    });
    if (!ririv)
        return false;
    session.click(*ririv);
    session.waitUntil([&] { return chosenGridTab(session).startsWith(QStringLiteral("Ririv")); });
    waitForTiles(session, 3);
    const auto tile = session.waitFor([&] {
        return bus.find(session.window(), [&](const AtSpiClient::Node& node) {
            return bus.name(node).startsWith(QStringLiteral("Photo 1")) && bus.role(node) != QStringLiteral("menu item");
        });
    });
    if (!tile)
        return false;
    bus.click(bus.extents(*tile).center(), 3);
    const auto item = popupMenuItem(session, QStringLiteral("Camera Motion\u2026"));
    if (!item)
        return false;
    session.click(*item);
    return session.waitForNamed(QStringLiteral("slider"), QStringLiteral("Zoom level")).has_value();
}

// The zoom readout of the open sheet ("1.00×"), empty when none shows.
QString zoomReadout(const DesktopSession& session)
{
    const AtSpiClient& bus = session.bus();
    for (const AtSpiClient::Node& top : session.topLevels()) {
        const auto label = bus.find(top, [&](const AtSpiClient::Node& node) {
            return bus.role(node) == QStringLiteral("label") && bus.name(node).endsWith(u'\u00D7') && bus.showing(node);
        });
        if (label)
            return bus.name(*label);
    }
    return {};
}

}  // namespace

TEST_F(CameraMotionSmokeTest, aMoveSavedFromTheGridIsThereAfterARestart)
{
    const QString shoot = shootFolder(QStringLiteral("Elm Shoot"), {"1 front.jpg", "2 porch.jpg", "3 side.jpg"});
    QString saved;
    {
        const auto session = start();
        ASSERT_TRUE(session->started());
        ASSERT_TRUE(makeListingFrom(*session, shoot));
        ASSERT_TRUE(openCameraMotion(*session)) << describe(*session, session->window()).toStdString();
        EXPECT_EQ(zoomReadout(*session), QStringLiteral("1.00\u00D7")) << "the first still pushes in from its whole frame";
        const auto slider = session->waitForNamed(QStringLiteral("slider"), QStringLiteral("Zoom level"));
        ASSERT_TRUE(slider);
        const QRect groove = session->bus().extents(*slider);
        session->bus().click(QPoint(groove.left() + groove.width() * 3 / 4, groove.center().y()));
        ASSERT_TRUE(session->waitUntil([&] { return zoomReadout(*session) != QStringLiteral("1.00\u00D7"); }))
            << "a click on the zoom slider zooms the start window";
        saved = zoomReadout(*session);
        const auto save = session->waitForNamed(QStringLiteral("push button"), QStringLiteral("Save & Close"));
        ASSERT_TRUE(save);
        session->click(*save);
        EXPECT_TRUE(session->waitUntil([&] { return zoomReadout(*session).isEmpty(); })) << "the sheet closes";
        EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
    }
    const auto again = start();
    ASSERT_TRUE(again->started());
    const auto row = again->waitFor([&] {
        return again->bus().find(again->window(), [&](const AtSpiClient::Node& node) {
            return again->bus().role(node) == QStringLiteral("list item")
                   && again->bus().name(node).startsWith(QStringLiteral("Elm Shoot"));
        });
    });
    ASSERT_TRUE(row) << "the listing is in the library after the restart";
    again->click(*row);
    ASSERT_TRUE(openCameraMotion(*again)) << describe(*again, again->window()).toStdString();
    EXPECT_EQ(zoomReadout(*again), saved) << "the stored move comes back";
    const auto cancel = again->waitForNamed(QStringLiteral("push button"), QStringLiteral("Cancel"));
    ASSERT_TRUE(cancel);
    again->click(*cancel);
    EXPECT_TRUE(again->waitUntil([&] { return zoomReadout(*again).isEmpty(); }));
    EXPECT_EQ(again->quit(), 0) << again->errors().toStdString();
}

}  // namespace DesktopSmoke
