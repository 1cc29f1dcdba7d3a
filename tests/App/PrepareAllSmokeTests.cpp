/*
 * Takes a cut of two photos through Prepare All, from the counted button and its confirmation to
 * the result line, then reads two other grid tabs to see what became of the photos. Cinema must
 * hold two videos and nothing else, while Inventory must still show both photos, marked as
 * shelved. Each step waits for the one before it to appear on the bus, because the counting and
 * the baking finish in their own time.
 */
#include "App/DesktopSmoke.h"

namespace DesktopSmoke {
namespace {

using PrepareAllSmokeTest = DesktopSmokeTest;

// Chooses the grid tab whose name starts so; answers whether it became the chosen one.
bool chooseGridTab(const DesktopSession& session, const QString& start)
{
    const AtSpiClient& bus = session.bus();
    // The bar is waited for, but the tab is looked up once inside it, so a tab added after the bar
    // appears gives false. Names are matched by their start, and the first match is clicked, so
    // the given start should fit one tab only.
    const auto bar = session.waitFor([&] { return bus.findNamed(session.window(), {}, QStringLiteral("Grid tabs")); });
    if (!bar)
        return false;
    const auto tab = bus.find(*bar, [&](const AtSpiClient::Node& node) {
        return bus.role(node) == QStringLiteral("page tab") && bus.name(node).startsWith(start);
    });
    if (!tab)
        return false;
    session.click(*tab);
    return session.waitUntil([&] { return chosenGridTab(session).startsWith(start); });
}

// A showing object of the program whose name starts so, waited for.
std::optional<AtSpiClient::Node> waitForStart(const DesktopSession& session, const QString& role, const QString& start,
                                              std::chrono::milliseconds limit)
{
    const AtSpiClient& bus = session.bus();
    return session.waitFor(
        [&]() -> std::optional<AtSpiClient::Node> {
            // The windows are listed afresh on each try, so one that opens during the wait is
            // searched too.
            for (const AtSpiClient::Node& top : session.topLevels())
                if (auto found = bus.find(top, [&](const AtSpiClient::Node& node) {
                        return bus.role(node) == role && bus.name(node).startsWith(start) && bus.showing(node);
                    }))
                    return found;
            return std::nullopt;
        },
        limit);
}

// The grid's media tiles, without its section headers.
QStringList mediaTiles(const DesktopSession& session)
{
    QStringList tiles = tilesInOrder(session);
    // Headers are told apart by their text alone: a tile whose own name held " section, " would be
    // dropped as well.
    tiles.removeIf([](const QString& name) { return name.contains(QStringLiteral(" section, ")); });
    return tiles;
}

}  // namespace

TEST_F(PrepareAllSmokeTest, prepareAllBakesTheStudioStillsIntoTheCutAndShelvesThem)
{
    const QString shoot = shootFolder(QStringLiteral("Quay Shoot"), {"1 front.jpg", "2 porch.jpg"});
    const auto session = start();
    ASSERT_TRUE(session->started());
    ASSERT_TRUE(makeListingFrom(*session, shoot));
    // The result is not checked here; the count of 2 in the button's name below depends on both
    // photos having arrived.
    waitForTiles(*session, 2);
    ASSERT_TRUE(chooseGridTab(*session, QStringLiteral("Clip Factory"))) << describe(*session, session->window()).toStdString();

    // The count of the cut comes in off the main thread and names what the click will do.
    const auto prepare = session->waitForNamed(QStringLiteral("push button"),
                                               QStringLiteral("Prepare All \u2014 2 stills \u2192 clips \u00B7 $0"),
                                               std::chrono::seconds(60));
    ASSERT_TRUE(prepare) << describe(*session, session->window()).toStdString();
    session->click(*prepare);
    // The question's button carries the bare name, without the count that follows it on the grid's
    // button.
    const auto confirm = session->waitForNamed(QStringLiteral("push button"), QStringLiteral("Prepare All"));
    ASSERT_TRUE(confirm) << "the question \"Prepare the cut?\" asks first";
    session->click(*confirm);

    // Baking two clips can take far longer than an ordinary wait, hence the limit in minutes. Only
    // the start is matched, as the same name goes on to tell about the shelf.
    const auto result = waitForStart(*session, QStringLiteral("push button"), QStringLiteral("Brought 2 clips into the cut"),
                                     std::chrono::minutes(4));
    ASSERT_TRUE(result) << describe(*session, session->window()).toStdString();
    EXPECT_TRUE(session->bus().name(*result).contains(QStringLiteral("2 stills moved to the shelf")))
        << session->bus().name(*result).toStdString();
    // Both photos have left the cut for the shelf, so the count goes from 2 stills to 0.
    EXPECT_TRUE(session->waitForNamed(QStringLiteral("push button"),
                                      QStringLiteral("Prepare All \u2014 0 stills \u2192 clips \u00B7 $0")))
        << "the run's end counts the cut again";

    ASSERT_TRUE(chooseGridTab(*session, QStringLiteral("Cinema")));
    // Kept outside the wait so that the last reading is there to print if the wait fails.
    QStringList cut;
    EXPECT_TRUE(session->waitUntil([&] {
        cut = mediaTiles(*session);
        // The size is needed beside all_of, which is true for an empty list and would pass before
        // the tiles had loaded.
        return cut.size() == 2 && std::ranges::all_of(cut, [](const QString& tile) { return tile.startsWith(QStringLiteral("Video ")); });
    })) << cut.join(u'\n').toStdString();

    ASSERT_TRUE(chooseGridTab(*session, QStringLiteral("Inventory")));
    QStringList all;
    EXPECT_TRUE(session->waitUntil([&] {
        all = mediaTiles(*session);
        // Counts just the shelved photos and leaves the total open, since other tiles, such as the
        // new clips, may be listed here too. A photo without the shelf mark does not count, so one
        // shelved photo of two keeps the wait going.
        return std::ranges::count_if(all, [](const QString& tile) {
                   return tile.startsWith(QStringLiteral("Photo ")) && tile.contains(QStringLiteral("On the shelf"));
               }) == 2;
    })) << all.join(u'\n').toStdString();
    EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
}

}  // namespace DesktopSmoke
