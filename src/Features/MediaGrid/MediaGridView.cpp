/*
 * Shows one lane of a listing as selectable tiles and turns clicks, keys and menus into signals or
 * writes to the listing. refresh() is the hub: it reads the listing, sorts and filters the lane,
 * mends the selection, composes the tile models and hands the sections to the canvas, whose tile
 * builder reads those models back. Edits of selection and settings call it directly; bursts of
 * outside changes go through scheduleRefresh(). Cursor and visible positions are offsets in the
 * whole lane, not among the tiles left by the filters.
 */
#include "Features/MediaGrid/MediaGridView.h"
#include "Features/Shared/MediaFolderWatch.h"

#include "Features/Shell/UndoManager.h"
#include "Features/MediaGrid/Editing/CoverHeroes.h"
#include "Features/MediaGrid/GridFilterBar.h"
#include "Features/Shared/GridGlyph.h"
#include "Features/MediaGrid/GridLanes.h"
#include "Features/MediaGrid/GridMediaFacts.h"
#include "Features/MediaGrid/GridSelection.h"
#include "Features/MediaGrid/GridSettings.h"
#include "Features/MediaGrid/GridSortBar.h"
#include "Features/MediaGrid/GridTileCanvas.h"
#include "Features/MediaGrid/GridZoomBar.h"
#include "Features/MediaGrid/InventorySort.h"
#include "Features/MediaGrid/ManualTags.h"
#include "Features/MediaGrid/TileCaptions.h"
#include "Features/MediaGrid/Tile/MediaTile.h"
#include "Features/MediaGrid/Tile/PosterCache.h"
#include "Features/MediaGrid/Tile/TileComposer.h"
#include "Features/Shared/BRollMoveGuideView.h"
#include "Features/Shared/HeroPairGuideView.h"
#include "Features/Shared/NameInputSheet.h"
#include "Features/Shared/TextTone.h"
#include "Features/Shared/ZoneKeyView.h"
#include "Models/Listing/Project.h"
#include "Platform/Defaults.h"
#include "Store/ProjectStore.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString emptyRoomText = QStringLiteral(
    "No clips yet \u2014 this room builds from footage. Fabricate your stills into clips (Ctrl+K), then Prepare All "
    "brings them in, free.");

QFrame* divider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    return line;
}

// A row that holds at most one widget handed in from outside.
QWidget* holder(const QString& name)
{
    auto* row = new QWidget;
    row->setObjectName(name);
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Hidden until refresh() finds a widget registered for the row.
    row->hide();
    return row;
}

// Needs curatingFormat set in curation and buildRoomFormat set in a footage room, as both are read
// without a check. The other two modes pass a fixed format that does not come from the inputs.
TileMode tileModeOf(const GridInputs& inputs)
{
    switch (inputs.mode()) {
    case GridMode::curation: return {TileMode::Kind::curatedLane, *inputs.curatingFormat};
    case GridMode::clipFactory: return {TileMode::Kind::clipFactory, RenderFormat::horizontal16x9};
    case GridMode::footageRoom: return {TileMode::Kind::footageRoom, *inputs.buildRoomFormat};
    case GridMode::inventory: return {TileMode::Kind::inventory, RenderFormat::horizontal16x9};
    }
    return {};
}

}  // namespace

// The view's state and widgets, kept between refreshes. It is a QObject so that it can be
// installed as the view's event filter.
class MediaGridView::Private : public QObject {
public:
    Private(MediaGridView& view, Defaults& defaults) : q(view), settings(defaults) {}

    // The canvas is the timer's context object, so if it is deleted before the next turn the focus
    // call is dropped with it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Each time the grid comes on screen it asks for the keys, one turn later.
        if (watched == &q && event->type() == QEvent::Show)
            QTimer::singleShot(0, canvas, [canvas = canvas] { canvas->setFocus(Qt::OtherFocusReason); });
        // The event is only watched, never taken; false lets the view handle its own show as well.
        return false;
    }

    // The tiles follow a change of the selection at once.
    void selectionEdited()
    {
        // The refresh comes first, so whoever hears the signal finds tiles and rows already up to
        // date. If the refresh itself drops ids from the selection it emits selectionChanged too,
        // so one edit can be heard twice.
        q.refresh();
        emit q.selectionChanged();
    }
    // Types arrive one item at a time: the grid catches up once per turn, not once per item.
    void scheduleRefresh()
    {
        // Ten calls in one turn lead to a single refresh.
        if (refreshPending)
            return;
        refreshPending = true;
        QTimer::singleShot(0, &q, [this] {
            // Cleared before the refresh, so a change reported while it runs can queue another one
            // instead of being lost.
            refreshPending = false;
            q.refresh();
        });
    }
    void flipMembership(const QUuid& id);
    bool handleKey(QKeyEvent& event);
    void setTileWidth(double width)
    {
        settings.setTileWidth(width);
        q.refresh();
    }
    void toggleInfo()
    {
        settings.setShowsInfo(!settings.showsInfo());
        q.refresh();
    }

    MediaGridView& q;
    GridSettings settings;
    UndoManager localUndo;
    GridMediaFacts facts;
    // Where the lane's files lie, so a file gone or back is marked at once; the window's may go
    // first as the window closes.
    QPointer<MediaFolderWatch> folders;
    PosterCache posters;
    GridSelection selection;
    GridFilters filters;
    bool tagCaptureArmed = false;
    bool refreshPending = false;
    bool shownBefore = false;  // the first showing finds the tiles just made
    std::optional<QRectF> marquee;
    // The tile width when the running pinch began; empty between pinches.
    std::optional<double> pinchBase;
    std::function<bool(QKeyEvent&)> keyHandler;
    // Not owned here. refresh() asks it for the dragged tile, so it must outlive the grid or be
    // taken back with a null controller.
    MediaGridDragController* drag = nullptr;

    // What the latest refresh worked out.
    QList<ProjectPhoto> lane;
    // Rebuilt together with the lane, so an offset means the same item in both lists.
    QList<QUuid> laneIDs;
    // Offsets into the lane of the items the filters let through. With a lane A, B, C, D and B and
    // D filtered out it holds 0 and 2.
    QList<int> visible;
    QSet<QUuid> visibleSet;
    // Holds visible items only, by id.
    QHash<QUuid, TileModel> models;

    QWidget* selectionRow = nullptr;
    QWidget* inventoryHeader = nullptr;
    GridSortBar* sortBar = nullptr;
    ZoneKeyView* zoneKey = nullptr;
    QWidget* zoneKeyRow = nullptr;
    QWidget* filterHeader = nullptr;
    GridFilterBar* filterBar = nullptr;
    QWidget* emptyRoom = nullptr;
    QScrollArea* scroll = nullptr;
    GridTileCanvas* canvas = nullptr;
    QWidget* shelfRow = nullptr;
    QWidget* legendRow = nullptr;
    GridZoomBar* zoomBar = nullptr;
    // Guarded pointers: a row widget deleted by someone else reads as null, and the next refresh
    // hides its row.
    QHash<Row, QPointer<QWidget>> rowWidgets;
};

// The defaults are taken from m_binding because the parameter has been moved from by then; without
// a store the standard ones serve. The closing refresh() touches nearly every widget made here, so
// it has to stay last.
MediaGridView::MediaGridView(MediaGridBinding binding, GridInputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_binding(std::move(binding))
    , m_inputs(inputs)
    , d(std::make_unique<Private>(*this, m_binding.store ? m_binding.store->defaults() : Defaults::standard()))
{
    setObjectName(QStringLiteral("mediaGrid"));
    installEventFilter(d.get());
    // The widgets below are made without a parent; each gets one when the layout it is added to
    // belongs to a widget, and goes with that parent.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    d->selectionRow = holder(QStringLiteral("gridSelectionRow"));
    column->addWidget(d->selectionRow);

    d->inventoryHeader = new QWidget;
    auto* header = new QVBoxLayout(d->inventoryHeader);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(0);
    d->sortBar = new GridSortBar;
    header->addWidget(d->sortBar);
    d->zoneKey = new ZoneKeyView;
    auto* keyRow = new QWidget;
    auto* keyLayout = new QVBoxLayout(keyRow);
    keyLayout->setContentsMargins(12, 0, 12, 6);
    keyLayout->addWidget(d->zoneKey);
    header->addWidget(keyRow);
    d->zoneKeyRow = keyRow;
    header->addWidget(divider());
    column->addWidget(d->inventoryHeader);

    d->filterHeader = new QWidget;
    auto* filterColumn = new QVBoxLayout(d->filterHeader);
    filterColumn->setContentsMargins(0, 0, 0, 0);
    filterColumn->setSpacing(0);
    d->filterBar = new GridFilterBar;
    filterColumn->addWidget(d->filterBar);
    filterColumn->addWidget(divider());
    column->addWidget(d->filterHeader);

    d->emptyRoom = new QWidget;
    d->emptyRoom->setObjectName(QStringLiteral("emptyRoom"));
    auto* emptyLayout = new QHBoxLayout(d->emptyRoom);
    emptyLayout->setContentsMargins(12, 24, 12, 24);
    emptyLayout->setSpacing(8);
    emptyLayout->addStretch(1);
    auto* emptyIcon = new QLabel;
    const QColor secondary = TextTone::of(this, TextTone::secondary);
    emptyIcon->setPixmap(GridGlyph::icon(QStringLiteral("film.stack"), secondary, 12).pixmap(12, 12));
    emptyLayout->addWidget(emptyIcon);
    auto* emptyText = new QLabel(emptyRoomText);
    emptyText->setObjectName(QStringLiteral("emptyRoomText"));
    emptyText->setTextFormat(Qt::PlainText);
    emptyText->setWordWrap(true);
    QFont caption = emptyText->font();
    caption.setPixelSize(11);
    emptyText->setFont(caption);
    TextTone::set(emptyText, secondary);
    emptyLayout->addWidget(emptyText);
    emptyLayout->addStretch(1);
    column->addWidget(d->emptyRoom);

    d->scroll = new QScrollArea;
    d->scroll->setFrameShape(QFrame::NoFrame);
    d->scroll->setWidgetResizable(true);
    d->scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The tiles take the keyboard; the area around them is no stop of its own.
    d->scroll->setFocusPolicy(Qt::NoFocus);
    d->canvas = new GridTileCanvas;
    d->scroll->setWidget(d->canvas);
    // The only row with a stretch, so the tiles take the spare height and the other rows keep to
    // their own.
    column->addWidget(d->scroll, 1);

    d->shelfRow = holder(QStringLiteral("gridShelfRow"));
    column->addWidget(d->shelfRow);
    d->legendRow = holder(QStringLiteral("gridLegendRow"));
    column->addWidget(d->legendRow);
    d->zoomBar = new GridZoomBar;
    column->addWidget(d->zoomBar);

    // A widget the canvas hands back is used again when it is a MediaTile. The click is connected
    // only for a new tile, otherwise a reused one would flip its membership several times per
    // click. The model comes from d->models, where an unknown id yields a default model, so the
    // models must be filled before the sections are set. Width is cut to whole pixels here and in
    // the height function alike: 180.7 counts as 180 in both.
    d->canvas->setTileBuilder(
        [this](QWidget* existing, const QUuid& id, int, double width) -> QWidget* {
            auto* tile = qobject_cast<MediaTile*>(existing);
            if (!tile) {
                tile = new MediaTile(d->posters);
                connect(tile, &MediaTile::membershipClicked, this, [this](const QUuid& item) { d->flipMembership(item); });
            }
            tile->setModel(d->models.value(id));
            tile->setTileWidth(int(width));
            return tile;
        },
        [this](double width) { return double(MediaTile::heightForWidth(int(width), d->settings.showsInfo())); });
    d->canvas->setKeyFilter([this](QKeyEvent& event) { return d->handleKey(event); });

    connect(d->canvas, &GridTileCanvas::tileClicked, this,
            [this](const QUuid& id, int offset, Qt::KeyboardModifiers modifiers) {
                d->selection.click(offset, id,
                                   {modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::ShiftModifier)},
                                   d->laneIDs, d->visibleSet);
                d->selectionEdited();
            });
    connect(d->canvas, &GridTileCanvas::tileDoubleClicked, this, &MediaGridView::detailRequested);
    // A file renamed or deleted in another program shows as missing when the window comes back;
    // any other refresh looks again too, but nothing looks while painting.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && isVisible())
            d->scheduleRefresh();
    });
    d->folders = m_binding.folders ? m_binding.folders : new MediaFolderWatch(this);
    connect(d->folders, &MediaFolderWatch::changed, this, [this] {
        // A hidden grid lets the change pass; showEvent() schedules a refresh when it is shown
        // again.
        if (isVisible())
            d->scheduleRefresh();
    });
    connect(d->canvas, &GridTileCanvas::tileMenuRequested, this, [this](const QUuid& id, const QPoint& at) {
        // The shared menu needs at least two selected tiles and a click on one of them. With A, B
        // and C selected, a click on B asks for the menu of all three; one on D asks for the menu
        // of D alone and leaves the selection as it was.
        const QList<QUuid> selected = selectedInOrder();
        if (selected.size() > 1 && selected.contains(id))
            emit selectionMenuRequested(selected, at);
        else
            emit itemMenuRequested(id, at);
    });
    connect(d->canvas, &GridTileCanvas::emptyClicked, this, [this] {
        d->selection.clear();
        d->selectionEdited();
    });
    connect(d->canvas, &GridTileCanvas::marqueeMoved, this, [this](const QRectF& rect) {
        d->marquee = rect;
        d->canvas->setMarquee(rect);
        // The selection follows the rectangle while it is still being dragged, measured against
        // the tile frames the canvas has at that moment.
        d->selection.marqueeChanged(rect, d->canvas->frames());
        d->selectionEdited();
    });
    connect(d->canvas, &GridTileCanvas::marqueeEnded, this, [this] {
        d->marquee.reset();
        d->canvas->setMarquee(std::nullopt);
        // The rectangle is taken off the canvas first, then the selection settles against the
        // lane, and the keyboard goes back to the tiles so that keys work straight after the drag.
        d->selection.marqueeEnded(d->laneIDs);
        d->canvas->setFocus(Qt::MouseFocusReason);
        d->selectionEdited();
    });
    connect(d->canvas, &GridTileCanvas::zoomWheel, this, [this](int angle) {
        // An angle of 120 changes the width by 10, one of 60 by 5, and a negative angle narrows
        // the tiles.
        d->setTileWidth(d->settings.tileWidth() + angle / 120.0 * 10.0);
    });
    connect(d->canvas, &GridTileCanvas::pinched, this, [this](double magnification, bool finished) {
        // The magnification is applied to the width the pinch began with, not to the last one set,
        // or the steps would multiply: from 200, values of 1.2 and then 1.5 give 240 and then 300.
        // Clearing the base at the end lets the next pinch start from the width reached.
        if (!d->pinchBase)
            d->pinchBase = d->settings.tileWidth();
        d->setTileWidth(*d->pinchBase * magnification);
        if (finished)
            d->pinchBase.reset();
    });

    connect(d->sortBar, &GridSortBar::sortChosen, this, [this](InventorySort sort) {
        d->settings.setSort(sort);
        refresh();
    });
    connect(d->sortBar, &GridSortBar::sectionsToggled, this, [this](bool on) {
        d->settings.setSections(on);
        refresh();
    });
    connect(d->filterBar, &GridFilterBar::filtersChanged, this, [this](const GridFilters& filters) {
        d->filters = filters;
        refresh();
    });
    connect(d->zoomBar, &GridZoomBar::tileWidthChosen, this, [this](double width) { d->setTileWidth(width); });
    connect(d->zoomBar, &GridZoomBar::showsInfoToggled, this, [this] { d->toggleInfo(); });

    connect(&d->facts, &GridMediaFacts::fileMetaChanged, this, [this] { d->scheduleRefresh(); });
    connect(&d->facts, &GridMediaFacts::typesChanged, this, [this] { d->scheduleRefresh(); });
    connect(&d->facts, &GridMediaFacts::classificationFinished, this, [this] {
        // A hidden type whose last item has gone hides nothing from now on.
        if (const Project* project = m_binding.listing ? m_binding.listing() : nullptr)
            d->filters = GridLanes::pruned(d->filters, GridLanes::filterFacts(*project, m_inputs, d->facts.types()), true);
        refresh();
    });
    // Without a store no such signal arrives, and the grid learns of listing changes from its
    // other triggers or a call to refresh().
    if (m_binding.store)
        connect(m_binding.store, &ProjectStore::projectsChanged, this, &MediaGridView::refresh);
    refresh();
}

MediaGridView::~MediaGridView() = default;

// Spontaneous shows come from the window system, such as a window restored from minimised, and are
// left out here. Later shows by the program refresh the grid, because changes that came in while
// it was hidden were skipped.
void MediaGridView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (d->shownBefore)
        d->scheduleRefresh();
    d->shownBefore = true;
}

// The grid's own undo manager stands in when the binding brings none, so the reference is always
// valid while the grid lives.
UndoManager& MediaGridView::undoManager() const { return m_binding.undo ? *m_binding.undo : d->localUndo; }

QList<ProjectPhoto> MediaGridView::lanePhotos() const { return d->lane; }
QList<QUuid> MediaGridView::laneIDs() const { return d->laneIDs; }

QList<QUuid> MediaGridView::visibleIDs() const
{
    QList<QUuid> ids;
    for (int at : d->visible)
        ids.append(d->laneIDs[at]);
    return ids;
}

bool MediaGridView::displayIsVirtual() const
{
    return InventoryOrder::displayIsVirtual(m_inputs, d->settings.sort(), d->settings.sections());
}

int MediaGridView::columnCount() const { return d->canvas->columnCount(); }

QSet<QUuid> MediaGridView::selection() const { return d->selection.ids(); }
QList<QUuid> MediaGridView::selectedInOrder() const { return d->selection.inOrder(d->laneIDs); }

void MediaGridView::setSelection(const QSet<QUuid>& ids)
{
    // Only what is on screen can be selected.
    d->selection.setIDs(ids & d->visibleSet);
    d->selectionEdited();
}

std::optional<int> MediaGridView::cursorIndex() const { return d->selection.cursor(); }

// The index counts in the whole lane. It is reconciled with the lane before anyone is told, so an
// index that no longer fits is not passed on as given.
void MediaGridView::setCursorIndex(std::optional<int> index)
{
    d->selection.setCursor(index);
    d->selection.reconcile(d->laneIDs);
    d->selectionEdited();
}

std::optional<int> MediaGridView::selectionAnchor() const { return d->selection.anchor(); }

void MediaGridView::setSelectionAnchor(std::optional<int> index)
{
    d->selection.setAnchor(index);
    d->selection.reconcile(d->laneIDs);
    d->selectionEdited();
}

void MediaGridView::clearSelection()
{
    d->selection.clear();
    d->selectionEdited();
}

// No position means there was nowhere to move, and then nothing is refreshed or signalled.
// Otherwise the scroll comes after selectionEdited(), whose refresh hands the canvas its sections
// anew.
void MediaGridView::moveCursor(int delta, bool extend)
{
    const std::optional<int> position = d->selection.moveCursor(delta, extend, d->laneIDs, d->visibleSet);
    if (!position)
        return;
    d->selectionEdited();
    scrollToItem(d->laneIDs[*position]);
}

void MediaGridView::openCursorDetail()
{
    if (const std::optional<QUuid> target = d->selection.detailTarget(d->laneIDs))
        emit detailRequested(*target);
}

// Puts the tile's middle at the middle of the viewport: a centre at 900 in a viewport 600 high
// scrolls to 600. Near the ends the scroll bar clamps the value to its range. An id without a
// frame, such as a filtered item, scrolls nothing.
void MediaGridView::scrollToItem(const QUuid& id)
{
    const auto frame = d->canvas->frames().constFind(id);
    if (frame == d->canvas->frames().cend())
        return;
    QScrollBar* bar = d->scroll->verticalScrollBar();
    bar->setValue(int(frame->center().y() - d->scroll->viewport()->height() / 2.0));
}

// The function given to write borrows zone and ids by reference, so write must run it before
// returning; the same holds for setRoom() and setOverlay() below.
void MediaGridView::applyManualZone(const QString& zone, const QList<QUuid>& ids)
{
    if (ids.isEmpty() || !m_binding.write)
        return;
    m_binding.write([&](Project& project) { ManualTags::applyZone(project, zone, ids); });
}

void MediaGridView::setRoom(const QString& room, const QUuid& id)
{
    if (m_binding.write)
        m_binding.write([&](Project& project) { ManualTags::setRoom(project, room, id); });
}

void MediaGridView::setOverlay(const std::optional<QString>& text, const QUuid& id)
{
    if (m_binding.write)
        m_binding.write([&](Project& project) { TileCaptions::setOverlay(project, text, id, m_inputs.overlayFormat()); });
}

// The sheet opens without blocking, so id is captured by value: the caller's reference may be gone
// when the text is confirmed. As a child of the grid the sheet cannot outlive the object its
// callback calls.
void MediaGridView::requestCustomOverlay(const QUuid& id)
{
    const Project* project = m_binding.listing ? m_binding.listing() : nullptr;
    const QString current = project ? TileCaptions::overlayText(*project, id, m_inputs.overlayFormat()) : QString();
    auto* sheet = new NameInputSheet(QStringLiteral("Custom Overlay"), QStringLiteral("Overlay text (e.g. \"$1,250,000\")"),
                                     current, [this, id](const QString& text) { setOverlay(text, id); }, this);
    sheet->setObjectName(QStringLiteral("customOverlaySheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
}

namespace {

// Allows one guide at a time, whichever of the two kinds is open. Only direct children are
// searched, so a guide must be parented to the grid itself to be found.
template <typename Sheet>
void presentGuide(QWidget& grid, const QString& name)
{
    // Visibility is tested because a closed sheet is deleted a little later; until then it is
    // still a child but must not block a new one.
    for (const GuideSheet* open : grid.findChildren<GuideSheet*>(Qt::FindDirectChildrenOnly))
        if (open->isVisible())
            return;
    auto* sheet = new Sheet(&grid);
    sheet->setObjectName(name);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

}  // namespace

void MediaGridView::showHeroPairGuide()
{
    presentGuide<HeroPairGuideView>(*this, QStringLiteral("heroPairGuideSheet"));
}

void MediaGridView::showBRollMoveGuide()
{
    presentGuide<BRollMoveGuideView>(*this, QStringLiteral("bRollMoveGuideSheet"));
}

void MediaGridView::requestTrim(const QUuid& id)
{
    const Project* project = m_binding.listing ? m_binding.listing() : nullptr;
    if (!project)
        return;
    std::optional<QString> format;
    // The curated lane's format wins over the room's; with neither, the target carries no format.
    if (const std::optional<RenderFormat> lane = m_inputs.curatingFormat ? m_inputs.curatingFormat : m_inputs.buildRoomFormat)
        format = enumStored(*lane);
    // Holds copies, the project's id among them, so the delayed signal does not reach back through
    // the project pointer.
    const TrimWindowTarget target{project->id, id, format};
    // After the current update, so the request never lands inside one.
    QTimer::singleShot(0, this, [this, target] { emit trimWindowRequested(target); });
}

bool MediaGridView::tagCaptureArmed() const { return d->tagCaptureArmed; }

void MediaGridView::setTagCaptureArmed(bool armed)
{
    if (d->tagCaptureArmed == armed)
        return;
    d->tagCaptureArmed = armed;
    refresh();
}

void MediaGridView::setKeyHandler(std::function<bool(QKeyEvent&)> handler) { d->keyHandler = std::move(handler); }

void MediaGridView::setDragController(MediaGridDragController* controller)
{
    d->drag = controller;
    d->canvas->setDragController(controller);
}

// The row owns what it is given: the former widget is hidden at once, since deleteLater() only
// removes it later, and is then deleted. Hand in a different widget each time, or null to empty
// the row, which the closing refresh then hides.
void MediaGridView::setRowWidget(Row row, QWidget* widget)
{
    QWidget* holderRow = row == Row::selectionBar ? d->selectionRow : row == Row::shelf ? d->shelfRow : d->legendRow;
    if (QWidget* previous = d->rowWidgets.value(row)) {
        previous->hide();
        previous->deleteLater();
    }
    d->rowWidgets.insert(row, widget);
    if (widget)
        holderRow->layout()->addWidget(widget);
    refresh();
}

QWidget* MediaGridView::tileWidget(const QUuid& id) const { return d->canvas->tile(id); }

// The order of the steps matters: lane, filters, visible offsets, selection, tile models,
// sections, then the rows around them. Each step reads what the ones before it have just stored.
void MediaGridView::refresh()
{
    const Project* project = m_binding.listing ? m_binding.listing() : nullptr;
    // With no listing the lists, models, selection and tiles are emptied and the pass ends here,
    // sending neither selectionChanged nor refreshed. Filters and settings are kept for when a
    // listing is back.
    if (!project) {
        d->lane.clear();
        d->laneIDs.clear();
        d->visible.clear();
        d->visibleSet.clear();
        d->models.clear();
        d->selection.clear();
        d->canvas->setSections({}, d->settings.tileWidth());
        return;
    }
    const bool inventoryLike = m_inputs.sortsLikeInventory();
    // Comes before the file facts and types are read below.
    d->facts.follow(*project, inventoryLike);

    // Read once, so the order of the lane and its split into sections rest on the same sort.
    const std::optional<InventorySort> sort = d->settings.sort();
    const bool sectionsOn = d->settings.sections();
    const std::optional<RoomGlyphContext> rooms = InventoryOrder::roomGlyphContext(*project, m_inputs);
    d->lane = GridLanes::lanePhotos(*project, m_inputs, [&](const QList<ProjectPhoto>& items) {
        return InventoryOrder::sorted(items, sort, d->facts.fileMeta(), rooms);
    });
    d->laneIDs = ProjectPhoto::ids(d->lane);
    QStringList files;
    for (const ProjectPhoto& item : d->lane)
        files.append(item.path);
    // Tested each time because the watch may be one shared by the window and already gone.
    if (d->folders)
        d->folders->follow(this, files);

    const FilterFacts filterFacts = GridLanes::filterFacts(*project, m_inputs, d->facts.types());
    // Passes false, unlike the handler for finished classification: types may still be arriving,
    // and a hidden type with no items yet may get some. Pruning must come before the visible
    // positions, which use the result.
    d->filters = GridLanes::pruned(d->filters, filterFacts, false);
    d->visible = GridLanes::visiblePositions(d->lane, *project, m_inputs, d->filters, d->facts.types());
    d->visibleSet.clear();
    for (int at : d->visible)
        d->visibleSet.insert(d->laneIDs[at]);

    // Kept to compare with the mended selection. If A and B were selected and a filter now hides
    // B, only A remains and selectionChanged follows at the end.
    const QSet<QUuid> before = d->selection.ids();
    d->selection.reconcile(d->laneIDs);
    // Nothing hidden stays selected, so no edit ever reaches a tile nobody can see.
    d->selection.setIDs(d->selection.ids() & d->visibleSet);
    const bool selectionChangedHere = before != d->selection.ids();

    // The tiles.
    const std::optional<MoveBadgeContext> badges = GridLanes::moveBadgeContext(*project, m_inputs);
    const TileMode tileMode = tileModeOf(m_inputs);
    // Built after the selection was mended, so no tile is drawn selected on the strength of a
    // dropped id.
    const TileGridState tileState{d->selection.ids(), d->drag ? d->drag->draggedTile() : std::nullopt,
                                  d->settings.showsInfo()};
    const bool marksHeroes = m_inputs.mode() != GridMode::curation;
    QList<GridTile> tiles;
    d->models.clear();
    for (int at : d->visible) {
        const ProjectPhoto& item = d->lane[at];
        // The tile points into d->lane, so that list must not change until the sections below have
        // been built.
        tiles.append(GridTile{at, &item});
        TileExtras extras;
        // The extras are worked out only where they apply: move glyphs with a badge context, hero
        // marks outside curation, and the detail line while info is shown.
        if (badges)
            extras.moveGlyph = TileCaptions::moveGlyph(item, *badges, m_inputs.editingFormat);
        if (marksHeroes)
            extras.coverHero = CoverHeroes::index(*project, item);
        if (tileState.showsInfo)
            extras.infoDetail = TileCaptions::infoDetail(item, *project);
        d->models.insert(item.id, TileComposer::compose(*project, item, at, tileMode, tileState,
                                                        rooms ? &*rooms : nullptr, extras));
    }
    QList<GridTileCanvas::Section> sections;
    for (const GridSection& section : InventoryOrder::sections(tiles, m_inputs, sort, sectionsOn)) {
        GridTileCanvas::Section placed{section.title, {}, {}};
        // Offsets stay those of the lane, whatever section a tile falls into: visible items 0, 2
        // and 5 keep these numbers and are not counted again from 0.
        for (const GridTile& tile : section.tiles) {
            placed.ids.append(tile.item->id);
            placed.offsets.append(tile.offset);
        }
        sections.append(placed);
    }
    // Must follow the filling of d->models, which the tile builder reads by id.
    d->canvas->setSections(sections, d->settings.tileWidth());
    const std::optional<int> cursor = d->selection.cursor();
    // A cursor outside the lane marks no tile, instead of reading past the end of the list.
    d->canvas->setCurrentTile(cursor && *cursor >= 0 && *cursor < d->laneIDs.size()
                                  ? std::optional<QUuid>(d->laneIDs[*cursor]) : std::nullopt);

    // The rows around the tiles.
    d->selectionRow->setVisible(d->rowWidgets.value(Row::selectionBar) && !d->selection.ids().isEmpty());
    d->shelfRow->setVisible(bool(d->rowWidgets.value(Row::shelf)));
    d->legendRow->setVisible(bool(d->rowWidgets.value(Row::legend)));
    d->inventoryHeader->setVisible(inventoryLike);
    if (inventoryLike) {
        d->sortBar->refresh(d->settings.sortRaw(), sectionsOn, project->hasAnyTags(), d->tagCaptureArmed,
                            displayIsVirtual());
        d->zoneKeyRow->setVisible(d->tagCaptureArmed);
    }
    // The bar appears only when the facts offer one, and the count for each type is worked out
    // only then.
    d->filterHeader->setVisible(filterFacts.offersBar());
    if (filterFacts.offersBar()) {
        QHash<MediaType, int> counts;
        for (MediaType type : filterFacts.presentTypes)
            counts.insert(type, GridLanes::typeCount(*project, d->facts.types(), type));
        d->filterBar->refresh(filterFacts, counts, d->filters);
    }
    // Looks at the lane, not at the visible items: a room whose clips are all filtered out is not
    // called empty.
    d->emptyRoom->setVisible(m_inputs.mode() == GridMode::footageRoom && d->lane.isEmpty());
    d->zoomBar->refresh(d->settings.tileWidth(), d->settings.showsInfo());

    // Both signals come last, so a listener that asks for the selection, the lane or a tile gets
    // the state of this pass.
    if (selectionChangedHere)
        emit selectionChanged();
    emit refreshed();
}

// Turns a click on a tile's membership mark into one write whose effect depends on the mode: one
// format in curation, every format in the clip factory, the room's cut in a footage room, nothing
// in the inventory.
void MediaGridView::Private::flipMembership(const QUuid& id)
{
    const MediaGridBinding& binding = q.binding();
    const Project* project = binding.listing ? binding.listing() : nullptr;
    if (!project || !binding.write)
        return;
    const GridInputs& inputs = q.inputs();
    // Read from the listing before the write, so the click sets the opposite of what was stored
    // then.
    const bool included = TileComposer::isIncluded(*project, id, tileModeOf(inputs));
    binding.write([&](Project& listing) {
        switch (inputs.mode()) {
        case GridMode::curation: listing.setIncluded(id, *inputs.curatingFormat, !included); break;
        case GridMode::clipFactory: listing.setIncludedEverywhere(id, !included); break;
        case GridMode::footageRoom:
            // A room click only ever adds. The check keeps an item already in the cut from being
            // added a second time, so another click on it changes nothing.
            if (std::ranges::none_of(listing.media(*inputs.buildRoomFormat),
                                     [&](const ProjectPhoto& item) { return item.id == id; }))
                listing.addToCut(id, *inputs.buildRoomFormat);
            break;
        case GridMode::inventory: break;
        }
    });
}

// The handler set from outside goes first and can claim any key, J included. Otherwise a plain J
// toggles the info lines; the keypad flag is ignored, while Ctrl+J or Shift+J is not taken. False
// tells the canvas that the key was not used here.
bool MediaGridView::Private::handleKey(QKeyEvent& event)
{
    if (keyHandler && keyHandler(event))
        return true;
    if (event.key() == Qt::Key_J && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        toggleInfo();
        return true;
    }
    return false;
}
