/*
 * Builds the trim sheet around one TrimSheetModel and wires the player, stage, timeline, tools and
 * buttons to it. Input goes to the model, which reports back through the changed callback; refresh
 * then copies the model's state into the widgets. Showing the sheet for the first time starts the
 * load, and refresh announces its result once measuring is over. Keys meet the event filter on the
 * focused control first, then handleSheetKey, which asks the model before trying the sheet's own
 * shortcuts. The picture's look takes a slower path: followLook takes a snapshot and a timer hands
 * it to the player.
 */
#include "Features/Trim/TrimSheet.h"

#include "Features/Shared/CheckedState.h"
#include "Features/Shared/ListingSnapshotUndo.h"
#include "Features/Shared/PlainAlert.h"
#include "Features/Shell/UndoManager.h"
#include "Features/Trim/TrimClipServices.h"
#include "Features/Trim/TrimFocusOrder.h"
#include "Features/Trim/TrimFramePlayer.h"
#include "Features/Trim/TrimFramingBlock.h"
#include "Features/Trim/TrimInlineTransport.h"
#include "Features/Trim/TrimSheetTips.h"
#include "Features/Trim/TrimReadout.h"
#include "Features/Trim/TrimStage.h"
#include "Features/Trim/TrimTimeline.h"
#include "Features/Trim/TrimToolColumn.h"
#include "Features/Trim/TrimLiveLook.h"
#include "Features/Trim/TrimDropperOverlay.h"
#include "Platform/Defaults.h"
#include "Store/ProjectStore.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The constructor reads this setting as the starting value and writes it back whenever the model
// reports a change; a user without a stored value starts with snapping on.
const QString snappingKey = QStringLiteral("trim.snapping");

using Code = TrimSheetModel::Key::Code;

// The press as the keyboard map reads it: letters by their key, so Ctrl and Shift do not hide
// them, and comma and period by key whatever Shift types on the layout.
TrimSheetModel::Key keyOf(const QKeyEvent& event)
{
    TrimSheetModel::Key key;
    const Qt::KeyboardModifiers mods = event.modifiers();
    key.shift = mods & Qt::ShiftModifier;
    key.command = mods & Qt::ControlModifier;
    key.option = mods & Qt::AltModifier;
    // Kept for keys the chain below does not name. For letters it is replaced by the plain
    // lower-case letter, so Ctrl+B, whose own text is a control character, still arrives as "b"
    // with command set.
    key.text = event.text();
    const int k = event.key();
    if (k == Qt::Key_Escape)
        key.code = Code::escape;
    else if (k == Qt::Key_Left)
        key.code = Code::left;
    else if (k == Qt::Key_Right)
        key.code = Code::right;
    else if (k == Qt::Key_Up)
        key.code = Code::up;
    else if (k == Qt::Key_Down)
        key.code = Code::down;
    else if (k == Qt::Key_Comma || k == Qt::Key_Less)
        key.code = Code::comma;
    else if (k == Qt::Key_Period || k == Qt::Key_Greater)
        key.code = Code::period;
    else if (k >= Qt::Key_A && k <= Qt::Key_Z)
        key.text = QChar(u'a' + (k - Qt::Key_A));
    else if (k == Qt::Key_Space)
        key.text = QStringLiteral(" ");
    else if (k == Qt::Key_Slash)
        key.text = QStringLiteral("/");
    return key;
}

// Reached by Tab, not taken by a click: after a click the sheet keeps its keys (Space plays).
QPushButton* plainButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

}  // namespace

TrimSheet::TrimSheet(TrimSheetModel::Listing listing, const QUuid& photoID, std::optional<RenderFormat> format,
                     History history, QWidget* parent)
    : QWidget(parent)
    , m_listing(listing)
    , m_history(history)
    , m_player(new TrimFramePlayer(this))
{
    // The listing was copied into m_listing by the initialisers, so the parameter can be moved
    // into the services here.
    TrimSheetModel::Services services;
    services.listing = std::move(listing);
    services.analyser = &TrimClipAnalyser::shared();
    services.scheduler = &TrimTaskScheduler::shared();
    services.grabber = &TrimFrameGrabber::shared();
    services.player = m_player;
    // Undo needs both the manager and the store. The QPointers turn null when their object is
    // destroyed, so a push that comes after that does nothing.
    if (history.undo && history.store) {
        QPointer<UndoManager> undo = history.undo;
        QPointer<ProjectStore> store = history.store;
        services.pushUndo = [undo, store](const Project& before, const QString& name) {
            if (undo && store)
                ListingSnapshotUndo::push(*undo, *store, before, name);
        };
    }
    // The request to close goes out on the next turn of the event loop, so the model's call that
    // asked for it has returned before a receiver can destroy the sheet.
    services.dismiss = [this] { QTimer::singleShot(0, this, &TrimSheet::closeRequested); };
    services.changed = [this] { refresh(); };
    if (history.defaults) {
        Defaults* defaults = history.defaults;
        services.snapping = defaults->boolValue(snappingKey).value_or(true);
        services.snappingChanged = [defaults](bool on) { defaults->setBool(snappingKey, on); };
    }
    m_model = std::make_unique<TrimSheetModel>(std::move(services), photoID, format);

    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);

    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    m_title->setFont(titleFont);
    m_title->setAlignment(Qt::AlignCenter);
    m_subtitle = new QLabel(this);
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setAlignment(Qt::AlignCenter);
    m_subtitle->setWordWrap(true);
    m_subtitle->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(m_title);
    layout->addWidget(m_subtitle);

    m_stage = new TrimStage(this);
    m_stage->setPlaceholder(QStringLiteral("Loading clip…"));
    connect(m_player, &TrimFramePlayer::frameChanged, m_stage, &TrimStage::setFrame);
    connect(m_stage, &TrimStage::dragged, this, [this](QPointF moved, QSizeF picture) {
        // Turns pixels into a share of the whole picture's width, of which the stage shows just
        // the 9:16 part. A 16:9 picture 640 high is about 1138 wide, so a move of 114 pixels is
        // about 0.1. The lower bound of 1 keeps an empty picture from causing a division by zero.
        if (isVertical(m_model->format))
            m_model->dragFraming(moved.x() / std::max(std::max(m_model->displayedAspect(), 0.5625) * picture.height(), 1.0));
        else
            m_model->dragPunch(moved.x(), moved.y(), picture.width(), picture.height());
    });
    connect(m_stage, &TrimStage::dragEnded, this, [this] { m_model->endStageDrag(); });
    connect(m_stage, &TrimStage::pinched, this, [this](double scale) { m_model->pinchPunch(scale); });
    connect(m_stage, &TrimStage::pinchEnded, this, [this] { m_model->endPinch(); });
    m_punchBadge = plainButton(QString(), m_stage);
    m_punchBadge->setToolTip(QStringLiteral("Back to the full frame"));
    m_punchBadge->setStyleSheet(QStringLiteral("QPushButton { background: rgba(255, 204, 0, 235); color: black; font-weight: bold;"
                                               " border-radius: 10px; padding: 4px 8px; }"));
    connect(m_punchBadge, &QPushButton::clicked, this, [this] { m_model->setPunch(1); });
    // The model takes the time first and the stop is noticed after it, so the last position is in
    // place when the buttons go back to Play.
    connect(m_player, &TrimFramePlayer::ticked, this, [this](double t) {
        m_model->playerTicked(t);
        // The player stops by itself at either end of what it shows.
        if (!m_player->isPlaying() && m_model->isPlaying) {
            m_model->isPlaying = false;
            refresh();
        }
    });

    m_actionRow = makeActionRow();
    m_timelineBlock = makeTimelineBlock();
    // The tools beside the picture: a horizontal sheet has them on the left of a stage column,
    // a vertical one under the timeline, to the right of its 9:16 picture.
    auto* tools = new QScrollArea(this);
    m_toolsArea = tools;
    tools->setWidgetResizable(true);
    tools->setFrameShape(QFrame::NoFrame);
    tools->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Each start begins the 250 ms again, so dragging a slider hands over a look once the changes
    // pause, not one for each step.
    m_lookDebounce = new QTimer(this);
    m_lookDebounce->setSingleShot(true);
    m_lookDebounce->setInterval(250);
    // A neutral look removes the hook, so frames pass without a call. Otherwise the hook holds its
    // own share of the look, and replacing m_look later does not change it under a frame being
    // worked on.
    connect(m_lookDebounce, &QTimer::timeout, this, [this] {
        if (!m_look || m_look->neutral())
            m_player->setLookHook({});
        else
            m_player->setLookHook([look = m_look](const QImage& frame, double at) { return look->apply(frame, at); });
    });
    m_tools = new TrimToolColumn(*m_model, tools);
    tools->setWidget(m_tools);
    auto* body = new QHBoxLayout;
    auto* column = new QVBoxLayout;
    if (isVertical(format)) {
        body->setSpacing(20);
        // The picture exactly as the 9:16 crop renders it; the controls take the rest.
        m_stage->setFixedSize(int(TrimSheetModel::cropColumnWidth), int(TrimSheetModel::cropColumnHeight));
        // Called after the stage has its fixed size, because the inline transport is placed from
        // the stage's width and height.
        QWidget* cropColumn = makeCropColumn();
        body->addWidget(cropColumn, 0, Qt::AlignTop);
        column->setSpacing(8);
        column->addWidget(m_timelineBlock);
        column->addWidget(m_actionRow);
        column->addWidget(tools, 1);
        m_framingDivider = new QFrame(this);
        m_framingDivider->setFrameShape(QFrame::HLine);
        m_framingDivider->setContentsMargins(0, 2, 0, 2);
        column->addWidget(m_framingDivider);
        m_framing = new TrimFramingBlock(*m_model, this);
        column->addWidget(m_framing);
        auto* controls = new QWidget(this);
        controls->setMinimumWidth(500);
        controls->setLayout(column);
        body->addWidget(controls, 1);
        // The order of this list is the order of Tab, so it follows the layout: picture, timeline,
        // actions, tools, framing.
        m_focusBlocks = {cropColumn, m_timelineBlock, m_actionRow, tools, m_framing};
    } else {
        body->setSpacing(14);
        tools->setFixedWidth(252);
        body->addWidget(tools);
        column->setSpacing(10);
        column->addWidget(m_stage, 1);
        column->addWidget(m_actionRow);
        column->addWidget(m_timelineBlock);
        body->addLayout(column, 1);
        // Tab order again, here starting from the tools at the left.
        m_focusBlocks = {tools, m_stage, m_actionRow, m_timelineBlock};
    }
    layout->addLayout(body, 1);
    QWidget* bottomBar = makeBottomBar();
    layout->addWidget(bottomBar);
    m_focusBlocks.append(bottomBar);
    // Puts the sheet's key filter on a control when it gets the focus, which also covers controls
    // created later. Installing the filter again on the same object does not make it run twice.
    // The sheet itself is left out because its keys arrive in keyPressEvent.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now != this && isAncestorOf(now))
            now->installEventFilter(this);
    });

    m_dropper = new TrimDropperOverlay(*m_model, this);
    // A vertical sheet stands its 9:16 picture at full height above the crop buttons.
    setMinimumSize(isVertical(format) ? 880 : 1180, isVertical(format) ? 780 : 620);
    resize(isVertical(format) ? 980 : 1360, 840);
    // Last, because refresh uses most of the widgets without a null check; those that exist in
    // just one layout are tested there.
    refresh();
}

TrimSheet::~TrimSheet() = default;

QWidget* TrimSheet::makeActionRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_autoPick = plainButton(QStringLiteral("Auto-pick best part"), row);
    connect(m_autoPick, &QPushButton::clicked, this, [this] { m_model->autoPick(); });
    m_play = plainButton(QStringLiteral("Play"), row);
    connect(m_play, &QPushButton::clicked, this, [this] {
        m_model->togglePlayback();
        refresh();
    });
    m_edited = plainButton(QStringLiteral("Edited"), row);
    m_original = plainButton(QStringLiteral("Original"), row);
    for (QPushButton* b : {m_edited, m_original})
        b->setCheckable(true);
    // The bool is not needed: each button asks for its own mode, and refresh checks the button
    // that matches the model.
    CheckedState::onChange(m_edited, this, [this](bool) { m_model->setPreviewMode(TrimSheetModel::PreviewMode::edited); });
    CheckedState::onChange(m_original, this, [this](bool) { m_model->setPreviewMode(TrimSheetModel::PreviewMode::original); });
    m_building = new QLabel(QStringLiteral("Building preview…"), row);
    m_building->setTextFormat(Qt::PlainText);
    m_building->setForegroundRole(QPalette::PlaceholderText);
    QPushButton* duplicate = plainButton(QStringLiteral("Duplicate Shot"), row);
    connect(duplicate, &QPushButton::clicked, this, [this] { m_model->duplicateAsSecondShot(); });
    m_grab = plainButton(QStringLiteral("Grab Frame"), row);
    connect(m_grab, &QPushButton::clicked, this, [this] { m_model->grabFrame(); });
    for (QWidget* w : std::initializer_list<QWidget*>{m_autoPick, m_play, m_edited, m_original, m_building, duplicate, m_grab})
        layout->addWidget(w);
    layout->addStretch(1);
    return row;
}

QWidget* TrimSheet::makeTimelineBlock()
{
    auto* block = new QWidget(this);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_timelineArea = new QScrollArea(block);
    m_timelineArea->setFrameShape(QFrame::NoFrame);
    // The timeline is sized by layoutTimeline instead of by the scroll area, since at a zoom above
    // 1 it has to be wider than the viewport.
    m_timelineArea->setWidgetResizable(false);
    m_timelineArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_timelineArea->setFixedHeight(102);
    m_timeline = new TrimTimeline(*m_model);
    m_timelineArea->setWidget(m_timeline);
    column->addWidget(m_timelineArea);

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    m_selectTool = plainButton(QStringLiteral("Select"), block);
    m_selectTool->setAccessibleName(QStringLiteral("Select tool"));
    m_bladeTool = plainButton(QStringLiteral("Blade"), block);
    m_bladeTool->setAccessibleName(QStringLiteral("Blade tool"));
    for (QPushButton* b : {m_selectTool, m_bladeTool})
        b->setCheckable(true);
    CheckedState::onChange(m_selectTool, this, [this](bool) { m_model->setTool(TrimSheetModel::Tool::select); refresh(); });
    CheckedState::onChange(m_bladeTool, this, [this](bool) { m_model->timelineTool = TrimSheetModel::Tool::blade; refresh(); });
    row->addWidget(m_selectTool);
    row->addWidget(m_bladeTool);

    m_in = new TrimReadout(QStringLiteral("In"), QColor(230, 180, 0), block);
    m_in->setApply([this](double x) { m_model->applyIn(x); });
    m_out = new TrimReadout(QStringLiteral("Out"), QColor(230, 180, 0), block);
    m_out->setApply([this](double x) { m_model->applyOut(x); });
    m_length = new TrimReadout(QStringLiteral("Length"), QColor(), block);
    m_length->setApply([this](double x) { m_model->applyLength(x); });
    // One readout edits at a time.
    for (TrimReadout* r : {m_in, m_out, m_length}) {
        // With the focus back on the sheet, Space and the letter keys work again as soon as a time
        // is entered or dropped.
        connect(r, &TrimReadout::editingEnded, this, [this] { setFocus(); });
        // Closing the other field may send the focus to the sheet through editingEnded. The
        // readout that was clicked takes it after that, from its zero timer, so the new field ends
        // up with the keyboard.
        connect(r, &TrimReadout::editingStarted, this, [this, r] {
            for (TrimReadout* other : {m_in, m_out, m_length}) {
                if (other != r)
                    other->stopEditing();
            }
        });
    }
    // Stands in for the Length readout when footage and screen time differ; refresh shows one or
    // the other.
    m_lengthNote = new QLabel(block);
    m_lengthNote->setTextFormat(Qt::PlainText);
    row->addWidget(m_in);
    row->addWidget(m_out);
    row->addWidget(m_length);
    row->addWidget(m_lengthNote);
    row->addStretch(1);
    m_zoomReset = plainButton(QString(), block);
    m_zoomReset->setFlat(true);
    connect(m_zoomReset, &QPushButton::clicked, this, [this] { m_model->setTimelineZoom(1); refresh(); });
    row->addWidget(m_zoomReset);
    auto* keys = new QLabel(QStringLiteral("Space · I · O · A · B · Z · ⇠⇢"), block);
    keys->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(keys);
    column->addLayout(row);
    return block;
}

QWidget* TrimSheet::makeCropColumn()
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // Adding the stage here also moves it from the sheet to this column as its parent.
    layout->addWidget(m_stage, 0, Qt::AlignHCenter);
    // The stage keeps its size in a vertical sheet, so the bar is placed once.
    m_inlineTransport = new TrimInlineTransport(*m_model, m_stage);
    // Leaves 8 pixels at the left, right and bottom: on a stage 640 high the 34-pixel bar starts
    // at 598.
    m_inlineTransport->setGeometry(8, m_stage->height() - TrimInlineTransport::barHeight - 8, m_stage->width() - 16,
                                   TrimInlineTransport::barHeight);
    // Stays hidden until refresh finds a picture that has nothing to frame and a player to drive.
    m_inlineTransport->hide();
    m_cropControls = new QWidget(column);
    auto* controls = new QVBoxLayout(m_cropControls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(4);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    m_cropPlay = plainButton(QStringLiteral("Play"), m_cropControls);
    connect(m_cropPlay, &QPushButton::clicked, this, [this] {
        m_model->togglePlayback();
        refresh();
    });
    m_frameSubject = plainButton(QStringLiteral("Frame on subject"), m_cropControls);
    connect(m_frameSubject, &QPushButton::clicked, this, [this] { m_model->frameOnSubject(); });
    row->addWidget(m_cropPlay);
    row->addWidget(m_frameSubject);
    row->addStretch(1);
    controls->addLayout(row);
    auto* hint = new QLabel(QStringLiteral("Drag the video sideways to position the window."), m_cropControls);
    hint->setTextFormat(Qt::PlainText);
    hint->setForegroundRole(QPalette::PlaceholderText);
    QFont small = hint->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    hint->setFont(small);
    controls->addWidget(hint);
    layout->addWidget(m_cropControls);
    layout->addStretch(1);
    return column;
}

QWidget* TrimSheet::makeBottomBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // The buttons of this bar are all created whatever the clip's place in the listing; refresh
    // decides which of the stepping and saving ones are visible.
    QPushButton* cancel = plainButton(QStringLiteral("Cancel"), bar);
    connect(cancel, &QPushButton::clicked, this, [this] { m_model->cancel(); });
    QPushButton* remove = plainButton(QStringLiteral("Remove from Cut"), bar);
    connect(remove, &QPushButton::clicked, this, [this] { m_model->removeCurrentFromCut(); });
    QPushButton* reset = plainButton(QStringLiteral("Reset Clip"), bar);
    connect(reset, &QPushButton::clicked, this, [this] { m_model->resetClipToOriginal(); });
    QPushButton* remove2 = plainButton(QStringLiteral("Delete Clip"), bar);
    connect(remove2, &QPushButton::clicked, this, &TrimSheet::confirmDelete);
    for (QPushButton* b : {cancel, remove, reset, remove2})
        row->addWidget(b);
    QPushButton* tips = plainButton(QStringLiteral("?"), bar);
    tips->setFlat(true);
    tips->setObjectName(QStringLiteral("trimTipsButton"));
    tips->setAccessibleName(QStringLiteral("Trim Sheet Tips"));
    tips->setToolTip(QStringLiteral("Trim Sheet Tips"));
    tips->setForegroundRole(QPalette::PlaceholderText);
    connect(tips, &QPushButton::clicked, this, &TrimSheet::showTips);
    row->addWidget(tips);
    row->addStretch(1);
    m_counter = new QLabel(bar);
    m_counter->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(m_counter);
    m_previous = plainButton(QStringLiteral("Previous"), bar);
    connect(m_previous, &QPushButton::clicked, this, [this] { m_model->saveAndStep(-1); });
    m_saveClose = plainButton(QStringLiteral("Save && Close"), bar);
    // The commit has to come first, since cancel is what ends the sheet.
    connect(m_saveClose, &QPushButton::clicked, this, [this] {
        m_model->commit();
        m_model->cancel();
    });
    m_saveNext = plainButton(QStringLiteral("Save && Next"), bar);
    connect(m_saveNext, &QPushButton::clicked, this, [this] { m_model->saveAndStep(+1); });
    // Does the same as Save & Close. It is shown when no clip follows, where there is nothing to
    // step to and a single button is enough.
    m_save = plainButton(QStringLiteral("Save"), bar);
    connect(m_save, &QPushButton::clicked, this, [this] {
        m_model->commit();
        m_model->cancel();
    });
    for (QPushButton* b : {m_previous, m_saveClose, m_saveNext, m_save})
        row->addWidget(b);
    return bar;
}

void TrimSheet::confirmDelete()
{
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Delete this clip from the listing?"),
                                QStringLiteral("The clip and its edits leave this listing; the file on disk is untouched. "
                                               "Add it back anytime with Ctrl+O."),
                                QMessageBox::NoButton, this);
    box->setTextFormat(Qt::PlainText);
    box->setObjectName(QStringLiteral("trimDeleteConfirm"));
    QPushButton* remove = PlainAlert::addDestructiveChoice(*box, QStringLiteral("Delete Clip"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The box is opened without blocking, so the answer arrives here after confirmDelete has
    // returned. Just the destructive button deletes; closing the box another way leaves the clip
    // alone.
    connect(box, &QMessageBox::buttonClicked, this, [this, remove](QAbstractButton* clicked) {
        if (clicked == remove)
            m_model->deleteCurrentClip();
    });
    box->open();
}

bool TrimSheet::isVertical(std::optional<RenderFormat> format)
{
    // No format counts as horizontal, and any format other than 16:9 gets the vertical layout.
    return format && *format != RenderFormat::horizontal16x9;
}

TrimSheet::Header TrimSheet::header(std::optional<RenderFormat> format, bool sourceHasHorizontalSlack)
{
    // Picks between three headings: horizontal; vertical with room to move the window, which
    // mentions dragging; and vertical without that room, which says just to pick the part.
    if (!isVertical(format))
        return {QStringLiteral("Trim Clip"),
                QStringLiteral("Choose the part of this clip to use. Auto-pick finds the steadiest, sharpest stretch.")};
    if (sourceHasHorizontalSlack)
        return {QStringLiteral("Trim & Frame (9:16)"),
                QStringLiteral("The preview is the vertical crop exactly as it will render. Drag the video to frame it.")};
    return {QStringLiteral("Trim Clip (9:16)"),
            QStringLiteral("This clip is vertical-native — it fills the 9:16 frame. Just pick the part to use.")};
}

QString TrimSheet::title() const
{
    return m_title->text();
}

TrimReadout* TrimSheet::readout(const QString& label) const
{
    if (label == u"In")
        return m_in;
    if (label == u"Out")
        return m_out;
    // A label that is none of the three gives null, so callers have to check.
    return label == u"Length" ? m_length : nullptr;
}

QPushButton* TrimSheet::button(const QString& text) const
{
    // Looks through hidden buttons as well and returns the first match. Texts change with the
    // state, as Play becomes Pause, so the same button is not always found under the same text.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        // Titles with "&" are stored doubled, so that it shows instead of marking a mnemonic.
        if (b->text().replace(QStringLiteral("&&"), QStringLiteral("&")) == text)
            return b;
    }
    return nullptr;
}

void TrimSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A widget can be shown more than once; the load, the first focus and the tips belong to the
    // first time only.
    if (!m_started) {
        m_started = true;
        m_model->shown();
        // With no clip to measure, the result is announced here as a duration of 0.
        if (!m_model->photoIndex()) {
            m_stage->setPlaceholder(QStringLiteral("This clip is no longer in the listing."));
            emit loaded(0);
        }
        setFocus();
        // Asked once the sheet is loaded and focused; the answer is yes once per user.
        if (m_history.defaults && TrimSheetTips::shouldAutoShow(*m_history.defaults))
            QTimer::singleShot(0, this, &TrimSheet::showTips);
    }
    // Done on each show, because the viewport's width may not have been settled while the sheet
    // was still hidden.
    layoutTimeline();
}

void TrimSheet::showTips()
{
    if (!m_tips) {
        m_tips = new TrimSheetTipsView(this);
        m_tips->setAttribute(Qt::WA_DeleteOnClose);
        // Closing the tips gives the window and the keyboard back to the sheet, so its shortcuts
        // work without another click.
        connect(m_tips, &QDialog::finished, this, [this] {
            window()->activateWindow();
            setFocus();
        });
    }
    // Shown before being placed, because frameGeometry includes the window's frame only once the
    // window system has added it.
    m_tips->show();
    placeTips();
    m_tips->raise();
    m_tips->activateWindow();
}

void TrimSheet::placeTips()
{
    if (!m_tips || !m_toolsArea || !window()->screen())
        return;
    m_tips->adjustSize();
    const QSize size = m_tips->frameGeometry().size();
    // Taken in global coordinates, like the candidates and the screen, so they can be compared
    // directly.
    const QRect tools(m_toolsArea->mapToGlobal(QPoint(0, 0)), m_toolsArea->size());
    const QRect frame = window()->frameGeometry();
    const int top = m_stage->mapToGlobal(QPoint(0, 0)).y();
    // Beside the tools within the window first, then beside the window itself.
    const QPoint candidates[] = {{tools.right() + 16, top},
                                 {tools.left() - 16 - size.width(), top},
                                 {frame.right() + 8, frame.top()},
                                 {frame.left() - 8 - size.width(), frame.top()}};
    // The available geometry leaves out taskbars and docks, so the tips do not land under them.
    const QRect screen = window()->screen()->availableGeometry();
    for (QPoint at : candidates) {
        // Moves the tips up when they would pass the lower edge. QRect::bottom is one less than
        // top plus height, hence the + 1: on a screen from 0 to 1079, tips 600 high start at 480
        // at the lowest. Tips taller than the screen are held to its top, so their beginning stays
        // visible.
        at.setY(std::max(screen.top(), std::min(at.y(), screen.bottom() + 1 - size.height())));
        const QRect placed(at, size);
        // The first place that fits across the screen and leaves the tools uncovered wins. If none
        // of the four does, the tips stay where they are.
        if (placed.left() >= screen.left() && placed.right() <= screen.right() && !placed.intersects(tools)) {
            m_tips->move(at);
            return;
        }
    }
}

void TrimSheet::finish()
{
    // Runs closing at most once, and not at all for a sheet that was never shown, whose model
    // never got its call to shown.
    if (m_finished || !m_started)
        return;
    m_finished = true;
    m_model->closing();
}

void TrimSheet::keyPressEvent(QKeyEvent* event)
{
    // A key that the sheet does not use goes on to QWidget, which ignores it so that the parent
    // can have it.
    if (handleSheetKey(*event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

bool TrimSheet::handleSheetKey(QKeyEvent& event)
{
    // Repeats are swallowed, not passed on, so holding a key down acts once and does not reach
    // another handler either.
    if (event.isAutoRepeat())
        return true;
    // The tips are no sheet of their own: the trim window's Escape puts them away first.
    if (event.key() == Qt::Key_Escape && m_tips && m_tips->isVisible()) {
        m_tips->reject();
        return true;
    }
    // The model's keyboard map goes first; the shortcuts below see just the keys it turned down.
    if (m_model->handleKey(keyOf(event)))
        return true;
    const bool loaded = m_model->duration > 0;
    if (event.key() == Qt::Key_Escape) {
        m_model->cancel();
    } else if ((event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) && loaded) {
        // Return does what the visible save button does: Save on the last clip, otherwise Save &
        // Next. Before a clip is measured the loaded test above keeps Return from saving.
        QPushButton* main = m_save->isVisible() ? m_save : m_saveNext;
        main->click();
    } else if (event.key() == Qt::Key_Left && (event.modifiers() & Qt::ControlModifier) && m_previous->isVisible()
               && m_previous->isEnabled()) {
        m_previous->click();
    } else {
        return false;
    }
    return true;
}

bool TrimSheet::focusNextPrevChild(bool next)
{
    // Built anew for each Tab press, so it can follow controls that have been shown, hidden or
    // disabled since the last one.
    const QList<QWidget*> chain = TrimFocusOrder::chain(m_focusBlocks);
    if (chain.isEmpty())
        return QWidget::focusNextPrevChild(next);
    const qsizetype at = chain.indexOf(QApplication::focusWidget());
    const qsizetype step = next ? 1 : -1;
    // Wraps at both ends. With five controls, forward from 4 gives (4 + 1 + 5) % 5 = 0, and back
    // from 0 gives (0 - 1 + 5) % 5 = 4; adding the size keeps the remainder from being negative.
    // When the focus is outside the chain, Tab starts at the first control and Shift+Tab at the
    // last.
    const qsizetype to = at < 0 ? (next ? 0 : chain.size() - 1) : (at + step + chain.size()) % chain.size();
    QWidget* control = chain[to];
    control->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // The tools scroll, so a control reached by Tab may be out of sight until it is brought into
    // view.
    if (m_toolsArea->isAncestorOf(control))
        m_toolsArea->ensureWidgetVisible(control);
    return true;
}

bool TrimSheet::eventFilter(QObject* watched, QEvent* event)
{
    auto* control = qobject_cast<QWidget*>(watched);
    // The filter stays on a control that has lost the focus, so focus and ancestry are tested
    // again for each press.
    if (event->type() == QEvent::KeyPress && control && control->hasFocus() && isAncestorOf(control)) {
        auto& key = static_cast<QKeyEvent&>(*event);
        // Return presses the button that has the focus, as Space does, rather than saving.
        auto* button = qobject_cast<QAbstractButton*>(control);
        if (button && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && !key.isAutoRepeat()) {
            button->click();
            return true;
        }
        // Keys that sheetKeyFirst grants to the sheet are tried here before the control sees them.
        // The others go to the control, and if it ignores them they travel up the parents to
        // keyPressEvent.
        if (TrimFocusOrder::sheetKeyFirst(*control, key.key()) && handleSheetKey(key))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TrimSheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutTimeline();
    // The dropper is followed only while visible, as its place depends on the layout that has just
    // changed.
    if (m_dropper && m_dropper->isVisible())
        m_dropper->follow();
}

void TrimSheet::layoutTimeline()
{
    // The zoom multiplies the visible width: a 900-pixel viewport at 2.5 gives a strip of 2250.
    // The floor of 50 keeps the strip usable while the viewport has next to no width.
    const int visible = std::max(m_timelineArea->viewport()->width(), 50);
    m_timeline->resize(int(visible * m_model->timelineZoom), TrimTimeline::stripHeight + TrimTimeline::spacing + TrimTimeline::rulerHeight);
    m_timelineArea->setHorizontalScrollBarPolicy(m_model->timelineZoom > 1 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TrimSheet::followLook()
{
    // Without the timer there is nothing to hand a look over with, so the call leaves before
    // touching the model.
    if (!m_lookDebounce)
        return;
    // The estimate answers later; the look follows it then.
    m_model->estimateMotion();
    TrimLiveLook look = TrimLiveLook::of(*m_model);
    // refresh runs for many changes that do not touch the picture; an equal look must not restart
    // the timer, or a steady run of refreshes would keep putting it off.
    if (m_look && *m_look == look)
        return;
    const bool wasNeutral = !m_look || m_look->neutral();
    // A new object replaces the old one instead of being changed in place, since the player's hook
    // may still be using the old one on another thread.
    m_look = std::make_shared<const TrimLiveLook>(std::move(look));
    // A change to neutral still has to start the timer, because the hook must be removed. Only
    // neutral after neutral, as with the first look of an unedited clip, has nothing to do.
    if (!(wasNeutral && m_look->neutral()))
        m_lookDebounce->start();
}

void TrimSheet::refresh()
{
    const TrimSheetModel& m = *m_model;
    // Until a poster is there the picture's shape is taken as one that can be framed, so the
    // heading may change once the poster arrives.
    const Header shown = header(m.format, m.poster.isNull() || m.sourceHasHorizontalSlack());
    m_title->setText(shown.title);
    m_subtitle->setText(shown.subtitle);

    const bool measured = m.duration > 0;
    m_timelineBlock->setVisible(measured);
    const bool vertical = isVertical(m.format);
    // The stage crops only when there is width to spare; in other cases it gets no centre and
    // shows the picture uncropped.
    m_stage->setVerticalCrop(vertical && m.sourceHasHorizontalSlack() ? std::optional(m.displayCenter) : std::nullopt);
    m_stage->setTurns(m.quarterTurns, m.mirrored);
    // A punch up to 1.001 counts as the full frame, so rounding does not bring up the badge.
    // Punching in exists only on a horizontal sheet.
    const bool punched = !vertical && m.punch > 1.001;
    m_stage->setPunch(punched ? m.punch : 1, QPointF(m.punchX, m.punchY));
    m_punchBadge->setVisible(punched);
    if (punched) {
        m_punchBadge->setText(QString::asprintf("Punched in %.2f×  ✕", m.punch));
        // The size has to follow the new text before the move, which uses the width to keep the
        // badge 8 pixels from the right edge.
        m_punchBadge->adjustSize();
        m_punchBadge->move(m_stage->width() - m_punchBadge->width() - 8, 8);
    }

    const double length = m.windowLength();
    m_in->setValue(m.inPoint);
    m_out->setValue(m.windowEnd());
    m_length->setValue(length);
    // Speed changes make footage and screen time differ: 4.00 s of footage lasting 2.00 s on
    // screen differs by 2.00, above 0.05, so the note replaces the Length readout. Smaller
    // differences are left to rounding.
    const bool note = std::abs(m.derivedOnScreen() - length) > 0.05;
    m_length->setVisible(!note);
    m_lengthNote->setVisible(note);
    if (note) {
        const QLocale locale;
        m_lengthNote->setText(QStringLiteral("Length %1s footage → %2s on screen")
                                  .arg(locale.toString(length, 'f', 2), locale.toString(m.derivedOnScreen(), 'f', 2)));
    }
    m_zoomReset->setVisible(m.timelineZoom > 1);
    // The 'g' format counts significant digits, so 2.5 and 12.5 both keep one decimal: two digits
    // below 10, three from there on.
    if (m.timelineZoom > 1)
        m_zoomReset->setText(QStringLiteral("%1× — reset").arg(QLocale().toString(m.timelineZoom, 'g', m.timelineZoom < 10 ? 2 : 3)));
    CheckedState::show(m_selectTool, m.timelineTool == TrimSheetModel::Tool::select);
    CheckedState::show(m_bladeTool, m.timelineTool == TrimSheetModel::Tool::blade);
    CheckedState::show(m_edited, m.previewMode == TrimSheetModel::PreviewMode::edited);
    CheckedState::show(m_original, m.previewMode == TrimSheetModel::PreviewMode::original);
    m_actionRow->setVisible(measured);
    m_play->setText(m.isPlaying ? QStringLiteral("Pause") : QStringLiteral("Play"));
    m_play->setEnabled(m.hasPlayer);
    m_autoPick->setText(m.isPicking ? QStringLiteral("Analyzing…") : QStringLiteral("Auto-pick best part"));
    m_autoPick->setEnabled(!m.isPicking);
    // A preview that could not be built says why, beside the footage shown instead.
    m_building->setText(m.isBuildingPreview || m.previewError.isEmpty() ? QStringLiteral("Building preview…") : m.previewError);
    // The label serves for progress and for failure. While a build runs the progress text wins,
    // even if an earlier error is still set.
    m_building->setVisible(m.isBuildingPreview || !m.previewError.isEmpty());
    m_grab->setText(m.justGrabbed ? QStringLiteral("Added to Shoot") : QStringLiteral("Grab Frame"));
    // Disabled while it reads Added to Shoot, so a second press right after the first does not add
    // the same frame again.
    m_grab->setEnabled(measured && !m.justGrabbed);
    if (m_tools)
        m_tools->refresh();
    // Framing exists only where a wider picture leaves the 9:16 window room to move.
    const bool framing = vertical && m.sourceHasHorizontalSlack();
    // These three are made for a vertical sheet only, so a horizontal one has null pointers here.
    for (QWidget* w : std::initializer_list<QWidget*>{m_cropControls, m_framingDivider, m_framing})
        if (w)
            w->setVisible(framing);
    if (m_framing && framing)
        m_framing->refresh();
    if (m_inlineTransport) {
        // A picture that is 9:16 as it stands plays with a transport of its own; a turned or
        // mirrored one is shown bare, as it will render.
        const bool plain = vertical && !framing && !m.poster.isNull() && m.quarterTurns == 0 && !m.mirrored && m.hasPlayer;
        m_inlineTransport->setVisible(plain);
        if (plain)
            m_inlineTransport->refresh();
    }
    // m_frameSubject is created together with m_cropPlay, so this one test covers both.
    if (m_cropPlay) {
        m_cropPlay->setText(m.isPlaying ? QStringLiteral("Pause") : QStringLiteral("Play"));
        m_cropPlay->setEnabled(m.hasPlayer);
        m_frameSubject->setEnabled(!m.poster.isNull());
    }
    if (m_dropper)
        m_dropper->follow();
    followLook();

    const QList<QUuid> ids = m.videoIDs();
    // Gives -1 when the current clip is not in the list; the lines below then treat it as the
    // first clip.
    const qsizetype index = ids.indexOf(m.currentID);
    m_counter->setVisible(ids.size() >= 2);
    m_counter->setText(QStringLiteral("Clip %1 of %2").arg(index < 0 ? 1 : index + 1).arg(ids.size()));
    m_previous->setVisible(index >= 1);
    // With three clips, index 2 gives 2 < 2, so the last clip has just Save, while index 1 offers
    // Save & Close and Save & Next. An empty list gives 0 < -1, which is false because qsizetype
    // is signed, and so also ends with Save.
    const bool more = std::max<qsizetype>(index, 0) < ids.size() - 1;
    m_saveClose->setVisible(more);
    m_saveNext->setVisible(more);
    m_save->setVisible(!more);
    // Nothing can be saved or stepped from before the clip has a duration; this also keeps the
    // clicks made by handleSheetKey from acting.
    for (QPushButton* b : {m_previous, m_saveClose, m_saveNext, m_save})
        b->setEnabled(measured);

    // The zoom may be what changed, so the strip gets its new width before it is repainted.
    layoutTimeline();
    m_timeline->update();
    // Announces each load once, after measuring ends, whether or not it gave a duration.
    if (m_started && !m.measuring && m.loadNumber() > m_announcedLoad) {
        // Recorded before the signal goes out, so a receiver that causes another refresh does not
        // make it go out twice.
        m_announcedLoad = m.loadNumber();
        m_stage->setPlaceholder(measured ? QString() : QStringLiteral("This clip cannot be read."));
        emit loaded(m.duration);
    }
}
