/*
 * Turns an edit's flags into a level and folds levels from edits, sources and an inbound chain
 * into one maximum. Each fold starts at A, so empty lists add nothing.
 */
#include "Services/Composition/Disclosure/SealClassifier.h"

namespace SealClassifier {

SealLevel level(const SealAction& action)
{
    // The tests run from most to least severe: an edit flagged both inventing and cosmetic is D,
    // not B.
    if (action.inventsContentNotAtProperty)
        return SealLevel::D;
    if (action.changesContentsConditionOrPermanent)
        return SealLevel::C;
    if (action.addsRemovesTransientOrCosmetic)
        return SealLevel::B;
    return SealLevel::A;
}

SealLevel contentLevel(const QList<SealAction>& ownActions, const QList<SealLevel>& sourceLevels,
                       std::optional<SealLevel> inboundChainLevel)
{
    SealLevel own = SealLevel::A;
    for (const SealAction& action : ownActions)
        own = max({own, level(action)});
    SealLevel sources = SealLevel::A;
    for (SealLevel source : sourceLevels)
        sources = max({sources, source});
    return max({inboundChainLevel, sources, own});
}

}  // namespace SealClassifier
