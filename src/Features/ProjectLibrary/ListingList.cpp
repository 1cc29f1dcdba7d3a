/*
 * Shows the store's listings and turns clicks, keys, drags and right-clicks into signals or store
 * moves. Changes run one way: a dropped row asks ListingOrganizer to move the listing, the store
 * announces it, the model reshapes its rows, and followRows then brings selection, spinner timer
 * and placeholder into line. The selected listing is remembered by id in m_selected, so it
 * survives rows shifting around it. Two guards, m_applyingSelection here and isReshaping in the
 * model, keep selection changes made by code from being announced as the user's picks.
 */
#include "Features/ProjectLibrary/ListingList.h"

#include "Features/Shell/AppCommands.h"
#include "Features/ProjectLibrary/LibraryGlyph.h"
#include "Features/ProjectLibrary/ListingListModel.h"
#include "Features/ProjectLibrary/ListingRowDelegate.h"
#include "Features/ProjectLibrary/MediaSummary.h"
#include "Features/Shared/DropHighlight.h"
#include "Features/Shared/TextTone.h"
#include "Services/Listings/ListingOrganizer.h"
#include "Store/ProjectStore.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Looks the command up in the shared key table, so the text follows the real binding, in the
// platform's own notation. A command that is not in the table gives an empty string.
QString keysOf(const QString& command)
{
    const QList<AppCommands::KeyBinding>& table = AppCommands::keyTable();
    const auto row = std::ranges::find(table, command, &AppCommands::KeyBinding::command);
    return row == table.cend() ? QString() : row->keys.toString(QKeySequence::NativeText);
}

// Only files of this machine can become media.
QList<QUrl> localFiles(const QMimeData* data)
{
    QList<QUrl> out;
    // A dragged row carries no URLs, since the model keeps Qt's default mime data. The empty
    // result is what sends the drag handlers down their row-moving path.
    if (data && data->hasUrls())
        std::ranges::copy_if(data->urls(), std::back_inserter(out), &QUrl::isLocalFile);
    return out;
}

QWidget* makePlaceholder(QWidget* parent)
{
    auto* box = new QWidget(parent);
    // Mouse events pass through the placeholder to the list beneath it.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* picture = new LibraryGlyph(LibraryGlyph::Kind::photoStack, MediaSummary::secondary(), QSize(40, 40));
    auto* title = new QLabel(QStringLiteral("No Listings Yet"));
    QFont large = title->font();
    large.setBold(true);
    // A 10 point label font becomes 13 point.
    large.setPointSizeF(large.pointSizeF() * 1.3);
    title->setFont(large);
    auto* text = new QLabel(ListingList::placeholderText());
    text->setWordWrap(true);
    TextTone::set(text, MediaSummary::secondary());
    auto* layout = new QVBoxLayout(box);
    layout->setSpacing(8);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    for (QLabel* label : {title, text}) {
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    return box;
}

}  // namespace

ListingList::ListingList(ProjectStore& store, QWidget* parent)
    : QListView(parent)
    , m_store(store)
    , m_model(new ListingListModel(store, this))
    , m_delegate(new ListingRowDelegate(this))
    , m_highlight(new DropHighlight(this))
    , m_placeholder(makePlaceholder(this))
{
    // The model has to be set before the connections below: setModel gives the view a new
    // selection model, and a connection to the earlier one would hear nothing. It also connects
    // the view's own slots first, so the view has taken in a row change by the time followRows
    // runs.
    setModel(m_model);
    setItemDelegate(m_delegate);
    setAccessibleName(QStringLiteral("Listings"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDragDropOverwriteMode(false);
    setDropIndicatorShown(true);
    setAcceptDrops(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The column's own background shows through.
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));

    // Rows come, go and change one at a time; the selection and the placeholder follow.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &ListingList::followRows);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &ListingList::followRows);
    connect(m_model, &QAbstractItemModel::rowsMoved, this, &ListingList::followRows);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &ListingList::followRows);
    // Only a change that comes from neither applySelection nor a reshaping model counts as a pick.
    // When a selected row is removed, for example, Qt changes the selection by itself while
    // isReshaping is true, and m_selected keeps its value.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_applyingSelection || m_model->isReshaping())
            return;
        const QModelIndexList picked = selectionModel()->selectedIndexes();
        m_selected = picked.isEmpty() ? std::nullopt
                                      : std::optional(picked.first().data(ListingListModel::idRole).toUuid());
        emit selectionPicked(m_selected);
    });
    // Sets up selection, placeholder and spinner for the rows the store already holds.
    followRows();
}

// An id that is not listed is still remembered; the view shows no selection, and the listing is
// selected once a row for it is inserted.
void ListingList::setSelectedListing(const std::optional<QUuid>& id)
{
    m_selected = id;
    applySelection();
}

int ListingList::count() const { return m_model->rowCount(); }

int ListingList::currentRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

// Unlike setSelectedListing this runs unguarded, so a changed selection is announced through
// selectionPicked as if the user had made it.
void ListingList::setCurrentRow(int row)
{
    setCurrentIndex(m_model->index(row));
}

QRect ListingList::rowRect(int row) const { return visualRect(m_model->index(row)); }

std::optional<ListingRow> ListingList::rowAt(int index) const { return m_model->row(index); }

// An unknown id gives row -1, for which the model answers with no row.
std::optional<ListingRow> ListingList::rowOf(const QUuid& id) const { return m_model->row(m_model->rowOf(id)); }

// The highlight's visibility is the only record of a file drag, so this is also false while the
// list itself is hidden.
bool ListingList::isDropTargeted() const { return m_highlight->isVisible(); }

QString ListingList::placeholderText()
{
    // A way in that opens nothing yet is not offered.
    const QList<AppCommands::KeyBinding>& table = AppCommands::keyTable();
    const auto reopen = std::ranges::find(table, QString(CommandName::reopenArchive), &AppCommands::KeyBinding::command);
    // Both a missing table row and a non-empty `unavailable` drop the second half of the sentence.
    if (reopen == table.cend() || !reopen->unavailable.isEmpty())
        return QStringLiteral("Drop a folder of photos or clips here — or %1 to pick one.").arg(keysOf(CommandName::newListing));
    return QStringLiteral("Drop a folder of photos or clips here — or %1 to pick one, %2 to reopen an archived listing.")
        .arg(keysOf(CommandName::newListing), keysOf(CommandName::reopenArchive));
}

void ListingList::followRows()
{
    bool busy = false;
    for (int i = 0; i < count() && !busy; ++i)
        busy = rowAt(i) && rowAt(i)->isBusy();
    // The spinners turn only while a listing is copied.
    if (busy && !m_spinnerTimer.isActive())
        m_spinnerTimer.start(100, this);
    else if (!busy)
        m_spinnerTimer.stop();
    // Runs after every row change because Qt may have moved the current row to a neighbour; this
    // puts it back on the remembered listing.
    applySelection();
    const bool empty = m_store.projects().isEmpty();
    m_placeholder->setVisible(empty);
    // A list's children on the bus are its rows only, so the empty list says its own words.
    setAccessibleDescription(empty ? QStringLiteral("No Listings Yet. ") + placeholderText() : QString());
    placePlaceholder();
}

void ListingList::timerEvent(QTimerEvent* event)
{
    // The view runs timers of its own, for auto-scrolling for instance, and those must reach the
    // base class.
    if (event->timerId() != m_spinnerTimer.timerId())
        return QListView::timerEvent(event);
    // The step wraps to 0 after spinnerTicks - 1. The delegate holds one step for all rows, so the
    // spinners turn together, and only busy rows are repainted.
    m_delegate->setSpinnerStep((m_delegate->spinnerStep() + 1) % ListingRowDelegate::spinnerTicks);
    for (int i = 0; i < count(); ++i)
        if (rowAt(i) && rowAt(i)->isBusy())
            viewport()->update(rowRect(i));
}

void ListingList::applySelection()
{
    // The flag is up while the selection model is touched, so the handler from the constructor
    // ignores the change. A row that is already both selected and current is left untouched.
    m_applyingSelection = true;
    const int row = m_selected ? m_model->rowOf(*m_selected) : -1;
    if (row < 0)
        selectionModel()->clearSelection();
    else if (!selectionModel()->isRowSelected(row, {}) || currentRow() != row)
        selectionModel()->setCurrentIndex(m_model->index(row), QItemSelectionModel::ClearAndSelect);
    m_applyingSelection = false;
}

void ListingList::placePlaceholder()
{
    // Leaves 16 pixels on each side: a viewport 300 wide gives a placeholder of 268. A viewport
    // narrower than 32 gives 0, never a negative width.
    const int width = std::max(0, viewport()->width() - 32);
    m_placeholder->setFixedWidth(width);
    m_placeholder->adjustSize();
    const QRect area = viewport()->geometry();
    m_placeholder->move(area.left() + (area.width() - m_placeholder->width()) / 2,
                        area.top() + (area.height() - m_placeholder->height()) / 2);
    m_placeholder->raise();
    // Raised last, so the drop highlight stays above the placeholder when files are dragged over
    // an empty list.
    m_highlight->raise();
}

void ListingList::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    placePlaceholder();
}

int ListingList::destinationAt(const QPoint& point) const
{
    const QModelIndex under = indexAt(point);
    if (!under.isValid())
        return count();
    const QRect area = visualRect(under);
    // The upper half of a row means before it, the lower half after it. For row 1 spanning y 30 to
    // 59 the centre is 44, so a drop at 43 gives 1 and one at 44 gives 2. A point on no row gives
    // the end of the list.
    return point.y() < area.center().y() ? under.row() : under.row() + 1;
}

void ListingList::dragEnterEvent(QDragEnterEvent* event)
{
    // File drags are accepted here and never reach the base class, which would judge them by the
    // model's own mime types.
    if (!localFiles(event->mimeData()).isEmpty()) {
        m_highlight->show();
        m_highlight->raise();
        event->acceptProposedAction();
        return;
    }
    QListView::dragEnterEvent(event);
}

void ListingList::dragMoveEvent(QDragMoveEvent* event)
{
    if (!localFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QListView::dragMoveEvent(event);
}

void ListingList::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_highlight->hide();
    QListView::dragLeaveEvent(event);
}

void ListingList::dropEvent(QDropEvent* event)
{
    // A drop ends the drag without a leave event, so the highlight has to be hidden here too.
    m_highlight->hide();
    if (const QList<QUrl> files = localFiles(event->mimeData()); !files.isEmpty()) {
        event->acceptProposedAction();
        emit urlsDropped(files);
        return;
    }
    // Rows and destination are read before the store is touched, as positions in the present
    // order; the move shifts them.
    QSet<qsizetype> moved;
    for (const QModelIndex& index : selectedIndexes())
        moved.insert(index.row());
    const int destination = destinationAt(event->position().toPoint());
    // The rows follow the store; the view must not move or remove anything itself.
    event->setDropAction(Qt::CopyAction);
    // Answering with a copy keeps the view that started the drag from removing the rows, as it
    // does after a move. The base class is not called, so the lines below end its drag state and
    // auto-scroll by hand.
    event->accept();
    stopAutoScroll();
    setState(QAbstractItemView::NoState);
    viewport()->update();
    if (!moved.isEmpty())
        ListingOrganizer(m_store).move(moved, destination);
}

void ListingList::contextMenuEvent(QContextMenuEvent* event)
{
    // A click beside the rows opens no menu.
    const QModelIndex under = indexAt(event->pos());
    if (!under.isValid())
        return;
    const QUuid id = under.data(ListingListModel::idRole).toUuid();
    // The row gives only an id; the listing is fetched from the store, and if it is no longer
    // there no menu is asked for.
    const auto project = std::ranges::find(m_store.projects(), id, &Project::id);
    if (project != m_store.projects().cend())
        emit menuRequested(*project, event->globalPos());
}
