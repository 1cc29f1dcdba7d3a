/*
 * Opens the ledger board over a store and ledger filled by each test and reads its table, tiles
 * and list of calls as text. The board has its rows ready when open() returns and follows later
 * ledger entries at once, so these tests need no waits. The clock is fixed in March 2026, and time
 * moves on only where a test advances it.
 */
#include "Features/Ledger/LedgerBoard.h"

#include "Support/SpendLedger.h"
#include "support/ListingStoreFixture.h"
#include "support/SpendFixtures.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using SpendFixtures::utc;

class LedgerBoardTest : public ListingStoreFixture {
protected:
    void SetUp() override
    {
        clock = std::make_shared<FakeClock>(utc(2026, 3, 15));
        ledger = std::make_unique<SpendLedger>(root.defaults(), QString(), clock);
    }

    // Defaults to a video clip's detail; pass another for other kinds of calls. The text is read
    // as UTF-8.
    SpendEntry spend(const QUuid& listing, SpendProvider provider, double amount, const QDateTime& date,
                     const char* detail = "AI Cinematic (Kling)")
    {
        SpendEntry entry = SpendFixtures::entry(listing, amount, date);
        entry.provider = provider;
        entry.detail = QString::fromUtf8(detail);
        return entry;
    }

    // Adds a listing to the store and returns its id, which is what ties ledger entries to its row
    // and name.
    QUuid listing(const QString& name)
    {
        Project made = Project::make(name, QString());
        QList<Project> all = store->projects();
        all.append(made);
        store->setProjects(all);
        return made.id;
    }

    LedgerBoard& open()
    {
        board = std::make_unique<LedgerBoard>(*ledger, *store, clock);
        board->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        board->show();
        return *board;
    }

    // Reads the cells from top to bottom as the table now stands, so the result also shows the
    // sort order.
    QStringList column(int c) const
    {
        QStringList cells;
        for (int r = 0; r < board->table()->rowCount(); ++r)
            cells.append(board->table()->item(r, c)->text());
        return cells;
    }

    void clickHeader(int section)
    {
        QHeaderView* head = board->table()->horizontalHeader();
        // The middle of the section within the header's viewport: one that starts at 100 and is 60
        // wide is clicked at 130. The click goes to the viewport, as that is the widget that
        // receives the header's mouse events.
        const int x = head->sectionViewportPosition(section) + head->sectionSize(section) / 2;
        QTest::mouseClick(head->viewport(), Qt::LeftButton, {}, QPoint(x, head->height() / 2));
    }

    std::unique_ptr<SpendLedger> ledger;
    std::unique_ptr<LedgerBoard> board;
};

TEST_F(LedgerBoardTest, anEmptyLedgerShowsZeroTilesAndNoRows)
{
    open();
    EXPECT_EQ(board->table()->rowCount(), 0);
    const auto tiles = board->shownTiles();
    // An ASSERT, because the lines below index into the tiles and must not run on a shorter list.
    ASSERT_EQ(tiles.size(), 5);
    EXPECT_EQ(tiles[0].sub, QStringLiteral("0 listings"));
    EXPECT_EQ(tiles[2].sub, QStringLiteral("median $0.00"));
    EXPECT_EQ(tiles[4].value, QStringLiteral("0"));
    EXPECT_EQ(tiles[4].sub, QStringLiteral("renders never re-bill"));
    EXPECT_FALSE(board->showsDrillDown());
}

TEST_F(LedgerBoardTest, rowsSortByTheirHeadersAndASelectedRowListsItsCalls)
{
    // Read digit by digit without regard to case, "elm 10" would come before "Elm 9". The order
    // expected by name further down takes 9 and 10 as numbers.
    const QUuid elm = listing(QStringLiteral("elm 10"));
    const QUuid oak = listing(QStringLiteral("Elm 9"));
    ledger->append(spend(elm, SpendProvider::fal, 2, utc(2026, 3, 2)));
    SpendEntry estimated = spend(elm, SpendProvider::elevenLabs, 1, utc(2026, 3, 4), "Music <b>bold</b>");
    // One estimated call is enough to mark the whole row with "≈", although the other call of this
    // listing is exact.
    estimated.isEstimate = true;
    ledger->append(estimated);
    ledger->append(spend(oak, SpendProvider::anthropic, 5, utc(2026, 3, 1), "Captions"));
    ledger->append(spend(SpendLedger::appWideProjectID(), SpendProvider::anthropic, 0.5, utc(2026, 3, 1), "Agent"));
    // This id belongs to no listing in the store, so its spending is kept under "(archived
    // listing)". The totals are 5, 3, 0.5 and 0.25, which gives the first order checked below.
    ledger->append(spend(QUuid::createUuid(), SpendProvider::fal, 0.25, utc(2026, 1, 9)));
    open();

    EXPECT_EQ(column(0), (QStringList{"Elm 9", "elm 10  ≈", "Everywhere (Agent Veyla)", "(archived listing)"}))
        << "Total, largest first";
    EXPECT_EQ(column(3).at(1), QStringLiteral("ElevenLabs $1.00 · Kling $2.00"));
    EXPECT_EQ(column(4).at(0), QStringLiteral("$5.00"));
    EXPECT_EQ(column(1).at(0), QStringLiteral("Mar 1, 2026"));

    // The first click on a new column sorts upward and a second click turns it round.
    clickHeader(0);
    EXPECT_EQ(column(0), (QStringList{"(archived listing)", "Elm 9", "elm 10  ≈", "Everywhere (Agent Veyla)"}));
    clickHeader(0);
    EXPECT_EQ(column(0).first(), QStringLiteral("Everywhere (Agent Veyla)"));
    clickHeader(2);
    EXPECT_EQ(column(2), (QStringList{"1", "1", "1", "2"}));
    clickHeader(3);
    EXPECT_EQ(column(2), (QStringList{"1", "1", "1", "2"})) << "the breakdown does not sort";

    EXPECT_FALSE(board->showsDrillDown());
    // Looks the row up by its text, since its place depends on the sorting done above.
    board->table()->selectRow(int(column(0).indexOf(QStringLiteral("elm 10  ≈"))));
    ASSERT_EQ(board->selection(), elm);
    EXPECT_TRUE(board->showsDrillDown());
    QTreeWidget* calls = board->calls();
    ASSERT_EQ(calls->topLevelItemCount(), 2);
    // The tags in the detail must come back as plain characters. The entry of 4 March stands above
    // that of 2 March.
    EXPECT_EQ(calls->topLevelItem(0)->text(2), QStringLiteral("Music <b>bold</b>")) << "newest first, as written";
    EXPECT_EQ(calls->topLevelItem(0)->text(3), QStringLiteral("≈ $1.00"));
    EXPECT_EQ(calls->topLevelItem(1)->text(1), QStringLiteral("Kling"));
    board->table()->clearSelection();
    EXPECT_FALSE(board->showsDrillDown());
}

TEST_F(LedgerBoardTest, recordingRefreshesRowsAndTilesAndTheCacheTileReadsLive)
{
    const QUuid elm = listing(QStringLiteral("Elm"));
    ledger->append(spend(elm, SpendProvider::fal, 0.42, utc(2026, 3, 2)));
    open();
    EXPECT_EQ(board->shownTiles()[0].value, QStringLiteral("$0.42"));
    EXPECT_EQ(board->shownTiles()[3].sub, QStringLiteral("1 clips"));

    ledger->append(spend(elm, SpendProvider::fal, 0.84, utc(2026, 3, 3)));
    EXPECT_EQ(board->shownTiles()[0].value, QStringLiteral("$1.26"));
    // Both entries belong to one listing, so there is still one row, now with two calls, and 0.42
    // + 0.84 gives the 1.26 above.
    EXPECT_EQ(column(2), QStringList{"2"});

    ledger->recordCacheReuse(0.42);
    EXPECT_EQ(board->shownTiles()[4].value, QStringLiteral("1"));
    EXPECT_EQ(board->shownTiles()[4].sub, QStringLiteral("worth $0.42 — not re-billed"));
}

TEST_F(LedgerBoardTest, theMonthTileFollowsTheTurnOfTheMonthWhileOpen)
{
    ledger->append(spend(listing(QStringLiteral("Elm")), SpendProvider::fal, 3, utc(2026, 3, 10)));
    open();
    EXPECT_EQ(board->shownTiles()[1].value, QStringLiteral("$3.00"));
    // Within the same month the check must change nothing.
    board->checkMonth();
    EXPECT_EQ(board->shownTiles()[1].value, QStringLiteral("$3.00"));
    // Twenty days after 15 March is 4 April, so the month's figure drops to zero while the overall
    // total keeps its 3.00.
    clock->advance(std::chrono::hours(24 * 20));
    board->checkMonth();
    EXPECT_EQ(board->shownTiles()[1].value, QStringLiteral("$0.00"));
    EXPECT_EQ(board->shownTiles()[0].value, QStringLiteral("$3.00"));
}

TEST_F(LedgerBoardTest, doneAndEscapeCloseTheBoard)
{
    open();
    QTest::keyClick(board.get(), Qt::Key_Escape);
    EXPECT_FALSE(board->isVisible());
    open();
    QPushButton* done = nullptr;
    // The button is found by its label, so renaming it breaks this test at the ASSERT below and
    // not at a null pointer.
    for (QPushButton* button : board->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Done"))
            done = button;
    ASSERT_TRUE(done);
    done->click();
    EXPECT_FALSE(board->isVisible());
}

}  // namespace
