#pragma once

#include <QString>

namespace ClipPromoter {

// The counts of bringing clips into a listing's own cut.
struct ConformOutcome {
    int conformed = 0;         // swaps planned
    int shelved = 0;           // stills newly put on the shelf, filled in once the swaps are applied
    int missing = 0;           // AI clips not rendered yet, or not claimable
    int baked = 0;             // local bakes that went into a swap
    int bakeFailed = 0;        // locally drawn stills without a usable bake
    int alreadyConformed = 0;  // units whose still already has its clip in the cut

    // The one-line report, segments joined by " · ".
    QString summary() const;

    bool operator==(const ConformOutcome&) const = default;
};

}  // namespace ClipPromoter
