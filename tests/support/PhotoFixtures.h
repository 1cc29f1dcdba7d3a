#pragma once

#include "Models/Listing/ProjectPhoto.h"

#include <ostream>

namespace PhotoFixtures {

// An item with every field away from its default and every optional set, lists included;
// legacyPairWithNext is true, so it does not survive a round trip.
ProjectPhoto everyFieldSet();

}  // namespace PhotoFixtures

// Readable test failures: the item's written JSON, plus the flag that is never written.
void PrintTo(const ProjectPhoto& photo, std::ostream* os);
