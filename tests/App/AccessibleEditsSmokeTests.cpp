/*
 * Runs the application in a desktop session, edits two text fields through the accessibility bus,
 * and checks both what the fields show and what ends up on disk. The helpers find nodes by role
 * and the start of their name and lead to the Captions panel; the test goes on from there to the
 * settings window. The steps build on each other: the listing must be made before its tabs can be
 * clicked, and the session must have quit before the saved files are read.
 */
#include "App/DesktopSmoke.h"

#include "Platform/Defaults.h"

#include <QFile>

namespace DesktopSmoke {
namespace {

using AccessibleEditsSmokeTest = DesktopSmokeTest;

// The node of that role and name, or whose name starts so, showing under root.
std::optional<AtSpiClient::Node> shownStarting(const DesktopSession& session, const AtSpiClient::Node& root,
                                               const QString& role, const QString& start)
{
    const AtSpiClient& bus = session.bus();
    // Looks at the tree once, as it is now; a caller that expects a node still to appear wraps the
    // call in waitFor.
    for (const AtSpiClient::Node& node : bus.showingDescendants(root))
        if (bus.role(node) == role && bus.name(node).startsWith(start))
            return node;
    return std::nullopt;
}

// Shows the Cinema cut's Captions panel; answers its first shot's title field.
std::optional<AtSpiClient::Node> captionsPanel(const DesktopSession& session)
{
    const AtSpiClient& bus = session.bus();
    const auto cinema = session.waitFor(
        [&] { return shownStarting(session, session.window(), QStringLiteral("page tab"), QStringLiteral("Cinema")); });
    // EXPECT and not ASSERT, because a fatal assertion can only return from a void function. The
    // failure is recorded here, and the empty result then makes the caller's ASSERT_TRUE end the
    // test.
    EXPECT_TRUE(cinema) << describe(session, session.window()).toStdString();
    if (!cinema)
        return std::nullopt;
    session.click(*cinema);
    const auto tab = session.waitFor(
        [&] { return shownStarting(session, session.window(), QStringLiteral("page tab"), QStringLiteral("Captions")); });
    EXPECT_TRUE(tab) << describe(session, session.window()).toStdString();
    if (!tab)
        return std::nullopt;
    session.click(*tab);
    const auto title = session.waitFor([&] { return textField(session, session.window(), QStringLiteral("Shot 1 title")); });
    EXPECT_TRUE(title) << describe(session, session.window()).toStdString();
    return title;
}

}  // namespace

// A screen reader's SetTextContents on a caption and on the monthly budget saves what the fields
// show, with the budget's checks; reaching the caption style picker by keyboard leaves the panel
// where it was.
TEST_F(AccessibleEditsSmokeTest, textSetThroughTheBusIsSavedWithItsChecksAndTheCaptionsPanelStaysPut)
{
    // The Cinema film holds the clips.
    const QString shoot = shootFolder(QStringLiteral("Quay Shoot"), {"1 hall A_01.mp4", "2 front E_01.mp4", "3 deck.jpg"});
    // Emoji outside the basic plane, zero-width joiners and Arabic letters: surrogate pairs,
    // joined sequences and right-to-left text must all come through the bus and the saved file
    // unchanged.
    const QString caption = QStringLiteral("Kitchen \U0001F468\u200D\U0001F469\u200D\U0001F467 \u0645\u0637\u0628\u062E");
    {
        // The session lives in this block, so it is gone by the time its files are read below.
        const auto session = start();
        ASSERT_TRUE(session->started());
        const AtSpiClient& bus = session->bus();
        ASSERT_TRUE(makeListingFrom(*session, shoot));
        const auto title = captionsPanel(*session);
        ASSERT_TRUE(title);
        ASSERT_TRUE(bus.setTextContents(*title, caption));
        EXPECT_TRUE(session->waitUntil([&] { return bus.text(*title) == caption; })) << bus.text(*title).toStdString();

        const auto treatment = shownStarting(*session, session->window(), QStringLiteral("label"), QStringLiteral("Treatment"));
        ASSERT_TRUE(treatment);
        // The label's left edge stands for the panel's sideways position. It is compared again
        // after the focus has moved, since a scroll area may shift its content to bring a focused
        // widget into view.
        const int left = bus.extents(*treatment).x();
        session->click(*title);
        // The steps back are counted from the title, so it must hold the focus before the first
        // key is sent.
        ASSERT_TRUE(session->waitUntil([&] { return bus.focused() == title; }));
        std::optional<AtSpiClient::Node> reached = title;
        // Goes back at most six steps and stops at the first combo box. An empty answer does not
        // end the loop; the assertion after it catches a search that ended anywhere else.
        for (int i = 0; i < 6 && !(reached && bus.role(*reached) == QStringLiteral("combo box")); ++i)
            reached = focusSettledAfter(*session, QStringLiteral("Shift+Tab"));
        ASSERT_TRUE(reached && bus.role(*reached) == QStringLiteral("combo box"))
            << "Shift+Tab from the first title reaches the caption style picker";
        EXPECT_EQ(bus.extents(*treatment).x(), left) << "the panel moved sideways";

        session->activate();
        bus.pressKeys(QStringLiteral("Ctrl+,"));
        const auto settings = session->waitForNamed({}, QStringLiteral("Settings"));
        ASSERT_TRUE(settings);
        const auto general = session->waitFor([&] { return bus.findNamed(*settings, QStringLiteral("page tab"), QStringLiteral("General")); });
        ASSERT_TRUE(general);
        session->click(*general);
        const auto budget = session->waitFor(
            [&] { return textField(*session, *settings, QStringLiteral("Monthly AI budget in US dollars")); });
        ASSERT_TRUE(budget) << describe(*session, *settings).toStdString();
        const auto note = [&](const QString& words) {
            return session->waitFor([&] { return shownStarting(*session, *settings, QStringLiteral("label"), words); });
        };
        // Twenty digits lie far above the limit, so the note that names the maximum must appear.
        ASSERT_TRUE(bus.setTextContents(*budget, QStringLiteral("99999999999999999999")));
        EXPECT_TRUE(note(QStringLiteral("A budget can be at most $1,000,000,000.00"))) << describe(*session, *settings).toStdString();
        bus.setTextContents(*budget, QString());
        ASSERT_TRUE(bus.setTextContents(*budget, QStringLiteral("-20")));
        // The sign is dropped and the digits stay: "-20" becomes "20", the note gives the reason,
        // and 20.0 is the value expected in the defaults file after the quit.
        EXPECT_TRUE(session->waitUntil([&] { return bus.text(*budget) == QStringLiteral("20"); })) << bus.text(*budget).toStdString();
        EXPECT_TRUE(note(QStringLiteral("A budget can\u2019t be below zero")));
        EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
    }
    // Read back from the files, because a field that shows a value does not prove that the value
    // was stored.
    const auto settings = Defaults::atFile(home.filePath(QStringLiteral("XDG_CONFIG_HOME/Quintara/defaults.json")));
    EXPECT_EQ(settings->doubleValue(QStringLiteral("monthlyBudgetUSD")), 20.0);
    QFile listings(home.filePath(QStringLiteral("XDG_DATA_HOME/Quintara/projects.json")));
    ASSERT_TRUE(listings.open(QIODevice::ReadOnly));
    // A plain text search, which finds the caption only as long as the JSON holds its characters
    // directly and not as escape sequences.
    EXPECT_TRUE(QString::fromUtf8(listings.readAll()).contains(caption));
}

}  // namespace DesktopSmoke
