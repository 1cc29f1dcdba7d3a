/*
 * Lets the user choose what to render for one listing and lane, then starts either a draft or the
 * real render. The choices gather in m_choices, and refresh() brings the widgets into line with
 * them and with the listing, which is looked up afresh by its id. Store changes, ticks, draft
 * stages and the start or end of a render lead there, and a listing that has gone closes the
 * sheet. A draft goes through m_draft to the player dialog; a render goes through m_launch, whose
 * launched signal accepts the sheet. done() cancels both.
 */
#include "Features/Render/RenderSheet.h"

#include "Features/Render/DraftPlayerDialog.h"
#include "Features/Render/PresetRow.h"
#include "Features/Render/RenderSheetRules.h"
#include "Features/Shared/ActivitySpinner.h"
#include "Features/Shared/CheckedState.h"
#include "Features/Shared/PlainAlert.h"
#include "Features/Shared/TextTone.h"
#include "Platform/Defaults.h"
#include "Platform/StandardFolders.h"
#include "Services/Branding/BrandResolver.h"
#include "Services/Composition/RenderCoordinator.h"
#include "Services/Composition/RenderJobFactory.h"
#include "Services/Composition/RenderLaunch.h"
#include "Services/VideoGenerator/KlingQualities.h"
#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"
#include "Support/OutputSettings.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The constructor reads this key and the 4K box writes it, so the choice carries over to the next
// sheet.
const QString kRender4K = QStringLiteral("render4K");

// Makes a label that shows names and paths literally, even when they look like markup. A scale or
// tone of 1.0 leaves the font or colour as inherited.
QLabel* plain(const QString& text, QWidget* parent, double scale = 1.0, double tone = 1.0, bool wrap = false)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    if (scale != 1.0) {
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * scale);
        label->setFont(font);
    }
    if (tone < 1.0)
        TextTone::set(label, TextTone::of(label, tone));
    return label;
}

// A wrapped line inside a 440-point block keeps the height its text needs at that width; a note
// of its own in the column is that wide too, or centring would give it only its one-line width.
void fitToBlock(QLabel* label)
{
    // A label that does not wrap answers -1: it then keeps the height of its one line.
    label->setMinimumHeight(std::max(0, label->heightForWidth(440)));
}

// Wraps a layout in a block 440 wide, the width fitToBlock() measures against; with margins other
// than zero a wrapped note would get less room than its height was worked out for. The block takes
// over the layout and becomes the parent of the widgets in it, whatever parent they were made
// with.
QWidget* narrowBlock(QWidget* parent, QLayout* layout)
{
    auto* block = new QWidget(parent);
    block->setLayout(layout);
    block->setFixedWidth(440);
    layout->setContentsMargins(0, 0, 0, 0);
    return block;
}

}  // namespace

RenderSheet::Services RenderSheet::Services::builtIn()
{
    Services services;
    services.draft = DraftPreview::builtIn();
    services.thumbnails = &ClipThumbnails::load;
    const RenderLaunch::Services launch = RenderLaunch::Services::builtIn();
    services.liveGenerator = launch.liveGenerator;
    services.clipCache = launch.clipCache;
    services.chooseFolder = [](QWidget* parent) -> std::optional<QString> {
        QFileDialog panel(parent, QStringLiteral("Where should these videos be saved? (Each listing gets its own subfolder.)"));
        panel.setFileMode(QFileDialog::Directory);
        panel.setOption(QFileDialog::ShowDirsOnly);
        panel.setLabelText(QFileDialog::Accept, QStringLiteral("Choose"));
        // Dismissing the panel gives no value, which chooseDestination() takes as leaving the
        // folder as it is.
        if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty())
            return std::nullopt;
        return panel.selectedFiles().first();
    };
    return services;
}

// The argument `services` is moved into m_services, so the helpers below are built from the
// member; the argument is spent by then.
RenderSheet::RenderSheet(ProjectStore& store, RenderCoordinator& coordinator, const QUuid& listingID, RenderFormatLane lane,
                         bool autoPreview, Write write, Services services, QWidget* parent)
    : QDialog(parent)
    , m_store(store)
    , m_coordinator(&coordinator)
    , m_listingID(listingID)
    , m_write(std::move(write))
    , m_services(std::move(services))
    , m_autoPreview(autoPreview)
    , m_thumbnails(new ClipThumbnails(m_services.thumbnails, this))
    , m_draft(new DraftPreview(m_services.draft, this))
    , m_launch(new RenderLaunch(store, coordinator, {m_services.liveGenerator, m_services.clipCache}, this))
{
    m_choices.lane = lane;
    // With nothing saved yet the 4K choice starts off.
    m_choices.render4K = Defaults::standard().boolValue(kRender4K).value_or(false);
    setWindowModality(Qt::WindowModal);
    setMinimumSize(680, 480);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(16);

    m_title = plain(QString(), this, 1.5);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    column->addWidget(m_title, 0, Qt::AlignHCenter);

    // The presets, or the shots while reordering.
    auto* presetBlock = new QWidget(this);
    presetBlock->setFixedWidth(620);
    auto* presetLayout = new QVBoxLayout(presetBlock);
    presetLayout->setContentsMargins(0, 4, 0, 4);
    presetLayout->setSpacing(8);
    auto* header = new QHBoxLayout;
    m_header = plain(QString(), presetBlock);
    QFont headline = m_header->font();
    headline.setBold(true);
    m_header->setFont(headline);
    header->addWidget(m_header);
    header->addStretch(1);
    m_reorder = new QToolButton(presetBlock);
    m_reorder->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(m_reorder, &QToolButton::clicked, this, [this] { setReordering(!m_reordering); });
    header->addWidget(m_reorder);
    presetLayout->addLayout(header);
    auto* scroll = new QScrollArea(presetBlock);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMaximumHeight(400);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Its rows take the focus and scroll it into view; a stop of its own would show nothing.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* presetBody = new QWidget(scroll);
    m_presetColumn = new QVBoxLayout(presetBody);
    m_presetColumn->setContentsMargins(0, 0, 0, 0);
    m_presetColumn->setSpacing(4);
    // The stretch stays last: buildRows() inserts its rows at indexes from 0, in front of it, and
    // it keeps a short list packed at the top.
    m_presetColumn->addStretch(1);
    scroll->setWidget(presetBody);
    m_presetScroll = scroll;
    presetLayout->addWidget(scroll);
    // The list hands over a whole changed listing, which goes to m_write. The sheet does not
    // redraw itself here; a change in the store reaches it through projectsChanged.
    m_reorderList = new ClipReorderList(*m_thumbnails, [this](const Project& changed) { m_write(changed); }, presetBlock);
    m_reorderList->hide();
    presetLayout->addWidget(m_reorderList);
    column->addWidget(presetBlock, 0, Qt::AlignHCenter);

    m_freeNote = plain(QStringLiteral("Zivado Veziva renders locally — free."), this, 1.0, TextTone::secondary);
    column->addWidget(m_freeNote, 0, Qt::AlignHCenter);

    auto* timeLine = new QHBoxLayout;
    timeLine->setSpacing(6);
    auto* clock = new QLabel(this);
    clock->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(12, 12));
    timeLine->addWidget(clock);
    m_renderTime = plain(QString(), this, 0.9);
    timeLine->addWidget(m_renderTime);
    m_aiVaries = plain(QStringLiteral("· AI clip times vary"), this, 0.9, TextTone::tertiary);
    timeLine->addWidget(m_aiVaries);
    timeLine->addStretch(1);
    m_renderTimeRow = narrowBlock(this, timeLine);
    column->addWidget(m_renderTimeRow, 0, Qt::AlignHCenter);

    m_cover = new QCheckBox(this);
    m_cover->setFixedWidth(440);
    m_cover->setChecked(m_choices.includeThumbnails);
    CheckedState::onChange(m_cover, this, [this](bool on) { m_choices.includeThumbnails = on; });
    column->addWidget(m_cover, 0, Qt::AlignHCenter);

    auto* fourK = new QVBoxLayout;
    fourK->setSpacing(2);
    m_fourK = new QCheckBox(QStringLiteral("4K Ultra HD (3840×2160)"), this);
    m_fourK->setChecked(m_choices.render4K);
    // This choice is saved at once, while the cover and clean copy boxes change just m_choices and
    // so last no longer than the sheet.
    CheckedState::onChange(m_fourK, this, [this](bool on) {
        m_choices.render4K = on;
        Defaults::standard().setBool(kRender4K, on);
    });
    fourK->addWidget(m_fourK);
    m_fourKNote = plain(QString(), this, 0.85, TextTone::tertiary, true);
    fourK->addWidget(m_fourKNote);
    column->addWidget(narrowBlock(this, fourK), 0, Qt::AlignHCenter);

    auto* clean = new QVBoxLayout;
    clean->setSpacing(2);
    m_clean = new QCheckBox(QStringLiteral("Also deliver a clean copy (no AI disclaimer)"), this);
    CheckedState::onChange(m_clean, this, [this](bool on) { m_choices.alsoCleanCopy = on; });
    clean->addWidget(m_clean);
    QLabel* cleanNote = plain(QStringLiteral("Adds a “-clean” version of each disclosed video so you have both on hand. Use "
                                             "the disclosed copy where a disclosure is required."),
                              this, 0.85, TextTone::tertiary, true);
    // One fit is enough here because the text is fixed. The 4K note, the error and the empty-cut
    // note change their text and are fitted again when refreshed.
    fitToBlock(cleanNote);
    clean->addWidget(cleanNote);
    column->addWidget(narrowBlock(this, clean), 0, Qt::AlignHCenter);

    auto* destination = new QVBoxLayout;
    destination->setSpacing(2);
    auto* saveTo = new QHBoxLayout;
    saveTo->setSpacing(8);
    auto* folder = new QLabel(this);
    folder->setPixmap(style()->standardIcon(QStyle::SP_DirIcon).pixmap(14, 14));
    saveTo->addWidget(folder);
    saveTo->addWidget(plain(QStringLiteral("Save to:"), this, 1.0, TextTone::secondary));
    m_outputLabel = plain(QString(), this);
    m_outputLabel->setObjectName(QStringLiteral("outputPath"));
    m_outputLabel->setMinimumWidth(10);
    // The label ignores the width its text would like, so a long path cannot press against the
    // fixed block; it takes the room left beside the button.
    m_outputLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    saveTo->addWidget(m_outputLabel, 1);
    auto* change = new QPushButton(QStringLiteral("Change…"), this);
    // In a dialog a push button is auto-default unless told otherwise and would answer Enter while
    // it has the focus. Turning that off here and on Cancel leaves Enter to Start Render.
    change->setAutoDefault(false);
    connect(change, &QPushButton::clicked, this, &RenderSheet::chooseDestination);
    saveTo->addWidget(change);
    destination->addLayout(saveTo);
    QLabel* tip = plain(QStringLiteral("Tip: choose your Dropbox or Google Drive synced folder to deliver automatically."),
                        this, 0.85, TextTone::tertiary, true);
    fitToBlock(tip);
    destination->addWidget(tip);
    column->addWidget(narrowBlock(this, destination), 0, Qt::AlignHCenter);

    m_error = plain(QString(), this, 1.0, 1.0, true);
    m_error->setFixedWidth(440);
    m_error->setStyleSheet(QStringLiteral("color: #FF453A;"));
    column->addWidget(m_error, 0, Qt::AlignHCenter);

    m_busy = plain(QStringLiteral("A render is already running — watch its progress in the bar at the bottom of the window."),
                   this, 1.0, TextTone::secondary, true);
    m_busy->setFixedWidth(440);
    fitToBlock(m_busy);
    column->addWidget(m_busy, 0, Qt::AlignHCenter);

    m_emptyCut = plain(QString(), this, 1.0, TextTone::secondary, true);
    m_emptyCut->setFixedWidth(440);
    column->addWidget(m_emptyCut, 0, Qt::AlignHCenter);

    auto* stageLine = new QHBoxLayout;
    stageLine->setSpacing(8);
    stageLine->setContentsMargins(0, 0, 0, 0);
    stageLine->addWidget(new ActivitySpinner(this));
    m_stage = plain(QString(), this, 1.0, TextTone::secondary);
    stageLine->addWidget(m_stage);
    m_stageRow = new QWidget(this);
    m_stageRow->setLayout(stageLine);
    column->addWidget(m_stageRow, 0, Qt::AlignHCenter);

    column->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_cancel);
    m_preview = new QToolButton(this);
    m_preview->setText(QStringLiteral("Preview Draft"));
    m_preview->setToolTip(QStringLiteral("Watch a quick half-resolution draft of this film"));
    // The horizontal lane has a branded and an unbranded cut, so the button opens a menu to choose
    // between them. In the other lanes a click starts the branded one directly.
    if (lane == RenderFormatLane::horizontal) {
        auto* menu = new QMenu(m_preview);
        menu->addAction(QStringLiteral("Branded cut"), this, [this] { startPreview(RenderVariant::branded); });
        menu->addAction(QStringLiteral("Unbranded / MLS cut"), this, [this] { startPreview(RenderVariant::unbranded); });
        m_preview->setMenu(menu);
        m_preview->setPopupMode(QToolButton::InstantPopup);
    } else {
        connect(m_preview, &QToolButton::clicked, this, [this] { startPreview(RenderVariant::branded); });
    }
    buttons->addWidget(m_preview);
    m_start = new QPushButton(QStringLiteral("Start Render"), this);
    m_start->setDefault(true);
    connect(m_start, &QPushButton::clicked, this, &RenderSheet::launchRender);
    buttons->addWidget(m_start);
    buttons->addStretch(1);
    column->addLayout(buttons);

    connect(&m_store, &ProjectStore::projectsChanged, this, &RenderSheet::refresh);
    // Progress changes often; only a render starting or ending concerns the sheet.
    connect(&coordinator, &RenderCoordinator::changed, this, [this] {
        // The busy line's own visibility serves as the last state seen. When a render starts, true
        // meets a hidden line and the sheet refreshes; at the next progress report both are true
        // and nothing happens. isVisibleTo() gives the right answer even before the sheet is on
        // screen.
        if (m_coordinator && m_coordinator->isRendering() != m_busy->isVisibleTo(this))
            refresh();
    });
    connect(m_draft, &DraftPreview::stageChanged, this, &RenderSheet::refresh);
    connect(m_draft, &DraftPreview::failed, this, [this](const QString& message) { setConfigError(message); });
    connect(m_draft, &DraftPreview::finished, this, [this](const QString& path) {
        // An empty path means the render ended without naming a file, so there is nothing to play.
        if (path.isEmpty())
            return;
        // The dialog gets the same folder the draft was written to and clears it on closing, so
        // the film lasts as long as its player. The lane picks the frame: 960×540 for horizontal,
        // 360×640 otherwise.
        m_player = new DraftPlayerDialog(path, m_choices.lane == RenderFormatLane::horizontal, m_services.draft.folder, this);
        m_player->open();
    });
    // The signal goes out before accept(), so listeners hear of the launch while the sheet is
    // still open.
    connect(m_launch, &RenderLaunch::launched, this, [this] {
        emit launched();
        accept();
    });

    // The path and the default ticks have to stand before refresh(), which shows both.
    recomputeOutputPath();
    configureDefaults();
    buildRows();
    refresh();
}

RenderSheet::~RenderSheet() = default;

// Finds the listing by id, or answers null once it has left the store. The pointer leads into the
// store's list, so the methods here ask again when they run instead of keeping it across changes.
const Project* RenderSheet::listing() const
{
    for (const Project& project : m_store.projects())
        if (project.id == m_listingID)
            return &project;
    return nullptr;
}

// Depends on the listing as well as the lane, so the offer can change while the sheet is open; it
// is empty when the listing is gone.
QList<SharePreset> RenderSheet::presets() const
{
    const Project* now = listing();
    return now ? SharePreset::offered(*now, m_choices.lane) : QList<SharePreset>();
}

DraftPlayerDialog* RenderSheet::player() const
{
    return m_player;
}

QMessageBox* RenderSheet::outputAlert() const
{
    return m_outputAlert;
}

bool RenderSheet::isLaunching() const
{
    return m_launch->isPricing();
}

// Replaces the ticks as a whole, so it runs once, from the constructor; later it would discard
// what the user chose. The delivery package stays unset when no brokerage resolves for the
// listing.
void RenderSheet::configureDefaults()
{
    const Project* now = listing();
    if (!now)
        return;
    std::optional<QList<QString>> package;
    if (const std::optional<BrokerageProfile> brokerage = BrandResolver(m_store).resolvedBrokerage(*now))
        package = brokerage->deliveryPackage;
    m_choices.ticked = RenderSheetRules::defaultTicks(*now, m_choices.lane, presets(), package);
    m_configError.reset();
}

// Answers a row's toggled signal. The choice is stored first, because refresh() writes the ticks
// from m_choices back to the rows and would otherwise undo the click. An older error is dropped,
// since it spoke of the earlier choice.
void RenderSheet::setTicked(const SharePreset& preset, bool ticked)
{
    m_choices.setTicked(preset, ticked);
    m_configError.reset();
    refresh();
}

void RenderSheet::setReordering(bool on)
{
    m_reordering = on;
    refresh();
}

void RenderSheet::buildRows()
{
    const QList<SharePreset> offered = presets();
    QList<QString> ids;
    for (const SharePreset& preset : offered)
        ids.append(preset.id);
    // The comparison includes the order: the same ids in the same order keep the rows, and with
    // them the focus, while a swap of two rebuilds the list. refresh() can therefore call this
    // each time.
    if (ids == m_rowIDs)
        return;
    m_rowIDs = ids;
    // Deletion waits for the event loop because a rebuild can start inside a row's own toggled
    // signal, through setTicked() and refresh(); deleting at once would destroy the sender while
    // it is still emitting.
    for (PresetRow* old : std::as_const(m_rows))
        old->deleteLater();
    m_rows.clear();
    for (int i = 0; i < offered.size(); ++i) {
        auto* shown = new PresetRow(offered[i], m_presetScroll);
        connect(shown, &PresetRow::toggled, this, &RenderSheet::setTicked);
        // New rows take the indexes from 0 upward, which puts them above old ones still awaiting
        // deletion and above the stretch.
        m_presetColumn->insertWidget(i, shown);
        m_rows.insert(offered[i].id, shown);
    }
    // Rows made after the options below them would come last in the Tab order; they follow the
    // button above their list instead, top to bottom.
    QWidget* before = m_reorder;
    for (const SharePreset& preset : offered)
        if (auto* tick = m_rows.value(preset.id)->findChild<QCheckBox*>()) {
            // Links the stops in pairs: with two presets, the reorder button leads to the first
            // box and the first box to the second.
            setTabOrder(before, tick);
            before = tick;
        }
}

// Null for an id that is not among the rows now shown.
PresetRow* RenderSheet::row(const QString& presetID) const
{
    return m_rows.value(presetID);
}

// Brings the whole sheet up to date from the listing and m_choices. The order matters: the rows
// are rebuilt first, then ticks no longer offered are dropped, and then the rows take their ticks
// and lengths, as a new row starts with neither.
void RenderSheet::refresh()
{
    const Project* now = listing();
    if (!now) {
        // Without its listing the sheet has nothing to render, so it closes as cancelled, and
        // done() ends a draft or pricing still under way.
        reject();
        return;
    }
    // Read again at each refresh, as the setting lives outside the sheet and can change while it
    // is open.
    m_choices.quality = KlingQualities::current(Defaults::standard());
    const QString title = RenderSheetRules::renderTitle(m_choices.lane, now->name);
    setWindowTitle(title);
    m_title->setText(title);
    buildRows();
    // Presets the lane no longer offers are no longer ticked.
    const QList<SharePreset> offered = presets();
    m_choices.ticked.removeIf([&offered](const SharePreset& preset) { return !offered.contains(preset); });
    for (PresetRow* shown : std::as_const(m_rows)) {
        shown->setTicked(m_choices.isTicked(shown->preset()));
        shown->setLength(RenderChoices::estimatedLength(*now, shown->preset()));
    }

    const bool reorderable = now->photos.size() >= 2;
    // Removing photos can end the reordering: going from two to one hides the button, and without
    // this reset the sheet would stay on the shot list with no way back.
    if (!reorderable)
        m_reordering = false;
    m_header->setText(m_reordering ? QStringLiteral("Drag to reorder your shots") : QStringLiteral("Choose what to render"));
    m_reorder->setVisible(reorderable);
    m_reorder->setText(m_reordering ? QStringLiteral("Done") : QStringLiteral("Reorder shots"));
    m_reorder->setIcon(style()->standardIcon(m_reordering ? QStyle::SP_DialogApplyButton : QStyle::SP_ArrowDown));
    m_presetScroll->setVisible(!m_reordering);
    m_reorderList->setVisible(m_reordering);
    // The list is fed while it is on show; switching to it comes through refresh() too, so it
    // starts with the current listing.
    if (m_reordering)
        m_reorderList->setListing(*now);

    // One test drives two texts: it hides the note that rendering is free and shows the one that
    // AI clip times vary.
    const bool aiWithStills = now->usesAI() && now->canWalkthrough();
    m_freeNote->setVisible(!aiWithStills);
    const std::optional<QString> rough = RenderSheetRules::roughRenderTime(m_choices.filmSeconds(*now));
    // The row is hidden when there is no estimate, so the empty fallback in the next line is not
    // seen.
    m_renderTimeRow->setVisible(rough.has_value());
    m_renderTime->setText(QStringLiteral("Estimated time: ") + rough.value_or(QString()));
    m_aiVaries->setVisible(aiWithStills);
    refreshOptions(*now);
    refreshButtons(*now);
}

// Updates the cover box, the 4K box, the path and the error line. The cover box appears when the
// lane has a format and the listing a thumbnail setup for it; with three heroes in that setup, 3
// goes into its text.
void RenderSheet::refreshOptions(const Project& listing)
{
    std::optional<QString> cover;
    if (const std::optional<RenderFormat> format = RenderSheetRules::laneFormat(m_choices.lane))
        if (const std::optional<ThumbnailConfig> config = listing.thumbnailConfigFor(*format))
            cover = RenderSheetRules::coverToggleText(m_choices.lane, static_cast<int>(config->heroes.size()));
    m_cover->setVisible(cover.has_value());
    m_cover->setText(cover.value_or(QString()));

    const bool blocked = m_choices.fourKBlocked(listing);
    // Blocking disables the box but leaves its tick and the saved setting alone, so the user's
    // choice is still there once 4K is allowed.
    m_fourK->setEnabled(!blocked);
    m_fourKNote->setText(blocked ? QStringLiteral("An honest 4K film needs 4K footage — fabricate the AI clips at the 4K tier "
                                                  "(Fabricate Clips ▸ 4K) and this unlocks. Studio shots and your own video "
                                                  "always pass.")
                                 : QStringLiteral("Local render, no extra cost — just more pixels and a longer render. Files "
                                                  "get a “-4k” suffix."));
    fitToBlock(m_fourKNote);

    const QFontMetrics metrics(m_outputLabel->font());
    // Cuts the middle out beyond 260 pixels, keeping the start and the last folder in view as far
    // as they fit; the tooltip and the accessible name carry the full path.
    m_outputLabel->setText(metrics.elidedText(m_outputPath, Qt::ElideMiddle, 260));
    m_outputLabel->setToolTip(m_outputPath);
    m_outputLabel->setAccessibleName(QStringLiteral("Save to: ") + m_outputPath);

    m_error->setVisible(m_configError.has_value());
    m_error->setText(m_configError ? QStringLiteral("⚠ ") + *m_configError : QString());
    fitToBlock(m_error);
}

// Sets what can be started now, together with the line that explains a refusal. Showing or hiding
// m_busy here also records the state that the coordinator's handler in the constructor compares
// with.
void RenderSheet::refreshButtons(const Project& listing)
{
    const bool busy = m_coordinator && m_coordinator->isRendering();
    m_busy->setVisible(busy);
    m_stageRow->setVisible(m_draft->stage().has_value());
    m_stage->setText(m_draft->stage().value_or(QString()));
    // A draft does not depend on the ticks: it needs a photo in the listing, no draft running and
    // no render running.
    m_preview->setEnabled(!m_draft->isRunning() && !busy && !listing.photos.isEmpty());
    const std::optional<RenderFormat> empty = m_choices.emptyCut(listing);
    const QString why = empty ? RenderSheetRules::emptyCutText(*empty) : QString();
    m_emptyCut->setVisible(empty.has_value());
    m_emptyCut->setText(why);
    if (empty)
        fitToBlock(m_emptyCut);
    // The reason is repeated as a tooltip on the disabled button, and is empty when no cut is
    // empty.
    m_start->setToolTip(why);
    // The conditions must hold together: with two presets ticked and no render running, the button
    // still stays off while a launch is being priced.
    m_start->setEnabled(!m_choices.ticked.isEmpty() && !empty && !busy && !isLaunching());
}

// Stores the message and shows it through refresh(); no value takes the line away.
void RenderSheet::setConfigError(std::optional<QString> error)
{
    m_configError = std::move(error);
    refresh();
}

void RenderSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const Project* now = listing())
        m_thumbnails->loadIfNeeded(*now);
    // A show event can come more than once in a dialog's life, so the flag lets the automatic
    // draft start a single time. The horizontal lane is left out because its user has to pick a
    // cut first.
    if (m_autoPreview && m_choices.lane != RenderFormatLane::horizontal && !m_autoPreviewFired) {
        m_autoPreviewFired = true;
        // The zero timer puts the draft off until this event has been handled. With the sheet as
        // its context, the call is dropped if the sheet is destroyed first.
        QTimer::singleShot(0, this, [this] { startPreview(RenderVariant::branded); });
    }
}

// accept() and reject() both pass through here, so this is the one place that has to stop
// background work. The cancels come before QDialog::done(), which hides the sheet and reports its
// result.
void RenderSheet::done(int result)
{
    // Whatever closes the sheet ends the draft and a launch still being priced.
    m_draft->cancel();
    m_launch->cancel();
    QDialog::done(result);
}

// Keeps a text for display, not the folder itself, so it has to be called again after the folder
// setting changes.
void RenderSheet::recomputeOutputPath()
{
    m_outputPath = StandardFolders::shownPath(OutputSettings::baseURL());
}

// Saves the chosen folder as the setting, then renews the shown path before refresh() puts it on
// the label. Without a chooser, or when the choice is dismissed, nothing changes.
void RenderSheet::chooseDestination()
{
    if (!m_services.chooseFolder)
        return;
    const std::optional<QString> chosen = m_services.chooseFolder(this);
    if (!chosen)
        return;
    OutputSettings::setCustomFolderRef(FileRef::make(*chosen));
    recomputeOutputPath();
    refresh();
}

void RenderSheet::allowOverBudget()
{
    m_launch->allowOverBudget(true);
}

void RenderSheet::launchRender()
{
    // Checked before pricing begins, so an unusable folder is dealt with first; the alert calls
    // this method again once a folder has been settled.
    if (!OutputSettings::customFolderIsWritable()) {
        showOutputGrace();
        return;
    }
    const Project* now = listing();
    // The disabled button is not enough of a guard, because the output alert also calls this
    // method, and by then the listing or the ticks may have gone.
    if (!now || m_choices.ticked.isEmpty() || isLaunching())
        return;
    m_choices.quality = KlingQualities::current(Defaults::standard());
    // The cover settings are read again once the clips are priced.
    m_launch->begin(m_listingID, [this] { return m_choices; });
    // Pricing may now be under way, and the refresh turns the start button off for as long as
    // isLaunching() holds.
    refresh();
}

// Asks what to do about a folder that cannot be written to, and carries on with the launch when
// the answer settles it. An alert already up is left alone, so a second is not stacked on it.
void RenderSheet::showOutputGrace()
{
    if (m_outputAlert)
        return;
    QMessageBox* alert = PlainAlert::make(this, QStringLiteral("Your output folder needs re-selecting"),
                                          QStringLiteral("Quintara can no longer write to “") + m_outputPath
                                              + QStringLiteral("” — the folder may have moved, been deleted, or live on a "
                                                               "disconnected drive."),
                                          QMessageBox::Warning);
    QPushButton* choose = alert->addButton(QStringLiteral("Choose Folder…"), QMessageBox::AcceptRole);
    const QString fallback = StandardFolders::shownPath(AppPaths::moviesFolder());
    QPushButton* useDefault =
        alert->addButton(QStringLiteral("Use Default (") + fallback + QStringLiteral(")"), QMessageBox::ActionRole);
    alert->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    // Cancel and Escape match neither button, so the sheet stays as it was and nothing is
    // launched.
    connect(alert, &QDialog::finished, this, [this, alert, choose, useDefault] {
        QAbstractButton* clicked = alert->clickedButton();
        if (clicked == choose) {
            chooseDestination();
            // The folder panel may have been dismissed, leaving the old folder in place; launching
            // then would lead straight back to this alert.
            if (OutputSettings::customFolderIsWritable())
                launchRender();
        } else if (clicked == useDefault) {
            // The setting is cleared first because launchRender() tests it right away, and the
            // path is renewed so that the sheet names the folder now in use.
            OutputSettings::setCustomFolderRef(std::nullopt);
            recomputeOutputPath();
            launchRender();
        }
    });
    m_outputAlert = alert;
    // open() returns at once, which is why the answer is handled in the finished slot above and
    // not after this line.
    alert->open();
}

// Starts a draft of one cut in the lane's draft format, whether or not its preset is ticked. An
// earlier error is cleared so that it does not stand beside the new draft's progress.
void RenderSheet::startPreview(RenderVariant variant)
{
    const Project* now = listing();
    if (!now)
        return;
    m_configError.reset();
    m_choices.quality = KlingQualities::current(Defaults::standard());
    const RenderFormat format = RenderSheetRules::draftFormat(m_choices.lane);
    const QList<SharePreset> offered = presets();
    // Variant and format must both match. A preset found this way lets the job be built from the
    // sheet's choices, like a real render of it.
    const auto match = std::ranges::find_if(offered, [&](const SharePreset& preset) {
        return preset.variant == variant && preset.format == format;
    });
    RenderJob job;
    if (match != offered.end()) {
        job = m_choices.makeJob(*now, m_store, *match);
    } else {
        // When no offered preset matches, a plain request with the same variant and format stands
        // in, so the draft can still be made.
        RenderJobFactory::Request request;
        request.variant = variant;
        request.format = format;
        request.fileTag = QStringLiteral("preview");
        job = RenderJobFactory::make(*now, m_store, request);
    }
    // DraftPreview takes the job over and sets its own scale, folder and clean copy setting, so
    // what the sheet chose for those does not reach the draft.
    m_draft->start(*now, std::move(job), format, m_choices.quality);
    refresh();
}
