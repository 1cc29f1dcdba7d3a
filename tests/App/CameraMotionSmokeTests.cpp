#include "App/DesktopSmoke.h"
#include "Features/Shell/AppLookStyle.h"

namespace DesktopSmoke {
namespace {

using CameraMotionSmokeTest = DesktopSmokeTest;

// The Ririv tab's grid and inspector, chosen from the grid tabs; answers whether it showed.
bool chooseRirivTab(const DesktopSession& session)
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
    return session.waitUntil([&] { return chosenGridTab(session).startsWith(QStringLiteral("Ririv")); });
}

// Opens the first tile's "Camera Motion…" sheet in the Ririv cut; answers whether it showed.
bool openCameraMotion(const DesktopSession& session)
{
    const AtSpiClient& bus = session.bus();
    if (!chooseRirivTab(session))
        return false;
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

// The showing button of that name in the Camera Motion sheet (a checkable one reads as a check
// box on the bus).
std::optional<AtSpiClient::Node> shownButton(const DesktopSession& session, const QString& name)
{
    const AtSpiClient& bus = session.bus();
    return session.waitFor([&]() -> std::optional<AtSpiClient::Node> {
        for (const AtSpiClient::Node& top : session.topLevels()) {
            if (bus.name(top) != QStringLiteral("Camera Motion"))
                continue;
            if (auto found = bus.find(top, [&](const AtSpiClient::Node& node) {
                    const QString role = bus.role(node);
                    return bus.name(node) == name && (role == QStringLiteral("push button") || role == QStringLiteral("check box"));
                }))
                return found;
        }
        return std::nullopt;
    }, std::chrono::seconds(10));
}

}  // namespace

TEST_F(CameraMotionSmokeTest, theChosenSegmentsLookChosenTheStyleCardsShowWholeAndTabMarksWhereItIs)
{
    const QString shoot = shootFolder(QStringLiteral("Elm Shoot"), {"1 front.jpg", "2 porch.jpg", "3 side.jpg"});
    const auto session = start();
    ASSERT_TRUE(session->started());
    const AtSpiClient& bus = session->bus();
    ASSERT_TRUE(makeListingFrom(*session, shoot));

    // The Ririv inspector's style cards, at the window's first size: every name and kind whole.
    ASSERT_TRUE(chooseRirivTab(*session));
    QList<AtSpiClient::Node> cards;
    session->waitUntil([&] {
        cards.clear();
        for (const AtSpiClient::Node& node : bus.showingDescendants(session->window()))
            if (bus.name(node).contains(QStringLiteral(" style")) && bus.role(node) == QStringLiteral("push button"))
                cards.append(node);
        return cards.size() >= 4;
    });
    ASSERT_GE(cards.size(), 4) << describe(*session, session->window()).toStdString();
    const QImage inspector = session->screenshot();
    ASSERT_FALSE(inspector.isNull()) << "the display's frame buffer can be read";
    for (const AtSpiClient::Node& card : cards) {
        const auto [left, right] = inkRoom(inspector, bus.extents(card));
        EXPECT_GE(std::min(left, right), 4) << bus.name(card).toStdString() << ": its text runs into its edges";
    }

    ASSERT_TRUE(openCameraMotion(*session)) << describe(*session, session->window()).toStdString();
    const std::pair<QString, QString> pairs[] = {{QStringLiteral("Horizontal 16:9"), QStringLiteral("Vertical 9:16")},
                                                 {QStringLiteral("Edit"), QStringLiteral("Preview")},
                                                 {QStringLiteral("Start window"), QStringLiteral("End window")}};
    QList<std::pair<AtSpiClient::Node, AtSpiClient::Node>> chosen;
    for (const auto& [first, second] : pairs) {
        const auto a = shownButton(*session, first);
        const auto b = shownButton(*session, second);
        ASSERT_TRUE(a && b) << first.toStdString() << "\n" << [&] {
            QString all;
            for (const AtSpiClient::Node& top : session->topLevels())
                all += bus.role(top) + QStringLiteral(" \"") + bus.name(top) + QStringLiteral("\"\n") + describe(*session, top);
            return all.toStdString();
        }();
        const bool aChecked = bus.hasState(*a, AtSpiClient::stateChecked);
        ASSERT_NE(aChecked, bus.hasState(*b, AtSpiClient::stateChecked)) << "one of " << first.toStdString() << " and "
                                                                         << second.toStdString() << " is chosen";
        chosen.append(aChecked ? std::pair{*a, *b} : std::pair{*b, *a});
    }
    const QImage shot = session->screenshot();
    for (const auto& [on, off] : chosen) {
        const QColor onFace = faceOf(shot, bus.extents(on));
        const QColor offFace = faceOf(shot, bus.extents(off));
        EXPECT_GE(AppLookStyle::contrast(onFace, offFace), 3.0)
            << bus.name(on).toStdString() << " (chosen, " << onFace.name().toStdString() << ") looks like "
            << bus.name(off).toStdString() << " (" << offFace.name().toStdString() << ")";
        EXPECT_GE(AppLookStyle::contrast(onFace, AppLookStyle::inkOn(onFace)), 4.5);
    }

    // Tab moves the focus to the next control and rings it.
    const QImage before = session->screenshot();
    const auto was = bus.focused();
    bus.pressKeys(QStringLiteral("Tab"));
    ASSERT_TRUE(session->waitUntil([&] { return bus.focused() && bus.focused() != was; }, std::chrono::seconds(5)));
    const AtSpiClient::Node focused = *bus.focused();
    const QRect place = bus.extents(focused);
    const QImage after = shotOnceChanged(*session, before, place);
    EXPECT_GE(pixelsChanged(before, after, place), place.width()) << bus.name(focused).toStdString() << " shows no focus";

    const auto cancel = shownButton(*session, QStringLiteral("Cancel"));
    ASSERT_TRUE(cancel);
    session->click(*cancel);
    EXPECT_TRUE(session->waitUntil([&] { return zoomReadout(*session).isEmpty(); }));
    EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
}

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
