#include "App/DesktopSmoke.h"

#include <QFile>

namespace DesktopSmoke {
namespace {

using BrandingSmokeTest = DesktopSmokeTest;

// Opens the Branding side of the sidebar and picks an entry of its "New" menu.
bool chooseNewEntry(const DesktopSession& session, const QString& entry)
{
    const auto tab = session.waitForNamed(QStringLiteral("page tab"), QStringLiteral("Branding"));
    if (!tab)
        return false;
    session.click(*tab);
    const auto menu = session.waitFor([&] {
        return session.bus().find(session.window(), [&](const AtSpiClient::Node& node) {
            return session.bus().name(node) == QStringLiteral("New") && session.bus().role(node) != QStringLiteral("label");
        });
    });
    if (!menu)
        return false;
    session.click(*menu);
    const auto item = popupMenuItem(session, entry);
    if (!item)
        return false;
    session.click(*item);
    return true;
}

// The library's row of that name, found through the filter field as a user would.
std::optional<AtSpiClient::Node> filteredRow(const DesktopSession& session, const QString& filter, const QString& row)
{
    const AtSpiClient& bus = session.bus();
    const auto field = textField(session, session.window(), QStringLiteral("Filter agents, brokerages, brands\u2026"));
    if (!field)
        return std::nullopt;
    session.click(*field);
    bus.pressKeys(QStringLiteral("Ctrl+A"));
    bus.typeText(filter);
    return session.waitFor([&] {
        return bus.find(session.window(), [&](const AtSpiClient::Node& node) { return bus.name(node) == row; });
    });
}

}  // namespace

// With outbound web actions off (a fresh install), Find Brokerage makes the record from the
// typed name alone, and it is in the saved store after the program quits.
TEST_F(BrandingSmokeTest, aBrokerageFoundByNameIsSavedWhileWebActionsAreOff)
{
    const auto session = start();
    ASSERT_TRUE(session->started());
    const AtSpiClient& bus = session->bus();
    session->activate();
    ASSERT_TRUE(chooseNewEntry(*session, QStringLiteral("Find Brokerage\u2026")))
        << describe(*session, session->window()).toStdString();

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

// A brokerage made from "New" and named in its editor, and a state regulator added from the
// built-in library, are both in the library after a restart.
TEST_F(BrandingSmokeTest, aNewBrokerageAndALibraryRegulatorOutliveARestart)
{
    {
        const auto session = start();
        ASSERT_TRUE(session->started());
        const AtSpiClient& bus = session->bus();
        session->activate();
        ASSERT_TRUE(chooseNewEntry(*session, QStringLiteral("New Brokerage")))
            << describe(*session, session->window()).toStdString();
        const auto name = session->waitForNamed(QStringLiteral("text"), QStringLiteral("Brokerage name"));
        ASSERT_TRUE(name) << "the new brokerage's editor opens: " << describe(*session, session->window()).toStdString();
        session->click(*name);
        bus.typeText(QStringLiteral("Hilltop Realty"));
        ASSERT_TRUE(session->waitUntil([&] { return bus.text(*name) == QStringLiteral("Hilltop Realty"); }))
            << bus.text(*name).toStdString();

        ASSERT_TRUE(chooseNewEntry(*session, QStringLiteral("Add from Built-in Library\u2026")));
        const auto picker = session->waitForNamed(QStringLiteral("dialog"), QStringLiteral("Add from Built-in Library"));
        ASSERT_TRUE(picker) << "the built-in library opens";
        const auto search = textField(*session, *picker, QStringLiteral("Search brands or a state"));
        ASSERT_TRUE(search) << describe(*session, *picker).toStdString();
        session->click(*search);
        bus.typeText(QStringLiteral("TX"));
        const auto add = session->waitForNamed(QStringLiteral("push button"), QStringLiteral("Add Texas Real Estate Commission"));
        ASSERT_TRUE(add) << describe(*session, *picker).toStdString();
        session->click(*add);
        EXPECT_TRUE(session->waitUntil([&] {
            return !session->waitForNamed(QStringLiteral("dialog"), QStringLiteral("Add from Built-in Library"),
                                          std::chrono::milliseconds(200));
        })) << "adding closes the picker";
        EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
    }
    const auto session = start();
    ASSERT_TRUE(session->started());
    session->activate();
    const auto tab = session->waitForNamed(QStringLiteral("page tab"), QStringLiteral("Branding"));
    ASSERT_TRUE(tab);
    session->click(*tab);
    EXPECT_TRUE(filteredRow(*session, QStringLiteral("hilltop"), QStringLiteral("Hilltop Realty")))
        << describe(*session, session->window()).toStdString();
    EXPECT_TRUE(filteredRow(*session, QStringLiteral("texas"), QStringLiteral("Texas Real Estate Commission, Regulator \u00b7 TX")))
        << describe(*session, session->window()).toStdString();
    EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
}

}  // namespace DesktopSmoke
