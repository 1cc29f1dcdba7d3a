/*
 * Passes reads and writes to ListingEdits with the stored id, keeping no pointer to the listing
 * between calls.
 */
#include "Features/Shared/StoredListing.h"

#include "Services/Library/ListingEdits.h"
#include "Store/ProjectStore.h"

const Project* StoredListing::get() const
{
    return ListingEdits::find(m_store->projects(), m_id);
}

bool StoredListing::set(const std::function<void(Project&)>& change) const
{
    return ListingEdits::change(*m_store, m_id, change);
}
