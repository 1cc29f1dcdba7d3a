#pragma once

#include "Features/ProjectLibrary/ListingRow.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QUuid>

#include <optional>

class ProjectStore;

// The store's listings as rows, in the store's order. It follows the store listing by listing:
// an edit to one listing changes that row alone, and listings that come, go or move are
// inserted, removed and moved as such, so the view keeps its selection and scroll. Main thread.
class ListingListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The listing's id, as a QUuid.
    static constexpr int idRole = Qt::UserRole;

    explicit ListingListModel(ProjectStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;

    // What the row shows; none outside the list.
    std::optional<ListingRow> row(int index) const;
    // The row of the listing; -1 when it is not listed.
    int rowOf(const QUuid& id) const;
    // While rows are inserted, removed or moved: a selection that changes then was not the
    // user's doing.
    bool isReshaping() const { return m_reshaping; }

private:
    void insert(const QUuid& id, qsizetype row);
    void remove(const QUuid& id, qsizetype row);
    void move(const QUuid& id, qsizetype from, qsizetype to);
    void change(const QUuid& id);
    void followCopying();

    ProjectStore& m_store;
    QList<QUuid> m_ids;
    QSet<QUuid> m_copying;
    bool m_reshaping = false;
};
