#pragma once

#include <QString>

// One edit applied to an asset, described by what it does to the picture of the property; the
// flags decide its disclosure level (see SealClassifier).
struct SealAction {
    QString label;  // what was done, for people
    bool inventsContentNotAtProperty = false;          // shows something that is not there
    bool changesContentsConditionOrPermanent = false;  // staging, decluttering, power lines, twilight
    bool addsRemovesTransientOrCosmetic = false;       // a parked car, the sky

    bool operator==(const SealAction&) const = default;
};
