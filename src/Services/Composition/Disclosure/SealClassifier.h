#pragma once

#include "Services/Composition/Disclosure/SealAction.h"
#include "Services/Composition/Disclosure/SealLevel.h"

#include <QList>

#include <optional>

// Derives an asset's disclosure level. The most severe contribution wins and nothing lowers a
// level: an asset made from sources or a chain at some level never reports less, whatever its
// own edits.
namespace SealClassifier {

// D when the edit invents content, C when it changes contents, condition or permanent
// features, B when it adds or removes transient or cosmetic things, else A.
SealLevel level(const SealAction& action);

// The most severe of the inbound chain's level (when there is one), the sources' levels and
// the own actions' levels; A when there is nothing at all.
SealLevel contentLevel(const QList<SealAction>& ownActions, const QList<SealLevel>& sourceLevels,
                       std::optional<SealLevel> inboundChainLevel);

}  // namespace SealClassifier
