#pragma once

#include "Services/Composition/ClipPlanning/ClipUnit.h"
#include "Services/Composition/ClipPromotion/PromotionOutcome.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace ClipPromoter {

// From a cache key to the file of its rendered clip, or none when it has not been rendered.
// Callers look into the render cache (ClipCache::cachedClipPath); nothing here ever renders.
using ClipLookup = std::function<std::optional<QString>(const QString& key)>;

// The clip a unit shows: a vertical reframe is cut from its horizontal source clip.
QString lookupKey(const ClipUnit& unit);
bool isStudio(const ClipUnit& unit);

// Copies the rendered clips of a cut into a folder the user picked as "<listing> — NN.mp4",
// NN being the unit's place in the cut (so skipped and missing units leave gaps), and leaves the
// disclosure note beside them once any clip was copied. Locally drawn shots are skipped.
Outcome exportClips(const QList<ClipUnit>& units, const QString& listingName, const ClipLookup& lookup,
                    const QString& folder);

}  // namespace ClipPromoter
