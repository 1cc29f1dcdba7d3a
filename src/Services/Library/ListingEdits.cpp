/*
 * Both functions search linearly by id and take the first match.
 */
#include "Services/Library/ListingEdits.h"

#include "Store/ProjectStore.h"

#include <algorithm>

namespace ListingEdits {

const Project* find(const QList<Project>& projects, const QUuid& id)
{
    const auto found = std::ranges::find(projects, id, &Project::id);
    return found == projects.cend() ? nullptr : &*found;
}

bool change(ProjectStore& store, const QUuid& id, const std::function<void(Project&)>& change)
{
    // The edit is made on a copy of the list, and nothing is stored until setProjects, so an
    // unknown id leaves the store untouched and never calls change.
    QList<Project> projects = store.projects();
    const auto found = std::ranges::find(projects, id, &Project::id);
    if (found == projects.end())
        return false;
    change(*found);
    store.setProjects(std::move(projects));
    return true;
}

}  // namespace ListingEdits
