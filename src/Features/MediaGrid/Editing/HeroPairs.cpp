/*
 * Stores a pair as one link, pairedWithID on the leading still, so pairing, unpairing and giving a
 * move each edit a single item. An id the project does not hold changes nothing.
 */
#include "Features/MediaGrid/Editing/HeroPairs.h"

#include "Models/Listing/Project.h"

#include <algorithm>

namespace HeroPairs {

QList<ProjectPhoto> candidates(const Project& project, bool factory, RenderFormat format)
{
    return factory ? project.factoryPairStills() : project.pairWalkStills(format);
}

PairMath::Resolution resolve(const Project& project, bool factory, RenderFormat format)
{
    return PairMath::resolve(candidates(project, factory, format));
}

void pairWithNext(Project& project, const QUuid& id, bool factory, RenderFormat format)
{
    // The search may find nobody; the empty result is still assigned, which clears an earlier
    // link.
    const std::optional<QUuid> partner =
        factory ? project.nextFactoryPairPartnerID(id) : project.nextPairPartnerID(id, format);
    if (ProjectPhoto* item = project.photo(id))
        item->pairedWithID = partner;
}

void unpair(Project& project, const QUuid& id)
{
    if (ProjectPhoto* item = project.photo(id))
        item->pairedWithID.reset();
}

void setMove(ProjectPhoto& still, BRollMove move)
{
    // Move and link change together, so a still never keeps leading a pair after getting its own
    // move.
    still.bRollMove = move;
    still.pairedWithID.reset();
}

void setMove(Project& project, const QUuid& id, BRollMove move)
{
    if (ProjectPhoto* item = project.photo(id))
        setMove(*item, move);
}

}  // namespace HeroPairs
