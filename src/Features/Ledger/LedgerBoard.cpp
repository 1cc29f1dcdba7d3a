/*
 * Builds the dialog's widgets once in the constructor and afterwards only refills them. recompute
 * is where the ledger is regrouped, with the store's listing names, into m_listings and m_stats;
 * fillTiles, fillTable and fillDrillDown then draw from those members, the tiles and the
 * drill-down also asking the ledger for cache figures and single calls. Sorting, selecting and a
 * locale change redraw without regrouping. m_selection holds a listing's id and not a row number,
 * so it survives a new sort order or a regrouping.
 */
#include "Features/Ledger/LedgerBoard.h"

#include "Features/Ledger/FilledShape.h"
#include "Features/Ledger/LedgerText.h"
#include "Features/Shared/SignalColors.h"
#include "Features/Shared/MoneyText.h"
#include "Features/Shared/TextTone.h"
#include "Store/ProjectStore.h"
#include "Support/SpendLedger.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using BoardFigures::Column;

// A column's position here is its section index in the header. The header labels, the section
// widths and the cell list in fillTable repeat this order by hand, so a column moved or added here
// has to change in all of them.
const QList<Column> columns{Column::listing, Column::lastActivity, Column::events, Column::breakdown, Column::total};

}  // namespace

// The ledger and the store are held by reference and must outlive the dialog. The widgets made in
// the initializer list have no parent yet; adding them to the layouts below gives them to the
// dialog.
LedgerBoard::LedgerBoard(SpendLedger& ledger, const ProjectStore& store, std::shared_ptr<Clock> clock, QWidget* parent)
    : QDialog(parent)
    , m_ledger(ledger)
    , m_store(store)
    , m_clock(std::move(clock))
    , m_table(new QTableWidget(0, int(columns.size())))
    , m_drillDown(new QWidget)
    , m_drillTitle(LedgerText::label({}, 13, 1, QFont::DemiBold))
    , m_calls(new QTreeWidget)
{
    setWindowTitle(QStringLiteral("The Ledger Board"));
    setWindowModality(Qt::WindowModal);
    setMinimumSize(860, 560);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 12, 12, 12);
    header->addWidget(LedgerText::label(QStringLiteral("The Ledger Board"), 13, 1, QFont::DemiBold));
    header->addStretch(1);
    const QString subtitle = QStringLiteral("Every AI dollar, per listing \u2014 cached clips re-render free.");
    header->addWidget(LedgerText::label(subtitle, LedgerText::caption, TextTone::secondary));

    auto* tileRow = new QHBoxLayout;
    tileRow->setContentsMargins(12, 0, 12, 10);
    tileRow->setSpacing(10);
    for (int i = 0; i < tileCount; ++i) {
        auto* card = new FilledShape(QColor::fromRgbF(1, 1, 1, 0.05f), 8);
        auto* stack = new QVBoxLayout(card);
        stack->setContentsMargins(10, 10, 10, 10);
        stack->setSpacing(2);
        std::array<QLabel*, 3> labels{LedgerText::label({}, LedgerText::caption2, TextTone::secondary),
                                      LedgerText::label({}, LedgerText::title3, 1, QFont::DemiBold),
                                      LedgerText::label({}, LedgerText::caption2, TextTone::tertiary)};
        for (QLabel* label : labels)
            stack->addWidget(label);
        // Kept in the order title, value, sub: fillTiles and shownTiles rely on these indexes.
        m_tiles.append(labels);
        tileRow->addWidget(card, 1);
    }

    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("Listing"), QStringLiteral("Last activity"), QStringLiteral("Events"),
         QStringLiteral("Breakdown"), QStringLiteral("Total")});
    m_table->setAccessibleName(QStringLiteral("Spending per listing"));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->setShowGrid(false);
    m_table->setMinimumHeight(260);
    m_table->setWordWrap(false);
    QHeaderView* head = m_table->horizontalHeader();
    head->setSectionsClickable(true);
    // The table widget's own sorting stays off. A header click only changes m_order, and fillTable
    // writes the rows again in that order.
    head->setSortIndicatorShown(true);
    head->setSectionResizeMode(0, QHeaderView::Stretch);
    head->resizeSection(1, 110);
    head->resizeSection(2, 60);
    head->resizeSection(3, 240);
    head->resizeSection(4, 90);
    connect(head, &QHeaderView::sectionClicked, this, [this](int index) { sortBy(columns.value(index)); });
    connect(m_table, &QTableWidget::itemSelectionChanged, this, [this] {
        // Refilling the table changes its selection too. Without this guard the handler would take
        // that for the user's choice and overwrite m_selection in the middle of the fill.
        if (m_filling)
            return;
        // Any cell of the row will do, since fillTable stores the listing's id in each one. An
        // empty selection passes nullopt, which closes the drill-down.
        const QList<QTableWidgetItem*> picked = m_table->selectedItems();
        select(picked.isEmpty() ? std::nullopt : std::optional(picked.first()->data(Qt::UserRole).toUuid()));
    });

    m_calls->setColumnCount(4);
    m_calls->setHeaderHidden(true);
    m_calls->setRootIsDecorated(false);
    m_calls->setAccessibleName(QStringLiteral("Paid calls of the listing"));
    m_calls->setColumnWidth(0, 120);
    m_calls->setColumnWidth(1, 76);
    // A tree's header stretches its last section by default, which would widen the amounts; the
    // spare width goes to the detail text in section 2 instead.
    m_calls->header()->setStretchLastSection(false);
    m_calls->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    auto* drill = new QVBoxLayout(m_drillDown);
    drill->setContentsMargins(0, 0, 0, 0);
    drill->setSpacing(4);
    m_drillTitle->setContentsMargins(12, 8, 12, 0);
    drill->addWidget(FilledShape::divider());
    drill->addWidget(m_drillTitle);
    drill->addWidget(m_calls, 1);
    m_drillDown->setFixedHeight(180);
    m_drillDown->hide();

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(12, 12, 12, 12);
    const QString footnote = QStringLiteral("Amounts marked \u2248 are estimates; Kling amounts are exact. "
                                            "Recording never changes here \u2014 the board only reads.");
    auto* note = LedgerText::label(footnote, LedgerText::caption2, TextTone::tertiary);
    note->setWordWrap(true);
    footer->addWidget(note, 1);
    auto* done = new QPushButton(QStringLiteral("Done"));
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    footer->addWidget(done);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addLayout(tileRow);
    layout->addWidget(FilledShape::divider());
    layout->addWidget(m_table, 1);
    layout->addWidget(m_drillDown);
    layout->addWidget(FilledShape::divider());
    layout->addLayout(footer);

    connect(&m_ledger, &SpendLedger::changed, this, &LedgerBoard::ledgerChanged);
    m_monthTimer.setInterval(60'000);
    connect(&m_monthTimer, &QTimer::timeout, this, &LedgerBoard::checkMonth);
    m_monthTimer.start();
    // Comes last because it writes into the tiles, the table and the drill-down, which all have to
    // exist by now.
    recompute();
}

void LedgerBoard::recompute()
{
    QHash<QUuid, QString> liveNames;
    for (const Project& listing : m_store.projects())
        liveNames.insert(listing.id, listing.name);
    // One clock reading serves both the summary and m_month. With two, a month end falling between
    // them could store the new month beside the old month's figures, and checkMonth would then see
    // nothing to do.
    const QDateTime now = m_clock->now();
    const SpendLedgerSummary summary = SpendLedgerSummary::summarize(m_ledger.entries(), liveNames, now);
    m_listings = summary.listings;
    m_stats = summary.stats;
    m_entryCount = m_ledger.entries().size();
    m_month = SpendMonth::of(now, QTimeZone::systemTimeZone());
    fillTiles();
    fillTable();
    fillDrillDown();
}

void LedgerBoard::checkMonth()
{
    // Called every 60 seconds by m_monthTimer. A board grouped on 31 January still holds January
    // at the first tick after midnight, finds February and regroups; other ticks cost one
    // comparison.
    if (SpendMonth::of(m_clock->now(), QTimeZone::systemTimeZone()) != m_month)
        recompute();
}

void LedgerBoard::ledgerChanged()
{
    // The entry count stands for "something was recorded". With an unchanged count the grouped
    // figures are kept and only the tiles are written again.
    if (m_ledger.entries().size() != m_entryCount) {
        recompute();
        return;
    }
    fillTiles();  // the cache tile reads the ledger live
}

QList<BoardFigures::Tile> LedgerBoard::shownTiles() const
{
    QList<BoardFigures::Tile> shown;
    // Reads the texts back from the labels. The colour is not read back, so the last field is
    // false for a green tile as well.
    for (const auto& labels : m_tiles)
        shown.append({labels[0]->text(), labels[1]->text(), labels[2]->text(), false});
    return shown;
}

void LedgerBoard::fillTiles()
{
    const QList<BoardFigures::Tile> tiles =
        BoardFigures::tiles(m_stats, m_ledger.cacheReuseCount(), m_ledger.cacheReuseUSD(), locale());
    for (int i = 0; i < tiles.size() && i < m_tiles.size(); ++i) {
        m_tiles[i][0]->setText(tiles[i].title);
        m_tiles[i][1]->setText(tiles[i].value);
        m_tiles[i][2]->setText(tiles[i].sub);
        m_tiles[i][1]->setAccessibleName(tiles[i].title);
        // Set on both branches, so a value that was green returns to the normal text colour once
        // its tile is no longer green.
        TextTone::set(m_tiles[i][1], tiles[i].green ? SignalColors::green() : TextTone::of(this, 1));
    }
}

QList<ListingSpendSummary> LedgerBoard::shownRows() const
{
    // Sorts into a new list; m_listings keeps the order the summary gave it.
    return BoardFigures::sorted(m_listings, m_order, locale());
}

void LedgerBoard::sortBy(Column column)
{
    m_order = BoardFigures::clicked(m_order, column);
    fillTable();
}

void LedgerBoard::fillTable()
{
    // Stays set until the last selection change below, so that itemSelectionChanged is ignored
    // during the whole refill.
    m_filling = true;
    const QList<ListingSpendSummary> rows = shownRows();
    m_table->clearContents();
    m_table->setRowCount(int(rows.size()));
    const QColor secondary = TextTone::of(this, TextTone::secondary);
    for (int r = 0; r < rows.size(); ++r) {
        const ListingSpendSummary& row = rows[r];
        // A row with no name that is not the app-wide one counts as archived, and its first cell
        // is drawn in the secondary tone.
        const bool archived = !row.name && !row.isAppWide;
        const QStringList cells{
            row.displayName() + (row.hasEstimate ? QStringLiteral("  \u2248") : QString()),
            BoardFigures::activityDate(row.lastDate, locale()),
            QString::number(row.events),
            BoardFigures::breakdown(row, locale()),
            MoneyText::usd(row.total, locale()),
        };
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setData(Qt::UserRole, row.projectID);
            if ((c == 0 && archived) || c == 1 || c == 2 || c == 3)
                item->setForeground(secondary);
            if (c == 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(r, c, item);
        }
        // The old highlight belonged to a row number, which may now hold another listing, so the
        // row is found again by id.
        if (m_selection && row.projectID == *m_selection)
            m_table->selectRow(r);
    }
    // The arrow can show one key only, so it follows the first. With total descending in front it
    // sits on section 4, pointing down the order.
    if (!m_order.isEmpty())
        m_table->horizontalHeader()->setSortIndicator(int(columns.indexOf(m_order.first().column)),
                                                      m_order.first().ascending ? Qt::AscendingOrder
                                                                                : Qt::DescendingOrder);
    m_filling = false;
}

void LedgerBoard::select(std::optional<QUuid> projectID)
{
    // Leaves the table's own highlight alone; when called from code, the row is marked at the next
    // fillTable.
    m_selection = projectID;
    fillDrillDown();
}

bool LedgerBoard::showsDrillDown() const
{
    // isHidden tells whether the panel itself was hidden, so the answer also holds while the
    // dialog is not on screen, when isVisible would be false.
    return !m_drillDown->isHidden();
}

void LedgerBoard::fillDrillDown()
{
    // Points into m_listings, so that list must not change before the end of this method.
    const ListingSpendSummary* found = nullptr;
    if (m_selection) {
        for (const ListingSpendSummary& row : m_listings)
            if (row.projectID == *m_selection) {
                found = &row;
                break;
            }
    }
    // A selected id without a row hides the panel but stays in m_selection, so the panel returns
    // if a later regrouping brings the listing back.
    m_drillDown->setVisible(found != nullptr);
    m_calls->clear();
    if (!found)
        return;
    m_drillTitle->setText(found->displayName());
    for (const SpendEntry& entry : m_ledger.entries(found->projectID)) {
        auto* item = new QTreeWidgetItem(QStringList{BoardFigures::callTime(entry.date, locale()),
                                                     enumLabel(entry.provider), entry.detail,
                                                     BoardFigures::callAmount(entry, locale())});
        item->setForeground(0, TextTone::of(this, TextTone::secondary));
        item->setForeground(2, TextTone::of(this, TextTone::secondary));
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        m_calls->addTopLevelItem(item);
    }
}

void LedgerBoard::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Dates, counts and amounts were turned into text with the old locale. The stored figures are
    // still right, so they are only written again.
    if (event->type() == QEvent::LocaleChange && m_table) {
        fillTiles();
        fillTable();
        fillDrillDown();
    }
}
