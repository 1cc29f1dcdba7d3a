#include "App/DesktopSmoke.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace DesktopSmoke {
namespace {

using PreflightSmokeTest = DesktopSmokeTest;

}  // namespace

TEST_F(PreflightSmokeTest, theReviewNamesTheGoneFileBeforeTheRenderAndItsFixLineTakesTheKeysToTheAddress)
{
    const QString shoot = shootFolder(QStringLiteral("Birch Shoot"), {"1 front.jpg", "2 hall.mp4"});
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
    // The clip, which a new listing puts in its films, deleted in another program wherever the
    // listing keeps it.
    for (QDirIterator it(home.path(), {QStringLiteral("2 hall.mp4")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        ASSERT_TRUE(QFile::remove(it.next()));

    bus.pressKeys(QStringLiteral("Shift+Ctrl+P"));
    const auto sheet = session->waitForNamed(QStringLiteral("dialog"), QStringLiteral("Pre-flight Review"));
    ASSERT_TRUE(sheet) << describe(*session, session->window()).toStdString();
    for (const QString& finding : {QStringLiteral("Error: A file of the film is missing"), QStringLiteral("Warning: No address set")})
        EXPECT_TRUE(session->waitFor([&] {
            return bus.find(*sheet, [&](const AtSpiClient::Node& node) { return bus.name(node) == finding; });
        })) << finding.toStdString() << "\n" << describe(*session, *sheet).toStdString();
    EXPECT_TRUE(bus.find(*sheet, [&](const AtSpiClient::Node& node) {
        return bus.name(node).startsWith(QStringLiteral("2 hall.mp4 is missing"));
    })) << describe(*session, *sheet).toStdString();
    EXPECT_TRUE(bus.findNamed(*sheet, QStringLiteral("push button"), QStringLiteral("Run AI Review")))
        << describe(*session, *sheet).toStdString();

    // The keyboard alone reaches the address's fix line, and Space on it goes to the address.
    const QString fix = QStringLiteral("Set the address on the Property tab.");
    ASSERT_TRUE(session->waitFor([&]() -> std::optional<AtSpiClient::Node> {
        const auto focused = bus.focused();
        if (focused && bus.name(*focused) == fix)
            return focused;
        // One Tab at a time: the next goes only once the focus is heard to have moved.
        bus.pressKeys(QStringLiteral("Tab"));
        session->waitUntil([&] { return bus.focused() != focused; }, std::chrono::seconds(2));
        return std::nullopt;
    }, std::chrono::seconds(15))) << describe(*session, *sheet).toStdString();
    EXPECT_EQ(bus.role(*bus.focused()), QStringLiteral("push button"));
    bus.pressKeys(QStringLiteral("space"));
    EXPECT_TRUE(session->waitUntil([&] {
        return !session->waitForNamed(QStringLiteral("dialog"), QStringLiteral("Pre-flight Review"),
                                      std::chrono::milliseconds(200));
    }));
    // The window comes forward again as the desktop brings it back when a sheet closes.
    session->activate();
    EXPECT_TRUE(session->waitUntil([&] {
        const auto focused = bus.focused();
        return focused && bus.name(*focused) == QStringLiteral("Address");
    })) << (bus.focused() ? (bus.role(*bus.focused()) + u' ' + bus.name(*bus.focused())).toStdString()
                          : std::string("nothing focused"));
    EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
}

}  // namespace DesktopSmoke
