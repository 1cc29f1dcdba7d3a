#include "Features/ProjectLibrary/ListingList.h"

#include "App/AppCommands.h"
#include "Features/ProjectLibrary/LibraryGlyph.h"
#include "Features/ProjectLibrary/ListingRow.h"
#include "Features/ProjectLibrary/MediaSummary.h"
#include "Features/Shared/DropHighlight.h"
#include "Features/Shared/TextTone.h"
#include "Services/Listings/ListingOrganizer.h"
#include "Store/ProjectStore.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QVBoxLayout>

#include <algorithm>

namespace {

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
    if (data && data->hasUrls())
        std::ranges::copy_if(data->urls(), std::back_inserter(out), &QUrl::isLocalFile);
    return out;
}

QWidget* makePlaceholder(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* picture = new LibraryGlyph(LibraryGlyph::Kind::photoStack, MediaSummary::secondary(), QSize(40, 40));
    auto* title = new QLabel(QStringLiteral("No Listings Yet"));
    QFont large = title->font();
    large.setBold(true);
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
    : QListWidget(parent)
    , m_store(store)
    , m_highlight(new DropHighlight(this))
    , m_placeholder(makePlaceholder(this))
{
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
    setStyleSheet(QStringLiteral("QListWidget { background: transparent; }"));

    connect(&m_store, &ProjectStore::projectsChanged, this, &ListingList::refresh);
    connect(&m_store, &ProjectStore::copyingProjectIDsChanged, this, &ListingList::refresh);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_applyingSelection)
            return;
        const QList<QListWidgetItem*> picked = selectedItems();
        m_selected = picked.isEmpty() ? std::nullopt : std::optional(picked.first()->data(Qt::UserRole).toUuid());
        emit selectionPicked(m_selected);
    });
    refresh();
}

void ListingList::setSelectedListing(const std::optional<QUuid>& id)
{
    m_selected = id;
    applySelection();
}

ListingRow* ListingList::rowAt(int index) const
{
    QListWidgetItem* found = item(index);
    return found ? qobject_cast<ListingRow*>(itemWidget(found)) : nullptr;
}

ListingRow* ListingList::rowOf(const QUuid& id) const
{
    for (int i = 0; i < count(); ++i)
        if (ListingRow* row = rowAt(i); row && row->listingID() == id)
            return row;
    return nullptr;
}

bool ListingList::isDropTargeted() const { return m_highlight->isVisible(); }

QString ListingList::placeholderText()
{
    return QStringLiteral("Drop a folder of photos or clips here — or %1 to pick one, %2 to reopen an archived listing.")
        .arg(keysOf(CommandName::newListing), keysOf(CommandName::reopenArchive));
}

void ListingList::refresh()
{
    const QList<Project>& projects = m_store.projects();
    const QSet<QUuid>& busy = m_store.copyingProjectIDs();
    bool sameOrder = count() == projects.size();
    for (int i = 0; sameOrder && i < count(); ++i)
        sameOrder = rowAt(i) && rowAt(i)->listingID() == projects[i].id;
    if (sameOrder) {
        for (int i = 0; i < count(); ++i) {
            rowAt(i)->present(projects[i], busy.contains(projects[i].id));
            item(i)->setSizeHint(rowAt(i)->sizeHint());
        }
    } else {
        m_applyingSelection = true;
        clear();
        for (const Project& project : projects) {
            auto* entry = new QListWidgetItem(this);
            entry->setData(Qt::UserRole, project.id);
            auto* row = new ListingRow(project, busy.contains(project.id));
            entry->setSizeHint(row->sizeHint());
            setItemWidget(entry, row);
        }
        m_applyingSelection = false;
    }
    for (int i = 0; i < count(); ++i)
        item(i)->setData(Qt::AccessibleTextRole, rowAt(i)->accessibleName());
    applySelection();
    m_placeholder->setVisible(projects.isEmpty());
    placePlaceholder();
}

void ListingList::applySelection()
{
    m_applyingSelection = true;
    clearSelection();
    for (int i = 0; i < count(); ++i) {
        if (m_selected && item(i)->data(Qt::UserRole).toUuid() == *m_selected) {
            setCurrentItem(item(i), QItemSelectionModel::ClearAndSelect);
            break;
        }
    }
    m_applyingSelection = false;
}

void ListingList::placePlaceholder()
{
    const int width = std::max(0, viewport()->width() - 32);
    m_placeholder->setFixedWidth(width);
    m_placeholder->adjustSize();
    const QRect area = viewport()->geometry();
    m_placeholder->move(area.left() + (area.width() - m_placeholder->width()) / 2,
                        area.top() + (area.height() - m_placeholder->height()) / 2);
    m_placeholder->raise();
    m_highlight->raise();
}

void ListingList::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    placePlaceholder();
}

int ListingList::destinationAt(const QPoint& point) const
{
    const QModelIndex under = indexAt(point);
    if (!under.isValid())
        return count();
    const QRect area = visualRect(under);
    return point.y() < area.center().y() ? under.row() : under.row() + 1;
}

void ListingList::dragEnterEvent(QDragEnterEvent* event)
{
    if (!localFiles(event->mimeData()).isEmpty()) {
        m_highlight->show();
        m_highlight->raise();
        event->acceptProposedAction();
        return;
    }
    QListWidget::dragEnterEvent(event);
}

void ListingList::dragMoveEvent(QDragMoveEvent* event)
{
    if (!localFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QListWidget::dragMoveEvent(event);
}

void ListingList::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_highlight->hide();
    QListWidget::dragLeaveEvent(event);
}

void ListingList::dropEvent(QDropEvent* event)
{
    m_highlight->hide();
    if (const QList<QUrl> files = localFiles(event->mimeData()); !files.isEmpty()) {
        event->acceptProposedAction();
        emit urlsDropped(files);
        return;
    }
    QSet<qsizetype> moved;
    for (const QModelIndex& index : selectedIndexes())
        moved.insert(index.row());
    const int destination = destinationAt(event->position().toPoint());
    // The rows are rebuilt from the store; the view must not move or remove anything itself.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    stopAutoScroll();
    setState(QAbstractItemView::NoState);
    viewport()->update();
    if (!moved.isEmpty())
        ListingOrganizer(m_store).move(moved, destination);
}

void ListingList::contextMenuEvent(QContextMenuEvent* event)
{
    QListWidgetItem* under = itemAt(event->pos());
    if (!under)
        return;
    const QUuid id = under->data(Qt::UserRole).toUuid();
    const auto project = std::ranges::find(m_store.projects(), id, &Project::id);
    if (project != m_store.projects().cend())
        emit menuRequested(*project, event->globalPos());
}
