/*
 * Reorders and renames listings by building a changed list and handing it back whole in one
 * setProjects call.
 */
#include "Services/Listings/ListingOrganizer.h"

#include "Store/ProjectStore.h"

#include <algorithm>

void ListingOrganizer::move(const QSet<qsizetype>& offsets, qsizetype destination)
{
    const QList<Project>& projects = m_store.projects();
    QList<qsizetype> moving;
    for (const qsizetype offset : offsets)
        if (offset >= 0 && offset < projects.size())
            moving.append(offset);
    // The binary_search below needs ascending offsets, and a QSet yields them in no fixed order.
    std::ranges::sort(moving);
    destination = std::clamp<qsizetype>(destination, 0, projects.size());

    QList<Project> moved;
    QList<Project> rest;
    for (qsizetype i = 0; i < projects.size(); ++i)
        (std::ranges::binary_search(moving, i) ? moved : rest).append(projects[i]);
    // The destination counted the moved listings that stood before it.
    const auto before = std::ranges::count_if(moving, [destination](qsizetype offset) { return offset < destination; });
    // Equals the number of unmoved listings before the destination, so first and sliced stay in
    // range. With A B C D E, offsets {0, 3} and destination 3, only offset 0 lies before 3, at is
    // 2, and the result is B C A D E.
    const qsizetype at = destination - before;
    QList<Project> arranged = rest.first(at);
    arranged.append(moved);
    arranged.append(rest.sliced(at));
    m_store.setProjects(std::move(arranged));
}

void ListingOrganizer::rename(const QUuid& id, const QString& name)
{
    QList<Project> projects = m_store.projects();
    const auto found = std::ranges::find(projects, id, &Project::id);
    if (found == projects.end())
        return;
    found->name = name;
    m_store.setProjects(std::move(projects));
}
