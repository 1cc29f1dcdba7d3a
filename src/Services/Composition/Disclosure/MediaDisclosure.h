#pragma once

#include "Services/Composition/Disclosure/SealLevel.h"

#include <QString>

#include <optional>

// The disclosure a rendered film earns. Its stills are shown as supplied, so only generative
// motion raises its level; a film without it is reported as unverified (no level) with motion
// code "M2", never as level A, since nothing has attested the stills' origin.
namespace MediaDisclosure {

struct Result {
    bool containsAIMotion = false;
    std::optional<SealLevel> level;  // none: unverified
    QString motion;                  // "M3" for generative motion, "M2" for camera moves on stills

    bool operator==(const Result&) const = default;
};

// D and "M3" with AI motion; no level and "M2" without.
Result evaluate(bool containsAIMotion);

// The film's own disclosure line when neither the brokerage nor the user gave one. It names
// what the film did and claims no certification or verification.
QString automaticWording(const Result& result);

}  // namespace MediaDisclosure
