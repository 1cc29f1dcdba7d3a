#pragma once

#include <QUuid>

#include <functional>

class ProjectStore;
struct Project;

// One listing of the store, named by its id and looked up afresh at every read and write, so a
// view or a late result that outlives its listing reads null and writes nothing. Main thread.
class StoredListing {
public:
    StoredListing(ProjectStore& store, const QUuid& listingID) : m_store(&store), m_id(listingID) {}

    const QUuid& id() const { return m_id; }
    ProjectStore& store() const { return *m_store; }
    // Null once the listing is gone; good until the store's list next changes.
    const Project* get() const;
    // Applies the change and stores the list; false when the listing is gone.
    bool set(const std::function<void(Project&)>& change) const;

private:
    ProjectStore* m_store;
    QUuid m_id;
};
