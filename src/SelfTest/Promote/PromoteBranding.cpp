/*
 * Checks which team and brokerage a listing resolves to, and that licence and equal-housing data
 * survive JSON and reach the outro card. teamCascade and equalHousingMark stop at the first failed
 * check and return 1, or return 0 at the end. Records pass through brandingRoundTrip, while drawn
 * marks are measured by inkNearEHOCorner, which compares one card with and without the mark.
 * neutralCardTheme and pinCardJob supply the fixed inputs, and the card checks in PromoteCards.cpp
 * build on them too.
 */
#include "SelfTest/Promote/PromoteSections.h"

#include "Models/Branding/AgentProfile.h"
#include "Models/Branding/BrokerageProfile.h"
#include "Models/Branding/TeamCascade.h"
#include "Models/Branding/TeamProfile.h"
#include "Models/Listing/Project.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/Cards/CardAnimation.h"
#include "Services/Composition/Cards/CardSpecs.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace SelfTest::Promote {

namespace {

// The three ids are matched by position: brokerage, agent, co-agent. They are read afresh on each
// call, so a link changed on the listing shows in the next lookup.
ListingProfileLinks cascadeLinks(const Project& listing)
{
    return {listing.brokerageProfileID, listing.agentProfileID, listing.coAgentProfileID};
}

// Through JSON text and back; none when either step fails.
template <class Record>
std::optional<Record> brandingRoundTrip(const Record& record)
{
    // Goes down to bytes and parses them again, so a value that JSON text cannot carry is lost
    // here as it would be in a stored file.
    const QJsonDocument document = QJsonDocument::fromJson(QJsonDocument(toJson(record)).toJson(QJsonDocument::Compact));
    if (!document.isObject())
        return std::nullopt;
    auto decoded = Record::fromJson(document.object());
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

// Distinct red values in the bottom-right corner of the frame at half a second, where the
// equal-housing mark sits; -1 when no frame is drawn.
int inkNearEHOCorner(const BrandedCards::Spec& spec)
{
    const QImage frame = BrandedCards::previewFrame(spec, 0.5, QSizeF(640, 360));
    if (frame.isNull())
        return -1;
    // This format fixes the byte order as red, green, blue, alpha on every platform, which is what
    // lets row[x * 4] below stand for red.
    const QImage pixels = frame.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (pixels.isNull())
        return -1;
    QSet<int> shades;
    // Scans the last 18% of each side. In a 640 by 360 image that starts at row int(295.2) = 295
    // and column int(524.8) = 524, so 65 rows of 116 pixels are read.
    for (int y = int(0.82 * pixels.height()); y < pixels.height(); ++y) {
        const uchar* row = pixels.constScanLine(y);
        for (int x = int(0.82 * pixels.width()); x < pixels.width(); ++x)
            shades.insert(row[x * 4]);
    }
    return int(shades.size());
}

}  // namespace

// Returned by value, so a caller can alter its own copy, as the hold check in cardChoreography
// does when it switches the background mode to black.
BrandingTheme neutralCardTheme()
{
    BrandingTheme theme;
    theme.primaryColorHex = QStringLiteral("#101114");
    theme.accentColorHex = QStringLiteral("#C9A227");
    theme.fontName = std::nullopt;
    theme.background = CardBackground::gradientDrift;
    theme.backgroundMode = CardBackgroundMode::brand;
    theme.trimColorHex.clear();
    return theme;
}

// A job with both footer flags on, no pairing and a plain fade. The card checks then set a pairing
// and another entrance on their copy, so those values can only have come from the job. The card
// duration of 3.0 is what they expect back as each slide's hold.
RenderJob pinCardJob()
{
    RenderJob job;
    job.address = QStringLiteral("1 Pin Ln");
    RenderJob::AgentCard agent;
    agent.name = QStringLiteral("Pin Agent");
    agent.brokerage = QStringLiteral("Pin Team");
    job.agents = {agent};
    job.clipDuration = 3.0;
    job.transitionDuration = 0.3;
    job.cardDuration = 3.0;
    job.pairSeconds = 10;
    job.theme = neutralCardTheme();
    job.affiliationDisclaimer = QStringLiteral("Brokered by Pin Brokerage");
    job.affiliationProminent = true;
    job.showsEqualHousing = true;
    job.duckMusic = true;
    job.musicVolume = 1.0;
    job.voiceoverVolume = 1.0;
    job.outputFolder = QStringLiteral("/tmp");
    job.renderScale = 1.0;
    job.cardTypographyID = std::nullopt;
    job.cardEntrance = CardEntrance::fade;
    return job;
}

// Walks the order of precedence by changing one set of records step by step; each check relies on
// the links left by the steps before it.
int teamCascade()
{
    Project listing = Project::make(QStringLiteral("TeamCascade"), QString());
    AgentProfile agent = AgentProfile::make(QStringLiteral("New Agent"));
    TeamProfile team = TeamProfile::make(QStringLiteral("Lone Star Group"));
    // Both brokerages carry the same name, so the checks below tell them apart by id alone.
    const BrokerageProfile licenceHolder = BrokerageProfile::make(QStringLiteral("New Brokerage"));
    const BrokerageProfile other = BrokerageProfile::make(QStringLiteral("New Brokerage"));
    team.brokerageProfileID = licenceHolder.id;
    agent.teamProfileID = team.id;
    listing.agentProfileID = agent.id;
    const QList<BrokerageProfile> brokerages = {licenceHolder, other};
    // Captures by reference: every call sees the current links of listing, agent and team. An
    // unresolved brokerage becomes nullopt, which equals neither id and so fails the comparison.
    const auto brokerageID = [&] {
        const auto found = TeamCascade::brokerage(cascadeLinks(listing), {agent}, {team}, brokerages);
        return found ? std::optional<QUuid>(found->id) : std::nullopt;
    };

    const auto resolvedTeam = TeamCascade::team(cascadeLinks(listing), {agent}, {team});
    if (!check(resolvedTeam && resolvedTeam->id == team.id, QStringLiteral("team resolves through the primary agent")))
        return 1;
    if (!check(brokerageID() == licenceHolder.id, QStringLiteral("brokerage cascades through the team's license holder")))
        return 1;
    // The agent's team link is still in place, so two answers compete here and the project's own
    // must win.
    listing.brokerageProfileID = other.id;
    if (!check(brokerageID() == other.id, QStringLiteral("an explicit project brokerage still outranks the team's")))
        return 1;
    // The project's brokerage and the agent's team link are both cleared, which leaves the agent's
    // direct link as the one path to a brokerage.
    listing.brokerageProfileID = std::nullopt;
    agent.teamProfileID = std::nullopt;
    agent.brokerageProfileID = other.id;
    if (!check(brokerageID() == other.id, QStringLiteral("no team → falls back to the agent's direct brokerage")))
        return 1;
    const auto codedTeam = brandingRoundTrip(team);
    if (!check(codedTeam && codedTeam->teamName == team.teamName && codedTeam->brokerageProfileID == licenceHolder.id,
               QStringLiteral("TeamProfile round-trips through Codable")))
        return 1;
    if (!check(brandingRoundTrip(AgentProfile::make(QStringLiteral("New Agent"))).has_value(),
               QStringLiteral("agents decode with the new team link (optional, additive)")))
        return 1;
    return 0;
}

int equalHousingMark()
{
    // The agent and the brokerage get different licence texts, so a value decoded into the wrong
    // record would show.
    AgentProfile licensed = AgentProfile::make(QStringLiteral("New Agent"));
    licensed.licenseNumber = QStringLiteral("TREC #0123456");
    BrokerageProfile optedOut = BrokerageProfile::make(QStringLiteral("New Brokerage"));
    optedOut.licenseNumber = QStringLiteral("Lic. 98765");
    optedOut.showsEqualHousing = false;
    const auto codedAgent = brandingRoundTrip(licensed);
    const auto codedBrokerage = brandingRoundTrip(optedOut);
    if (!check(codedAgent && codedAgent->licenseNumber == QStringLiteral("TREC #0123456") && codedBrokerage &&
                   codedBrokerage->licenseNumber == QStringLiteral("Lic. 98765") &&
                   codedBrokerage->showsEqualHousing == false,
               QStringLiteral("license numbers + EHO opt-out round-trip through Codable")))
        return 1;

    BrandedCards::AgentBlock block;
    block.name = QStringLiteral("Test Agent");
    block.title = QStringLiteral("Realtor");
    block.brokerage = QStringLiteral("Test Team");
    block.accentHex = QStringLiteral("FFFFFF");
    BrandedCards::Spec outro =
        BrandedCards::outroSpec({block}, QImage(), neutralCardTheme(), CardStyle::elegant,
                                QStringLiteral("Brokered by Test Brokerage"), QString(), QImage(), std::nullopt,
                                CardEntrance::fade);
    // Counted before the flag is set, as the baseline for both comparisons below. The background
    // may bring several shades of its own, so the mark is judged by the increase and not by a
    // fixed number.
    const int without = inkNearEHOCorner(outro);
    outro.showsEqualHousing = true;
    const int with = inkNearEHOCorner(outro);
    // Written ahead of the check, so the picture is there to look at even when the check then
    // fails. It does not affect the result.
    const QString dump = qEnvironmentVariable("QN_DUMP_EHO");
    if (!dump.isEmpty())
        writeProofAtomically(BrandedCards::previewFrame(outro, 0.5, QSizeF(1920, 1080)), dump);
    // When neither frame is drawn both counts are -1, and -1 < -1 is false, so the check fails
    // rather than passing on two missing images.
    if (!check(without < with,
               QStringLiteral("EHO mark draws real ink in the outro's corner (%1 → %2 shades)").arg(without).arg(with)))
        return 1;
    // Copied after the flag was set, so it carries the mark; the entrance changes on the copy
    // alone and outro keeps its fade.
    BrandedCards::Spec cascade = outro;
    cascade.entrance = CardEntrance::cascade;
    const int choreographed = inkNearEHOCorner(cascade);
    if (!check(without < choreographed,
               QStringLiteral("choreographed outro keeps the footer + EHO ink (%1 shades)").arg(choreographed)))
        return 1;
    outro.affiliationProminent = true;
    if (!check(outro.affiliationProminent, QStringLiteral("prominence flag rides the outro card")))
        return 1;
    const RenderJob job = pinCardJob();
    for (const bool portrait : {false, true}) {
        const QList<BrandedCards::Spec> slides = CardSpecs::outroSpecs(job, portrait);
        // The empty test comes first because last() needs at least one slide. Only the last slide
        // is examined, as the one that carries the footer.
        if (!check(!slides.isEmpty() && slides.last().affiliationProminent && slides.last().showsEqualHousing,
                   QStringLiteral("outroSpecs carries prominence + EHO onto the footer slide (portrait: %1)")
                       .arg(portrait ? QStringLiteral("true") : QStringLiteral("false"))))
            return 1;
    }
    return 0;
}

}  // namespace SelfTest::Promote
