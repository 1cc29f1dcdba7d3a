#pragma once

#include "Models/Branding/ComplianceBody.h"
#include "Models/Branding/MandatedDisclosure.h"
#include "Models/Listing/Project.h"

#include <QList>

// Which of the given compliance bodies a listing has selected, what they make it disclose and
// which of them want an unbranded cut. The order is always the bodies' own, never the order the
// listing picked them in; a selected id without a body counts for nothing. Pure: any thread.
namespace ComplianceResolver {

struct BodyDisclosure {
    ComplianceBody body;
    MandatedDisclosure disclosure;
};

QList<ComplianceBody> applicable(const Project& project, const QList<ComplianceBody>& bodies);
// Every disclosure of every applicable body, whatever version it applies to.
QList<BodyDisclosure> disclosures(const Project& project, const QList<ComplianceBody>& bodies);
QList<ComplianceBody> unbrandedRequirers(const Project& project, const QList<ComplianceBody>& bodies);

// How a body is named in a finding: its short name, as stored, unless that is white space
// and line breaks only; else its display name.
QString label(const ComplianceBody& body);

}  // namespace ComplianceResolver
