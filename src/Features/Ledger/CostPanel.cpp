/*
 * Shows the ledger's figures for one selected listing and runs the estimate of its next render in
 * the background. Changes to the ledger, listing, fold state or locale end in render(), which
 * throws the rows away and rebuilds them from the members. An estimate passes through
 * restartEstimate, afterSettling and finishRun, with callbacks between the stages. Those stages
 * share m_run: a callback carries the number its run was given and goes no further with the
 * estimate once a newer number exists. Estimates start only while the panel is visible, and hiding
 * it ends the current one.
 */
#include "Features/Ledger/CostPanel.h"

#include "Features/Ledger/FilledShape.h"
#include "Features/Ledger/FoldHeader.h"
#include "Features/Ledger/LedgerBoard.h"
#include "Features/Ledger/LedgerText.h"
#include "Features/Ledger/NextRenderEstimate.h"
#include "Features/Ledger/ProviderKeys.h"
#include "Features/Shared/SignalColors.h"
#include "Features/Shared/MoneyText.h"
#include "Features/Shared/ActivitySpinner.h"
#include "Features/Shared/TextTone.h"
#include "Services/VideoGenerator/KlingQualities.h"
#include "Store/ProjectStore.h"
#include "Support/SpendLedger.h"

#include <QEvent>
#include <QHideEvent>
#include <QShowEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using CostFigures::Tone;

// Empties a layout so that a render can refill it. takeAt hands the item to the caller, so the
// item and its widget must both be deleted here. Nested layouts are emptied one level deep, which
// is enough for the rows built in this panel: they hold only widgets and stretches.
void clear(QVBoxLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            delete widget;
        else if (QLayout* inner = item->layout()) {
            while (QLayoutItem* nested = inner->takeAt(0)) {
                if (nested->widget())
                    delete nested->widget();
                // A stretch has no widget, so only the item itself is deleted for it.
                delete nested;
            }
        }
        // For a nested row the item is the layout object itself, so this deletes the row after its
        // contents.
        delete item;
    }
}

QColor colorOf(Tone tone, const QWidget* widget)
{
    switch (tone) {
    case Tone::secondary: return TextTone::of(widget, TextTone::secondary);
    case Tone::orange: return SignalColors::orange();
    case Tone::red: return SignalColors::red();
    case Tone::green: return SignalColors::green();
    case Tone::primary: return TextTone::of(widget, 1);
    }
    // Reached only by a value outside the enumerators, since the switch covers all five.
    return TextTone::of(widget, 1);
}

// Hands the label back so that it can be coloured and added to a layout in one expression.
QLabel* tinted(QLabel* label, const QColor& color)
{
    TextTone::set(label, color);
    return label;
}

// A title with a right-hand text, and a note under them.
QWidget* pricedLine(const QString& title, const QString& value, const QString& note)
{
    // Created without a parent; the layout the caller adds it to gives it one, and clear() deletes
    // it with its children.
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->addWidget(LedgerText::label(title, LedgerText::caption2));
    row->addStretch(1);
    row->addWidget(LedgerText::label(value, LedgerText::caption2, TextTone::secondary));
    layout->addLayout(row);
    auto* noteLabel = LedgerText::label(note, LedgerText::tiny, TextTone::tertiary);
    // Wrapping keeps a long note from forcing the sidebar wider.
    noteLabel->setWordWrap(true);
    layout->addWidget(noteLabel);
    return box;
}

QWidget* otherCostsNote()
{
    return pricedLine(QStringLiteral("Voice \u00B7 music \u00B7 Claude"), QStringLiteral("when generated"),
                      QStringLiteral("Billed once with your own key when you generate them, then reused free."));
}

QLabel* secondaryCaption(const QString& text)
{
    return LedgerText::label(text, LedgerText::caption2, TextTone::secondary);
}

// Installs the new layout on the owner, which must not have a layout yet.
QVBoxLayout* stack(QWidget* owner, int spacing)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

}  // namespace

// The members are initialised in the order the class declares them, and some need earlier ones:
// m_expanded reads m_defaults, and the three part layouts are installed on widgets made just
// before them. Keep that order when adding fields. With no stored fold state the panel starts
// open.
CostPanel::CostPanel(SpendLedger& ledger, ProjectStore& store, std::shared_ptr<ProviderKeys> keys,
                     std::shared_ptr<Clock> clock, QWidget* parent)
    : QWidget(parent)
    , m_ledger(ledger)
    , m_store(store)
    , m_defaults(store.defaults())
    , m_keys(std::move(keys))
    , m_clock(std::move(clock))
    , m_expanded(m_defaults.boolValue(expandedKey).value_or(true))
    , m_header(new FoldHeader(QStringLiteral("Ledger")))
    , m_foldedBudget(LedgerText::label({}, LedgerText::tiny))
    , m_body(new QWidget)
    , m_spent(new QWidget)
    , m_spentLayout(stack(m_spent, 2))
    , m_next(new QWidget)
    , m_nextLayout(stack(m_next, 4))
    , m_month(new QWidget)
    , m_monthLayout(stack(m_month, 2))
    , m_boardButton(new QPushButton(QStringLiteral("Board\u2026")))
{
    setObjectName(QStringLiteral("CostPanel"));
    // The header does not fold by itself on a click; setExpanded flips the state, stores it and
    // passes it back through render().
    connect(m_header, &QAbstractButton::clicked, this, [this] { setExpanded(!m_expanded); });
    QFont buttonFont = m_boardButton->font();
    buttonFont.setPixelSize(LedgerText::caption);
    m_boardButton->setFont(buttonFont);
    connect(m_boardButton, &QPushButton::clicked, this, &CostPanel::openBoard);

    // The widgets made without a parent above get their owner here and in the outer layout below.
    auto* body = stack(m_body, 6);
    body->addWidget(m_spent);
    body->addWidget(LedgerText::label(QStringLiteral("Next render"), LedgerText::caption2, TextTone::secondary));
    body->addWidget(m_next);
    body->addWidget(m_month);
    body->addWidget(m_boardButton, 0, Qt::AlignLeft);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(6);
    layout->addWidget(m_header);
    layout->addWidget(m_foldedBudget);
    layout->addWidget(m_body);

    // A ledger change alters only the amounts already spent, so it redraws without a new estimate.
    // A project change may alter the estimate and goes through listingsChanged.
    connect(&m_ledger, &SpendLedger::changed, this, &CostPanel::render);
    connect(&m_store, &ProjectStore::projectsChanged, this, &CostPanel::listingsChanged);
    // Comes last because it fills the layouts set up above. No estimate starts here; the first one
    // waits for showEvent.
    render();
}

CostPanel::~CostPanel()
{
    m_settling.cancel();
}

CostFigures::NextRender CostPanel::nextRender() const
{
    // The values are matched by position, so their order must follow the fields of
    // NextRenderInput.
    return CostFigures::nextRender(
        {m_listing.has_value(), m_listing && m_listing->usesAI(), m_keySaved, m_estimating, m_estimatedCost});
}

LedgerBoard* CostPanel::board() const
{
    return m_board;
}

void CostPanel::setListing(std::optional<QUuid> id)
{
    // The id is kept even when no project has it, so listingsChanged can pick the listing up if it
    // appears later.
    m_listingId = id;
    m_listing.reset();
    if (id) {
        for (const Project& listing : m_store.projects())
            if (listing.id == *id)
                m_listing = listing;
    }
    // The texts change at once, while the estimate waits for the settle time. A hidden panel skips
    // the estimate because showEvent starts one anyway.
    render();
    if (isVisible())
        restartEstimate();
}

// Refreshes the panel's own copy of the selected listing after a change in the store. If the
// listing is gone, the copy becomes empty and the panel falls back to asking for a selection.
void CostPanel::listingsChanged()
{
    if (!m_listingId)
        return;
    std::optional<Project> now;
    for (const Project& listing : m_store.projects())
        if (listing.id == *m_listingId)
            now = listing;
    // Compares the whole project, so an edit to some other listing neither redraws the panel nor
    // restarts the settle time.
    if (now == m_listing)
        return;
    m_listing = std::move(now);
    render();
    if (isVisible())
        restartEstimate();
}

void CostPanel::setExpanded(bool expanded)
{
    m_expanded = expanded;
    m_defaults.setBool(expandedKey, expanded);
    render();
}

void CostPanel::openBoard()
{
    // The board deletes itself on close, which empties this QPointer. A second click therefore
    // raises an open board, and a click after closing builds a new one.
    if (m_board) {
        m_board->raise();
        return;
    }
    m_board = new LedgerBoard(m_ledger, m_store, m_clock, window());
    m_board->setAttribute(Qt::WA_DeleteOnClose);
    m_board->setLocale(locale());
    m_board->open();
}

void CostPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored. They do not end the run in hideEvent, so they need no new one here.
    if (!event->spontaneous())
        restartEstimate();
}

void CostPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    // Leaving the window ends the run: nothing it finds is applied.
    ++m_run;
    // Cancels only the settling wait. A key check or cost calculation already under way is dropped
    // by the raised run number when its answer arrives.
    m_settling.cancel();
}

void CostPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Amounts are formatted into the labels as finished text, so a new locale shows only after
    // they are rebuilt.
    if (event->type() == QEvent::LocaleChange)
        render();
}

// Begins a new run and makes earlier ones stale. Three edits within 300 ms give runs 1, 2 and 3;
// the waits of the first two are cancelled, and only run 3 goes on to afterSettling.
void CostPanel::restartEstimate()
{
    const quint64 run = ++m_run;
    m_settling.cancel();
    // The work captures the shared clock rather than the panel, so the wait does not touch the
    // panel's members.
    m_settling = Tasks::shared().run(
        [clock = m_clock](std::stop_token stop) { return clock->sleepFor(settleTime, stop); }, this,
        [this, run](bool settled) {
            // The number is compared as well as the result, so a wait that completed just before a
            // newer run began is still ignored.
            if (settled && run == m_run)
                afterSettling(run);
        });
}

// Second stage of a run: checks the listing, then the key, then calculates the cost. A path that
// cannot give a figure ends through finishRun with none, so the panel does not stay in the
// estimating state.
void CostPanel::afterSettling(quint64 run)
{
    // A listing without AI video renders locally, so the keyring is not asked.
    if (!m_listing || !m_listing->usesAI()) {
        finishRun(std::nullopt);
        return;
    }
    Tasks::shared().run([keys = m_keys](std::stop_token) { return keys->exists(KeychainStore::Provider::fal); }, this,
                        [this, run](bool saved) {
                            // Stored before the run check because the answer concerns the key and
                            // not the listing: it holds for a later run too, which is why a stale
                            // run still renders.
                            m_keySaved = saved;
                            if (run != m_run) {
                                render();
                                return;
                            }
                            // The listing is looked at again because the key's answer arrives
                            // later. A missing key then shows the request for one, while a listing
                            // without formats shows the dash.
                            if (!saved || !m_listing || !NextRenderEstimate::formats(*m_listing)) {
                                finishRun(std::nullopt);
                                return;
                            }
                            // Reads the store and settings here, before the worker starts. The
                            // worker gets its own copy of the prepared estimate and needs neither.
                            const NextRenderEstimate estimate = NextRenderEstimate::prepare(
                                *m_listing, m_store, KlingQualities::current(m_defaults));
                            // Set only now, so the waiting and the key check do not show the
                            // spinner. A first AI listing with a saved key goes from the dash to
                            // "Estimating…" and then to the figure.
                            m_estimating = true;
                            render();
                            Tasks::shared().run([estimate](std::stop_token) { return estimate.cost(); }, this,
                                                [this, run](double cost) {
                                                    // A later run owns the figure now.
                                                    if (run == m_run)
                                                        finishRun(cost);
                                                });
                        });
}

// Common end of a run that is still current. An empty cost means that no figure could be given,
// which is different from zero, shown as "Free".
void CostPanel::finishRun(std::optional<double> cost)
{
    m_estimatedCost = cost;
    // Whichever way a run ends, it is no longer estimating: a run dropped mid-way must not leave
    // "Estimating…" behind for one that stops early.
    m_estimating = false;
    // Counts runs that ended without a figure too, but not those dropped for a newer one.
    ++m_finishedRuns;
    render();
}

// Brings the whole panel in line with the members and the ledger. The parts are rebuilt even while
// folded, so unfolding shows current content.
void CostPanel::render()
{
    const QDateTime now = m_clock->now();
    const double month = m_ledger.monthTotal(now);
    m_header->setExpanded(m_expanded);
    // Set in both fold states; the header itself shows it only while folded.
    m_header->setSummaryText(QStringLiteral("\u2248 ") + MoneyText::usd(month, locale()));
    const auto folded = CostFigures::foldedBudgetLine(month, m_ledger.monthlyBudget(), locale());
    // Hidden whenever there is no line, so text left from an earlier overrun is not seen.
    m_foldedBudget->setVisible(!m_expanded && folded.has_value());
    if (folded) {
        m_foldedBudget->setText(folded->text);
        tinted(m_foldedBudget, colorOf(folded->tone, this));
    }
    m_body->setVisible(m_expanded);
    renderSpent();
    renderNextRender();
    renderMonth();
}

void CostPanel::renderSpent()
{
    // Cleared before the early return, so a listing without spending keeps no rows of the one
    // before it.
    clear(m_spentLayout);
    const bool shows = m_listing && m_ledger.total(m_listing->id) > 0;
    m_spent->setVisible(shows);
    if (!shows)
        return;
    const QUuid id = m_listing->id;
    // One estimated amount is enough to mark the total as approximate with "≈".
    const bool estimated = m_ledger.hasEstimate(id);
    m_spentLayout->addWidget(secondaryCaption(QStringLiteral("Spent so far")));
    const QString spent =
        (estimated ? QStringLiteral("\u2248 ") : QString()) + MoneyText::usd(m_ledger.total(id), locale());
    m_spentLayout->addWidget(LedgerText::label(spent, LedgerText::title3, 1, QFont::Bold));
    for (const SpendLedger::ProviderAmount& part : m_ledger.byProvider(id)) {
        auto* row = new QHBoxLayout;
        row->addWidget(LedgerText::label(enumLabel(part.provider), LedgerText::caption2));
        row->addStretch(1);
        row->addWidget(secondaryCaption(MoneyText::usd(part.amount, locale())));
        m_spentLayout->addLayout(row);
    }
    m_spentLayout->addWidget(LedgerText::label(
        estimated ? QStringLiteral("\u2248 estimated; AI video exact, voice/music/Claude approximate.") : QString(),
        LedgerText::tiny, TextTone::tertiary));
    // Belongs to this part, so the line disappears along with it.
    m_spentLayout->addWidget(FilledShape::divider());
}

// Draws the one state that nextRender() picks. The cases add to a layout just emptied, so nothing
// of the previous state remains beside the new one.
void CostPanel::renderNextRender()
{
    clear(m_nextLayout);
    using CostFigures::NextRender;
    switch (nextRender()) {
    case NextRender::selectListing:
        m_nextLayout->addWidget(secondaryCaption(CostFigures::selectListingText));
        break;
    case NextRender::free:
        m_nextLayout->addWidget(tinted(LedgerText::label(QStringLiteral("Free"), LedgerText::title3, 1, QFont::Bold),
                                       SignalColors::green()));
        m_nextLayout->addWidget(secondaryCaption(CostFigures::localRenderText));
        m_nextLayout->addWidget(otherCostsNote());
        break;
    case NextRender::needsKey: {
        auto* line = LedgerText::label(CostFigures::needsKeyText, LedgerText::caption2, TextTone::secondary);
        line->setWordWrap(true);
        m_nextLayout->addWidget(line);
        break;
    }
    case NextRender::estimating: {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        auto* spinner = new ActivitySpinner;
        spinner->setAccessibleName(QStringLiteral("Estimating"));
        row->addWidget(spinner);
        row->addWidget(LedgerText::label(QStringLiteral("Estimating\u2026"), LedgerText::caption2));
        row->addStretch(1);
        m_nextLayout->addLayout(row);
        break;
    }
    case NextRender::unknown:
        m_nextLayout->addWidget(LedgerText::label(QStringLiteral("\u2014"), LedgerText::caption2, TextTone::secondary));
        break;
    case NextRender::cost: {
        // The cost state is returned only when an estimate is present, so the optional has a value
        // here.
        const double cost = *m_estimatedCost;
        auto* figure = LedgerText::label(CostFigures::figure(cost, locale()), LedgerText::title2, 1, QFont::Bold);
        // The same exact test for zero as in CostFigures::figure, so the green colour goes with
        // the word "Free".
        if (cost == 0)
            tinted(figure, SignalColors::green());
        m_nextLayout->addWidget(figure);
        m_nextLayout->addWidget(
            LedgerText::label(CostFigures::figureCaption(cost), LedgerText::caption2, TextTone::secondary));
        m_nextLayout->addWidget(FilledShape::divider());
        m_nextLayout->addWidget(pricedLine(QStringLiteral("AI Cinematic (Kling)"),
                                           CostFigures::lineItemValue(cost, locale()),
                                           QStringLiteral("cached clips re-render free")));
        m_nextLayout->addWidget(otherCostsNote());
        break;
    }
    }
}

void CostPanel::renderMonth()
{
    clear(m_monthLayout);
    const double month = m_ledger.monthTotal(m_clock->now());
    const std::optional<double> budget = m_ledger.monthlyBudget();
    // A set budget keeps this part visible in a month without spending; with neither, it is
    // hidden.
    const bool shows = CostFigures::showsMonth(month, budget);
    m_month->setVisible(shows);
    if (!shows)
        return;
    m_monthLayout->addWidget(FilledShape::divider());
    auto* row = new QHBoxLayout;
    row->addWidget(LedgerText::label(QStringLiteral("This month"), LedgerText::caption2, TextTone::secondary));
    row->addStretch(1);
    row->addWidget(LedgerText::label(QStringLiteral("\u2248 ") + MoneyText::usd(month, locale()), LedgerText::caption,
                                     1, QFont::Bold));
    m_monthLayout->addLayout(row);
    // Without a budget no line comes back, and the month's total stands alone.
    if (const auto line = CostFigures::budgetLine(month, budget, locale()))
        m_monthLayout->addWidget(tinted(LedgerText::label(line->text, LedgerText::tiny), colorOf(line->tone, this)));
}
