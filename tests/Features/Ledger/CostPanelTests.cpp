/*
 * Runs the cost panel over a real listing store and spend ledger and compares the texts it shows
 * with the state it reports. Changing the selected listing or its content starts an estimate that
 * first waits on the fake clock and then finishes in the background. finishedRuns() tells the
 * tests when a result is in, so most steps change something, call settle() and then read the
 * panel.
 */
#include "Features/Ledger/CostPanel.h"

#include "Features/Ledger/FakeProviderKeys.h"
#include "Features/Ledger/FoldHeader.h"
#include "Features/Ledger/LedgerBoard.h"
#include "Features/Ledger/LedgerWidgets.h"
#include "Features/Ledger/NextRenderEstimate.h"
#include "Support/AppPaths.h"
#include "Support/SpendLedger.h"
#include "support/ListingStoreFixture.h"
#include "support/SpendFixtures.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Provider = KeychainStore::Provider;
using SpendFixtures::utc;
using CostFigures::NextRender;

class CostPanelTest : public ListingStoreFixture {
protected:
    void SetUp() override
    {
        // Lets the panel's wait before an estimate pass by itself. The burst test turns this off
        // to hold the waits open.
        clock->setAutoAdvance(true);
        ledger = std::make_unique<SpendLedger>(root.defaults(), QString(), clock);
    }

    CostPanel& make()
    {
        panel = std::make_unique<CostPanel>(*ledger, *store, keys, clock);
        panel->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        panel->resize(260, 400);
        panel->show();
        return *panel;
    }

    // A listing of one still whose horizontal film makes an AI clip.
    Project aiListing(const QString& name = QStringLiteral("Elm"))
    {
        Project listing = Project::make(name, QString());
        ProjectPhoto still;
        still.id = QUuid::createUuid();
        still.path = fileIn(root.filePath(QStringLiteral("media")), name + QStringLiteral(".jpg"));
        // Three things make this listing cost something: the still uses an AI engine, it is in the
        // horizontal cut, and the horizontal film is among the formats to render.
        still.clipEngine = MotionEngine::aiCinematic;
        listing.photos = {still};
        listing.horizontalCut = QList<QUuid>{still.id};
        listing.renderFormats = {RenderFormat::horizontal16x9};
        return listing;
    }

    // Adds the listing or replaces the one with the same id, then hands the store the full list. A
    // replaced listing moves to the end.
    void put(const Project& listing)
    {
        QList<Project> all = store->projects();
        all.removeIf([&](const Project& p) { return p.id == listing.id; });
        all.append(listing);
        store->setProjects(all);
    }

    // The count runs from the panel's creation and does not start over, so a test passes 1, 2, 3
    // and so on, one higher after each change.
    void settle(int runs)
    {
        QTRY_VERIFY_WITH_TIMEOUT(panel->finishedRuns() >= runs, 10000);
    }

    std::shared_ptr<FakeProviderKeys> keys = std::make_shared<FakeProviderKeys>();
    std::unique_ptr<SpendLedger> ledger;
    std::unique_ptr<CostPanel> panel;
};

TEST_F(CostPanelTest, theNextRenderPartFollowsTheListingAndTheKey)
{
    make();
    settle(1);
    EXPECT_EQ(panel->nextRender(), NextRender::selectListing);
    EXPECT_TRUE(shownTexts(*panel).contains(QStringLiteral("Select a listing.")));

    Project plain = Project::make(QStringLiteral("Plain"), QString());
    put(plain);
    panel->setListing(plain.id);
    settle(2);
    EXPECT_EQ(panel->nextRender(), NextRender::free);
    EXPECT_TRUE(shownTexts(*panel).contains(QStringLiteral("Zivado Veziva renders locally on this computer.")));
    EXPECT_FALSE(panel->estimatedCost());

    const Project elm = aiListing();
    put(elm);
    panel->setListing(elm.id);
    settle(3);
    EXPECT_EQ(panel->nextRender(), NextRender::needsKey);
    EXPECT_TRUE(shownTexts(*panel).contains(CostFigures::needsKeyText));

    // Saving the key tells the panel nothing, as the fake merely stores it. The edit that follows
    // is what starts the run that finds the key.
    keys->save(Provider::fal, QStringLiteral("fal"));
    Project edited = stored(elm.id);
    edited.name = QStringLiteral("Elm Street");
    put(edited);  // any change of the listing starts a new estimate
    settle(4);
    // Worked out from the stored listing with the same estimator, so the test holds when prices
    // change: it checks that the panel shows this result, not what a clip costs.
    const double expected = NextRenderEstimate::prepare(stored(elm.id), *store, KlingQuality::standard).cost();
    // A zero would read as "Free" with another caption, and the texts expected below would not
    // apply.
    ASSERT_GT(expected, 0);
    EXPECT_EQ(panel->nextRender(), NextRender::cost);
    EXPECT_DOUBLE_EQ(*panel->estimatedCost(), expected);
    const QStringList texts = shownTexts(*panel);
    EXPECT_TRUE(texts.contains(CostFigures::figure(expected, panel->locale()))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("next render")));
    EXPECT_TRUE(texts.contains(QStringLiteral("AI Cinematic (Kling)")));

    // A listing whose only film is not one that makes AI clips has no figure.
    Project vertical = aiListing(QStringLiteral("Oak"));
    vertical.renderFormats = {RenderFormat::ririv9x16};
    put(vertical);
    panel->setListing(vertical.id);
    settle(5);
    EXPECT_EQ(panel->nextRender(), NextRender::unknown);
    EXPECT_TRUE(shownTexts(*panel).contains(QStringLiteral("\u2014")));
}

TEST_F(CostPanelTest, aBurstOfEditsMakesOneEstimateForTheLatestListing)
{
    // With time standing still, the waits of the first listing, the second and the edit overlap,
    // which is what makes them a burst.
    clock->setAutoAdvance(false);
    keys->save(Provider::fal, QStringLiteral("fal"));
    const Project first = aiListing(QStringLiteral("First"));
    Project second = aiListing(QStringLiteral("Second"));
    put(first);
    put(second);
    make();
    panel->setListing(first.id);
    panel->setListing(second.id);
    second.name = QStringLiteral("Second, edited");
    put(second);
    // The waits start on workers; whichever wakes early belongs to a run that was replaced.
    QTRY_VERIFY_WITH_TIMEOUT((clock->advance(CostPanel::settleTime), panel->finishedRuns() >= 1), 10000);
    // Gives a run that ended just behind the first a chance to be counted, so the check for
    // exactly one means something.
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->finishedRuns(), 1) << "the earlier waits were cut short";
    // An absent cost becomes -1 and fails the comparison, where reading an empty optional would be
    // undefined.
    EXPECT_DOUBLE_EQ(panel->estimatedCost().value_or(-1),
                     NextRenderEstimate::prepare(stored(second.id), *store, KlingQuality::standard).cost());
}

TEST_F(CostPanelTest, spendingSoFarAndTheMonthAgainstTheBudget)
{
    clock = std::make_shared<FakeClock>(utc(2026, 3, 15));
    clock->setAutoAdvance(true);
    // The ledger made in SetUp() holds the earlier clock, so it is built again on the March one.
    // Both entries then fall in the current month: 30 + 30 = 60, which is 10 over a budget of 50.
    ledger = std::make_unique<SpendLedger>(root.defaults(), QString(), clock);
    const Project elm = aiListing();
    put(elm);
    SpendEntry speech = SpendFixtures::entry(elm.id, 30, utc(2026, 3, 2));
    speech.provider = SpendProvider::elevenLabs;
    SpendEntry video = SpendFixtures::entry(elm.id, 30, utc(2026, 3, 3));
    video.provider = SpendProvider::fal;
    video.isEstimate = true;
    ledger->append(speech);
    ledger->append(video);
    ledger->setMonthlyBudget(50);
    make();
    panel->setListing(elm.id);
    settle(1);

    const QStringList texts = shownTexts(*panel);
    for (const char* text : {"Spent so far", "≈ $60.00", "ElevenLabs", "Kling", "$30.00", "This month",
                             "Over your $50.00 budget by $10.00",
                             "≈ estimated; AI video exact, voice/music/Claude approximate."})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text << " in " << texts.join('|').toStdString();
    EXPECT_LT(texts.indexOf("ElevenLabs"), texts.indexOf("Kling"));

    QTest::mouseClick(panel->header(), Qt::LeftButton);
    EXPECT_FALSE(panel->isExpanded());
    EXPECT_EQ(root.defaults().boolValue(CostPanel::expandedKey), false);
    EXPECT_EQ(panel->header()->summaryText(), QStringLiteral("≈ $60.00"));
    // The whole list is compared, so a leftover row would fail. The folded line leaves out the
    // amount that the open panel gives.
    EXPECT_EQ(shownTexts(*panel), (QStringList{"Ledger", "≈ $60.00", "Over your $50.00 budget"}));

    ledger->setMonthlyBudget(60);
    // 60 spent of 60 leaves nothing, but the folded panel speaks up just when the budget is
    // passed, so the warning goes. No wait is needed after the change.
    EXPECT_EQ(shownTexts(*panel), (QStringList{"Ledger", "≈ $60.00"})) << "exactly at the budget is not over it";
}

TEST_F(CostPanelTest, boardOpensTheLedgerBoardOverTheWindow)
{
    make();
    QTest::mouseClick(panel->boardButton(), Qt::LeftButton);
    ASSERT_TRUE(panel->board());
    EXPECT_EQ(panel->board()->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(panel->board()->isVisible());
    panel->board()->close();
    // The board is gone some time after close() and not at once, hence the wait.
    QTRY_VERIFY(!panel->board());
}

}  // namespace
