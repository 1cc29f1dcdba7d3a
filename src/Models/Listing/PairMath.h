#pragma once

#include "Models/Listing/PairableStill.h"

#include <QHash>
#include <QSet>
#include <QUuid>

#include <ranges>

// Hero pairs: which stills start an AI clip towards a partner, and which stills are used up
// inside another still's clip. Pairs are never stored; they are resolved afresh from each
// still's partner pointer over the current list of candidates, so excluding, reordering or
// overriding a still changes the pairs without any bookkeeping.
namespace PairMath {

struct Resolution {
    QHash<QUuid, QUuid> pairs;  // first still → its partner
    QSet<QUuid> consumed;       // partners, rendered inside their first still's clip

    bool operator==(const Resolution&) const = default;
};

// Walks the stills once, in order. A pair follows ids, not positions, so a partner may stand
// before or after its first still. A pointer to a still outside the list, to the still itself,
// to a still already consumed or to one that already starts a pair forms nothing.
template <std::ranges::input_range Stills>
    requires PairableStill<std::ranges::range_value_t<Stills>>
Resolution resolve(const Stills& stills)
{
    QSet<QUuid> ids;
    for (const auto& still : stills)
        ids.insert(still.id);

    Resolution result;
    for (const auto& still : stills) {
        // A damaged list may hold one id twice; the first occurrence decides its pair, or a
        // second one would re-point it and leave the first partner consumed by nobody.
        if (result.consumed.contains(still.id) || result.pairs.contains(still.id))
            continue;
        if (!still.pairedWithID)
            continue;
        const QUuid partner = *still.pairedWithID;
        if (partner == still.id || !ids.contains(partner) || result.consumed.contains(partner)
            || result.pairs.contains(partner))
            continue;
        result.pairs.insert(still.id, partner);
        result.consumed.insert(partner);
    }
    return result;
}

}  // namespace PairMath
