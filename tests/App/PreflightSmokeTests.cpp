#include "App/DesktopSmoke.h"

namespace DesktopSmoke {
namespace {

using PreflightSmokeTest = DesktopSmokeTest;

}  // namespace

TEST_F(PreflightSmokeTest, shiftCtrlPOpensTheReviewOfAListingWithoutAnAddressAndDoneClosesIt)
{
    const QString shoot = shootFolder(QStringLiteral("Birch Shoot"), {"1 front.jpg", "2 hall.jpg"});
    const auto session = start();
    ASSERT_TRUE(session->started());
    const AtSpiClient& bus = session->bus();
    ASSERT_TRUE(makeListingFrom(*session, shoot));
    ASSERT_EQ(waitForTiles(*session, 2).size(), 2);
    // A new listing takes its folder's name as its address: the user clears it.
    const auto address = textField(*session, session->window(), QStringLiteral("Address"));
    ASSERT_TRUE(address) << describe(*session, session->window()).toStdString();
    ASSERT_TRUE(session->waitUntil([&] {
        session->click(*address);
        bus.pressKeys(QStringLiteral("Ctrl+A"));
        bus.pressKeys(QStringLiteral("BackSpace"));
        return session->waitUntil([&] { return bus.text(*address).isEmpty(); }, std::chrono::seconds(2));
    })) << bus.text(*address).toStdString();

    bus.pressKeys(QStringLiteral("Shift+Ctrl+P"));
    const auto sheet = session->waitForNamed(QStringLiteral("dialog"), QStringLiteral("Pre-flight Review"));
    ASSERT_TRUE(sheet) << describe(*session, session->window()).toStdString();
    const auto warning = session->waitFor([&] {
        return bus.find(*sheet, [&](const AtSpiClient::Node& node) {
            return bus.name(node) == QStringLiteral("Warning: No address set");
        });
    });
    EXPECT_TRUE(warning) << describe(*session, *sheet).toStdString();
    EXPECT_TRUE(bus.findNamed(*sheet, QStringLiteral("push button"), QStringLiteral("Run AI Review")))
        << describe(*session, *sheet).toStdString();

    const auto done = bus.findNamed(*sheet, QStringLiteral("push button"), QStringLiteral("Done"));
    ASSERT_TRUE(done);
    session->click(*done);
    EXPECT_TRUE(session->waitUntil([&] {
        return !session->waitForNamed(QStringLiteral("dialog"), QStringLiteral("Pre-flight Review"),
                                      std::chrono::milliseconds(200));
    }));
    EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
}

}  // namespace DesktopSmoke
