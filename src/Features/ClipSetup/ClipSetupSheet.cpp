/*
 * Builds the clip setup dialog and runs its cycle of edit, write and rebuild. A user's change goes
 * through write(), which stores it in the listing and records the difference for Cancel; rebuild()
 * then derives the cut's units from the listing in a task, and applyUnits() installs them in the
 * model and refills the list, detail pane and previews. The render queue's signal takes a shorter
 * path, followQueue(), which updates marks and previews without a rebuild. Selection changes meet
 * in select(), whether they come from the list, the keys or the buttons, and paid renders pass
 * gatePaidAction() before they are enqueued.
 */
#include "Features/ClipSetup/ClipSetupSheet.h"

#include "Features/ClipSetup/ClipFramingStrip.h"
#include "Features/ClipSetup/ClipPromptReport.h"
#include "Features/ClipSetup/ClipSetupText.h"
#include "Features/ClipSetup/ClipStatusDot.h"
#include "Features/ClipSetup/ClipThumb.h"
#include "Features/Shared/ActivitySpinner.h"
#include "Features/Shared/EditorGlyph.h"
#include "Features/Shared/FaintDivider.h"
#include "Features/Shared/BRollMoveGuideView.h"
#include "Features/Shared/GuideSheet.h"
#include "Features/Shared/HeroPairGuideView.h"
#include "Features/Shared/MediaBackend.h"
#include "Features/Shared/SheetFonts.h"
#include "Features/Shared/SignalColors.h"
#include "Features/Shared/TextTone.h"
#include "Models/Listing/Project.h"
#include "Platform/AccessSession.h"
#include "Platform/Defaults.h"
#include "Services/Composition/ClipPlanning/ClipUnits.h"
#include "Services/Composition/RenderJobFactory.h"
#include "Services/VideoGenerator/KlingQualities.h"
#include "Services/VideoGenerator/KlingVideoGenerator.h"
#include "Store/ProjectStore.h"

#include <QAbstractItemModel>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMediaPlayer>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QToolButton* glyphButton(const QString& symbol, QColor color, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(EditorGlyph::icon(symbol, color, 16));
    return button;
}

}  // namespace

// The model's lane flag is read through m_listing, because the parameter has been moved from by
// then; m_listing therefore has to be initialised before m_model. A listing that is gone counts as
// a lane without AI.
ClipSetupSheet::ClipSetupSheet(StoredListing listing, RenderFormat format, Services services, QWidget* parent)
    : QDialog(parent)
    , m_listing(std::move(listing))
    , m_services(std::move(services))
    , m_model(format, m_listing.get() ? m_listing.get()->walkthrough(format) : false)
{
    // Before any player of the previews exists.
    MediaBackend::choose();
    setWindowTitle(QStringLiteral("Fabricate Clips"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(880, 720);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_headerSlot = new QWidget(this);
    m_headerSlot->setObjectName(QStringLiteral("clipSetupHeader"));
    auto* header = new QHBoxLayout(m_headerSlot);
    header->setContentsMargins(16, 16, 16, 16);
    m_title = clipSetupText(QStringLiteral("Fabricate Clips — ") + enumLabel(format), SheetFonts::Style::title3, 1, m_headerSlot);
    header->addWidget(m_title);
    header->addStretch(1);
    layout->addWidget(m_headerSlot);

    m_hint = clipSetupText(QString(), SheetFonts::Style::caption, TextTone::secondary, this);
    m_hint->setTextFormat(Qt::RichText);  // the application's own text with one bold part
    m_hint->setWordWrap(true);
    m_hint->setContentsMargins(16, 0, 16, 10);
    layout->addWidget(m_hint);

    m_reuseRow = new QWidget(this);
    auto* reuse = new QHBoxLayout(m_reuseRow);
    reuse->setContentsMargins(16, 0, 16, 10);
    reuse->setSpacing(8);
    auto* reuseMark = new QLabel(m_reuseRow);
    reuseMark->setPixmap(EditorGlyph::icon(QStringLiteral("arrow.up.arrow.down"), SignalColors::green(), 14).pixmap(14, 14));
    reuse->addWidget(reuseMark);
    m_reuseText = clipSetupText(QString(), SheetFonts::Style::caption, 1, m_reuseRow);
    reuse->addWidget(m_reuseText);
    reuse->addStretch(1);
    auto* reuseAll = new QPushButton(QStringLiteral("Reuse all"), m_reuseRow);
    // A push button in a QDialog is auto-default unless told otherwise, and would then answer
    // Return. Here Return belongs to the primary action set up in installKeys(), so this button
    // and "Done" both opt out.
    reuseAll->setAutoDefault(false);
    connect(reuseAll, &QPushButton::clicked, this, &ClipSetupSheet::reuseAllEligible);
    reuse->addWidget(reuseAll);
    layout->addWidget(m_reuseRow);

    layout->addWidget(faintDivider(this));

    // The order in which pages are added matters: applyUnits() and the end of this constructor
    // pick them by number, 0 for reading, 1 for the split view and 2 for the empty cut.
    m_body = new QStackedWidget(this);
    auto* reading = new QWidget(m_body);
    auto* readingLayout = new QVBoxLayout(reading);
    readingLayout->addStretch(1);
    auto* spinner = new ActivitySpinner(reading);
    readingLayout->addWidget(spinner, 0, Qt::AlignHCenter);
    readingLayout->addWidget(clipSetupText(QStringLiteral("Reading clips…"), SheetFonts::Style::body, TextTone::secondary, reading),
                             0, Qt::AlignHCenter);
    readingLayout->addStretch(1);
    m_body->addWidget(reading);

    auto* split = new QSplitter(Qt::Horizontal, m_body);
    split->setChildrenCollapsible(false);
    auto* left = new QWidget(split);
    left->setMinimumWidth(220);
    left->setMaximumWidth(320);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(8, 8, 8, 8);
    leftLayout->setSpacing(4);
    leftLayout->addWidget(clipSetupText(QStringLiteral("In this cut — drag to reorder"), SheetFonts::Style::caption,
                                        TextTone::secondary, left));
    m_list = new QListWidget(left);
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    m_list->setDefaultDropAction(Qt::MoveAction);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setAccessibleName(QStringLiteral("Clips in this cut"));
    leftLayout->addWidget(m_list, 3);
    m_excludedHeader = clipSetupText(QStringLiteral("Not in this cut"), SheetFonts::Style::caption, TextTone::secondary, left);
    leftLayout->addWidget(m_excludedHeader);
    m_excluded = new QListWidget(left);
    m_excluded->setSelectionMode(QAbstractItemView::NoSelection);
    m_excluded->setAccessibleName(QStringLiteral("Not in this cut"));
    leftLayout->addWidget(m_excluded, 1);
    split->addWidget(left);

    m_detail = new QWidget(split);
    m_detail->setMinimumWidth(440);
    m_detailLayout = new QVBoxLayout(m_detail);
    m_detailLayout->setContentsMargins(16, 16, 16, 16);
    m_detailLayout->setSpacing(12);
    split->addWidget(m_detail);
    // Spare width goes to the detail pane. The sizes below add up to the sheet's fixed width, 250
    // + 630 = 880.
    split->setStretchFactor(1, 1);
    split->setSizes({250, 630});
    m_body->addWidget(split);

    auto* empty = new QWidget(m_body);
    auto* emptyLayout = new QVBoxLayout(empty);
    emptyLayout->addStretch(1);
    emptyLayout->addWidget(clipSetupText(QStringLiteral("No clips in this cut"), SheetFonts::Style::title3, 1, empty), 0,
                           Qt::AlignHCenter);
    emptyLayout->addWidget(clipSetupText(QStringLiteral("Add media to this cut, then set up each shot's motion here."),
                                         SheetFonts::Style::body, TextTone::secondary, empty),
                           0, Qt::AlignHCenter);
    emptyLayout->addStretch(1);
    m_body->addWidget(empty);
    layout->addWidget(m_body, 1);

    layout->addWidget(faintDivider(this));
    auto* footer = new QWidget(this);
    auto* footerLayout = new QHBoxLayout(footer);
    footerLayout->setContentsMargins(16, 16, 16, 16);
    footerLayout->setSpacing(12);
    m_footerSlot = new QWidget(footer);
    m_footerSlot->setObjectName(QStringLiteral("clipSetupFooter"));
    auto* slotLayout = new QHBoxLayout(m_footerSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    footerLayout->addWidget(m_footerSlot);
    m_planError = clipSetupText(QString(), SheetFonts::Style::caption, 1, footer);
    TextTone::set(m_planError, SignalColors::orange());
    m_planError->setWordWrap(true);
    m_planError->hide();
    footerLayout->addWidget(m_planError, 1);
    footerLayout->addStretch(0);
    m_done = new QPushButton(QStringLiteral("Done"), footer);
    m_done->setAutoDefault(false);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    footerLayout->addWidget(m_done);
    layout->addWidget(footer);

    // Filling the list moves its current row as well, so m_fillingList tells those signals from
    // the user's own. Row -1 arrives when the list loses its current row.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        // A selection of nothing keeps the current unit.
        if (m_fillingList || row < 0 || row == m_model.selected())
            return;
        select(row);
    });
    // The end row is inclusive, and the target row is counted before the move: dragging the first
    // of three rows to the bottom gives start 0, end 0, row 3. movedUnits() expects its target in
    // the same form.
    connect(m_list->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int start, int end, const QModelIndex&, int row) {
                if (m_fillingList)
                    return;
                QList<int> from;
                for (int i = start; i <= end; ++i)
                    from.append(i);
                // Queued: the list finishes its own drop before its rows are filled again.
                QMetaObject::invokeMethod(this, [this, from, row] { moveUnits(from, row); }, Qt::QueuedConnection);
            });
    connect(m_list, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const int row = m_list->indexAt(at).row();
        if (row < 0 || row >= m_model.units().size())
            return;
        // Copied, because exec() below runs an event loop of its own: a rebuild may finish while
        // the menu is open and replace the list this row was read from.
        const ClipUnit unit = m_model.units().at(row);
        QMenu menu(this);
        menu.addAction(QStringLiteral("Remove from this cut"), this, [this, unit] { removeFromCut(unit); });
        menu.exec(m_list->viewport()->mapToGlobal(at));
    });

    // The queue is optional. Without one the sheet still edits the listing, but status() answers
    // pending and nothing can be enqueued.
    if (m_services.queue)
        connect(m_services.queue, &ClipRenderQueue::changed, this, &ClipSetupSheet::followQueue);
    // Set up here but not started.
    m_clockTimer.setInterval(1000);
    connect(&m_clockTimer, &QTimer::timeout, this, &ClipSetupSheet::tickRenderClock);

    if (m_services.providerKeyStored) {
        // Until the answer comes back m_keyStored is empty, and keyMissing() treats that as no
        // key, so an early press of Return cannot enqueue a paid render.
        Tasks::shared().run([ask = m_services.providerKeyStored](std::stop_token) { return ask(); }, this,
                            [this](bool stored) {
                                m_keyStored = stored;
                                refreshPreview();
                            });
    }

    installKeys();
    m_body->setCurrentIndex(0);
    refreshLines();
    // Last on purpose: with no listing, rebuild() calls applyUnits() at once instead of through a
    // task, and that fills the widgets made above.
    rebuild(true);
}

ClipSetupSheet::~ClipSetupSheet()
{
    // A studio render still under way has no one left to show it. The players are unloaded
    // explicitly so that the media back end lets go of their files before the sheet's children are
    // destroyed.
    m_studioTask.cancel();
    releasePlayer(m_studioPlayer);
    releasePlayer(m_aiPlayer);
}

ClipSetupSheet::Status ClipSetupSheet::status(const QString& key) const
{
    return m_services.queue ? m_services.queue->status(key) : Status::pending;
}

ClipSetupModel::StatusLookup ClipSetupSheet::statusLookup() const
{
    // The lookup holds a bare pointer to the sheet, so it must not be kept beyond the sheet's
    // life. It asks the queue anew on each call and never answers from a saved copy.
    return [this](const QString& key) { return status(key); };
}

// A cut without AI units needs no key, so nothing is missing there even when none is stored.
bool ClipSetupSheet::keyMissing() const { return m_model.cutHasAI() && !m_keyStored.value_or(false); }

// Applies a change to the listing and notes it in m_edits so that reject() can undo it. Answers
// false, recording nothing, when the listing is gone or does not take the change. It does not
// refresh the sheet: the callers here follow it with rebuild(false), once, after their last write.
bool ClipSetupSheet::write(const std::function<void(Project&)>& change)
{
    const Project* current = listing();
    if (!current)
        return false;
    // A full copy, since the change is made in the listing itself and the pointer would then show
    // the new state. The listing is asked for again afterwards for the same reason.
    const Project before = *current;
    if (!m_listing.set(change))
        return false;
    if (const Project* after = listing())
        m_edits.record(before, *after);
    return true;
}

// Cancelling puts back what the sheet recorded while it was open; Escape arrives here too, through
// QDialog. "Done" goes to accept() instead and leaves the edits in place.
void ClipSetupSheet::reject()
{
    // Set directly and not through write(), which would record the undoing as one more edit. An
    // untouched sheet writes nothing at all.
    if (!m_edits.isEmpty())
        m_listing.set([this](Project& project) { m_edits.revert(project); });
    m_edits = {};
    QDialog::reject();
}

// Changes one item by its place in the listing's media. The index is tested inside the write,
// against the very project being changed; an index out of range changes nothing, though the units
// are still rebuilt.
void ClipSetupSheet::editShot(int photoIndex, const std::function<void(ProjectPhoto&)>& change)
{
    write([&](Project& project) {
        if (photoIndex >= 0 && photoIndex < project.photos.size())
            change(project.photos[photoIndex]);
    });
    rebuild(false);
}

// Replaces the title row and fills the footer slot with widgets from outside, which become
// children of the sheet through its layouts. The casts rely on the constructor having given both
// the slot and its parent a box layout.
void ClipSetupSheet::setBatchRows(QWidget* header, QWidget* footer)
{
    m_title->hide();
    auto* row = static_cast<QBoxLayout*>(m_headerSlot->layout());
    // Layout items only: the title stays, hidden, as the slot's child.
    while (QLayoutItem* item = row->takeAt(0))
        delete item;
    row->addWidget(header);
    m_footerSlot->layout()->addWidget(footer);
    // The slot now takes the width that the hidden message and button leave free.
    static_cast<QBoxLayout*>(m_footerSlot->parentWidget()->layout())->setStretchFactor(m_footerSlot, 1);
    // Hiding the message once is not enough, as refreshLines() sets its visibility again on each
    // call; the flag keeps it hidden there.
    m_batchRows = true;
    m_planError->hide();
    m_done->hide();
}

// Derives the units from the listing as it stands now. Everything the task needs is gathered first
// and handed over by value, so later edits cannot disturb it; each of them starts a rebuild with a
// higher generation, and the older result is then dropped in applyUnits().
void ClipSetupSheet::rebuild(bool initial)
{
    const Project* project = listing();
    const quint64 generation = m_model.beginRebuild(initial);
    // A missing listing still goes through applyUnits(), under the current generation, so that the
    // reading state ends and the empty page shows.
    if (!project) {
        applyUnits(generation, {});
        return;
    }
    const RenderFormat format = m_model.format();
    // The queue learns which listing it works for before applyUnits() first hands it any units.
    if (initial && m_services.queue) {
        m_services.queue->setScopes(project->allFolderRefs());
        m_services.queue->setLedger(m_services.ledger);
        m_services.queue->setProjectID(project->id);
        m_services.queue->setListingName(project->name);
    }
    RenderJobFactory::Request request;
    request.variant = RenderVariant::branded;
    request.format = format;
    request.includeMusic = true;
    request.output = ClipSetup::outputFor(project->outputs, format);
    // The factory's pool: an AI lane's stills stand outside the cut's own media (a film takes
    // their clips, not the stills), and the sheet is where those clips are set up.
    request.factoryPool = true;
    RenderJob job = RenderJobFactory::make(*project, m_listing.store(), request);
    const Defaults& defaults = Defaults::standard();
    // Only the back end's identity enters the keys: nothing is sent, so no key is needed.
    auto generator = std::make_shared<KlingVideoGenerator>(QString(), KlingQualities::current(defaults),
                                                           QStringLiteral("kling"),
                                                           KlingVideoGenerator::configuredHosts(defaults));
    // The pool comes in master order; the rows follow the lane's own order, so a drag shows.
    QHash<QUuid, qsizetype> laneOrder;
    // Maps each item's id to its place in the lane, so the sort in the task needs neither the
    // project nor a search per comparison.
    const QList<ProjectPhoto> ordered = project->orderedMedia(format);
    for (qsizetype i = 0; i < ordered.size(); ++i)
        laneOrder.insert(ordered[i].id, i);
    Tasks::shared().run(
        [job = std::move(job), generator, format, refs = project->allFolderRefs(), cache = m_services.cacheDirectory,
         laneOrder = std::move(laneOrder)](std::stop_token) {
            // Held in a named variable so that access to the folders lasts until the units have
            // been read, not just for this statement.
            const auto access = AccessSession::make(refs);
            QList<ClipUnit> units = ClipUnits::units(job, format, *generator, cache);
            // A unit without an id, or with one the lane does not hold, gets the place after the
            // last: in a lane of four items, 4, behind places 0 to 3.
            const auto place = [&](const ClipUnit& unit) {
                return unit.photoID ? laneOrder.value(*unit.photoID, laneOrder.size()) : laneOrder.size();
            };
            // Stable, because units that share a place, such as those sent to the end, must keep
            // the order they were planned in.
            std::stable_sort(units.begin(), units.end(),
                             [&](const ClipUnit& a, const ClipUnit& b) { return place(a) < place(b); });
            return units;
        },
        this, [this, generation](QList<ClipUnit> units) { applyUnits(generation, std::move(units)); });
    // The building flag is set by now, so this hides the hint and the reuse row until the units
    // arrive.
    if (initial)
        refreshLines();
}

// Installs a finished rebuild, or drops it without touching a widget when a newer one has started.
// The model comes first, since the steps below read the units and the clamped selection from it.
void ClipSetupSheet::applyUnits(quint64 generation, QList<ClipUnit> units)
{
    if (!m_model.applyRebuild(generation, std::move(units)))
        return;
    // Before fillList(), whose status dots take their first state from the queue.
    if (m_services.queue) {
        m_services.queue->reconcile(m_model.units());
        // Only clips that may be in the render cache are looked up: a studio key is a path.
        m_services.queue->refreshCached(m_model.cacheLookupUnits());
    }
    m_body->setCurrentIndex(m_model.units().isEmpty() ? 2 : 1);
    fillList();
    refreshLines();
    fillDetail();
    restartPreviews();
    emit unitsChanged();
}

// Brings the hint, the reuse offer and the refusal message in line with the model. It changes no
// selection and starts no rebuild, so the queue's signal can call it as often as it likes.
void ClipSetupSheet::refreshLines()
{
    const bool hasUnits = !m_model.building() && !m_model.units().isEmpty();
    m_hint->setVisible(hasUnits);
    m_hint->setText(m_model.cutHasAI()
                        ? QStringLiteral("Set each clip's pairing, move, and length yourself below — or let Claude draft "
                                         "them all with <b>Let AI choose</b>, then review.")
                        : QStringLiteral("Step through and set each shot's camera move yourself — or let Claude suggest "
                                         "them with <b>Let AI choose</b>, then review. Previews are free and instant."));
    const int eligible = m_model.eligibleReframeCount();
    m_reuseRow->setVisible(!m_model.building() && eligible >= 1);
    // The quality is read from the settings on each call, so the amount follows a change of
    // quality at the next refresh.
    if (eligible >= 1)
        m_reuseText->setText(ClipSetup::reuseLine(eligible, m_model.reframeSavings(KlingQualities::current(Defaults::standard())),
                                                  QLocale()));
    m_planError->setVisible(m_planErrorText.has_value() && !m_batchRows);
    m_planError->setText(m_planErrorText.value_or(QString()));
}

// Rebuilds both lists from nothing. The flag stays up until the end because clear(), the added
// rows and setCurrentRow() can all report a new current row, which would otherwise reach select()
// as though the user had clicked.
void ClipSetupSheet::fillList()
{
    m_fillingList = true;
    const Project* project = listing();
    m_list->clear();
    // The old dots go with their rows; new ones are collected by clipRow() as it builds each AI
    // row.
    m_dots.clear();
    for (const ClipUnit& unit : m_model.units()) {
        auto* item = new QListWidgetItem(m_list);
        // Drops are not enabled on the items themselves, so a dragged row lands between two others
        // and never on top of one.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        item->setData(Qt::AccessibleTextRole, unit.label);
        QWidget* row = clipRow(unit);
        // A list item does not take its height from the widget placed on it, so the height is
        // given here.
        item->setSizeHint(QSize(0, 44));
        m_list->setItemWidget(item, row);
    }
    // An empty cut has selection 0 and count 0, so no row is set.
    if (m_model.selected() < m_list->count())
        m_list->setCurrentRow(m_model.selected());
    m_excluded->clear();
    const QList<ProjectPhoto> excluded = project ? ClipSetupLanes::excludedPhotos(*project, m_model.format())
                                                 : QList<ProjectPhoto>();
    m_excludedHeader->setVisible(!excluded.isEmpty());
    m_excluded->setVisible(!excluded.isEmpty());
    for (const ProjectPhoto& photo : excluded) {
        auto* item = new QListWidgetItem(m_excluded);
        item->setFlags(Qt::ItemIsEnabled);
        item->setData(Qt::AccessibleTextRole, QFileInfo(photo.path).fileName());
        item->setSizeHint(QSize(0, 40));
        m_excluded->setItemWidget(item, excludedRow(photo));
    }
    m_fillingList = false;
}

// Builds the widget for one unit without a parent; the list takes ownership when fillList() places
// it. The click handler keeps its own copy of the unit, since the model's list may have been
// replaced by the time the button is pressed.
QWidget* ClipSetupSheet::clipRow(const ClipUnit& unit)
{
    const Project* project = listing();
    const std::optional<FileRef> folder = project ? project->folderRef : std::nullopt;
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 2, 6, 2);
    layout->setSpacing(8);
    auto* check = glyphButton(QStringLiteral("checkmark.seal"), palette().color(QPalette::Highlight), row);
    // Each row's button names its shot: a reader hears a column of them, not one name six times.
    check->setAccessibleName(QStringLiteral("Remove %1 from this cut").arg(unit.label));
    connect(check, &QToolButton::clicked, this, [this, unit] { removeFromCut(unit); });
    layout->addWidget(check);
    const auto partner = ClipSetupLanes::partnerPath(unit);
    // A second still without a path is treated like no second still: one larger picture instead of
    // two small ones with an arrow.
    if (partner && !partner->isEmpty()) {
        layout->addWidget(new ClipThumb(unit.thumbnailPath, folder, QSize(38, 24), 3, row));
        auto* arrow = clipSetupText(QStringLiteral("→"), SheetFonts::Style::caption2, TextTone::secondary, row);
        layout->addWidget(arrow);
        layout->addWidget(new ClipThumb(*partner, folder, QSize(38, 24), 3, row));
    } else {
        layout->addWidget(new ClipThumb(unit.thumbnailPath, folder, QSize(52, 32), 4, row));
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* name = clipSetupText(unit.label, SheetFonts::Style::callout, 1, row);
    name->setObjectName(QStringLiteral("unitLabel"));
    texts->addWidget(name);
    auto* length = clipSetupText(ClipSetupLanes::secondsText(unit.onScreenSeconds), SheetFonts::Style::caption2,
                                 TextTone::secondary, row);
    length->setObjectName(QStringLiteral("unitLength"));
    texts->addWidget(length);
    layout->addLayout(texts);
    layout->addStretch(1);
    // The mark at the end follows the kind: a film for a studio unit, "reused" for a reframe, and
    // a status dot for the AI kinds that remain. Only the dots change with the queue, so only they
    // are kept in m_dots.
    if (std::holds_alternative<ClipUnit::Studio>(unit.kind)) {
        auto* film = new QLabel(row);
        film->setObjectName(QStringLiteral("studioMark"));
        film->setPixmap(EditorGlyph::icon(QStringLiteral("film"), TextTone::of(row, TextTone::secondary), 12).pixmap(12, 12));
        layout->addWidget(film);
    } else if (std::holds_alternative<ClipUnit::Reframe>(unit.kind)) {
        auto* reused = clipSetupText(QStringLiteral("reused"), SheetFonts::Style::caption2, 1, row);
        reused->setObjectName(QStringLiteral("reusedMark"));
        TextTone::set(reused, SignalColors::green());
        layout->addWidget(reused);
    } else {
        auto* dot = new ClipStatusDot(status(unit.cacheKey), row);
        // The key travels with the dot, so followQueue() can ask for its state without knowing
        // which row or unit it belongs to.
        dot->setProperty("cacheKey", unit.cacheKey);
        m_dots.append(dot);
        layout->addWidget(dot);
    }
    return row;
}

QWidget* ClipSetupSheet::excludedRow(const ProjectPhoto& photo)
{
    const Project* project = listing();
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 2, 6, 2);
    layout->setSpacing(8);
    auto* plus = new QToolButton(row);
    plus->setAutoRaise(true);
    plus->setText(QStringLiteral("+"));
    plus->setAccessibleName(QStringLiteral("Add %1 back to this cut").arg(QFileInfo(photo.path).fileName()));
    connect(plus, &QToolButton::clicked, this, [this, id = photo.id] { includeAgain(id); });
    layout->addWidget(plus);
    auto* thumb = new ClipThumb(photo.path, project ? project->folderRef : std::nullopt, QSize(52, 32), 4, row);
    thumb->setOpacity(0.45);
    layout->addWidget(thumb);
    auto* name = clipSetupText(QString(), SheetFonts::Style::caption, TextTone::secondary, row);
    // Set after the label exists, because the shortening to 140 pixels is measured in the label's
    // own font. The middle is cut, which keeps the file's ending readable.
    name->setText(name->fontMetrics().elidedText(QFileInfo(photo.path).fileName(), Qt::ElideMiddle, 140));
    layout->addWidget(name);
    layout->addStretch(1);
    return row;
}

// Runs whenever the queue reports a change. It updates the dots in place and leaves the rows
// alone, so the selection, the scroll position and a drag in progress are not disturbed.
void ClipSetupSheet::followQueue()
{
    for (const QPointer<ClipStatusDot>& dot : m_dots)
        if (dot)
            dot->setStatus(status(dot->property("cacheKey").toString()));
    refreshLines();
    // A clip that became ready, started or failed changes the badge, the buttons and the preview.
    const auto ready = m_model.selectedReadyKey(statusLookup());
    // Reloaded only when the ready clip differs from the one already chosen; otherwise progress on
    // another clip would interrupt the one being watched.
    if (ready != m_aiKey)
        loadAIPlayer();
    refreshPreview();
}

// The one way to a new selection. An index out of range or already selected is ignored, so a
// repeated request does not restart the previews.
void ClipSetupSheet::select(int index)
{
    if (index < 0 || index >= m_model.units().size() || index == m_model.selected())
        return;
    m_model.setSelected(index);
    // Needed when the keys or the primary action moved the selection; after a click the list is
    // already on this row. The flag keeps the row change from calling back into this method.
    if (m_list->currentRow() != index) {
        m_fillingList = true;
        m_list->setCurrentRow(index);
        m_fillingList = false;
    }
    fillDetail();
    restartPreviews();
}

void ClipSetupSheet::advance()
{
    // The size is signed, so an empty cut compares 0 with -1 and stays put. The last unit stays
    // selected, without wrapping round to the first.
    if (m_model.selected() < m_model.units().size() - 1)
        select(m_model.selected() + 1);
}

void ClipSetupSheet::stepBack()
{
    if (m_model.selected() >= 1)
        select(m_model.selected() - 1);
}

// Tests the month's spending just before a paid render. A refusal is shown in the footer and also
// emitted, so callers need only stop on false; they call this last, when nothing else stands in
// the way.
bool ClipSetupSheet::gatePaidAction()
{
    SpendLedger::MonthBudget month;
    // Without a ledger the month keeps its default values and paidActionRefusal() decides on
    // those. With one, m_services.clock must be set too.
    if (m_services.ledger) {
        month.budget = m_services.ledger->monthlyBudget();
        // Spent this calendar month, as the injected clock tells the date.
        month.spent = m_services.ledger->monthTotal(m_services.clock->now());
    }
    if (const auto refusal = ClipSetup::paidActionRefusal(month)) {
        m_planErrorText = *refusal;
        refreshLines();
        emit refused(*refusal);
        return false;
    }
    return true;
}

// Does what the main button stands for: renders a clip that needs it and moves on, or just moves
// on when nothing has to be rendered. Pressing Return repeatedly thus walks through the cut,
// enqueuing as it goes.
void ClipSetupSheet::primaryAction()
{
    const auto unit = m_model.currentUnit();
    if (!unit)
        return;
    // A studio or reframe unit is never enqueued: a vertical sheet never renders the horizontal clip.
    if (!ClipSetup::isAI(*unit)) {
        advance();
        return;
    }
    const Status state = status(unit->cacheKey);
    if (state == Status::ready) {
        advance();
        return;
    }
    // A clip already rendering must not be paid for twice. These tests come before the budget, so
    // a press that could do nothing anyway shows no refusal.
    if (state == Status::rendering || keyMissing() || !m_services.queue)
        return;
    if (!gatePaidAction())
        return;
    m_services.queue->enqueue(*unit, false);
    advance();
}

// Renders a finished AI clip again. The selection stays where it is, unlike after primaryAction(),
// so the new result appears in place.
void ClipSetupSheet::rerollCurrent()
{
    if (keyMissing() || !m_services.queue)
        return;
    const auto unit = m_model.currentUnit();
    if (!unit || !ClipSetup::isAI(*unit))
        return;
    // The order within the condition matters: the budget is asked only for a ready clip, since
    // asking may put a refusal on screen.
    if (status(unit->cacheKey) != Status::ready || !gatePaidAction())
        return;
    // The flag set to true is what sets this apart from the first render in primaryAction(), which
    // passes false for the same unit.
    m_services.queue->enqueue(*unit, true);
}

// Turns a drag in the list into a new media order for the lane. The list shows units and the
// listing orders single items, so the moved units are first translated into ids, with the excluded
// items included, before anything is written.
void ClipSetupSheet::moveUnits(const QList<int>& from, int to)
{
    const Project* project = listing();
    if (!project)
        return;
    const QList<ClipUnit> moved = ClipSetupLanes::movedUnits(m_model.units(), from, to);
    const QList<QUuid> order = ClipSetupLanes::laneOrderAfterMove(*project, m_model.format(), moved);
    const RenderFormat format = m_model.format();
    write([&](Project& p) { p.setMediaOrder(order, format); });
    rebuild(false);
}

void ClipSetupSheet::removeFromCut(const ClipUnit& unit)
{
    const Project* project = listing();
    // Both ids of a pair are collected before the first write, while the project pointer still
    // shows the listing the unit was read from. An item no longer found is skipped.
    const QList<QUuid> ids = project ? ClipSetupLanes::clipPhotoIDs(project->photos, unit) : QList<QUuid>();
    const RenderFormat format = m_model.format();
    for (const QUuid& id : ids)
        write([&](Project& p) { p.setIncluded(id, format, false); });
    rebuild(false);
}

void ClipSetupSheet::includeAgain(const QUuid& id)
{
    const RenderFormat format = m_model.format();
    write([&](Project& p) { p.setIncluded(id, format, true); });
    rebuild(false);
}

// Marks each eligible shot to take its picture from the horizontal clip. The shots are looked up
// first, so that nothing is written or rebuilt when none of them is found.
void ClipSetupSheet::reuseAllEligible()
{
    const Project* project = listing();
    if (!project)
        return;
    QList<int> shots;
    for (const ClipUnit& unit : m_model.reframeCandidates())
        if (const auto index = ClipSetup::photoIndex(project->photos, unit))
            shots.append(*index);
    if (shots.isEmpty())
        return;
    // One write for the lot: one save and one change for the listing's observers.
    write([&shots](Project& p) {
        // Tested again, as the project handed to the change need not be the one the indices were
        // taken from.
        for (const int i : shots)
            if (i < p.photos.size())
                p.photos[i].reframeFromHorizontal = true;
    });
    rebuild(false);
}

// Opens a mail draft about a unit's prompt. The shot may be null, when the listing or the item is
// gone, and the report is still made from the unit; without a link or a way to open one nothing
// happens.
void ClipSetupSheet::reportPrompt(const ClipUnit& unit)
{
    const Project* project = listing();
    const ProjectPhoto* shot = nullptr;
    if (project)
        if (const auto index = ClipSetup::photoIndex(project->photos, unit))
            shot = &project->photos.at(*index);
    const QString body = ClipPromptReport::body(unit, shot, m_services.providerName, m_services.appVersion);
    const auto link = ClipPromptReport::mailLink(m_services.supportAddress, body);
    if (link && m_services.openUrl)
        m_services.openUrl(*link);
}

void ClipSetupSheet::installKeys()
{
    // The window context lets the keys work wherever the focus is within the sheet, the clip list
    // included, instead of only on the sheet itself.
    const auto key = [this](QKeySequence sequence, std::function<void()> action) {
        auto* shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, std::move(action));
    };
    key(QKeySequence(Qt::Key_Right), [this] { advance(); });
    key(QKeySequence(Qt::Key_Left), [this] { stepBack(); });
    key(QKeySequence(Qt::Key_Space), [this] { togglePlayback(); });
    // R only where "Re-roll" shows: a ready AI unit.
    key(QKeySequence(Qt::Key_R), [this] {
        if (QPushButton* reroll = actionButton(QStringLiteral("Re-roll")); reroll && reroll->isEnabled())
            rerollCurrent();
    });
    // Goes by way of the button, so that Return can do nothing the button would not allow at that
    // moment. Both the main and the keypad key are bound, as Qt tells them apart.
    const auto primary = [this] {
        if (QPushButton* button = actionButton(QStringLiteral("primary")); button && button->isEnabled())
            primaryAction();
    };
    key(QKeySequence(Qt::Key_Return), primary);
    key(QKeySequence(Qt::Key_Enter), primary);
}

// Finds a button of the detail pane by its caption, or answers null. Qt writes a literal ampersand
// as two, so a button set to "A && B" is found as "A & B". The word "primary" matches a property
// instead, which finds the main button whatever its caption says.
QPushButton* ClipSetupSheet::actionButton(const QString& text) const
{
    for (QPushButton* button : m_detail->findChildren<QPushButton*>())
        if (QString(button->text()).replace(QStringLiteral("&&"), QStringLiteral("&")) == text
            || (text == QStringLiteral("primary") && button->property("primary").toBool()))
            return button;
    return nullptr;
}

QList<ClipFramingStrip*> ClipSetupSheet::framingStrips() const { return m_detail->findChildren<ClipFramingStrip*>(); }

void ClipSetupSheet::showGuide(bool heroPair)
{
    // One guide at a time: a second asks while the first is still being read.
    if (m_guide)
        return;
    if (heroPair)
        m_guide = new HeroPairGuideView(this);
    else
        m_guide = new BRollMoveGuideView(this);
    // The closed guide deletes itself; the test at the top counts on m_guide reading as null from
    // then on.
    m_guide->setAttribute(Qt::WA_DeleteOnClose);
    m_guide->setWindowModality(Qt::WindowModal);
    m_guide->open();
}

// Opens the move editor supplied by the services for one item, and does nothing when there is none
// or it declines. The editor does not go through write(), so the listing is copied before it opens
// and compared once it has closed.
void ClipSetupSheet::openMoveEditor(const QUuid& photoID)
{
    if (!m_services.moveEditor)
        return;
    QDialog* editor = m_services.moveEditor(photoID, this);
    if (!editor)
        return;
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setWindowModality(Qt::WindowModal);
    // The editor wrote the listing itself; its closing rebuilds the units from it, and what it
    // changed counts as the sheet's own, to be put back with the sheet's other edits.
    auto before = std::make_shared<std::optional<Project>>();
    if (const Project* current = listing())
        *before = *current;
    // Sent however the editor was closed, so changes it left behind are recorded even after a
    // cancel. The copy is shared with the handler because this method returns while the editor is
    // still open.
    connect(editor, &QDialog::finished, this, [this, before] {
        if (const Project* after = listing(); after && *before)
            m_edits.record(**before, *after);
        rebuild(false);
    });
    editor->open();
}
