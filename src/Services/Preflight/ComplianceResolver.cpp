/*
 * Filters the compliance bodies by the ids a project has selected and derives lists from the
 * result. disclosures() and unbrandedRequirers() both start from applicable(), so they agree on
 * which bodies count and in what order.
 */
#include "Services/Preflight/ComplianceResolver.h"

#include <QSet>

namespace ComplianceResolver {

QList<ComplianceBody> applicable(const Project& project, const QList<ComplianceBody>& bodies)
{
    // A set, so an id selected twice still yields its body once.
    const QSet<QUuid> selected(project.complianceBodyIDs.begin(), project.complianceBodyIDs.end());
    QList<ComplianceBody> out;
    for (const ComplianceBody& body : bodies)
        if (selected.contains(body.id))
            out.append(body);
    return out;
}

QList<BodyDisclosure> disclosures(const Project& project, const QList<ComplianceBody>& bodies)
{
    QList<BodyDisclosure> out;
    // Disclosures stay grouped by body. Each pair holds its own copy of the body, so the result
    // does not depend on the lists passed in.
    for (const ComplianceBody& body : applicable(project, bodies))
        for (const MandatedDisclosure& disclosure : body.disclosures)
            out.append({body, disclosure});
    return out;
}

QList<ComplianceBody> unbrandedRequirers(const Project& project, const QList<ComplianceBody>& bodies)
{
    QList<ComplianceBody> out;
    for (const ComplianceBody& body : applicable(project, bodies))
        if (body.requiresUnbranded)
            out.append(body);
    return out;
}

QString label(const ComplianceBody& body)
{
    // A short name of white space would title a finding with nothing.
    return body.shortName.trimmed().isEmpty() ? body.displayName() : body.shortName;
}

}  // namespace ComplianceResolver
