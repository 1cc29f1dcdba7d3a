/*
 * Builds the review sheet and keeps its widgets in step with m_review, which holds the findings,
 * the running flag and the last error. Showing the sheet runs the rule checks at once, then starts
 * two measurements on workers whose answers may each append a finding. The review button leads
 * through runAIReview, a key read on a worker, and startReview, which sends the listing's text
 * from a second worker. Replies change m_review first and then call refresh(), which rebuilds the
 * rows and resets the buttons, so new state must follow the same order to be seen.
 */
#include "Features/Preflight/PreflightView.h"

#include "Features/Preflight/FindingRow.h"
#include "Features/Preflight/FixLink.h"
#include "Features/Preflight/PreflightGlyph.h"
#include "Features/Shared/ActivitySpinner.h"
#include "Features/Shared/SheetFonts.h"
#include "Features/Shared/SignalColors.h"
#include "Features/Shared/TextTone.h"
#include "Platform/Defaults.h"
#include "Platform/Tasks.h"
#include "Services/Keychain/KeychainStore.h"
#include "Services/LanguageModel/AIControls.h"
#include "Services/LanguageModel/ClaudeReviewer.h"
#include "Services/Preflight/PreflightChecker.h"
#include "Store/ProjectStore.h"
#include "Support/SpendLedger.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Read from the store's defaults by startReview; a different string here would no longer find the
// rules saved under this one.
const QString customRulesKey = QStringLiteral("customComplianceNotes");

// Plain text is forced because QLabel otherwise guesses the format, and a listing name or error
// message containing tags would be drawn as markup.
QLabel* sheetLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

// None of these functions captures anything, so copies can go into worker tasks without tying them
// to the sheet. The connection function is called on the main thread; the other two run on
// workers.
PreflightView::Services PreflightView::Services::builtIn()
{
    return {[](const Project& project, int sample) {
                return MediaInspector::dominantOrientation(project.photos, project.folderRef, sample);
            },
            [](const Defaults& defaults) { return ClaudeConnection::saved(defaults); },
            [](const QList<PreflightMedia::Still>& stills) { return PreflightMedia::smallStills(stills); }};
}

// Only lays out the widgets; the rule checks wait for showEvent, so until then the sheet reflects
// an empty review.
PreflightView::PreflightView(const Project& project, ProjectStore& store, SpendLedger* ledger, Services services,
                             QWidget* parent)
    : QDialog(parent)
    , m_project(project)
    , m_store(store)
    , m_ledger(ledger)
    , m_services(std::move(services))
{
    setWindowTitle(QStringLiteral("Pre-flight Review"));
    setAccessibleName(QStringLiteral("Pre-flight Review"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(560, 520);
    const QColor secondary = TextTone::of(this, TextTone::secondary);

    auto* title = sheetLabel(QStringLiteral("Pre-flight Review \u2014 ") + m_project.name, this);
    SheetFonts::apply(title, SheetFonts::Style::title2, QFont::Bold);

    // The order in which pages are added is fixed by refresh(), which picks them by number: 0 is
    // the scrolling list, 1 the seal with its text, 2 the placeholder.
    m_area = new QStackedWidget(this);
    m_list = new QWidget;
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 4, 0, 4);
    m_rows->setSpacing(10);
    // This stretch must stay the last item so that a few rows sit at the top instead of spreading
    // out; refresh() inserts its rows ahead of it.
    m_rows->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidget(m_list);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setAccessibleName(QStringLiteral("Findings"));
    scroll->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    m_area->addWidget(scroll);

    auto* clean = new QWidget;
    auto* seal = new QLabel(clean);
    seal->setPixmap(PreflightGlyph::seal());
    seal->setAccessibleName(QStringLiteral("No issues"));
    m_noIssues = sheetLabel(QStringLiteral("No issues found."), clean);
    SheetFonts::apply(m_noIssues, SheetFonts::Style::headline);
    auto* cleanLayout = new QVBoxLayout(clean);
    cleanLayout->setSpacing(8);
    cleanLayout->addStretch(1);
    cleanLayout->addWidget(seal, 0, Qt::AlignHCenter);
    cleanLayout->addWidget(m_noIssues, 0, Qt::AlignHCenter);
    cleanLayout->addStretch(1);
    m_area->addWidget(clean);

    // Created without a parent because addWidget below hands it to the stack, which then owns it.
    m_placeholder =
        sheetLabel(QStringLiteral("No mechanical issues. Run the AI review to check language and compliance."), nullptr);
    SheetFonts::apply(m_placeholder, SheetFonts::Style::callout);
    TextTone::set(m_placeholder, secondary);
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setWordWrap(true);
    m_area->addWidget(m_placeholder);

    m_error = sheetLabel(QString(), this);
    SheetFonts::apply(m_error, SheetFonts::Style::caption);
    TextTone::set(m_error, SignalColors::red());
    m_error->setWordWrap(true);
    m_error->setMaximumWidth(460);
    m_error->hide();

    auto* footnote = sheetLabel(
        QStringLiteral("An automated aid, not legal advice. Fair Housing and advertising rules vary by state, locality, "
                       "and MLS \u2014 verify with your broker, MLS, and NAR guidelines."),
        this);
    SheetFonts::apply(footnote, SheetFonts::Style::caption2);
    TextTone::set(footnote, secondary);
    footnote->setAlignment(Qt::AlignCenter);
    footnote->setWordWrap(true);
    footnote->setFixedWidth(480);

    m_spinner = new ActivitySpinner(this);
    m_spinner->hide();
    m_reviewButton = new QPushButton(this);
    // Without this, a focused review button would become the dialog's default and Return would
    // start a paid review; now Return goes to Done.
    m_reviewButton->setAutoDefault(false);
    m_reviewButton->setIcon(QIcon(PreflightGlyph::sparkles(palette().color(QPalette::ButtonText))));
    connect(m_reviewButton, &QPushButton::clicked, this, &PreflightView::runAIReview);
    m_done = new QPushButton(QStringLiteral("Done"), this);
    m_done->setDefault(true);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(m_spinner, 0, Qt::AlignVCenter);
    buttons->addWidget(m_reviewButton, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    buttons->addWidget(m_done, 0, Qt::AlignVCenter);
    auto* buttonRow = new QWidget(this);
    buttonRow->setFixedWidth(500);
    buttonRow->setLayout(buttons);
    buttons->setContentsMargins(0, 0, 0, 0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(14);
    layout->addWidget(title);
    layout->addWidget(m_area, 1);
    layout->addWidget(m_error);
    layout->addWidget(footnote, 0, Qt::AlignHCenter);
    layout->addWidget(buttonRow, 0, Qt::AlignHCenter);
    // Gives the button its label and enabled state and picks a page before the sheet is first
    // shown.
    refresh();
}

// Children come back in the order they were created, and refresh() creates rows from top to
// bottom, so this is also the order on screen.
QList<FindingRow*> PreflightView::rows() const
{
    return m_list->findChildren<FindingRow*>(Qt::FindDirectChildrenOnly);
}

void PreflightView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window; running on would repeat the checks and measurements.
    if (event->spontaneous())
        return;
    // Assigned before the workers start because their answers are appended to this list; a later
    // assignment would drop them. Showing the sheet anew replaces the list, and the late findings
    // are measured again.
    m_review.appFindings = PreflightChecker::run(m_project, m_store);
    refresh();
    addOrientationFinding();
    addSmallStillsFinding();
}

PreflightView::Destination PreflightView::destination(PreflightFinding::Tab tab)
{
    switch (tab) {
    case PreflightFinding::Tab::property:
        return {GridTab::common, InspectorTab::listing, QStringLiteral("Address")};
    case PreflightFinding::Tab::branding:
        return {GridTab::common, InspectorTab::branding, {}};
    // Names no inspector tab, so it takes the general return below, which leaves the inspector
    // empty.
    case PreflightFinding::Tab::inventory:
        break;
    }
    return {GridTab::common, std::nullopt, {}};
}

QString PreflightView::tabName(PreflightFinding::Tab tab)
{
    // The inspector tab's label wins when there is one: a property finding gets the listing tab's
    // label, an inventory finding the label of the common grid tab.
    const Destination place = destination(tab);
    return place.inspector ? enumLabel(*place.inspector) : enumLabel(place.grid);
}

void PreflightView::addSmallStillsFinding()
{
    if (!m_services.smallStills)
        return;
    // Collected here, on the main thread, because it reads the store; the worker receives only the
    // finished list.
    const QList<PreflightMedia::Still> stills = PreflightMedia::stills(PreflightMedia::films(m_project, m_store));
    Tasks::shared().run([measure = m_services.smallStills, stills](std::stop_token) { return measure(stills); }, this,
                        [this](const std::optional<PreflightFinding>& small) {
                            if (small) {
                                m_review.appFindings.append(*small);
                                refresh();
                            }
                            // Sent whether or not a finding was added, so a listener learns that
                            // the check is over. When no measuring function is set, the method
                            // returns early and the signal is not sent.
                            emit stillsChecked();
                        });
}

void PreflightView::addOrientationFinding()
{
    // The warning concerns 16:9 renders only, so a listing without that format skips the
    // measurement, and orientationChecked is then not sent.
    if (!m_project.renderFormats.contains(RenderFormat::horizontal16x9) || !m_services.orientation)
        return;
    Tasks::shared().run([measure = m_services.orientation, project = m_project](std::stop_token) {
                            return measure(project, orientationSample);
                        },
                        this, [this](MediaInspector::Orientation orientation) {
                            // Only a portrait result adds the warning; any other result leaves the
                            // findings alone but still sends the signal.
                            if (orientation == MediaInspector::Orientation::portrait) {
                                m_review.appFindings.append(PreflightReview::orientationFinding());
                                refresh();
                            }
                            emit orientationChecked();
                        });
}

void PreflightView::runAIReview()
{
    // Two flags cover one review: m_checkingKey while the key is read, isReviewing from
    // startReview until the reply. refresh() does not look at m_checkingKey, so the button can
    // still be pressed during the key read, and this line is what stops a second paid request.
    if (m_review.isReviewing || m_checkingKey || !m_services.connection)
        return;
    const Defaults& defaults = m_store.defaults();
    // A provider switch that was never set counts as on; only a stored false stops the review
    // here, before the key is read.
    const bool providerOn =
        defaults.boolValue(KeychainStore::enabledDefaultsKey(KeychainStore::Provider::anthropic)).value_or(true);
    if (!providerOn) {
        m_review.error = PreflightReview::missingKeyMessage();
        refresh();
        return;
    }
    m_checkingKey = true;
    // The keyring answers slowly, so the key is read off this thread, and kept only for the call.
    Tasks::shared().run(
        [connection = m_services.connection(defaults)](std::stop_token) {
            return PreflightReview::withSavedKey(connection);
        },
        this, [this](std::optional<ClaudeConnection> connection) {
            // Cleared before the outcome is looked at, so a missing key leaves the button usable
            // for another try. On success startReview sets isReviewing within the same callback,
            // leaving no gap between the two flags.
            m_checkingKey = false;
            if (!connection) {
                m_review.error = PreflightReview::missingKeyMessage();
                refresh();
                return;
            }
            startReview(std::move(*connection));
        });
}

// Expects a connection that already carries its key. The findings of an earlier review stay on
// show while this one runs; only the earlier error is cleared.
void PreflightView::startReview(ClaudeConnection connection)
{
    m_review.isReviewing = true;
    m_review.error.reset();
    refresh();
    // The text and the rules are read here so that the worker gets plain strings and does not
    // reach into the store.
    const QString bundle = ClaudeReviewer::textBundle(m_project, m_store);
    const QString rules = m_store.defaults().stringValue(customRulesKey).value_or(QString());
    Tasks::shared().run(
        [bundle, rules, connection = std::move(connection)](std::stop_token stop) {
            return ClaudeReviewer::review(bundle, rules, connection, stop);
        },
        this, [this](std::expected<QList<PreflightFinding>, ClaudeError> result) {
            // Success replaces the earlier review's findings as a whole; failure keeps them and
            // only sets the message.
            if (result) {
                m_review.aiFindings = *result;
                // The ledger is held by a QPointer and may be null by the time the reply arrives.
                // It is saved only when append reports true.
                if (m_ledger && m_ledger->append(PreflightReview::reviewEntry(m_project, m_store.clock()->now())))
                    m_ledger->save();
            } else {
                m_review.error = result.error().description();
            }
            // Reset on both outcomes, before refresh(), or the button would stay disabled. The
            // signal goes last so that listeners find the final state.
            m_review.isReviewing = false;
            refresh();
            emit reviewFinished();
        });
}

// Throws away the rows and builds them again from m_review, then sets the page, error line,
// buttons and spinner. Call it after each change to m_review.
void PreflightView::refresh()
{
    const QList<PreflightFinding> shown = m_review.combined();
    // A finding that arrives late must not take the keys from the fix line that holds them.
    std::optional<QUuid> focused;
    for (FindingRow* row : rows())
        if (row->fixLink() && row->fixLink()->hasFocus())
            focused = row->finding().id;
    // Deleted at once, not later, so that rows() finds only the new ones afterwards. The loop
    // walks a list of its own, which the deletions do not alter.
    for (FindingRow* row : rows())
        delete row;
    QWidget* previous = nullptr;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        auto* row = new FindingRow(shown[i], m_list);
        // The signal goes out before accept(), so its receiver acts while the sheet is still open.
        connect(row, &FindingRow::fixRequested, this, [this](PreflightFinding::Tab tab) {
            emit fixRequested(tab);
            accept();
        });
        // Index i puts the rows at 0, 1, 2 and so on, which pushes the closing stretch down and
        // keeps it last.
        m_rows->insertWidget(int(i), row);
        if (FixLink* link = row->fixLink()) {
            // The fix lines come first, top to bottom, then the buttons.
            if (previous)
                setTabOrder(previous, link);
            // Chains the links pairwise: with fix lines on rows 0 and 2, the second follows the
            // first, row 1 is passed over, and the review button follows the second.
            previous = link;
            // The id survives the rebuild while the widget does not. With no remembered id the
            // comparison is false for each row, and the focus is left alone.
            if (focused == shown[i].id)
                link->setFocus(Qt::OtherFocusReason);
        }
    }
    if (previous) {
        setTabOrder(previous, m_reviewButton);
        setTabOrder(m_reviewButton, m_done);
    }
    switch (m_review.shown()) {
    case PreflightReview::Shown::list:
        m_area->setCurrentIndex(0);
        break;
    case PreflightReview::Shown::noIssues:
        m_area->setCurrentIndex(1);
        break;
    case PreflightReview::Shown::noMechanical:
        m_area->setCurrentIndex(2);
        break;
    }
    m_error->setText(m_review.error.value_or(QString()));
    m_error->setVisible(m_review.error.has_value());
    m_reviewButton->setText(m_review.reviewLabel());
    // The sparkle gives way to the spinner while a review runs, and is drawn anew afterwards in
    // the current button text colour.
    m_reviewButton->setIcon(m_review.isReviewing ? QIcon()
                                                 : QIcon(PreflightGlyph::sparkles(palette().color(QPalette::ButtonText))));
    m_spinner->setVisible(m_review.isReviewing);
    // The feature switch is read at each refresh, so a change made elsewhere shows here only at
    // the next one.
    m_reviewButton->setEnabled(!m_review.isReviewing
                               && AIControls::isEnabled(AIControls::Feature::preflight, m_store.defaults()));
}
