/*
 * Drives the running program through its accessibility tree to check one path from start to end: a
 * listing is made from two photos, one of them is picked as cover hero in its tile's menu, and the
 * covers are rendered from a page tab. The outcome is read twice, from the image files below the
 * test's home folder and from the label the window shows. The hero has to be picked first, because
 * the test then waits for the render button to become enabled.
 */
#include "App/DesktopSmoke.h"

#include <QDirIterator>

namespace DesktopSmoke {
namespace {

using CoversSmokeTest = DesktopSmokeTest;

// Every cover file below the home, by file name.
QStringList coverFilesBelow(const QString& home)
{
    QStringList names;
    // Subfolders are searched too, so the test need not know which folder the program renders
    // into.
    QDirIterator files(home, {QStringLiteral("Thumbnail-*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        names.append(files.nextFileInfo().fileName());
    // The iterator promises no order; sorted names can be compared with the expected list as a
    // whole.
    names.sort();
    return names;
}

}  // namespace

TEST_F(CoversSmokeTest, aHeroPickedInTheGridRendersCoversFromTheTab)
{
    const QString shoot = shootFolder(QStringLiteral("Oak Shoot"), {"1 front.jpg", "2 porch.jpg"});
    const auto session = start();
    ASSERT_TRUE(session->started());
    const AtSpiClient& bus = session->bus();
    ASSERT_TRUE(makeListingFrom(*session, shoot, QStringLiteral("12 Oak St")));
    ASSERT_EQ(waitForTiles(*session, 2).size(), 2);

    const auto tile = bus.find(session->window(), [&](const AtSpiClient::Node& node) {
        return bus.name(node).startsWith(QStringLiteral("Photo 1 front")) && bus.role(node) != QStringLiteral("menu item");
    });
    ASSERT_TRUE(tile) << describe(*session, session->window()).toStdString();
    // Button 3 is the right button on X; it opens the menu that popupMenuItem then reads.
    session->click(*tile, 3);
    const auto hero = popupMenuItem(*session, QStringLiteral("Use as Cover Hero"));
    ASSERT_TRUE(hero) << "the tile's menu offers the cover hero";
    session->click(*hero);

    session->activate();
    const auto tab = session->waitFor([&] {
        return bus.find(session->window(), [&](const AtSpiClient::Node& node) {
            return bus.role(node) == QStringLiteral("page tab") && bus.name(node).startsWith(QStringLiteral("Thumbnail"));
        });
    });
    ASSERT_TRUE(tab) << describe(*session, session->window()).toStdString();
    session->click(*tab);
    const auto render = session->waitForNamed(QStringLiteral("push button"), QStringLiteral("Render covers now"));
    ASSERT_TRUE(render) << describe(*session, session->window()).toStdString();
    ASSERT_TRUE(session->waitUntil([&] { return bus.hasState(*render, AtSpiClient::stateEnabled); }))
        << "the picked hero enables the button";
    const QStringList actions = bus.actions(*render);
    ASSERT_FALSE(actions.isEmpty());
    ASSERT_TRUE(bus.doAction(*render, actions.first()));

    // Written in sorted order: '-' comes before '.', so "16x9-mls.png" stands ahead of "16x9.png".
    const QStringList expected = {QStringLiteral("Thumbnail-16x9-mls.png"), QStringLiteral("Thumbnail-16x9.png"),
                                  QStringLiteral("Thumbnail-9x16-mls.png"), QStringLiteral("Thumbnail-9x16.png")};
    // Comparing whole lists waits until all four files are there, and an extra cover fails the
    // test as well.
    EXPECT_TRUE(session->waitUntil([&] { return coverFilesBelow(home.path()) == expected; }))
        << coverFilesBelow(home.path()).join(u',').toStdString();
    EXPECT_TRUE(session->waitForNamed(QStringLiteral("label"), QStringLiteral("Rendered 4 covers.")).has_value())
        << describe(*session, session->window()).toStdString();
}

}  // namespace DesktopSmoke
