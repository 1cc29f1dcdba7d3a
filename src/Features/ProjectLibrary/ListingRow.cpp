/*
 * Fixes a listing's name, media summary and busy state when constructed.
 */
#include "Features/ProjectLibrary/ListingRow.h"

#include "Models/Listing/Project.h"

ListingRow::ListingRow(const Project& project, bool busy)
    : m_id(project.id)
    , m_busy(busy)
    , m_summary(MediaSummary::of(project))
    , m_name(project.name)
{
}
