#include "App/DesktopSmoke.h"

#include <QFile>

namespace DesktopSmoke {
namespace {

using BrandingSmokeTest = DesktopSmokeTest;

}  // namespace

// With outbound web actions off (a fresh install), Find Brokerage makes the record from the
// typed name alone, and it is in the saved store after the program quits.
TEST_F(BrandingSmokeTest, aBrokerageFoundByNameIsSavedWhileWebActionsAreOff)
{
    const auto session = start();
    ASSERT_TRUE(session->started());
    const AtSpiClient& bus = session->bus();
    session->activate();
    const auto tab = session->waitForNamed(QStringLiteral("page tab"), QStringLiteral("Branding"));
    ASSERT_TRUE(tab) << describe(*session, session->window()).toStdString();
    session->click(*tab);
    const auto find = session->waitForNamed(QStringLiteral("push button"), QStringLiteral("Find Brokerage\u2026"));
    ASSERT_TRUE(find) << describe(*session, session->window()).toStdString();
    session->click(*find);

    const auto sheet = session->waitForNamed(QStringLiteral("dialog"), QStringLiteral("Find Brokerage"));
    ASSERT_TRUE(sheet) << "Find Brokerage… opens its sheet";
    const auto name = textField(*session, *sheet, QStringLiteral("Name"));
    ASSERT_TRUE(name) << describe(*session, *sheet).toStdString();
    session->click(*name);
    bus.typeText(QStringLiteral("Hilltop Realty"));
    ASSERT_TRUE(session->waitUntil([&] { return bus.text(*name) == QStringLiteral("Hilltop Realty"); }))
        << bus.text(*name).toStdString();
    bus.pressKeys(QStringLiteral("Return"));
    EXPECT_TRUE(session->waitUntil([&] {
        return !session->waitForNamed(QStringLiteral("dialog"), QStringLiteral("Find Brokerage"), std::chrono::milliseconds(200));
    })) << "Return adds the brokerage and closes the sheet";
    EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();

    QFile saved(home.filePath(QStringLiteral("XDG_DATA_HOME/Quintara/brokerages.json")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("\"brokerageName\": \"Hilltop Realty\""));
}

}  // namespace DesktopSmoke
