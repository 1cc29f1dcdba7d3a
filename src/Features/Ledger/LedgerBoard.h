#pragma once

#include "Features/Ledger/BoardFigures.h"
#include "Platform/Clock.h"
#include "Support/SpendEntry.h"
#include "Support/SpendLedgerSummary.h"

#include <QDialog>
#include <QTimer>
#include <QUuid>

#include <array>
#include <memory>
#include <optional>

class ProjectStore;
class QLabel;
class QTableWidget;
class QTreeWidget;
class SpendLedger;

// "The Ledger Board": a read-only report of every paid AI call, grouped by listing, with five
// headline figures, a sortable table and the calls of the selected listing. It regroups when an
// entry is recorded and when the month turns while it is open; the cache tile reads live.
class LedgerBoard : public QDialog {
    Q_OBJECT
public:
    static constexpr int tileCount = 5;

    LedgerBoard(SpendLedger& ledger, const ProjectStore& store, std::shared_ptr<Clock> clock,
                QWidget* parent = nullptr);

    const QList<ListingSpendSummary>& listings() const { return m_listings; }
    const BoardStats& stats() const { return m_stats; }
    QList<BoardFigures::Tile> shownTiles() const;
    // The rows as shown, top to bottom.
    QList<ListingSpendSummary> shownRows() const;
    const QList<BoardFigures::SortKey>& sortOrder() const { return m_order; }
    std::optional<QUuid> selection() const { return m_selection; }
    QTableWidget* table() const { return m_table; }
    QTreeWidget* calls() const { return m_calls; }
    bool showsDrillDown() const;

public slots:
    void recompute();
    void sortBy(BoardFigures::Column column);
    void select(std::optional<QUuid> projectID);
    // Regroups when the calendar month has turned since the last grouping.
    void checkMonth();

protected:
    void changeEvent(QEvent* event) override;

private:
    void ledgerChanged();
    void fillTiles();
    void fillTable();
    void fillDrillDown();

    SpendLedger& m_ledger;
    const ProjectStore& m_store;
    std::shared_ptr<Clock> m_clock;

    QList<ListingSpendSummary> m_listings;
    BoardStats m_stats;
    QList<BoardFigures::SortKey> m_order = BoardFigures::initialOrder();
    std::optional<QUuid> m_selection;
    qsizetype m_entryCount = -1;
    SpendMonth m_month;
    QTimer m_monthTimer;
    bool m_filling = false;

    QList<std::array<QLabel*, 3>> m_tiles;
    QTableWidget* m_table;
    QWidget* m_drillDown;
    QLabel* m_drillTitle;
    QTreeWidget* m_calls;
};
