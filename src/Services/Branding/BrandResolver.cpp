/*
 * Works out a listing's branding by following its profile links through the store afresh on each
 * call, keeping no results. Two routes exist and can give different answers for one listing.
 * Theme, display name and brand logo look at the agents' team first and then at the brokerage that
 * TeamCascade finds, while the slot logo, disclaimer and voice start from the listing's own
 * brokerage link and add its national brand.
 */
#include "Services/Branding/BrandResolver.h"

#include "Models/Branding/BrandCascade.h"
#include "Models/Branding/TeamCascade.h"
#include "Store/ProjectStore.h"

#include <QStringList>

namespace {

ListingProfileLinks linksOf(const Project& project)
{
    return {project.brokerageProfileID, project.agentProfileID, project.coAgentProfileID};
}

// Shared by the public team() and the three team-first getters, so they agree on which team leads.
std::optional<TeamProfile> leadingTeam(const ProjectStore& store, const Project& project)
{
    return TeamCascade::team(linksOf(project), store.agentProfiles(), store.teamProfiles());
}

// Without a brokerage there is no national brand to look up, whatever the agents' links say.
std::optional<NationalBrand> nationalBrandOf(const ProjectStore& store, const std::optional<BrokerageProfile>& own)
{
    return own ? store.nationalBrand(own->nationalBrandID) : std::nullopt;
}

void joinedLine(QStringList& lines, const QString& prefix, const QList<QString>& entries)
{
    if (!entries.isEmpty())
        lines.append(prefix + QStringList(entries).join(QStringLiteral(", ")));
}

void textLine(QStringList& lines, const QString& prefix, const QString& text)
{
    if (!text.isEmpty())
        lines.append(prefix + text);
}

// Whitespace-only text counts as absent here, unlike in textLine(), which tests the text
// untrimmed.
void aboutLine(QStringList& lines, const std::optional<QString>& about)
{
    if (about)
        if (const QString text = about->trimmed(); !text.isEmpty())
            lines.append(text);
}

}  // namespace

std::optional<BrokerageProfile> BrandResolver::resolvedBrokerage(const Project& project) const
{
    return TeamCascade::brokerage(linksOf(project), m_store.agentProfiles(), m_store.teamProfiles(),
                                  m_store.brokerageProfiles());
}

std::optional<TeamProfile> BrandResolver::team(const Project& project) const
{
    return leadingTeam(m_store, project);
}

BrandingTheme BrandResolver::brandTheme(const Project& project) const
{
    // A team's theme is taken whole; it is not merged with the brokerage's.
    if (const auto team = leadingTeam(m_store, project))
        return team->theme;
    if (const auto brokerage = resolvedBrokerage(project))
        return brokerage->theme;
    return BrandingTheme();
}

std::optional<FileRef> BrandResolver::brandLogoRef(const Project& project) const
{
    // A team without a logo falls through to the brokerage, whereas its theme and name win as soon
    // as a team exists.
    if (const auto team = leadingTeam(m_store, project); team && team->logoRef)
        return team->logoRef;
    if (const auto brokerage = resolvedBrokerage(project))
        return brokerage->logoRef;
    return std::nullopt;
}

QString BrandResolver::brandDisplayName(const Project& project) const
{
    if (const auto team = leadingTeam(m_store, project))
        return team->teamName;
    if (const auto brokerage = resolvedBrokerage(project))
        return brokerage->brokerageName;
    return QString();
}

std::optional<FileRef> BrandResolver::resolvedLogo(const Project& project, LogoSlot slot) const
{
    const auto own = m_store.brokerage(project.brokerageProfileID);
    return BrandCascade::logo(nationalBrandOf(m_store, own), own, slot);
}

QString BrandResolver::nationalDisclaimer(const Project& project) const
{
    const auto own = m_store.brokerage(project.brokerageProfileID);
    return BrandCascade::requiredDisclaimer(nationalBrandOf(m_store, own), own);
}

QString BrandResolver::brandVoice(const Project& project) const
{
    const auto own = m_store.brokerage(project.brokerageProfileID);
    const BrandVoice voice = BrandCascade::voice(nationalBrandOf(m_store, own), own);
    const auto listingAgent = m_store.agent(project.agentProfileID);

    // Line order is fixed: voice, brokerage text, agent details, then awards. Parts without
    // content add no line, so a listing with nothing to say gives an empty string.
    QStringList lines;
    textLine(lines, QStringLiteral("Brand voice: "), voice.summary);
    textLine(lines, QStringLiteral("Tagline: "), voice.tagline);
    joinedLine(lines, QStringLiteral("Tone: "), voice.toneAttributes);
    textLine(lines, QStringLiteral("Positioning: "), voice.positioning);
    textLine(lines, QStringLiteral("Target market: "), voice.targetMarket);
    if (own)
        aboutLine(lines, own->about);
    if (listingAgent) {
        aboutLine(lines, listingAgent->about);
        // An unset list is treated like an empty one, and joinedLine() drops both.
        joinedLine(lines, QStringLiteral("Agent designations: "), listingAgent->designations.value_or(QList<QString>()));
        joinedLine(lines, QStringLiteral("Languages spoken: "), listingAgent->languages.value_or(QList<QString>()));
    }
    if (own)
        joinedLine(lines, QStringLiteral("Awards / recognition: "), own->awards.value_or(QList<QString>()));
    return lines.join(u'\n');
}
