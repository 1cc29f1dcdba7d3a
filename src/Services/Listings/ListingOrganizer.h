#pragma once

#include <QSet>
#include <QString>
#include <QUuid>

class ProjectStore;

// The user's arrangement of the listings column: the order of the listings and their names.
// Main thread, as the store.
class ListingOrganizer {
public:
    explicit ListingOrganizer(ProjectStore& store)
        : m_store(store)
    {
    }

    // Positions count in the order before the move; the moved listings keep their order.
    // Positions outside the list are ignored.
    void move(const QSet<qsizetype>& offsets, qsizetype destination);
    // The name as given, untrimmed; an unknown id changes nothing.
    void rename(const QUuid& id, const QString& name);

private:
    ProjectStore& m_store;
};
