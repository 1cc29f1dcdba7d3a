#pragma once

#include "Models/Listing/PreflightFinding.h"
#include "Models/Listing/Project.h"

#include <QList>

#include <optional>

class ProjectStore;

// The review's own rules over a listing before a render: media and the files its films read,
// address, branding, disclaimers, a voice track without a script, the vertical film's length, and
// what the listing's compliance bodies demand. Reads the listing and the store (and whether the
// films' files are there), changes nothing and never fails. Main thread, where the store lives.
namespace PreflightChecker {

// The findings in rule order, each with a fresh id.
QList<PreflightFinding> run(const Project& project, const ProjectStore& store);

// Whether a still of the 16:9 cut (or of the 9:16 cut, unless that cut is Ririv-paced) becomes an
// AI clip.
bool usesAIMotion(const Project& project);
// The length finding for a vertical film of this many seconds, if it is long enough for one.
std::optional<PreflightFinding> verticalLength(double seconds);

}  // namespace PreflightChecker
