/*
 * Shows the coordinator's current render as one of three pages (running, finished or failed) and
 * hides itself when idle. The pages are built once; after that refresh() is the single path to the
 * screen, run on each change signal of the coordinator or the ledger and after the bar's own
 * toggles. It reads the state afresh each time, so clicks only call the coordinator and let its
 * signal bring the new picture. Two background tasks exist beside this: the countdown that
 * dismisses a finished result, and the making of a video generator for a retry. Both check the
 * coordinator again when they come back, since the render may have moved on meanwhile.
 */
#include "Features/Render/RenderStatusBar.h"

#include "Features/Render/RenderSheetRules.h"
#include "Features/Render/RenderStatusBarReason.h"
#include "Features/Shared/ActivitySpinner.h"
#include "Features/Shared/SidebarSection.h"
#include "Features/Shared/TextTone.h"
#include "Platform/Defaults.h"
#include "Platform/FileViewer.h"
#include "Services/Composition/RenderCoordinator.h"
#include "Services/VideoGenerator/KlingBackend.h"
#include "Services/VideoGenerator/VideoGenerator.h"
#include "Support/DiagnosticsReport.h"
#include "Support/SpendLedger.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// These are the names under which the values are stored, so renaming one would lose what is
// already saved: a dismissed ask, for example, would come back.
const QString kSuccessCount = QStringLiteral("successfulRenderCount");
const QString kAskDismissed = QStringLiteral("shareAskDismissed");

QLabel* caption(QWidget* parent, double tone = 1.0, bool wrap = false)
{
    auto* label = new QLabel(parent);
    // Project names, paths and error texts may contain characters that look like markup; plain
    // text shows them literally.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    // A tone of 1 leaves the label's colours as they are.
    if (tone < 1.0)
        TextTone::set(label, TextTone::of(label, tone));
    return label;
}

QToolButton* iconButton(QWidget* parent, QStyle::StandardPixmap icon, const QString& name)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setAccessibleName(name);
    button->setToolTip(name);
    return button;
}

QProgressBar* bar(QWidget* parent)
{
    auto* progress = new QProgressBar(parent);
    // The range matches permille(), which supplies the values; the two must change together.
    progress->setRange(0, 1000);
    progress->setTextVisible(false);
    progress->setFixedHeight(6);
    return progress;
}

int permille(double fraction)
{
    // NaN and infinity become 0 before the cast, which would be undefined for NaN. Other values
    // are clamped and truncated: 0.4567 gives 456, and 1.3 gives 1000.
    return std::isfinite(fraction) ? static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 1000) : 0;
}

}  // namespace

RenderStatusBar::Desktop RenderStatusBar::Desktop::builtIn()
{
    Desktop desktop;
    desktop.reveal = [](const QStringList& paths) { FileViewer::reveal(paths); };
    desktop.open = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    // Each file gets its own flag, so two paths give "--attach a --attach b". The mail helper is
    // started detached and its outcome is not reported back.
    desktop.email = [](const QStringList& paths) {
        QStringList arguments;
        for (const QString& path : paths)
            arguments << QStringLiteral("--attach") << path;
        QProcess::startDetached(QStringLiteral("xdg-email"), arguments);
    };
    // retry() calls this on a worker, so it must not touch widgets.
    desktop.liveGenerator = [] { return KlingBackend::liveGenerator(); };
    return desktop;
}

RenderStatusBar::RenderStatusBar(RenderCoordinator& coordinator, SpendLedger& ledger, Defaults& defaults,
                                 std::shared_ptr<Clock> clock, Desktop desktop, QWidget* parent)
    : QWidget(parent)
    , m_coordinator(&coordinator)
    , m_ledger(&ledger)
    , m_defaults(defaults)
    , m_clock(std::move(clock))
    , m_desktop(std::move(desktop))
{
    setAccessibleName(QStringLiteral("Render status"));
    auto* content = new QWidget;
    auto* pages = new QVBoxLayout(content);
    pages->setContentsMargins(10, 10, 10, 10);
    pages->setSpacing(0);
    // All three pages must exist before the signals are connected and refresh() runs, because
    // refresh() uses each of them without a null check.
    m_rendering = buildRendering();
    m_finished = buildFinished();
    m_failed = buildFailed();
    for (QWidget* page : {m_rendering, m_finished, m_failed})
        pages->addWidget(page);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 8);
    outer->addWidget(new SidebarSection(content, this));

    connect(&coordinator, &RenderCoordinator::changed, this, &RenderStatusBar::refresh);
    connect(&ledger, &SpendLedger::changed, this, &RenderStatusBar::refresh);
    // Sets the first state by hand, since no signal has arrived yet; without it all three pages
    // would be showing at once.
    refresh();
}

// Cancels the countdown and a pending retry, whose callbacks use this bar's members.
RenderStatusBar::~RenderStatusBar()
{
    m_dismissal.cancel();
    m_retrying.cancel();
}

QWidget* RenderStatusBar::buildRendering()
{
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(new ActivitySpinner(page));
    m_percent = caption(page);
    QFont medium = m_percent->font();
    medium.setWeight(QFont::Medium);
    m_percent->setFont(medium);
    header->addWidget(m_percent);
    header->addStretch(1);
    m_chevron = iconButton(page, QStyle::SP_ArrowUp, QStringLiteral("Show per-output detail"));
    // Only flips the flag through setExpanded(); the icon, the name and the rows follow in
    // refreshRendering().
    connect(m_chevron, &QToolButton::clicked, this, [this] { setExpanded(!m_expanded); });
    header->addWidget(m_chevron);
    QToolButton* cancel = iconButton(page, QStyle::SP_DialogCancelButton, QStringLiteral("Cancel render"));
    connect(cancel, &QToolButton::clicked, this, [this] {
        if (m_coordinator)
            m_coordinator->cancel();
    });
    header->addWidget(cancel);
    column->addLayout(header);
    m_projectName = caption(page, TextTone::secondary);
    // The horizontal size hint is ignored so that a long project name cannot widen the bar;
    // refreshRendering() shortens the text to the width the label gets.
    m_projectName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(m_projectName);
    m_overall = bar(page);
    m_overall->setAccessibleName(QStringLiteral("Overall render progress"));
    column->addWidget(m_overall);
    // Left empty here: refreshRendering() fills it with one row per preset while the detail is
    // expanded.
    m_outputs = new QVBoxLayout;
    m_outputs->setSpacing(4);
    column->addLayout(m_outputs);
    return page;
}

QWidget* RenderStatusBar::buildFinished()
{
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_rendered = caption(page);
    QFont medium = m_rendered->font();
    medium.setWeight(QFont::Medium);
    m_rendered->setFont(medium);
    m_rendered->setStyleSheet(QStringLiteral("color: #30D158;"));
    column->addWidget(m_rendered);
    m_damaged = caption(page, TextTone::secondary, true);
    m_damaged->setObjectName(QStringLiteral("damagedClips"));
    column->addWidget(m_damaged);
    m_receipt = caption(page, TextTone::secondary, true);
    column->addWidget(m_receipt);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(10);
    // Read at the moment of each click, so the buttons act on the result on screen then and not on
    // the one present when the page was built. The list is empty once the coordinator is gone.
    const auto results = [this] { return m_coordinator ? m_coordinator->status().results : QStringList(); };
    QToolButton* reveal = iconButton(page, QStyle::SP_DirIcon, QStringLiteral("Show in File Manager"));
    connect(reveal, &QToolButton::clicked, this, [this, results] {
        if (m_desktop.reveal && !results().isEmpty())
            m_desktop.reveal(results());
    });
    actions->addWidget(reveal);
    m_open = iconButton(page, QStyle::SP_MediaPlay, QStringLiteral("Open rendered video"));
    // Opens the first file only, however many the render made; refreshFinished() hides the button
    // when there are none.
    connect(m_open, &QToolButton::clicked, this, [this, results] {
        if (m_desktop.open && !results().isEmpty())
            m_desktop.open(QUrl::fromLocalFile(results().first()));
    });
    actions->addWidget(m_open);
    QToolButton* share = iconButton(page, QStyle::SP_FileDialogDetailedView, QStringLiteral("Share rendered files"));
    auto* menu = new QMenu(share);
    menu->addAction(QStringLiteral("Copy Files"), this, [results] { copyFiles(results()); });
    menu->addAction(QStringLiteral("Email…"), this, [this, results] {
        if (m_desktop.email && !results().isEmpty())
            m_desktop.email(results());
    });
    share->setMenu(menu);
    // The button has no action of its own, so a plain click opens the menu at once.
    share->setPopupMode(QToolButton::InstantPopup);
    actions->addWidget(share);
    actions->addStretch(1);
    QToolButton* dismiss = iconButton(page, QStyle::SP_TitleBarCloseButton, QStringLiteral("Dismiss render result"));
    connect(dismiss, &QToolButton::clicked, this, [this] {
        if (m_coordinator)
            m_coordinator->dismissResult();
    });
    actions->addWidget(dismiss);
    column->addLayout(actions);

    m_feedback = new QWidget(page);
    auto* ask = new QHBoxLayout(m_feedback);
    ask->setContentsMargins(0, 2, 0, 0);
    ask->setSpacing(6);
    auto* link = new QPushButton(QStringLiteral("Happy with your reels? Tell Velmo →"), m_feedback);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    QFont small = link->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    link->setFont(small);
    connect(link, &QPushButton::clicked, this, [this] {
        if (m_desktop.open)
            m_desktop.open(feedbackUrl());
    });
    ask->addWidget(link);
    ask->addStretch(1);
    QToolButton* never = iconButton(m_feedback, QStyle::SP_TitleBarCloseButton, QStringLiteral("Dismiss feedback ask permanently"));
    never->setIconSize(QSize(10, 10));
    // The refusal is stored before refreshing, because showsFeedbackAsk() reads it back from the
    // defaults; in the other order the row would stay until the next refresh.
    connect(never, &QToolButton::clicked, this, [this] {
        m_defaults.setBool(kAskDismissed, true);
        refresh();
    });
    ask->addWidget(never);
    column->addWidget(m_feedback);
    return page;
}

QWidget* RenderStatusBar::buildFailed()
{
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel* title = caption(page);
    title->setText(QStringLiteral("⚠ Render failed"));
    // The accessible name leaves out the warning sign, so that a screen reader speaks only the
    // words.
    title->setAccessibleName(QStringLiteral("Render failed"));
    QFont medium = title->font();
    medium.setWeight(QFont::Medium);
    title->setFont(medium);
    title->setStyleSheet(QStringLiteral("color: #FF453A;"));
    column->addWidget(title);
    // The whole reason, however long: the end of a long path is where "No space left on device" is.
    m_failure = new RenderStatusBarReason(page);
    QFont reasonFont = m_failure->font();
    reasonFont.setPointSizeF(reasonFont.pointSizeF() * 0.85);
    m_failure->setFont(reasonFont);
    TextTone::set(m_failure, TextTone::of(m_failure, TextTone::secondary));
    column->addWidget(m_failure);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 2, 0, 0);
    buttons->setSpacing(8);
    m_retry = new QPushButton(QStringLiteral("Retry"), page);
    m_retry->setDefault(true);
    connect(m_retry, &QPushButton::clicked, this, &RenderStatusBar::retry);
    buttons->addWidget(m_retry);
    m_dismissFailed = new QPushButton(QStringLiteral("Dismiss"), page);
    connect(m_dismissFailed, &QPushButton::clicked, this, [this] {
        if (m_coordinator)
            m_coordinator->dismissResult();
    });
    buttons->addWidget(m_dismissFailed);
    buttons->addStretch(1);
    column->addLayout(buttons);
    return page;
}

void RenderStatusBar::refresh()
{
    using Kind = RenderCoordinator::Status::Kind;
    // A coordinator that no longer exists counts as idle, so the branches below for the other
    // kinds may use the pointer without testing it.
    const Kind kind = m_coordinator ? m_coordinator->status().kind : Kind::idle;
    setVisible(kind != Kind::idle);
    m_rendering->setVisible(kind == Kind::rendering);
    m_finished->setVisible(kind == Kind::finished);
    m_failed->setVisible(kind == Kind::failed);
    if (kind == Kind::rendering)
        refreshRendering();
    if (kind == Kind::finished) {
        refreshFinished();
        // This runs on every refresh of a finished result; scheduleDismissal() itself sees to it
        // that a running countdown is not restarted.
        scheduleDismissal(m_coordinator->status().results);
    } else {
        // Leaving the finished state ends the countdown and forgets its key. Otherwise a second
        // render that writes the same paths could be taken for the first one and be dismissed
        // early or not get a countdown of its own.
        m_dismissal.cancel();
        m_dismissal = {};
        m_dismissalKey.clear();
    }
    if (kind == Kind::failed)
        m_failure->setReason(m_coordinator->status().error);
}

// Called only while a render is running, so the coordinator is known to exist.
void RenderStatusBar::refreshRendering()
{
    const RenderCoordinator& coordinator = *m_coordinator;
    m_percent->setText(RenderSheetRules::renderingText(coordinator.overallFraction()));
    // With a single preset the overall bar already tells everything, so the toggle is not offered.
    const bool several = coordinator.presets().size() >= 2;
    m_chevron->setVisible(several);
    m_chevron->setIcon(style()->standardIcon(m_expanded ? QStyle::SP_ArrowDown : QStyle::SP_ArrowUp));
    m_chevron->setAccessibleName(m_expanded ? QStringLiteral("Hide per-output detail") : QStringLiteral("Show per-output detail"));
    const QFontMetrics metrics(m_projectName->font());
    // At least 60 pixels are assumed, so that a very narrow label still gets some of the name.
    // Eliding in the middle keeps the start and the end, and the accessible name below carries the
    // full text.
    m_projectName->setText(metrics.elidedText(coordinator.projectName(), Qt::ElideMiddle, std::max(60, m_projectName->width())));
    m_projectName->setAccessibleName(coordinator.projectName());
    m_overall->setValue(permille(coordinator.overallFraction()));

    // The rows are rebuilt on each refresh instead of updated. The widgets are deleted later, from
    // the event loop, but the list is emptied at once, so outputLines() does not meet a row that
    // is on its way out.
    for (QWidget* old : std::as_const(m_outputRows))
        old->deleteLater();
    m_outputRows.clear();
    // This return has to follow the removal above, because collapsing the detail relies on it to
    // take the old rows away.
    if (!m_expanded)
        return;
    for (const SharePreset& preset : coordinator.presets()) {
        const auto entry = coordinator.progressByTarget().constFind(preset);
        // A preset that has not reported progress yet has no entry; it is shown as waiting, with
        // an empty bar.
        const bool known = entry != coordinator.progressByTarget().constEnd();
        auto* line = new QWidget(m_rendering);
        auto* stack = new QVBoxLayout(line);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(2);
        QLabel* label = caption(line);
        // outputLines() finds the label by this name, so the two must stay the same.
        label->setObjectName(QStringLiteral("outputLine"));
        label->setText(preset.name + QStringLiteral(": ") + (known ? entry->description : QStringLiteral("Waiting…")));
        stack->addWidget(label);
        QProgressBar* progress = bar(line);
        progress->setAccessibleName(preset.name + QStringLiteral(" progress"));
        progress->setValue(known ? permille(entry->fraction) : 0);
        stack->addWidget(progress);
        m_outputs->addWidget(line);
        m_outputRows.append(line);
    }
}

void RenderStatusBar::refreshFinished()
{
    const RenderCoordinator& coordinator = *m_coordinator;
    const QStringList results = coordinator.status().results;
    m_rendered->setText(QStringLiteral("✓ ") + RenderSheetRules::renderedText(static_cast<int>(results.size())));
    // Without the tick mark, for screen readers; headline() also returns this name, so changing it
    // changes both.
    m_rendered->setAccessibleName(RenderSheetRules::renderedText(static_cast<int>(results.size())));
    // A film made over a damaged clip says which, so held pictures in a shot are not a surprise.
    const QStringList damaged = coordinator.status().damagedClips;
    const QString damagedText = damaged.join(QLatin1Char('\n'));
    m_damaged->setText(damagedText);
    m_damaged->setAccessibleName(damagedText);
    m_damaged->setVisible(!damaged.isEmpty());
    const std::optional<QUuid>& id = coordinator.projectID();
    // A missing project or ledger gives 0. The receipt tells the cases apart: without a project it
    // says the film was rendered on this computer, and with a project but no total it says "$0.00
    // in AI".
    const double total = id && m_ledger ? m_ledger->total(*id) : 0;
    const bool estimated = id && m_ledger && m_ledger->hasEstimate(*id);
    const QString receipt = RenderSheetRules::receipt(id, total, estimated, coordinator.spentThisRender());
    m_receipt->setText(receipt);
    m_receipt->setAccessibleName(QStringLiteral("Cost receipt: ") + receipt);
    m_open->setVisible(!results.isEmpty());
    m_feedback->setVisible(showsFeedbackAsk());
}

bool RenderStatusBar::showsFeedbackAsk() const
{
    // A count that was never stored is 0 and a missing flag means not dismissed. The ask therefore
    // stays away at 2 successful renders and appears from 3 on, until it is closed for good.
    return m_defaults.intValue(kSuccessCount).value_or(0) >= 3 && !m_defaults.boolValue(kAskDismissed).value_or(false);
}

// Starts the countdown after which a finished result leaves the screen by itself, one per result
// and told apart by its file list.
void RenderStatusBar::scheduleDismissal(const QStringList& results)
{
    // A ledger change also refreshes the bar; without this check each one would start the
    // countdown over and the result could stay much longer than intended.
    if (m_dismissal.isValid() && results == m_dismissalKey)
        return;
    m_dismissal.cancel();
    m_dismissalKey = results;
    // The wait runs in the background and the second function handles its outcome. The first holds
    // its own share of the clock, so the clock outlives the wait even if the bar is destroyed; it
    // must not use the bar itself.
    m_dismissal = Tasks::shared().run(
        [clock = m_clock](std::stop_token stop) { return clock->sleepFor(autoDismissAfter, stop); }, this,
        [this, results](bool slept) {
            // A result that left the screen meanwhile (a new render, a dismissal) is not touched.
            if (!slept || !m_coordinator || results != m_dismissalKey)
                return;
            // The state is read again because dismissResult() names no result and would act on
            // whatever the coordinator holds now. Both the kind and the file list must still
            // match.
            const RenderCoordinator::Status& status = m_coordinator->status();
            if (status.kind == RenderCoordinator::Status::Kind::finished && status.results == results)
                m_coordinator->dismissResult();
        });
}

void RenderStatusBar::setExpanded(bool expanded)
{
    // While nothing is rendering only the flag changes, and the next render opens with the detail
    // in that state.
    m_expanded = expanded;
    refresh();
}

// Runs the last request again with a newly made generator: the generator is created on a worker,
// then the render is launched from the callback.
void RenderStatusBar::retry()
{
    // The last condition drops a second click while the worker is still busy, which would
    // otherwise lead to two launches.
    if (!m_coordinator || m_coordinator->isRendering() || !m_coordinator->lastRequest() || m_retrying.isValid())
        return;
    // A copy is taken now, so that the retry repeats the request that was current at the click
    // even if the coordinator's own changes before the worker is done.
    RenderRequest request = *m_coordinator->lastRequest();
    // Making the generator can be slow, as it may read the keyring, so it is kept off the main
    // thread. When no factory is set the result is null.
    m_retrying = Tasks::shared().run(
        [live = m_desktop.liveGenerator](std::stop_token) { return std::shared_ptr<VideoGenerator>(live ? live() : nullptr); },
        this, [this, request](std::shared_ptr<VideoGenerator> generator) mutable {
            // Cleared before any early return, or the check at the top of retry() would refuse
            // every later click.
            m_retrying = {};
            // Another render may have started while the worker ran; the retry then gives way to
            // it.
            if (!m_coordinator || m_coordinator->isRendering())
                return;
            const bool wantsAI = std::ranges::any_of(
                request.presets, [&request](const SharePreset& preset) { return request.project.cutUsesAI(preset.format); });
            // Assigned in both cases, so that the generator stored with the earlier request is not
            // used again. A request in which no preset's cut uses AI goes out with none, even if
            // one was made.
            request.klingGenerator = wantsAI ? std::move(generator) : nullptr;
            m_coordinator->launch(std::move(request));
        });
}

QString RenderStatusBar::headline() const
{
    // isVisibleTo() tells whether the page would show if the bar did, so the answer is right even
    // while the window itself is hidden. When idle all three pages are off and the text is empty.
    if (m_rendering->isVisibleTo(this))
        return m_percent->text();
    if (m_finished->isVisibleTo(this))
        return m_rendered->accessibleName();
    if (m_failed->isVisibleTo(this))
        return QStringLiteral("Render failed");
    return QString();
}

QString RenderStatusBar::damagedText() const
{
    // The label is filled only for a finished render, so this keeps the last such text after the
    // page is hidden; the same goes for the receipt.
    return m_damaged->text();
}

QString RenderStatusBar::receiptText() const
{
    return m_receipt->text();
}

QString RenderStatusBar::failureText() const
{
    // Set only on a failure, so an earlier reason can still be returned while another page is
    // showing.
    return m_failure->reason();
}

QStringList RenderStatusBar::outputLines() const
{
    // Gives the lines in preset order, and none while the detail is collapsed, because the rows
    // exist only when it is expanded.
    QStringList lines;
    for (QWidget* row : m_outputRows)
        if (auto* label = row->findChild<QLabel*>(QStringLiteral("outputLine")))
            lines.append(label->text());
    return lines;
}

QToolButton* RenderStatusBar::button(const QString& accessibleName) const
{
    // Looks at tool buttons only, so Retry and Dismiss on the failed page, which are push buttons,
    // are not found. Names follow the state: the detail toggle answers to "Show per-output detail"
    // or "Hide per-output detail", whichever applies now.
    for (QToolButton* each : findChildren<QToolButton*>())
        if (each->accessibleName() == accessibleName && each->isVisibleTo(this))
            return each;
    return nullptr;
}

void RenderStatusBar::copyFiles(const QStringList& paths)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    // The paths are offered both as file links and as text, one per line, so that a file manager
    // can paste the files and a text field their paths.
    data->setUrls(urls);
    data->setText(paths.join(u'\n'));
    // The clipboard takes ownership of the data, so it must not be deleted here.
    QApplication::clipboard()->setMimeData(data);
}

QUrl RenderStatusBar::feedbackUrl()
{
    // The URL is put together already encoded, which is why the subject carries %20 and
    // fromEncoded() is used. The "@" is exempt from encoding so that the address keeps its usual
    // form.
    return QUrl::fromEncoded(QByteArrayLiteral("mailto:") + QUrl::toPercentEncoding(DiagnosticsReport::supportAddress(), "@")
                             + QByteArrayLiteral("?subject=Quintara%20feedback"));
}
