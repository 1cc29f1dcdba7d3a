/*
 * Wraps the binding's optional parts: an unset read callback gives a null listing, an unset write
 * callback counts as a refusal, and without a store no undo step is pushed.
 */
#include "Features/MediaGrid/Editing/GridListing.h"

#include "Features/Shared/ListingSnapshotUndo.h"
#include "Models/Listing/Project.h"

GridListing::GridListing(MediaGridBinding binding, UndoManager& history)
    : m_binding(std::move(binding)), m_history(history)
{
}

const Project* GridListing::listing() const
{
    return m_binding.listing ? m_binding.listing() : nullptr;
}

bool GridListing::write(const Change& change)
{
    return m_binding.write && m_binding.write(change);
}

void GridListing::registerUndo(const QString& name, const Project& snapshot)
{
    if (m_binding.store)
        ListingSnapshotUndo::push(m_history, *m_binding.store, snapshot, name);
}
