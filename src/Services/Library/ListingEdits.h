#pragma once

#include "Models/Listing/Project.h"

#include <QList>
#include <QUuid>

#include <functional>

class ProjectStore;

// Finding one listing of the store by its id, and changing it. Every change goes through the
// store's observed list, so views see it and the debounced save follows.
namespace ListingEdits {

// The listing with this id, else null; good until the list next changes.
const Project* find(const QList<Project>& projects, const QUuid& id);

// Applies change to the listing with this id and stores the list; false when there is none.
bool change(ProjectStore& store, const QUuid& id, const std::function<void(Project&)>& change);

}  // namespace ListingEdits
