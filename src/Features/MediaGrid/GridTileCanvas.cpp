/*
 * Lays out tiles and section headers in columns and turns pointer, key, wheel and drop events into
 * signals or calls to the drag controller and the key filter. relayout() is the centre:
 * setSections() and each resize run it, and it rebuilds the tile, offset and frame maps together.
 * Hit tests then read the frames rather than the widgets. A left press is only remembered; whether
 * it becomes a click, a tile drag or a marquee is settled by the move and release that follow.
 * Selection itself is not kept here, only reported on.
 */
#include "Features/MediaGrid/GridTileCanvas.h"

#include "Features/Shared/AccessibleRole.h"

#include "Features/Shell/Holidays.h"
#include "Features/MediaGrid/GridSectionHeader.h"
#include "Features/MediaGrid/GridSelection.h"
#include "Features/MediaGrid/GridSettings.h"
#include "Features/MediaGrid/MediaGridView.h"
#include "Features/MediaGrid/Tile/MediaTile.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QSet>
#include <QWheelEvent>

#include <cmath>

// Drawn over the tiles and never in the way of the pointer.
class GridTileCanvas::MarqueeLayer : public QWidget {
public:
    explicit MarqueeLayer(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    std::optional<QRectF> rect;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!rect)
            return;
        QPainter painter(this);
        QColor accent = Holidays::currentAccent();
        QColor fill = accent;
        fill.setAlphaF(0.15f);
        painter.fillRect(*rect, fill);
        painter.setPen(QPen(accent, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        // The half pixel inset puts the one pixel line inside the filled area and, for whole
        // coordinates, on pixel centres, so it stays sharp.
        painter.drawRect(rect->adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

GridTileCanvas::GridTileCanvas(QWidget* parent) : QWidget(parent), m_marquee(new MarqueeLayer(this))
{
    setObjectName(QStringLiteral("gridTileCanvas"));
    setAccessibleName(QStringLiteral("Media tiles"));
    AccessibleRole::assign(this, AccessibleRole::Kind::list);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Until a builder brings its own height, tiles are 3:2: a width of 200 gives 133.3, which
    // relayout() rounds up to 134.
    m_height = [](double width) { return width * 2.0 / 3.0; };
}

// An empty height function keeps the one already set. Nothing is laid out here, so a new builder
// takes effect at the next relayout().
void GridTileCanvas::setTileBuilder(TileBuilder builder, TileHeight height)
{
    m_builder = std::move(builder);
    if (height)
        m_height = std::move(height);
}

void GridTileCanvas::setSections(const QList<Section>& sections, double minimumTileWidth)
{
    m_sections = sections;
    m_minimumTileWidth = minimumTileWidth;
    relayout();
}

void GridTileCanvas::setMarquee(const std::optional<QRectF>& rect)
{
    m_marquee->rect = rect;
    m_marquee->raise();
    m_marquee->update();
}

// Gaps, headers and slots without a tile have no frame and answer none.
std::optional<QUuid> GridTileCanvas::tileAt(const QPointF& point) const
{
    for (auto it = m_frames.cbegin(); it != m_frames.cend(); ++it)
        if (it.value().contains(point))
            return it.key();
    return std::nullopt;
}

QList<GridSectionHeader*> GridTileCanvas::sectionHeaders() const { return m_headers; }

// Reuses the widgets of ids that are still listed, lets the builder make or update each one, and
// drops what is left over. An id must appear once across the sections, since tiles, offsets and
// frames are all keyed by it.
void GridTileCanvas::relayout()
{
    const double width = this->width();
    // With no usable width the last column count stays, so the divisions below keep a valid
    // divisor. The signal goes out before the frames are rebuilt, so a directly connected slot
    // still sees the old ones.
    if (const std::optional<int> columns = GridSettings::columnsFor(width, m_minimumTileWidth);
        columns && *columns != m_columns) {
        m_columns = *columns;
        emit columnCountChanged(m_columns);
    }
    // Rounding down keeps a full row within the canvas, and the floor of 1 covers a canvas too
    // narrow for its padding.
    const double tileWidth = std::max(1.0, std::floor((width - 2 * padding - spacing * (m_columns - 1)) / m_columns));
    const double tileHeight = std::ceil(m_height(tileWidth));

    QHash<QUuid, QWidget*> kept;
    QHash<QUuid, int> offsets;
    QList<QWidget*> placed;
    m_frames.clear();
    int headerCount = 0;
    double y = padding;
    for (const Section& section : m_sections) {
        if (!section.title.isEmpty()) {
            // Headers are reused by position, not by title, so one is made only when there are
            // more titled sections than ever fitted the pool.
            if (headerCount == m_headers.size()) {
                m_headers.append(new GridSectionHeader(this));
                m_headers.last()->show();
            }
            GridSectionHeader* header = m_headers[headerCount++];
            header->set(section.title, int(section.ids.size()));
            header->setGeometry(QRect(padding, int(y), int(width - 2 * padding), GridSectionHeader::height));
            placed.append(header);
            y += GridSectionHeader::height + 4;
        }
        for (qsizetype at = 0; at < section.ids.size(); ++at) {
            const QUuid& id = section.ids[at];
            const int column = int(at % m_columns);
            // The step to a new row comes before its first tile: with 3 columns and 7 ids, y moves
            // at positions 3 and 6. The step after the last row is added below the loop.
            if (at > 0 && column == 0)
                y += tileHeight + spacing;
            const QRectF frame(padding + column * (tileWidth + spacing), y, tileWidth, tileHeight);
            // Taking the tile out of the map leaves there, at the end, just the ones no longer
            // listed.
            QWidget* existing = m_tiles.take(id);
            QWidget* tile = m_builder ? m_builder(existing, id, section.offsets.value(at), tileWidth) : existing;
            if (existing && tile != existing)
                existing->deleteLater();
            // When the builder gives no widget the slot stays empty: the next tile keeps its own
            // column, and the gap cannot be hit.
            if (!tile)
                continue;
            // setParent() hides a widget, so show() has to come after it.
            if (tile->parentWidget() != this)
                tile->setParent(this);
            tile->setGeometry(frame.toAlignedRect());
            tile->show();
            kept.insert(id, tile);
            placed.append(tile);
            offsets.insert(id, section.offsets.value(at));
            m_frames.insert(id, frame);
        }
        if (!section.ids.isEmpty())
            y += tileHeight + spacing;
    }
    // Tiles no longer listed go; deleted later, since one of them may be handling the click
    // that changed the list.
    for (QWidget* gone : std::as_const(m_tiles)) {
        gone->hide();
        gone->deleteLater();
    }
    m_tiles = kept;
    m_offsets = offsets;
    while (m_headers.size() > headerCount)
        delete m_headers.takeLast();
    followDisplayOrder(placed);
    // The last row added one spacing too many; it is taken off before the bottom padding goes on.
    const int height = int(std::ceil(y - spacing + padding));
    // This can resize a visible canvas at once and so run relayout() again from resizeEvent(),
    // which is why the tile and frame members are complete before it.
    setMinimumHeight(std::max(height, 2 * padding));
    m_marquee->setGeometry(rect());
    m_marquee->raise();
}

void GridTileCanvas::followDisplayOrder(const QList<QWidget*>& placed)
{
    // A screen reader and the accessibility bus walk the tiles as the canvas's children, in the
    // order they were made: a tile made again (an undone delete) would come last wherever it
    // stands. Each is put just under the one after it, only when they differ, so the children
    // follow the order shown and the marquee stays over them.
    const QSet<QObject*> ours(placed.cbegin(), placed.cend());
    qsizetype next = 0;
    bool inOrder = true;
    // Children that were not placed, such as the marquee layer, are passed over, so they do not
    // count as out of order.
    for (QObject* child : children()) {
        if (!ours.contains(child))
            continue;
        if (next >= placed.size() || placed[next] != child) {
            inOrder = false;
            break;
        }
        ++next;
    }
    if (inOrder)
        return;
    // Works from the end, with the last widget as the fixed point. For A, B, C shown and A, C, B
    // as children, B goes under C, then A under B.
    for (qsizetype i = placed.size() - 1; i > 0; --i)
        placed[i - 1]->stackUnder(placed[i]);
}

void GridTileCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

bool GridTileCanvas::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        switch (gesture->gestureType()) {
        case Qt::BeginNativeGesture: m_pinch = 1; return true;
        case Qt::ZoomNativeGesture:
            // Each zoom event carries a change, not a total: after 0.1 and 0.2 the reported scale
            // is 1.3. The end event reports the final scale once more, marked as finished.
            m_pinch += gesture->value();
            emit pinched(m_pinch, false);
            return true;
        case Qt::EndNativeGesture:
            emit pinched(m_pinch, true);
            m_pinch = 1;
            return true;
        default: break;
        }
    }
    return QWidget::event(event);
}

// Tiles pass their clicks, drags and menus on to here; a press on a tile's own control does not.
void GridTileCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    // The tile is fixed at the press, so later moves and the release refer to it even if the
    // pointer has slid onto a neighbour.
    m_press = Press{event->position(), tileAt(event->position())};
    m_marqueeActive = false;
}

void GridTileCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_press || !(event->buttons() & Qt::LeftButton))
        return;
    const QPointF delta = event->position() - m_press->point;
    if (const std::optional<QUuid> tile = m_press->tile) {
        if (delta.manhattanLength() < QApplication::startDragDistance())
            return;
        // A drag on a tile is never a marquee or a click; without a controller it is nothing.
        const bool onCaption = captionHit(*tile, m_press->point);
        m_press.reset();
        if (m_drag)
            m_drag->startTileDrag(*tile, onCaption);
        return;
    }
    // Once the marquee has started it keeps following the pointer, even back inside the threshold;
    // a shorter drag ends as an empty click.
    if (!m_marqueeActive && std::hypot(delta.x(), delta.y()) < marqueeThreshold)
        return;
    m_marqueeActive = true;
    emit marqueeMoved(GridSelection::spanned(m_press->point, event->position()));
}

void GridTileCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_press)
        return QWidget::mouseReleaseEvent(event);
    // Copied and cleared before any signal goes out, so a slot finds no press still pending.
    const Press press = *m_press;
    m_press.reset();
    if (press.tile) {
        emit tileClicked(*press.tile, m_offsets.value(*press.tile), event->modifiers());
    } else if (m_marqueeActive) {
        m_marqueeActive = false;
        emit marqueeEnded();
    } else {
        emit emptyClicked();
    }
}

void GridTileCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    const std::optional<QUuid> tile = tileAt(event->position());
    // Off a tile, the base class treats the double click as another press, so a marquee can start
    // from it.
    if (event->button() != Qt::LeftButton || !tile)
        return QWidget::mouseDoubleClickEvent(event);
    // Without a pending press, the release that ends the double click sends no further
    // tileClicked.
    m_press.reset();
    emit tileDoubleClicked(*tile);
}

void GridTileCanvas::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu key asks for the menu of the tile the keyboard cursor is on, wherever the pointer is.
    if (event->reason() == QContextMenuEvent::Keyboard && m_current && m_frames.contains(*m_current)) {
        emit tileMenuRequested(*m_current, mapToGlobal(m_frames.value(*m_current).center().toPoint()));
        return;
    }
    const std::optional<QUuid> tile = tileAt(event->pos());
    if (!tile)
        return QWidget::contextMenuEvent(event);
    emit tileMenuRequested(*tile, event->globalPos());
}

bool GridTileCanvas::captionHit(const QUuid& id, const QPointF& point) const
{
    auto* tile = qobject_cast<MediaTile*>(m_tiles.value(id));
    if (!tile)
        return false;
    const std::optional<QRectF> badge = tile->captionBadgeRect();
    // The badge rectangle is in the tile's coordinates and the point in the canvas's, so the
    // frame's corner is taken off: a point at (240, 150) on a tile at (224, 12) becomes (16, 138).
    return badge && tile->model().captionDraggable && badge->contains(point - m_frames.value(id).topLeft());
}

void GridTileCanvas::setCurrentTile(const std::optional<QUuid>& id)
{
    m_current = id;
    AccessibleRole::setCurrent(this, id ? m_tiles.value(*id) : nullptr);
}

void GridTileCanvas::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    AccessibleRole::listFocused(this);
}

namespace {

// Which way a key leaves the grid, if it is one of the keys that do.
std::optional<bool> leavesForward(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    // Tab without Ctrl gives no answer here, so it goes on to the key filter like other keys.
    // Backtab is how Qt usually reports Shift+Tab, hence the fixed backward answer.
    switch (event.key()) {
    case Qt::Key_Tab: if (control) return !shift; break;
    case Qt::Key_Backtab: if (control) return false; break;
    case Qt::Key_F6: if (!control) return !shift; break;
    default: break;
    }
    return std::nullopt;
}

}  // namespace

void GridTileCanvas::keyPressEvent(QKeyEvent* event)
{
    if (const std::optional<bool> forward = leavesForward(*event)) {
        // The widget's own answer keeps Tab for the tiles; the base one moves the focus on.
        QWidget::focusNextPrevChild(*forward);
        event->accept();
        return;
    }
    // The filter comes after the keys that leave the grid, so it cannot hold the focus in. A key
    // it does not take is ignored and passes to the parent widget.
    if (m_keyFilter && m_keyFilter(*event)) {
        event->accept();
        return;
    }
    event->ignore();
}

void GridTileCanvas::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        // Ignoring a plain wheel turn passes it to the parent, where a scroll area can use it.
        event->ignore();
        return;
    }
    emit zoomWheel(event->angleDelta().y());
    event->accept();
}

void GridTileCanvas::dragEnterEvent(QDragEnterEvent* event)
{
    // Forgets the tile of an earlier drag, so that entering the same one again is reported.
    m_dragOver.reset();
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void GridTileCanvas::dragMoveEvent(QDragMoveEvent* event)
{
    const std::optional<QUuid> over = tileAt(event->position());
    // The controller hears of a tile once per entry, not on each move. Crossing a gap clears the
    // tile, so coming back to it counts as a new entry.
    if (over != m_dragOver) {
        m_dragOver = over;
        if (over && m_drag)
            m_drag->tileDragEntered(*over, *event->mimeData());
    }
    // Accepted over gaps and tiles alike; whether the data is taken is decided in dropEvent().
    event->acceptProposedAction();
}

void GridTileCanvas::dropEvent(QDropEvent* event)
{
    m_dragOver.reset();
    const std::optional<QUuid> over = tileAt(event->position());
    // Without a controller nothing is taken, and the drag source is told that the drop was
    // refused.
    const bool taken = m_drag
                       && (over ? m_drag->tileDropped(*over, *event->mimeData()) : m_drag->gapDropped(*event->mimeData()));
    if (taken)
        event->acceptProposedAction();
    else
        event->ignore();
}
