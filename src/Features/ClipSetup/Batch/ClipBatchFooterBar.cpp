/*
 * Builds one row of labels and buttons once, then rewrites their texts, visibility and enabled
 * state each time a new context is set. The wording and most of the rules come from the
 * ClipBatchFooter functions; this class puts them on the widgets. Clicks leave as signals and
 * change nothing here, so the owner acts on them and answers with a fresh context. Preparing is
 * the one action that asks the user first.
 */
#include "Features/ClipSetup/Batch/ClipBatchFooterBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

ClipBatchFooterBar::ClipBatchFooterBar(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);

    // Both labels show texts put together elsewhere, so markup in them stays literal. The size
    // follows the widget's own font: 10 points become 9.
    const auto caption = [](QLabel* label) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * 0.9);
        label->setFont(font);
    };
    m_result = new QLabel;
    caption(m_result);
    m_result->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(m_result, 1);
    m_status = new QLabel;
    caption(m_status);
    row->addWidget(m_status, 1);
    row->addStretch(1);

    m_more = new QToolButton;
    m_more->setText(QStringLiteral("…"));
    m_more->setAccessibleName(QStringLiteral("More clip actions"));
    m_more->setToolTip(QStringLiteral("More clip actions"));
    m_more->setPopupMode(QToolButton::InstantPopup);
    m_more->setAutoRaise(true);
    // setMenu does not take ownership, so the button is made the menu's parent and deletes it.
    auto* menu = new QMenu(m_more);
    connect(menu->addAction(QStringLiteral("Promote to Footage (separate listing)")), &QAction::triggered, this,
            &ClipBatchFooterBar::promoteRequested);
    m_more->setMenu(menu);
    row->addWidget(m_more);

    m_export = new QPushButton(QStringLiteral("Export Clips…"));
    connect(m_export, &QPushButton::clicked, this, &ClipBatchFooterBar::exportRequested);
    row->addWidget(m_export);

    m_stop = new QPushButton(QStringLiteral("Stop"));
    connect(m_stop, &QPushButton::clicked, this, &ClipBatchFooterBar::stopRequested);
    row->addWidget(m_stop);

    m_fabricate = new QPushButton;
    m_fabricate->setDefault(true);
    connect(m_fabricate, &QPushButton::clicked, this, &ClipBatchFooterBar::fabricateAllRequested);
    row->addWidget(m_fabricate);

    m_progress = new QProgressBar;
    m_progress->setFixedWidth(70);
    m_progress->setTextVisible(false);
    row->addWidget(m_progress);
    m_prepare = new QPushButton;
    connect(m_prepare, &QPushButton::clicked, this, &ClipBatchFooterBar::confirmPrepare);
    row->addWidget(m_prepare);

    auto* done = new QPushButton(QStringLiteral("Done"));
    connect(done, &QPushButton::clicked, this, &ClipBatchFooterBar::doneRequested);
    row->addWidget(done);

    // Has to come last, because setContext uses the widgets made above. The default context gives
    // the bar a consistent look before the owner sets one.
    setContext(m_context);
}

// The whole context is replaced, not merged, so the caller fills in every field each time.
void ClipBatchFooterBar::setContext(const Context& context)
{
    m_context = context;
    m_result->setVisible(context.promoteStatus.has_value());
    m_result->setText(context.promoteStatus.value_or(QString()));

    const std::optional<ClipBatchFooter::Line> line = ClipBatchFooter::statusLine(context.status);
    // Without a line the label is just hidden and keeps its old text, which is overwritten before
    // it shows again.
    m_status->setVisible(line.has_value());
    if (line) {
        m_status->setText(line->text);
        switch (line->tone) {
        case ClipBatchFooter::Tone::error: m_status->setStyleSheet(QStringLiteral("color: #ff3b30;")); break;
        case ClipBatchFooter::Tone::warning: m_status->setStyleSheet(QStringLiteral("color: #ff9500;")); break;
        // The empty sheet takes off the red or orange of an earlier line; without it, a plain hint
        // after an error would stay coloured. The palette role set below then gives the muted
        // text, while for the other tones the sheet's colour wins.
        case ClipBatchFooter::Tone::secondary: m_status->setStyleSheet(QString()); break;
        }
        m_status->setForegroundRole(QPalette::PlaceholderText);
    }

    // A cut without AI clips leaves Prepare and Done as the only buttons that can show. Stop needs
    // an active queue as well.
    const bool ai = context.status.cutHasAI;
    m_more->setVisible(ai);
    m_export->setVisible(ai);
    m_stop->setVisible(ai && context.queueActive);
    m_fabricate->setVisible(ai);
    m_fabricate->setText(ClipBatchFooter::fabricateAllTitle(context.pending, context.pendingCostUSD, m_locale));
    m_fabricate->setEnabled(ClipBatchFooter::fabricateAllEnabled(context.pending, context.status.videoKeyUsable));

    m_prepare->setText(ClipBatchFooter::prepareTitle(context.preparing, context.prepareProgress));
    m_prepare->setEnabled(!context.preparing && !context.building && context.anyUnit);
    m_progress->setVisible(context.preparing);
    if (context.preparing && context.prepareProgress) {
        // The range is set before the value, since QProgressBar ignores a value beyond its
        // maximum: going from 2 of 3 to 5 of 8, the 5 would be lost under the old range.
        m_progress->setRange(0, ClipBatchFooter::progressMaximum(*context.prepareProgress));
        m_progress->setValue(context.prepareProgress->first);
    } else {
        m_progress->setRange(0, 0);  // turning, without a count yet
    }
}

// Blocks in the message box's own event loop until it is answered, and emits at most one signal.
void ClipBatchFooterBar::confirmPrepare()
{
    QMessageBox box(QMessageBox::Question, prepareQuestion, prepareQuestion, QMessageBox::NoButton, this);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(prepareExplanation);
    QPushButton* prepare = box.addButton(QStringLiteral("Prepare All"), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    // Enter therefore accepts, while Escape goes to Cancel.
    box.setDefaultButton(prepare);
    box.setWindowModality(Qt::WindowModal);
    box.exec();
    // The clicked button is compared instead of exec's result, which has no standard meaning for a
    // button added with its own text. Cancelling or closing the box ends here without a signal.
    if (box.clickedButton() == prepare)
        emit prepareAllConfirmed();
}
