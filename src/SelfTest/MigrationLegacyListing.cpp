/*
 * Decodes JSON as older versions wrote it and checks what the current listing, style and agent
 * records make of it, then sends newer fields through a save and a read. legacyListingText
 * supplies one such listing; the caller passes it back to runLegacyListingAndAgents, so the same
 * bytes can also serve runCoversAndMemory. The checks run as one sequence, from lane styles to the
 * engine override, the brokerage and finally the contacts. Each block prints its line only after
 * its own checks, and the first failure ends the run.
 */
#include "SelfTest/MigrationLegacyListing.h"

#include "Models/Branding/AgentProfile.h"
#include "Models/Listing/Project.h"
#include "Platform/EnumTable.h"
#include "Platform/TextForms.h"
#include "SelfTest/MigrationCoding.h"
#include "SelfTest/SelfTestFrame.h"

#include <QJsonDocument>

namespace SelfTest::Migration {

namespace {

// Put before every decoding error in this group, including those of agent profiles and styles, so
// the error text after it tells which kind of record failed.
const QString kLegacyDecodePrefix = QStringLiteral("legacy project decode: ");

// The text has one flat set of style values for the whole listing and none per lane, which is what
// the decoder has to split. The arguments are pasted in without escaping, so they must not contain
// quotes or backslashes.
QByteArray legacyListing(const char* name, const char* address, const char* engine)
{
    // The first literal is wrapped in a QByteArray because + cannot join two character pointers.
    // The joined bytes live until the call has returned, so the pointer handed over stays valid.
    return withFreshID(QByteArray("\"name\":\"") + name + "\",\"address\":\"" + address
                       + "\",\n \"createdAt\":\"2025-01-01T00:00:00Z\",\"clipDuration\":6.0,\"transitionDuration\":0.4,\n"
                         " \"transitionStyle\":\"dipToBlack\",\"cutOnBeats\":true,\"animationEngine\":\""
                       + engine
                       + "\",\n \"renderFormats\":[\"horizontal16x9\"],\"showDisclaimer\":true,\"headlineLabel\":\"Just Listed\",\n"
                         " \"tagline\":\"\",\"beds\":\"\",\"baths\":\"\",\"sqft\":\"\",\"price\":\"\",\"voiceoverScript\":\"\",\n"
                         " \"voiceoverVoiceID\":\"x\",\"voiceoverTone\":\"warm\",\"duckMusic\":true,\"photos\":[]");
}

int legacyDecodeFailed(const QString& error)
{
    return fail(kLegacyDecodePrefix + error);
}

// Clears the title, phone and email, so whatever make() puts there cannot influence a check.
AgentProfile sampleAgent(const QString& name, const QString& agentName)
{
    AgentProfile agent = AgentProfile::make(name);
    agent.agentName = agentName;
    agent.agentTitle.clear();
    agent.phone.clear();
    agent.email.clear();
    return agent;
}

}  // namespace

// Each call draws a new id, so two calls do not give equal texts; keep the bytes if the same
// listing is needed twice.
QByteArray legacyListingText()
{
    return legacyListing("Legacy", "1 Larkspur Row", "kenBurns");
}

int runLegacyListingAndAgents(const QByteArray& legacyText)
{
    // The old text says nothing about a vertical style of its own, so that lane is expected to
    // equal this default exactly.
    const FormatStyle reel = FormatStyle::defaultFor(RenderFormat::vertical9x16);

    // Legacy listing lane styles.
    const auto legacy = decodeText<Project>(legacyText);
    if (!legacy)
        return legacyDecodeFailed(legacy.error());
    // These refer into the decoded listing and are used up to the first printed line, so it has to
    // stay alive and unmoved until then.
    const FormatStyle& h = legacy->horizontalStyle;
    const FormatStyle& v = legacy->verticalStyle;
    // Exact comparison of the durations works here, because 6.0 and 0.4 read from text give the
    // same doubles as the literals. The flat values must land in the horizontal lane, and
    // cardStyle, which the old text lacks, must be filled in as elegant.
    if (!(h.clipDuration == 6.0 && h.transitionStyle == TransitionStyle::dipToBlack && h.transitionDuration == 0.4
          && h.cutOnBeats && h.cardStyle == CardStyle::elegant && v == reel))
        return fail(QStringLiteral("legacy project migrated to unexpected styles: ") + styleDump(h) + QStringLiteral(" / ")
                    + styleDump(v));
    // An engine name that is no longer in use must not make the whole listing unreadable. Only the
    // success of decoding is asked for here, not which engine is chosen instead.
    if (const auto retired = decodeText<Project>(legacyListing("Retired", "2 Larkspur Row", "legacyAIEngine")); !retired)
        return legacyDecodeFailed(retired.error());
    const auto again = roundTrip(*legacy);
    if (!again)
        return legacyDecodeFailed(again.error());
    // The first read started from flat values, this one from text written by the current code, so
    // equality shows that the split into lanes is stored and is not worked out differently the
    // second time.
    if (again->horizontalStyle != h || again->verticalStyle != v)
        return fail(QStringLiteral("project round-trip changed styles"));
    // The old text has no caption style, and the value filled in depends on the lane: lowerThird
    // for horizontal, sceneCaption for vertical.
    if (h.captionStyle != CaptionStyle::lowerThird || v.captionStyle != CaptionStyle::sceneCaption)
        return fail(QStringLiteral("caption style migration \u2014 h=%1 v=%2")
                        .arg(enumStored(h.captionStyle), enumStored(v.captionStyle)));
    // A style on its own, without a listing around it to tell the lane. With the caption style
    // missing, it must fall back to lowerThird.
    const auto bareStyle = decodeText<FormatStyle>(QByteArrayLiteral(
        "{\"clipDuration\":4.5,\"transitionStyle\":\"crossfade\",\"transitionDuration\":0.6,\n \"cutOnBeats\":false,"
        "\"motionEnergy\":\"calm\",\"cardStyle\":\"elegant\",\"cardDuration\":3.5}"));
    if (!bareStyle)
        return legacyDecodeFailed(bareStyle.error());
    if (bareStyle->captionStyle != CaptionStyle::lowerThird)
        return fail(QStringLiteral("legacy FormatStyle should default captionStyle to lowerThird"));
    print(QStringLiteral("OK: legacy project \u2192 horizontal=%1(%2s, %3), vertical=%4")
              .arg(h.presetName(), decimal(h.clipDuration), enumLabel(h.transitionStyle), v.presetName()));

    // Per-clip engine override.
    Project override = Project::make(QStringLiteral("Override"), QString());
    ProjectPhoto a = ProjectPhoto::make(QStringLiteral("/tmp/a.jpg"), MediaKind::still);
    ProjectPhoto b = ProjectPhoto::make(QStringLiteral("/tmp/b.jpg"), MediaKind::still);
    // Only the second photo gets an override, so the checks can see both that a set value is kept
    // and that an unset one stays unset.
    b.engineOverride = AnimationEngine::kenBurns;
    override.photos = {a, b};
    override.seedCutsFromPhotos();
    const auto overridden = roundTrip(override);
    if (!overridden)
        return legacyDecodeFailed(overridden.error());
    // The count comes first, as it guards the two index lookups after it.
    if (overridden->photos.size() != 2 || !overridden->photos[1].engineOverride || overridden->photos[0].engineOverride)
        return fail(QStringLiteral("per-clip engineOverride did not round-trip"));
    if (overridden->usesAI())
        return fail(QStringLiteral("stills should always resolve to Zivado Veziva"));
    print(QStringLiteral("OK: stills resolve to Zivado Veziva; legacy engineOverride round-trips"));

    // Agent brokerage affiliation.
    const QUuid brokerage = QUuid::createUuid();
    AgentProfile affiliated = sampleAgent(QStringLiteral("Odalys"), QStringLiteral("Odalys V."));
    affiliated.brokerageProfileID = brokerage;
    const auto affiliatedAgain = roundTrip(affiliated);
    if (!affiliatedAgain)
        return legacyDecodeFailed(affiliatedAgain.error());
    if (affiliatedAgain->brokerageProfileID != brokerage)
        return fail(QStringLiteral("agent brokerage affiliation did not round-trip"));
    // An older agent record without any brokerage key must load without an error and leave the
    // affiliation empty.
    const auto legacyAgent = decodeText<AgentProfile>(
        withFreshID("\"name\":\"Old\",\"agentName\":\"Old A.\",\"agentTitle\":\"\",\"phone\":\"\",\"email\":\"\""));
    if (!legacyAgent)
        return legacyDecodeFailed(legacyAgent.error());
    if (legacyAgent->brokerageProfileID)
        return fail(QStringLiteral("legacy agent without brokerage key didn't decode to nil"));
    print(QStringLiteral("OK: agent\u2194brokerage affiliation round-trips; legacy agents decode (nil)"));

    // Agent contacts and the older link list.
    AgentContacts contacts;
    contacts.primaryWebsite = {QStringLiteral("https://odalys-homes.example"), true};
    contacts.facebook = {QStringLiteral("facebook.com/odalys.homes"), false};
    contacts.instagram = {QStringLiteral("@odalys.homes"), true};
    const QList<QString> lines = contacts.cardLines();
    if (lines != QList<QString>{QStringLiteral("odalys-homes.example"), QStringLiteral("@odalys.homes")})
        return fail(QStringLiteral("cardLines wrong \u2014 [") + QStringList(lines).join(QStringLiteral(", ")) + u']');
    AgentProfile withContacts = sampleAgent(QStringLiteral("Odalys"), QStringLiteral("Odalys V."));
    withContacts.contacts = contacts;
    const auto contactsAgain = roundTrip(withContacts);
    if (!contactsAgain)
        return legacyDecodeFailed(contactsAgain.error());
    // The contacts are optional on a profile, so their presence is tested before any field is read
    // through them.
    if (!contactsAgain->contacts || contactsAgain->contacts->primaryWebsite.value != contacts.primaryWebsite.value
        || contactsAgain->contacts->facebook.showOnCard)
        return fail(QStringLiteral("contacts did not round-trip"));
    AgentProfile linked = sampleAgent(QStringLiteral("Old"), QStringLiteral("Old A."));
    const AgentLink firstSite{QUuid::createUuid(), AgentLinkKind::website, QStringLiteral("old-a-realty.example"), true};
    // Two website links are given on purpose: the first one must become the primary website. None
    // of the links is of the kind that would fill x, so that field has to stay empty.
    linked.links = QList<AgentLink>{
        firstSite,
        {QUuid::createUuid(), AgentLinkKind::website, QStringLiteral("old-a-second.example"), false},
        {QUuid::createUuid(), AgentLinkKind::linkedin, QStringLiteral("in/old"), true},
        {QUuid::createUuid(), AgentLinkKind::youtube, QStringLiteral("yt/old"), true},
    };
    const AgentProfile migrated = linked.migratingLinks();
    // After the migration the old list must be gone and the contacts present; the && order makes
    // sure of the latter before their fields are read. The primary website has to match in both
    // its text and its card flag.
    const bool mapped = !migrated.links && migrated.contacts
                        && migrated.contacts->primaryWebsite == ContactField{firstSite.value, true}
                        && migrated.contacts->linkedin.value == QStringLiteral("in/old") && migrated.contacts->x.isEmpty();
    if (!mapped)
        return fail(QStringLiteral("legacy link migration mapped incorrectly"));
    print(QStringLiteral("OK: contact fields round-trip + card lines + legacy-link migration"));
    return 0;
}

}  // namespace SelfTest::Migration
