#pragma once

#include "Models/Branding/AgentProfile.h"
#include "Models/Branding/BrokerageProfile.h"
#include "Models/Branding/ComplianceBody.h"
#include "Models/Listing/RenderFormat.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// The branding panel's rules: who may be the co-marketing agent, what the brokerage row and the
// disclosure switches show, how compliance bodies are attached, and the outro's format switch.
namespace BrandingRules {

// Every agent but the listing agent, in store order.
QList<AgentProfile> coAgentCandidates(const QList<AgentProfile>& agents, const std::optional<QUuid>& agentID);

// The resolved brokerage's name; without one, "—" for a listing without an agent, else a note.
QString brokerageRowText(const std::optional<BrokerageProfile>& resolved, bool hasAgent);

// Only an explicit yes of the brokerage counts.
bool disclaimerMandated(const std::optional<BrokerageProfile>& resolved);
// The second switch is offered while the disclaimer is mandated or switched on.
bool discloseOffered(bool mandated, bool showDisclaimer);
// The listing's own value wins; without one, the brokerage's explicit yes.
bool discloseShownOn(const std::optional<bool>& listingValue, const std::optional<BrokerageProfile>& resolved);

// Attaching appends once; detaching removes every copy; other ids stay untouched.
void setAttached(QList<QUuid>& bodyIDs, const QUuid& id, bool attached);
// "<kind> · <metro, else state>", the empty parts left out.
QString complianceDetail(const ComplianceBody& body);

// The outro switch shows 16:9 only for the 16:9 lane; every other format reads as 9:16.
RenderFormat outroSegment(RenderFormat editingFormat);

QString brandingFooter();
QString complianceFooter();
QString noComplianceBodies();
QString outroFooter();

}  // namespace BrandingRules
