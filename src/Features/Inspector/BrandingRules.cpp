/*
 * Works on plain values only: nothing here holds state or touches a widget, so the results depend
 * on the arguments alone. A brokerage arrives as an optional, and each function that takes one has
 * an answer for its absence. setAttached is the exception to the pattern of returning an answer,
 * since it edits the caller's list. Some of the fixed texts at the end carry pairs of double
 * asterisks, which FormSection::inlineMarkdown turns into bold.
 */
#include "Features/Inspector/BrandingRules.h"

namespace BrandingRules {

QList<AgentProfile> coAgentCandidates(const QList<AgentProfile>& agents, const std::optional<QUuid>& agentID)
{
    QList<AgentProfile> out;
    // Without an agent id the first half of the test already holds, so the empty optional is never
    // dereferenced and all agents qualify.
    for (const AgentProfile& agent : agents)
        if (!agentID || agent.id != *agentID)
            out.append(agent);
    return out;
}

QString brokerageRowText(const std::optional<BrokerageProfile>& resolved, bool hasAgent)
{
    if (resolved)
        return resolved->brokerageName;
    return hasAgent ? QStringLiteral("No brokerage set on this agent") : QStringLiteral("\u2014");
}

bool disclaimerMandated(const std::optional<BrokerageProfile>& resolved)
{
    return resolved && resolved->mandatesDisclaimer == true;
}

bool discloseOffered(bool mandated, bool showDisclaimer) { return mandated || showDisclaimer; }

bool discloseShownOn(const std::optional<bool>& listingValue, const std::optional<BrokerageProfile>& resolved)
{
    // This tests presence, not truth: a listing value of false is an answer too and overrides a
    // brokerage that says yes.
    if (listingValue)
        return *listingValue;
    return resolved && resolved->disclosesAnimatedStills == true;
}

void setAttached(QList<QUuid>& bodyIDs, const QUuid& id, bool attached)
{
    // Detaching b from [a, b, b] leaves [a]; attaching a to that list changes nothing, so repeated
    // calls are harmless.
    if (!attached)
        bodyIDs.removeAll(id);
    else if (!bodyIDs.contains(id))
        bodyIDs.append(id);
}

QString complianceDetail(const ComplianceBody& body)
{
    const QString place = body.jurisdiction.metro.isEmpty() ? body.jurisdiction.state : body.jurisdiction.metro;
    QStringList parts{enumLabel(body.kind)};
    if (!place.isEmpty())
        parts.append(place);
    return parts.join(QStringLiteral(" \u00B7 "));
}

RenderFormat outroSegment(RenderFormat editingFormat)
{
    return editingFormat == RenderFormat::horizontal16x9 ? RenderFormat::horizontal16x9 : RenderFormat::vertical9x16;
}

QString brandingFooter()
{
    return QStringLiteral(
        "Pick the agent for this listing \u2014 their brokerage (logo, colors, disclaimer) comes with them and "
        "pre-fills the listing from their saved defaults. Add a co-marketing agent to put a partner on the outro "
        "(both ride on the primary agent's brokerage). Manage agents + brokerages in the **Branding** tab.");
}

QString complianceFooter()
{
    return QStringLiteral("Which bodies' rules this listing must honor (NAR, TREC, your board, the MLS). Their mandated "
                          "disclosures and MLS rules surface in **Pre-flight** to confirm. Reference only \u2014 not "
                          "legal advice.");
}

QString noComplianceBodies()
{
    return QStringLiteral("No compliance bodies yet. Add NAR / TREC / your board / MLS in the **Branding** tab, then "
                          "attach them here.");
}

QString outroFooter()
{
    return QStringLiteral("The closing agent card. Two profiles render side by side on 16:9 and stacked on 9:16.");
}

}  // namespace BrandingRules
