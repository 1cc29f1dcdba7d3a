/*
 * Keeps its own ordered list of ids beside the store's listings and fetches a row's contents from
 * the store when asked. The separate list is needed because the store has already changed when its
 * signals arrive, while Qt expects the old rows until the matching begin call. Each signal
 * therefore edits m_ids between a begin and an end call, with m_reshaping raised around both. The
 * copying ids are kept too, so that a change in them can be narrowed to the rows it touches.
 */
#include "Features/ProjectLibrary/ListingListModel.h"

#include "Store/ProjectStore.h"

#include <algorithm>

ListingListModel::ListingListModel(ProjectStore& store, QObject* parent)
    : QAbstractListModel(parent)
    , m_store(store)
    , m_copying(store.copyingProjectIDs())
{
    for (const Project& project : store.projects())
        m_ids.append(project.id);
    connect(&store, &ProjectStore::listingInserted, this, &ListingListModel::insert);
    connect(&store, &ProjectStore::listingRemoved, this, &ListingListModel::remove);
    connect(&store, &ProjectStore::listingMoved, this, &ListingListModel::move);
    connect(&store, &ProjectStore::listingChanged, this, &ListingListModel::change);
    connect(&store, &ProjectStore::copyingProjectIDsChanged, this, &ListingListModel::followCopying);
}

int ListingListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_ids.size());
}

std::optional<ListingRow> ListingListModel::row(int index) const
{
    if (index < 0 || index >= m_ids.size())
        return std::nullopt;
    const QList<Project>& projects = m_store.projects();
    // The steps of one write arrive with the new list already stored, so a listing the view
    // still holds may be gone from it for a moment.
    const auto found = std::ranges::find(projects, m_ids[index], &Project::id);
    if (found == projects.cend())
        return std::nullopt;
    return ListingRow(*found, m_copying.contains(found->id));
}

int ListingListModel::rowOf(const QUuid& id) const
{
    return int(m_ids.indexOf(id));
}

QVariant ListingListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_ids.size())
        return {};
    // Answered from m_ids before the store is asked, so a row has its id even while its listing is
    // gone from the store.
    if (role == idRole)
        return m_ids[index.row()];
    const auto shown = row(index.row());
    if (!shown)
        return {};
    switch (role) {
    case Qt::DisplayRole: return shown->nameText();
    case Qt::AccessibleTextRole: return shown->accessibleName();
    // The delegate shows it over the media picture only, which is what it describes.
    case Qt::ToolTipRole: return shown->help();
    default: return {};
    }
}

Qt::ItemFlags ListingListModel::flags(const QModelIndex& index) const
{
    // Rows are dropped between, never onto.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
}

Qt::DropActions ListingListModel::supportedDropActions() const
{
    // Qt takes the actions a drag may offer from here as well. The list drags with a move by
    // default and answers its own drops with a copy, so both are listed.
    return Qt::CopyAction | Qt::MoveAction;
}

void ListingListModel::insert(const QUuid& id, qsizetype row)
{
    // Raised before the begin call and lowered after the end call, since the selection may change
    // in answer to either. The list's followRows also runs inside this span.
    m_reshaping = true;
    beginInsertRows({}, int(row), int(row));
    m_ids.insert(row, id);
    endInsertRows();
    m_reshaping = false;
}

void ListingListModel::remove(const QUuid&, qsizetype row)
{
    m_reshaping = true;
    beginRemoveRows({}, int(row), int(row));
    m_ids.removeAt(row);
    endRemoveRows();
    m_reshaping = false;
}

void ListingListModel::move(const QUuid&, qsizetype from, qsizetype to)
{
    // The model counts a downward destination before the moved row leaves.
    m_reshaping = true;
    // With rows A B C D, moving 0 to 2 passes 3 to Qt, the place before D, and leaves B C A D.
    // Moving 2 to 0 passes 0 unchanged.
    beginMoveRows({}, int(from), int(from), {}, int(to > from ? to + 1 : to));
    m_ids.move(from, to);
    endMoveRows();
    m_reshaping = false;
}

void ListingListModel::change(const QUuid& id)
{
    // An id without a row is ignored.
    if (const int at = rowOf(id); at >= 0)
        emit dataChanged(index(at), index(at));
}

void ListingListModel::followCopying()
{
    const QSet<QUuid> now = m_store.copyingProjectIDs();
    // The new set is in place before any row is announced, because views answer dataChanged by
    // calling row(), which reads m_copying. From {A, B} to {B, C} only A and C are announced.
    const QSet<QUuid> before = std::exchange(m_copying, now);
    for (const QUuid& id : before + now)
        if (before.contains(id) != now.contains(id))
            change(id);
}
