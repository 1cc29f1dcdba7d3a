/*
 * Parses a pasted list of sites, sweeps them on a worker and adds the ticked outcomes to the
 * store. Each edit of the list refreshes the candidates, the estimate and the start button. During
 * a sweep the worker posts outcomes back one by one, and each becomes a stored result plus a tree
 * row at the same index. m_running ties the parts together: it blocks a second start and any
 * adding, and outcomes that arrive once it is cleared are dropped.
 */
#include "Features/Branding/Discovery/MarketSweepView.h"

#include "Platform/Defaults.h"
#include "Services/LanguageModel/AIControls.h"
#include "Store/ProjectStore.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum SweepColumn { nameColumn, websiteColumn, statusColumn, noteColumn };

// Gives two decimals and no thousands separator: 0.5 becomes $0.50 and 1234.5 becomes $1234.50.
QString dollars(double amount)
{
    return QStringLiteral("$") + QString::number(amount, 'f', 2);
}

}  // namespace

MarketSweepView::MarketSweepView(ProjectStore& store, QWidget* parent) : QDialog(parent), m_store(store)
{
    setWindowTitle(QStringLiteral("Market Sweep"));
    setWindowModality(Qt::WindowModal);
    resize(760, 560);
    auto* layout = new QVBoxLayout(this);

    auto* intro = new QLabel(QStringLiteral("Paste brokerage sites, one per line: a bare domain, an address, or "
                                            "\u201CName, https://site\u201D. Each site's home page is fetched once."));
    intro->setTextFormat(Qt::PlainText);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    m_list = new QPlainTextEdit;
    m_list->setAccessibleName(QStringLiteral("Brokerage sites"));
    m_list->setPlaceholderText(QStringLiteral("hilltoprealty.com\nBayside Homes, https://baysidehomes.com"));
    m_list->setMaximumHeight(140);
    // A tab character means nothing in a list of sites: Tab moves on, as in every other field.
    m_list->setTabChangesFocus(true);
    layout->addWidget(m_list);

    m_estimate = new QLabel;
    m_estimate->setTextFormat(Qt::PlainText);
    m_estimate->setWordWrap(true);
    layout->addWidget(m_estimate);

    m_progress = new QProgressBar;
    m_progress->setVisible(false);
    layout->addWidget(m_progress);
    m_status = new QLabel;
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    m_outcomes = new QTreeWidget;
    m_outcomes->setAccessibleName(QStringLiteral("Sweep outcomes"));
    m_outcomes->setRootIsDecorated(false);
    m_outcomes->setHeaderLabels({QStringLiteral("Brokerage"), QStringLiteral("Website"), QStringLiteral("Status"),
                                 QStringLiteral("Note")});
    m_outcomes->header()->setStretchLastSection(true);
    layout->addWidget(m_outcomes, 1);

    auto* buttons = new QDialogButtonBox;
    m_cancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_add = buttons->addButton(QStringLiteral("Add Selected"), QDialogButtonBox::ApplyRole);
    m_start = buttons->addButton(QStringLiteral("Start Sweep"), QDialogButtonBox::AcceptRole);
    m_cancel->setAutoDefault(false);
    m_add->setAutoDefault(false);
    m_start->setDefault(true);
    m_add->setEnabled(false);
    layout->addWidget(buttons);

    connect(m_list, &QPlainTextEdit::textChanged, this, &MarketSweepView::updateEstimate);
    connect(m_start, &QPushButton::clicked, this, &MarketSweepView::start);
    connect(m_add, &QPushButton::clicked, this, &MarketSweepView::addTicked);
    // During a sweep this button stops the sweep but keeps the sheet and the outcomes so far;
    // otherwise it closes the sheet. Escape goes to reject() directly and closes the sheet in both
    // cases.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_running)
            m_sweep.cancel();
        else
            reject();
    });
    connect(m_outcomes, &QTreeWidget::itemChanged, this, &MarketSweepView::updateAddButton);
    updateEstimate();
}

MarketSweepView::~MarketSweepView()
{
    m_sweep.cancel();
}

MarketSweep::Estimate MarketSweepView::estimate() const
{
    return MarketSweep::Estimate::plainFetch(int(m_candidates.size()));
}

void MarketSweepView::updateEstimate()
{
    m_candidates = ManualBrokerageDiscovery::parse(m_list->toPlainText());
    const MarketSweep::Estimate figures = estimate();
    QString text = QStringLiteral("%1 site%2 \u00B7 estimated cost %3 of the %4 ceiling")
                       .arg(figures.siteCount)
                       .arg(figures.siteCount == 1 ? QString() : QStringLiteral("s"))
                       .arg(dollars(figures.costUSD), dollars(figures.ceilingUSD));
    if (!figures.allowsStart())
        text += QStringLiteral(" \u2014 over the ceiling, so the sweep will not start.");
    const bool web = AIControls::webOutboundEnabled();
    if (!web)
        text += QStringLiteral("\nFetching from the web is off. Turn on \u201CAllow outbound web actions\u201D in "
                               "Settings \u25B8 AI Controls to enable it.");
    m_estimate->setText(text);
    m_start->setEnabled(!m_running && web && figures.siteCount > 0 && figures.allowsStart());
}

void MarketSweepView::start()
{
    // Refreshes the parse and the web switch just before starting, since the switch can change
    // without any edit to the list. The button state then serves as the check for sites, ceiling
    // and switch.
    updateEstimate();
    if (m_running || !m_start->isEnabled())
        return;
    m_running = true;
    m_results.clear();
    m_outcomes->clear();
    // An edit would parse the list again and change m_candidates, whose size sweepEnded() reports
    // as the total.
    m_list->setReadOnly(true);
    m_start->setEnabled(false);
    m_add->setEnabled(false);
    // The check above ensures at least one site; a range of 0 to 0 would show a busy bar instead
    // of steps.
    m_progress->setRange(0, int(m_candidates.size()));
    m_progress->setValue(0);
    m_progress->setVisible(true);
    m_status->setText(QStringLiteral("Sweeping\u2026"));

    // Outcomes are posted to run later, when the sheet may already be gone, so they go through a
    // guarded pointer that is tested inside the posted call. The worker has its own copy of the
    // candidates and does not read the sheet's members.
    QPointer<MarketSweepView> guard(this);
    const QList<DiscoveredBrokerage> candidates = m_candidates;
    m_sweep = Tasks::shared().run(
        [candidates, guard](std::stop_token stop) {
            MarketSweep::run(
                candidates,
                [](const QString& website, std::stop_token token) {
                    return BrandSiteExtractor::fetch(website, Defaults::standard(), token);
                },
                stop,
                [guard](int, const SweepOutcome& outcome) {
                    Tasks::postTo(nullptr, [guard, outcome] {
                        if (guard)
                            guard->showOutcome(outcome);
                    });
                });
            // Read after the run, so a stop requested during the last site also counts as
            // cancelled.
            return stop.stop_requested();
        },
        this, [this](bool cancelled) { sweepEnded(cancelled); });
}

// Appends the result and its row together, so row i of the tree is m_results[i]. updateAddButton()
// and addTicked() depend on that match; sorting the tree or removing a row would break it.
void MarketSweepView::showOutcome(const SweepOutcome& outcome)
{
    if (!m_running)
        return;
    m_results.append(outcome);
    auto* item = new QTreeWidgetItem;
    item->setText(nameColumn, outcome.brokerage.name);
    item->setText(websiteColumn, outcome.brokerage.website);
    item->setText(statusColumn, enumLabel(outcome.status));
    item->setText(noteColumn, outcome.message.value_or(outcome.scrape ? outcome.scrape->title : QString()));
    // A row gets a check box only if a brokerage can be made from it. Full results start ticked;
    // other usable ones start unticked and need a deliberate choice.
    if (MarketSweep::makeBrokerage(outcome)) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(nameColumn, outcome.status == SweepStatus::full ? Qt::Checked : Qt::Unchecked);
    } else {
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    }
    m_outcomes->addTopLevelItem(item);
    m_progress->setValue(int(m_results.size()));
}

// m_running must be cleared first, because both updates at the end keep their buttons disabled
// while it is set. A cancelled sweep keeps its rows: 3 outcomes from 10 sites read as "after 3 of
// 10 sites", and those 3 can still be added.
void MarketSweepView::sweepEnded(bool cancelled)
{
    m_running = false;
    m_list->setReadOnly(false);
    m_status->setText(cancelled ? QStringLiteral("Sweep cancelled after %1 of %2 sites.").arg(m_results.size()).arg(m_candidates.size())
                                : QStringLiteral("Sweep finished: %1 sites.").arg(m_results.size()));
    updateEstimate();
    updateAddButton();
}

// Looks for a ticked row that has not been added yet. Rows without a check box report as
// unchecked, so they never count.
void MarketSweepView::updateAddButton()
{
    bool any = false;
    for (int i = 0; i < m_outcomes->topLevelItemCount() && i < m_results.size(); ++i)
        any = any || (!m_results[i].added && m_outcomes->topLevelItem(i)->checkState(nameColumn) == Qt::Checked);
    m_add->setEnabled(any && !m_running);
}

// Appends to the store's current list, so the brokerages already there survive the write. Rows
// added earlier are skipped, so a second click adds just the newly ticked ones.
void MarketSweepView::addTicked()
{
    if (m_running)
        return;
    QList<BrokerageProfile> brokerages = m_store.brokerageProfiles();
    QList<int> added;
    for (int i = 0; i < m_outcomes->topLevelItemCount() && i < m_results.size(); ++i) {
        QTreeWidgetItem* item = m_outcomes->topLevelItem(i);
        if (m_results[i].added || item->checkState(nameColumn) != Qt::Checked)
            continue;
        if (const auto brokerage = MarketSweep::makeBrokerage(m_results[i])) {
            brokerages.append(*brokerage);
            added.append(i);
        }
    }
    if (added.isEmpty())
        return;
    m_store.setBrokerageProfiles(std::move(brokerages));
    for (int i : added) {
        // Set before the item is edited, because each edit fires itemChanged and runs
        // updateAddButton(), which must already see this row as added.
        m_results[i].added = true;
        QTreeWidgetItem* item = m_outcomes->topLevelItem(i);
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable & ~Qt::ItemIsEnabled);
        item->setText(statusColumn, enumLabel(m_results[i].status) + QStringLiteral(" \u00B7 Added"));
    }
    m_status->setText(QStringLiteral("Added %1 brokerage%2.").arg(added.size()).arg(added.size() == 1 ? "" : "s"));
    updateAddButton();
}

void MarketSweepView::reject()
{
    m_sweep.cancel();
    // Makes showOutcome() ignore outcomes that were posted before the close and arrive after it.
    m_running = false;
    QDialog::reject();
}
