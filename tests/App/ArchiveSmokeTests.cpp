#include "App/DesktopSmoke.h"

#include <QDirIterator>
#include <QFileInfo>

namespace DesktopSmoke {
namespace {

using ArchiveSmokeTest = DesktopSmokeTest;

// Presses the button of that name in whatever the program shows, once it shows.
bool press(const DesktopSession& session, const QString& button)
{
    const auto found = session.waitForNamed(QStringLiteral("push button"), button);
    if (found)
        session.click(*found);
    return found.has_value();
}

}  // namespace

TEST_F(ArchiveSmokeTest, aListingArchivedAndClosedComesBackFromTheBrowserAfterARestart)
{
    const QString shoot = shootFolder(QStringLiteral("Harbor Shoot"), {"1 front.jpg", "2 porch.jpg"});
    const QString listed = QStringLiteral("12 Elm Rd, 2 photos");
    {
        const auto session = start();
        ASSERT_TRUE(session->started());
        const AtSpiClient& bus = session->bus();
        ASSERT_TRUE(makeListingFrom(*session, shoot, QStringLiteral("12 Elm Rd, Austin")));
        const auto listing = session->waitForNamed(QStringLiteral("list item"), listed);
        ASSERT_TRUE(listing) << describe(*session, session->window()).toStdString();

        session->click(*listing, 3);
        const auto item = popupMenuItem(*session, QStringLiteral("Archive & Close"));
        ASSERT_TRUE(item) << "the row's menu offers Archive & Close";
        session->click(*item);
        ASSERT_TRUE(press(*session, QStringLiteral("OK"))) << "the outcome is told in the alert";
        EXPECT_TRUE(session->waitUntil([&] {
            return !bus.findNamed(session->window(), QStringLiteral("list item"), listed).has_value();
        })) << "the archived listing leaves the list";
        EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
    }
    QStringList bundles;
    for (QDirIterator it(home.path(), {QStringLiteral("*.quintara")}, QDir::Dirs, QDirIterator::Subdirectories);
         it.hasNext();)
        bundles.append(QFileInfo(it.next()).fileName());
    EXPECT_EQ(bundles, QStringList{QStringLiteral("12 Elm Rd.quintara")}) << "one bundle, in the archive folder";

    const auto session = start();
    ASSERT_TRUE(session->started());
    session->activate();
    session->bus().pressKeys(QStringLiteral("Ctrl+Shift+O"));
    // The browser's row reads out its date and counts; its button reopens it.
    const AtSpiClient& bus = session->bus();
    const auto row = session->waitFor([&]() -> std::optional<AtSpiClient::Node> {
        for (const AtSpiClient::Node& top : session->topLevels())
            if (auto found = bus.find(top, [&](const AtSpiClient::Node& node) {
                    return bus.name(node).startsWith(QStringLiteral("12 Elm Rd, Archived ")) &&
                           bus.name(node).endsWith(QStringLiteral(" · 2 assets"));
                }))
                return found;
        return std::nullopt;
    });
    ASSERT_TRUE(row) << [&] {
        QString all;
        for (const AtSpiClient::Node& top : session->topLevels())
            all += describe(*session, top);
        return all.toStdString();
    }();
    // Its bottom bar's buttons stand apart, each with room between its text and its edges.
    const auto openOther = session->waitForNamed(QStringLiteral("push button"), QStringLiteral("Open a Library File\u2026"));
    const auto showFolder = session->waitForNamed(QStringLiteral("push button"), QStringLiteral("Show Archive Folder"));
    ASSERT_TRUE(openOther && showFolder);
    EXPECT_GE(bus.extents(*showFolder).left() - bus.extents(*openOther).right(), 6) << "the two buttons touch";
    const QImage shot = session->screenshot();
    ASSERT_FALSE(shot.isNull()) << "the display's frame buffer can be read";
    for (const AtSpiClient::Node& button : {*openOther, *showFolder}) {
        const auto [left, right] = inkRoom(shot, bus.extents(button));
        EXPECT_GE(std::min(left, right), 6) << bus.name(button).toStdString() << ": its text meets its border";
    }
    ASSERT_TRUE(press(*session, QStringLiteral("Reopen 12 Elm Rd")));
    ASSERT_TRUE(press(*session, QStringLiteral("Later"))) << "the reopened listing is offered for rendering";
    EXPECT_TRUE(session->waitForNamed(QStringLiteral("list item"), listed)) << "the listing is back";
    EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
}

}  // namespace DesktopSmoke
