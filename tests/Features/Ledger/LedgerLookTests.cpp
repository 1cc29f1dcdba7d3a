/*
 * Compares rendered pictures of the sidebar's connection and cost panels, and of the spending
 * board, with stored reference pictures. SetUp puts fixed balances, usage and spending behind fake
 * services and a fake clock; a test then adjusts the budget, keys or projects, builds its widgets,
 * waits for running checks and captures an image. Budget and key lock are set before makeColumn,
 * so the panels are built on the final figures. Whatever shows in a picture, such as dates, locale
 * and size, has to be pinned here or the comparison stops being repeatable.
 */
#include "Features/Shell/AppStyle.h"
#include "Features/Ledger/ConnectionStatusPanel.h"
#include "Features/Ledger/CostPanel.h"
#include "Features/Ledger/FakeProviderKeys.h"
#include "Features/Ledger/LedgerBoard.h"
#include "Features/Shared/SidebarSection.h"
#include "Support/SpendLedger.h"
#include "support/FakeLanguageModel.h"
#include "support/FakeSpeechService.h"
#include "support/FakeVideoQueue.h"
#include "support/HolidayScope.h"
#include "support/ListingStoreFixture.h"
#include "support/ScreenshotMatch.h"
#include "support/SpendFixtures.h"
#include "support/TestFixtures.h"
#include "support/WidgetShot.h"

#include <QDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using Provider = KeychainStore::Provider;
using SpendFixtures::utc;

// The path climbs out of the fixtures folder with "..", which cleanPath folds away to leave a
// plain path.
QString reference(const char* name)
{
    return QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/"))
                           + QString::fromUtf8(name));
}

class LedgerLookTest : public ListingStoreFixture {
protected:
    // Members are built before this body runs, so column already exists here, while the panels and
    // the board are created later with the style in place.
    LedgerLookTest() { AppStyle::apply(); }

    void SetUp() override
    {
        clock = std::make_shared<FakeClock>(utc(2026, 3, 15));
        clock->setAutoAdvance(true);
        ledger = std::make_unique<SpendLedger>(root.defaults(), QString(), clock);
        video.server().setReply(FakeVideoQueue::balancePath, FakeVideoQueue::balance(5));
        speech.setSubscriptionReplies({FakeSpeechService::subscription(2500, 10000)});
        keys->save(Provider::elevenLabs, QStringLiteral("eleven"));
        keys->save(Provider::fal, QStringLiteral("fal"));
        // This app-wide 3.5 falls in the clock's month. It stays under the budget of 20 in the
        // open picture and exceeds the budget of 2 in the folded one.
        ledger->append(SpendFixtures::entry(SpendLedger::appWideProjectID(), 3.5, utc(2026, 3, 2)));
    }

    // The sidebar's two panels in their section cards, over the black column.
    void makeColumn()
    {
        const ProviderChecks::Hosts hosts{speech.base(), QUrl(claude.server().baseUrl()), video.hosts()};
        connections = new ConnectionStatusPanel(*ledger, root.defaults(), keys, ProviderChecks(hosts), clock);
        costs = new CostPanel(*ledger, *store, keys, clock);
        column.setFixedWidth(280);
        auto* layout = new QVBoxLayout(&column);
        layout->setContentsMargins(0, 8, 0, 8);
        layout->setSpacing(8);
        layout->addWidget(new SidebarSection(connections));
        layout->addWidget(new SidebarSection(costs));
        layout->addStretch(1);
        // Amounts and dates would otherwise follow the machine's locale; child widgets inherit
        // this one from the column.
        column.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        column.resize(280, 560);
        column.show();
        // The cost panel finishes its first run through the event loop, so a picture taken earlier
        // could miss its figures.
        QTRY_VERIFY_WITH_TIMEOUT(costs->finishedRuns() >= 1, 10000);
    }

    QImage shot()
    {
        // Layouts nested in the panels settle over a few turns of the event loop.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        column.layout()->activate();
        return widgetShot(column, Qt::black);
    }

    HolidayScope plain{std::nullopt};
    std::shared_ptr<FakeProviderKeys> keys = std::make_shared<FakeProviderKeys>();
    std::unique_ptr<SpendLedger> ledger;
    FakeSpeechService speech;
    FakeLanguageModel claude;
    FakeVideoQueue video{QByteArray("clip")};
    // Declared after the ledger and the fakes, so it is destroyed before them, while the objects
    // handed to its panels still exist.
    QWidget column;
    ConnectionStatusPanel* connections = nullptr;
    CostPanel* costs = nullptr;
};

TEST_F(LedgerLookTest, theOpenPanelsLookAsTheirReferencePicture)
{
    ledger->setMonthlyBudget(20);
    makeColumn();
    connections->testAll();
    QTRY_VERIFY_WITH_TIMEOUT(!connections->isTesting(), 10000);
    EXPECT_TRUE(matchesScreenshot(shot(), reference("LedgerPanelsOpen.png")));
}

TEST_F(LedgerLookTest, theFoldedPanelsOverBudgetLookAsTheirReferencePicture)
{
    keys->lock(Provider::anthropic);
    ledger->setMonthlyBudget(2);
    makeColumn();
    connections->testAll();
    QTRY_VERIFY_WITH_TIMEOUT(!connections->isTesting(), 10000);
    connections->setExpanded(false);
    // Waits again after the fold, so that the picture cannot catch a check in progress.
    QTRY_VERIFY_WITH_TIMEOUT(!connections->isTesting(), 10000);
    costs->setExpanded(false);
    EXPECT_TRUE(matchesScreenshot(shot(), reference("LedgerPanelsFolded.png")));
}

TEST_F(LedgerLookTest, theBoardLooksAsItsReferencePicture)
{
    Project elm = Project::make(QStringLiteral("27 Lantern Way"), QString());
    Project oak = Project::make(QStringLiteral("Oak Cottage"), QString());
    store->setProjects({elm, oak});
    // The entries give 2.82 to the first project (2.52 + 0.3) and 0.12 to the second. The 3.5 from
    // SetUp is also in the ledger.
    for (const auto& [id, provider, amount, day] :
         {std::tuple{elm.id, SpendProvider::fal, 2.52, 3}, std::tuple{elm.id, SpendProvider::elevenLabs, 0.3, 4},
          std::tuple{oak.id, SpendProvider::anthropic, 0.12, 5}}) {
        SpendEntry entry = SpendFixtures::entry(id, amount, utc(2026, 3, day));
        entry.provider = provider;
        entry.detail = QStringLiteral("AI Cinematic (Kling)");
        ledger->append(entry);
    }
    ledger->recordCacheReuse(0.42);
    LedgerBoard board(*ledger, *store, clock);
    board.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    board.resize(860, 560);
    board.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(matchesScreenshot(widgetShot(board, QColor(30, 30, 30)), reference("LedgerBoard.png")));
}

}  // namespace
