/*
 * Checks that listings and branding stored in the older shape arrive in the current fields, and
 * that the current fields survive a round trip. Three sections run in a fixed order: music tracks,
 * the split of combined profiles, then branding defaults. Each builds its own values, so no state
 * passes between them, and each prints its one "OK: " line only after its last comparison. The
 * first section to fail ends the group with its status.
 */
#include "SelfTest/MigrationMusicAndBranding.h"

#include "Models/Branding/BrandingProfile.h"
#include "Models/Listing/Project.h"
#include "Models/Presets/Preset.h"
#include "SelfTest/MigrationCoding.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Branding/BrandingDefaults.h"
#include "Store/ProjectStore.h"

namespace SelfTest::Migration {

namespace {

// Makes an absent value visible in a failure message: no value prints as nil, while a stored but
// empty string prints as nothing at all.
QString orNil(const std::optional<QString>& text)
{
    return text.value_or(QStringLiteral("nil"));
}

// Covers the fallback between the two formats in both directions, first from decoded legacy text
// with a single track, then from a listing built here.
int musicSection()
{
    const QString prefix = QStringLiteral("per-format music: ");
    const auto legacy = decodeText<Project>(withFreshID(
        "\"name\":\"M\",\"address\":\"x\",\"createdAt\":\"2025-01-01T00:00:00Z\",\"photos\":[],"
        "\"musicTrackPath\":\"/Music/legacy.mp3\""));
    if (!legacy)
        return fail(prefix + legacy.error());
    const QString legacyTrack = QStringLiteral("/Music/legacy.mp3");
    // The single old track becomes the horizontal one and the vertical member stays unset. The
    // lookup for the vertical format must still answer /Music/legacy.mp3, so the fallback happens
    // on reading and is not written into the listing.
    if (legacy->horizontalMusicTrackPath != legacyTrack || legacy->verticalMusicTrackPath
        || legacy->musicTrackPath(RenderFormat::vertical9x16) != legacyTrack)
        return fail(QStringLiteral("legacy music migration: h=%1 v=%2")
                        .arg(orNil(legacy->horizontalMusicTrackPath), orNil(legacy->verticalMusicTrackPath)));

    const QString reel = QStringLiteral("/Music/reel.mp3");
    const QString cine = QStringLiteral("/Music/cine.mp3");
    Project q = Project::make(QStringLiteral("Q"), QString());
    q.verticalMusicTrackPath = reel;
    // The other direction: only the vertical track is set, so the horizontal lookup has to borrow
    // reel.mp3.
    if (q.musicTrackPath(RenderFormat::horizontal16x9) != reel)
        return fail(QStringLiteral("music fallback"));
    q.horizontalMusicTrackPath = cine;
    // With both set, the fallback must no longer take part: horizontal answers cine.mp3 and
    // vertical reel.mp3.
    if (q.musicTrackPath(RenderFormat::horizontal16x9) != cine || q.musicTrackPath(RenderFormat::vertical9x16) != reel)
        return fail(QStringLiteral("per-format music"));
    const auto again = roundTrip(q);
    if (!again)
        return fail(prefix + again.error());
    // The two paths differ, so a swap of the lanes, or one overwriting the other, would show here.
    if (again->horizontalMusicTrackPath != cine || again->verticalMusicTrackPath != reel)
        return fail(QStringLiteral("music round-trip"));
    print(QStringLiteral("OK: per-format music \u2014 legacy \u2192 horizontal, fallback both ways, distinct tracks round-trip"));
    return 0;
}

// Fills one combined profile. Each call draws a new id, and the split's links are looked up by
// that id, so a profile has to be built once and then reused.
BrandingProfile legacyProfile(const QString& name, const QString& agentName, const QString& title,
                              const QString& brokerage, const QString& phone, const QString& email,
                              const QString& disclaimer)
{
    BrandingProfile profile;
    profile.id = QUuid::createUuid();
    profile.name = name;
    profile.agentName = agentName;
    profile.agentTitle = title;
    profile.brokerage = brokerage;
    profile.phone = phone;
    profile.email = email;
    profile.disclaimerText = disclaimer;
    return profile;
}

int splitSection()
{
    const QString prefix = QStringLiteral("branding split: ");
    const BrandingProfile p1 = legacyProfile(QString::fromUtf8("Mirelle \u2014 Brindlewick"), QStringLiteral("Mirelle"),
                                             QString::fromUtf8("REALTOR\u00ae"), QStringLiteral("Brindlewick Realty"),
                                             QStringLiteral("1"), QStringLiteral("mirelle@brindlewick.example"),
                                             QStringLiteral("X"));
    // This brokerage differs from the first one's in letter case alone, "brindlewick realty"
    // against "Brindlewick Realty", and must be counted as the same brokerage.
    const BrandingProfile p2 = legacyProfile(QString::fromUtf8("Tobin \u2014 Brindlewick"), QStringLiteral("Tobin"), QString(),
                                             QStringLiteral("brindlewick realty"), QStringLiteral("2"),
                                             QStringLiteral("tobin@brindlewick.example"), QString());
    const BrandingProfile p3 = legacyProfile(QString::fromUtf8("Ysolde \u2014 Fennmoor"), QStringLiteral("Ysolde"), QString(),
                                             QStringLiteral("Fennmoor Realty"), QStringLiteral("3"),
                                             QStringLiteral("ysolde@fennmoor.example"), QString());
    const ProjectStore::BrandingSplit split = ProjectStore::splitBranding({p1, p2, p3});
    // Three profiles with two distinct brokerages must give 2 brokerages and 3 agents, since
    // agents are not merged.
    if (split.brokerages.size() != 2 || split.agents.size() != 3)
        return fail(QStringLiteral("split counts brokerages=%1 agents=%2").arg(split.brokerages.size()).arg(split.agents.size()));
    // The links map an old profile's id to its new brokerage and agent ids. The split is const, so
    // these iterators stay valid for the checks further down.
    const auto l1 = split.links.constFind(p1.id);
    const auto l2 = split.links.constFind(p2.id);
    const auto l3 = split.links.constFind(p3.id);
    const auto end = split.links.cend();
    // The comparisons with the end come first because the later terms dereference the iterators.
    // The first two profiles must share a brokerage but not an agent, and the third must have a
    // brokerage of its own.
    if (l1 == end || l2 == end || l3 == end || l1->brokerageID != l2->brokerageID || l1->brokerageID == l3->brokerageID
        || l1->agentID == l2->agentID)
        return fail(QStringLiteral("split dedupe/linkage wrong"));

    // The concatenated bytes are a temporary that lives until the end of this statement, so the
    // pointer from constData() holds for the whole call.
    const QByteArray text = withFreshID(("\"name\":\"P\",\"address\":\"x\",\"createdAt\":\"2025-01-01T00:00:00Z\",\"photos\":[],"
                                         "\"brandingProfileID\":\""
                                         + TextForms::uuidText(p1.id).toUtf8() + "\",\"coMarketingProfileID\":\""
                                         + TextForms::uuidText(p3.id).toUtf8() + '"')
                                            .constData());
    const auto legacy = decodeText<Project>(text);
    if (!legacy)
        return fail(prefix + legacy.error());
    // Decoding only keeps the two old ids. The new brokerage and agent members must stay unset,
    // because the text alone doesn't hold the profiles that the split needs.
    if (legacy->legacyBrandingProfileID != p1.id || legacy->legacyCoMarketingProfileID != p3.id
        || legacy->brokerageProfileID || legacy->agentProfileID)
        return fail(QStringLiteral("legacy project branding IDs not captured for migration"));

    Project np = Project::make(QStringLiteral("NP"), QString());
    np.brokerageProfileID = l1->brokerageID;
    np.agentProfileID = l1->agentID;
    // The co-agent comes from the third profile, so it differs from the agent and a mix-up of the
    // two members would be caught.
    np.coAgentProfileID = l3->agentID;
    const auto again = roundTrip(np);
    if (!again)
        return fail(prefix + again.error());
    if (again->brokerageProfileID != l1->brokerageID || again->agentProfileID != l1->agentID
        || again->coAgentProfileID != l3->agentID)
        return fail(QStringLiteral("new branding refs round-trip"));
    print(QStringLiteral("OK: branding split \u2014 dedupe brokerages, split agents, legacy IDs captured, new refs round-trip"));
    return 0;
}

// Sets the voice on a copy, leaving the base listing as it was, and gives both lanes the same
// voice before the preset is made from it.
Preset voicedPreset(const Project& base, const QString& name, const QString& voice)
{
    Project copy = base;
    copy.horizontalVoiceover.voiceID = voice;
    copy.verticalVoiceover.voiceID = voice;
    return Preset::make(name, copy);
}

// Both lanes must carry the voice; a default applied to one lane alone counts as a failure.
bool voicesAre(const Project& listing, const QString& voice)
{
    return listing.horizontalVoiceover.voiceID == voice && listing.verticalVoiceover.voiceID == voice;
}

int defaultsSection()
{
    const QString prefix = QStringLiteral("Stage-2 branding defaults: ");
    Project base = Project::make(QStringLiteral("Base"), QString());
    // Turned off before the presets and the test listings are made from this one, so a disclaimer
    // that shows afterwards was switched on by applying the defaults.
    base.showDisclaimer = false;
    const Preset house = voicedPreset(base, QStringLiteral("House"), QStringLiteral("voiceX"));
    const Preset agentPreset = voicedPreset(base, QStringLiteral("Agent"), QStringLiteral("agentVoice"));
    BrokerageProfile brokerage = BrokerageProfile::make(QStringLiteral("B"));
    brokerage.brokerageName = QStringLiteral("B Realty");
    // With no disclaimer text, the requirement checked below has to come from the mandate flag.
    brokerage.disclaimerText.clear();
    brokerage.mandatesDisclaimer = true;
    // A profile names its preset by id alone, which is why the list of presets is passed along
    // when the defaults are applied.
    brokerage.defaultPresetID = house.id;
    AgentProfile agent = AgentProfile::make(QStringLiteral("A"));
    agent.agentName = QStringLiteral("A");
    agent.defaultPresetID = agentPreset.id;
    const QList<Preset> presets{house, agentPreset};

    // The defaults are written into the listing passed in, so each case starts from its own copy
    // of the base.
    Project byBrokerage = base;
    BrandingDefaults::apply(byBrokerage, brokerage, std::nullopt, presets);
    if (!byBrokerage.showDisclaimer || !voicesAre(byBrokerage, QStringLiteral("voiceX")))
        return fail(QStringLiteral("brokerage defaults not applied"));
    Project byAgent = base;
    // Now both profiles name a preset. The agent's voice must replace the brokerage's voiceX, yet
    // the brokerage's mandate still turns the disclaimer on.
    BrandingDefaults::apply(byAgent, brokerage, agent, presets);
    if (!voicesAre(byAgent, QStringLiteral("agentVoice")) || !byAgent.showDisclaimer)
        return fail(QStringLiteral("agent preset should win + disclaimer still mandated"));

    const auto brokerageAgain = roundTrip(brokerage);
    if (!brokerageAgain)
        return fail(prefix + brokerageAgain.error());
    const auto houseAgain = roundTrip(house);
    if (!houseAgain)
        return fail(prefix + houseAgain.error());
    // A preset made from a listing with voiceX in both lanes must still hold voiceX in its single
    // voice id after coding.
    if (!brokerageAgain->requiresDisclaimer() || brokerageAgain->defaultPresetID != house.id
        || houseAgain->voiceoverVoiceID != QStringLiteral("voiceX"))
        return fail(QStringLiteral("Stage-2 fields round-trip"));
    print(QStringLiteral("OK: Stage-2 branding defaults \u2014 preset applies, agent wins, disclaimer locks, fields round-trip"));
    return 0;
}

}  // namespace

// A nonzero status is passed straight up, so at most one failure is reported.
int runMusicAndBranding()
{
    if (const int status = musicSection())
        return status;
    if (const int status = splitSection())
        return status;
    return defaultsSection();
}

}  // namespace SelfTest::Migration
