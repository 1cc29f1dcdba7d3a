/*
 * Checks how a listing gets its look and words from linked records: a listing names an agent and a
 * brokerage, an agent may name a team or a brokerage, a team its brokerage, and a brokerage its
 * national brand. One group of tests asks the store to resolve these links, and each answer
 * follows its own path through them. Another applies branding defaults, which write the agent's
 * brokerage, the disclaimer rule and a preset into the listing. The last two tests cover what this
 * does to saving.
 */
#include "Models/Presets/Preset.h"
#include "Store/ProjectStore.h"
#include "Platform/Log.h"
#include "Support/AppPaths.h"
#include "support/BrandFixtures.h"
#include "support/FakeClock.h"
#include "support/StoreFixtures.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace BrandFixtures;
using namespace StoreFixtures;

namespace {

// A store that never saves, holding: brokerage X under national brand N, team T with X as its
// licence holder, agent Ana in T, and agent Ben with no team.
class BrandResolutionTest : public ::testing::Test {
protected:
    // Links are plain ids, so each record gets its link before it is handed over. The braces copy
    // the records into lists, so a test that edits a member must set the list again for the store
    // to see it.
    void SetUp() override
    {
        national.brandName = QStringLiteral("North");
        national.requiredDisclaimer = QStringLiteral("Each office independently owned.");
        // A wide and a square logo are given and the third is left out, so a slot without its own
        // logo has to fall back.
        national.logos = LogoSet{ref(QStringLiteral("/n-wide.png")), ref(QStringLiteral("/n-square.png")), std::nullopt};
        national.voice.summary = QStringLiteral("Calm");
        national.voice.tagline = QStringLiteral("Home, north");

        x = BrokerageProfile::make(QStringLiteral("X Realty"));
        x.brokerageName = QStringLiteral("X Realty Group");
        x.logoRef = ref(QStringLiteral("/x.png"));
        x.theme.primaryColorHex = QStringLiteral("#222222");
        x.nationalBrandID = national.id;

        team = TeamProfile::make(QStringLiteral("Team T"));
        team.teamName = QStringLiteral("The T Team");
        team.theme.accentColorHex = QStringLiteral("#00FF00");
        // Ana reaches X through this link alone, since she has no brokerage of her own.
        team.brokerageProfileID = x.id;

        ana = AgentProfile::make(QStringLiteral("Ana"));
        ana.teamProfileID = team.id;
        ben = AgentProfile::make(QStringLiteral("Ben"));

        store.setNationalBrands({national});
        store.setBrokerageProfiles({x});
        store.setTeamProfiles({team});
        store.setAgentProfiles({ana, ben});
    }

    // The store's initializer uses the root, so the root must be declared first; it is also
    // destroyed last.
    TempAppRoot root;
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.filePath(QStringLiteral("store"))};
    NationalBrand national;
    BrokerageProfile x;
    TeamProfile team;
    AgentProfile ana, ben;
    // The listing is not put in the store: the resolving calls take it as an argument, so edits to
    // it count at once.
    Project project = listing(QStringLiteral("Elm"));
};

constexpr LogoSlot kSlots[] = {LogoSlot::wide, LogoSlot::vertical, LogoSlot::watermark};

}  // namespace

TEST_F(BrandResolutionTest, lookupsTakeTheFirstRecordWithTheIdAndNothingForAnAbsentOrUnknownId)
{
    // A copy keeps the id, which gives two records under one id; the earlier one in the list must
    // win.
    BrokerageProfile twin = x;
    twin.name = QStringLiteral("Twin");
    store.setBrokerageProfiles({x, twin});
    EXPECT_EQ(store.brokerage(x.id)->name, QStringLiteral("X Realty"));
    EXPECT_FALSE(store.brokerage(std::nullopt));
    EXPECT_FALSE(store.brokerage(QUuid::createUuid()));
    EXPECT_EQ(store.agent(ben.id), ben);
    EXPECT_FALSE(store.agent(std::nullopt));
    EXPECT_EQ(store.nationalBrand(national.id), national);
    // Each kind of record is searched apart, so a brokerage's id finds no national brand.
    EXPECT_FALSE(store.nationalBrand(x.id));
}

TEST_F(BrandResolutionTest, aListingWithoutLinksResolvesToTheNeutralBrand)
{
    // With no link to follow, each answer is an empty or default value and not an error.
    EXPECT_FALSE(store.resolvedBrokerage(project));
    EXPECT_EQ(store.brandTheme(project), BrandingTheme());
    EXPECT_FALSE(store.brandLogoRef(project));
    EXPECT_EQ(store.brandDisplayName(project), QString());
    for (LogoSlot slot : kSlots)
        EXPECT_FALSE(store.resolvedLogo(project, slot));
    EXPECT_EQ(store.nationalDisclaimer(project), QString());
    EXPECT_EQ(store.brandVoice(project), QString());
}

TEST_F(BrandResolutionTest, theTeamLeadsTheLookWhileLogosDisclaimerAndVoiceFollowOnlyTheListingsOwnLink)
{
    // The spaces and the line break around this text must be gone from the voice below.
    ana.about = QStringLiteral("  Ana sells lake homes.\n");
    store.setAgentProfiles({ana, ben});
    project.agentProfileID = ana.id;

    // The listing itself has no brokerage here; X is found by going from the agent to the team and
    // on to its brokerage.
    EXPECT_EQ(store.resolvedBrokerage(project), x);
    EXPECT_EQ(store.brandTheme(project), team.theme);
    EXPECT_EQ(store.brandLogoRef(project), x.logoRef);  // the team has none of its own
    EXPECT_EQ(store.brandDisplayName(project), QStringLiteral("The T Team"));
    // Without its own brokerage link the listing gets neither X's logos nor its national brand's.
    for (LogoSlot slot : kSlots)
        EXPECT_FALSE(store.resolvedLogo(project, slot));
    EXPECT_EQ(store.nationalDisclaimer(project), QString());
    EXPECT_EQ(store.brandVoice(project), QStringLiteral("Ana sells lake homes."));

    // With the listing's own link set, the same calls now give X's logo, the disclaimer and the
    // brand lines.
    project.brokerageProfileID = x.id;
    EXPECT_EQ(store.resolvedLogo(project, LogoSlot::wide), x.logoRef);
    EXPECT_EQ(store.nationalDisclaimer(project), QStringLiteral("Each office independently owned."));
    // Just the start is compared, because the agent's text follows these lines.
    EXPECT_TRUE(store.brandVoice(project).startsWith(QStringLiteral("Brand voice: Calm\nTagline: Home, north\n")));

    // A brokerage without logos of its own lends its national brand's.
    x.logoRef.reset();
    // The national brand has no watermark logo, so its square one stands in for that slot.
    store.setBrokerageProfiles({x});
    EXPECT_EQ(store.resolvedLogo(project, LogoSlot::wide), ref(QStringLiteral("/n-wide.png")));
    EXPECT_EQ(store.resolvedLogo(project, LogoSlot::watermark), ref(QStringLiteral("/n-square.png")));
}

TEST_F(BrandResolutionTest, aTeamAlwaysWinsTheThemeAndTheNameButNotAMissingLogo)
{
    project.agentProfileID = ana.id;
    // An empty team name is still the answer. Falling back to "X Realty Group" would show the
    // brokerage as the team.
    team.teamName.clear();
    store.setTeamProfiles({team});
    EXPECT_EQ(store.brandDisplayName(project), QString());
    EXPECT_EQ(store.brandTheme(project), team.theme);

    // The same holds for a default theme: it wins over X's #222222. A logo differs, as a team
    // without one borrows the brokerage's.
    team.theme = BrandingTheme();
    team.logoRef = ref(QStringLiteral("/team.png"));
    store.setTeamProfiles({team});
    EXPECT_EQ(store.brandTheme(project), BrandingTheme());
    EXPECT_EQ(store.brandLogoRef(project), ref(QStringLiteral("/team.png")));

    // Without a team the brokerage of record speaks: here Ben's own brokerage.
    ben.brokerageProfileID = x.id;
    // Ben has no team, so theme, logo and name come straight from his brokerage.
    store.setAgentProfiles({ana, ben});
    project.agentProfileID = ben.id;
    EXPECT_EQ(store.brandTheme(project), x.theme);
    EXPECT_EQ(store.brandLogoRef(project), x.logoRef);
    EXPECT_EQ(store.brandDisplayName(project), QStringLiteral("X Realty Group"));
}

TEST_F(BrandResolutionTest, theBrandVoiceListsItsLinesInOrderAndSkipsEmptyOnes)
{
    // The summary is left empty on purpose. National and own voice are merged field by field, so
    // the summary "Calm" comes from the national brand while this tagline replaces "Home, north".
    BrandVoice own;
    own.tagline = QStringLiteral("Yours, truly");
    // The leading space is kept, and joining with a comma and a space gives "warm,  bold" with
    // two.
    own.toneAttributes = {QStringLiteral("warm"), QStringLiteral(" bold")};
    own.positioning = QStringLiteral("Boutique");
    own.targetMarket = QStringLiteral("Families");
    // Key phrases do not appear in the voice text.
    own.keyPhrases = {QStringLiteral("never shown")};
    x.voice = own;
    x.about = QStringLiteral("X since 1990.");
    x.awards = QList<QString>{QStringLiteral("Best 2024"), QStringLiteral("Top 10")};
    ana.about = QStringLiteral("Ana, lake homes.");
    ana.designations = QList<QString>{QStringLiteral("CRS"), QStringLiteral("ABR")};
    // A list that is present but empty gives no line, just like an absent one.
    ana.languages = QList<QString>{};
    // The co-agent is linked below, yet this text must not show up in the result.
    ben.about = QStringLiteral("Ben is only the co-agent.");
    store.setBrokerageProfiles({x});
    store.setAgentProfiles({ana, ben});
    project.brokerageProfileID = x.id;
    project.agentProfileID = ana.id;
    project.coAgentProfileID = ben.id;

    // Brand fields come first, then the brokerage's text, the agent's text, the designations and
    // the awards. Line breaks stand between lines and not after the last.
    EXPECT_EQ(store.brandVoice(project), QStringLiteral("Brand voice: Calm\n"
                                                        "Tagline: Yours, truly\n"
                                                        "Tone: warm,  bold\n"
                                                        "Positioning: Boutique\n"
                                                        "Target market: Families\n"
                                                        "X since 1990.\n"
                                                        "Ana, lake homes.\n"
                                                        "Agent designations: CRS, ABR\n"
                                                        "Awards / recognition: Best 2024, Top 10"));

    // An about text of only spaces and line breaks makes no line; a single space elsewhere does.
    national.voice = BrandVoice();
    national.voice.summary = QStringLiteral(" ");
    // Without a voice of its own the brokerage passes on the national one unchanged.
    x.voice.reset();
    x.about = QStringLiteral(" \n\t ");
    x.awards.reset();
    ana.designations.reset();
    store.setNationalBrands({national});
    store.setBrokerageProfiles({x});
    store.setAgentProfiles({ana, ben});
    // The summary is a single space and still counts as filled, so its label is followed by two
    // spaces. The blank about text of X leaves no empty line.
    EXPECT_EQ(store.brandVoice(project), QStringLiteral("Brand voice:  \nAna, lake homes."));
}

TEST_F(BrandResolutionTest, pickingAnAgentTakesTheAgentsBrokerageAndTheBrokeragesDisclaimerRule)
{
    const BrokerageProfile other = BrokerageProfile::make(QStringLiteral("Other"));
    x.mandatesDisclaimer = true;
    ben.brokerageProfileID = x.id;
    store.setBrokerageProfiles({x, other});
    store.setAgentProfiles({ana, ben});
    // The listing starts on another brokerage with the switch off, so both results below must come
    // from the agent's brokerage.
    project.brokerageProfileID = other.id;
    project.agentProfileID = ben.id;
    project.showDisclaimer = false;
    Project untouched = listing(QStringLiteral("Oak"));
    // The target is second in the list, which shows that it is found by id and that its neighbour
    // stays as it was.
    store.setProjects({untouched, project});

    Preset preset;
    preset.id = QUuid::createUuid();
    preset.renderFormats = {RenderFormat::ririv9x16};
    x.defaultPresetID = preset.id;
    // X was changed after it was last set, so it goes to the store again with its preset id.
    store.setBrokerageProfiles({x, other});
    store.setPresets({preset});

    // The order inside counts: the agent's brokerage is taken first, then its disclaimer rule and
    // preset are applied. Done the other way round, the brokerage "Other" would decide, which has
    // neither.
    store.applyBrandingDefaults(project.id);
    EXPECT_EQ(store.projects().at(1).brokerageProfileID, x.id);
    EXPECT_TRUE(store.projects().at(1).showDisclaimer);
    // The preset is that of the brokerage just taken from the agent.
    EXPECT_EQ(store.projects().at(1).renderFormats, QList<RenderFormat>{RenderFormat::ririv9x16});
    EXPECT_EQ(store.projects().at(0), untouched);

    // An agent without a brokerage leaves the listing's link; a brokerage that mandates
    // nothing leaves the switch as it was.
    Project second = listing(QStringLiteral("Pine"));
    second.brokerageProfileID = other.id;
    second.agentProfileID = ana.id;
    second.showDisclaimer = false;
    // This replaces the whole list, so the second listing is now at row 0.
    store.setProjects({second});
    store.applyBrandingDefaults(second.id);
    EXPECT_EQ(store.projects().at(0).brokerageProfileID, other.id);
    EXPECT_FALSE(store.projects().at(0).showDisclaimer);
}

TEST(BrandingDefaults, theAgentsPresetWinsElseTheBrokeragesAndOnlyTheLookOfTheTwoLanesIsTaken)
{
    Preset agentPreset, brokeragePreset;
    agentPreset.id = QUuid::createUuid();
    agentPreset.horizontalStyle.cutOnBeats = false;
    agentPreset.renderFormats = {RenderFormat::portrait4x5};
    agentPreset.voiceoverVoiceID = QStringLiteral("voice-a");
    brokeragePreset.id = QUuid::createUuid();
    brokeragePreset.horizontalMusicTrackPath = QStringLiteral("/music/b.m4a");
    brokeragePreset.voiceoverTone = QStringLiteral("bold");
    // The agent's preset is placed last, so picking the first in the list instead of matching ids
    // would fail.
    const QList<Preset> presets{brokeragePreset, agentPreset};

    BrokerageProfile brokerage = BrokerageProfile::make(QStringLiteral("B"));
    brokerage.defaultPresetID = brokeragePreset.id;
    // The copies are taken before any preset id is set, so the third agent really has none. The
    // second gets an id that matches no preset.
    AgentProfile withPreset = AgentProfile::make(QStringLiteral("A")), withDeleted = withPreset, without = withPreset;
    withPreset.defaultPresetID = agentPreset.id;
    withDeleted.defaultPresetID = QUuid::createUuid();

    // The starting values are chosen so that a cleared, a replaced and an untouched field can be
    // told apart.
    Project base = listing(QStringLiteral("Elm"));
    base.horizontalMusicTrackPath = QStringLiteral("/music/old.m4a");
    base.verticalMusicTrackPath = QStringLiteral("/music/old-v.m4a");
    base.ririvStyleID = QStringLiteral("custom");
    base.showDisclaimer = false;

    Project fromAgent = base;
    // This overload works on the listing it is given, with records passed in, and needs no store.
    ProjectStore::applyBrandingDefaults(fromAgent, brokerage, withPreset, presets);
    EXPECT_FALSE(fromAgent.horizontalStyle.cutOnBeats);
    EXPECT_EQ(fromAgent.renderFormats, QList<RenderFormat>{RenderFormat::portrait4x5});
    // A preset without music clears the music of both lanes.
    EXPECT_FALSE(fromAgent.horizontalMusicTrackPath);
    EXPECT_FALSE(fromAgent.verticalMusicTrackPath);
    // The preset has one voice, and it goes to both lanes.
    EXPECT_EQ(fromAgent.horizontalVoiceover.voiceID, QStringLiteral("voice-a"));
    EXPECT_EQ(fromAgent.verticalVoiceover.voiceID, QStringLiteral("voice-a"));
    // An unset tone or voice leaves the listing's own value, unlike unset music, which clears it.
    EXPECT_EQ(fromAgent.horizontalVoiceover.tone, base.horizontalVoiceover.tone);
    // The preset's look is taken for the two lanes; this style lies outside them and stays.
    EXPECT_EQ(fromAgent.ririvStyleID, QStringLiteral("custom"));

    Project fromBrokerage = base;
    // The agent names no preset, so the brokerage's is used.
    ProjectStore::applyBrandingDefaults(fromBrokerage, brokerage, without, presets);
    EXPECT_EQ(fromBrokerage.horizontalMusicTrackPath, QStringLiteral("/music/b.m4a"));
    EXPECT_EQ(fromBrokerage.verticalVoiceover.tone, QStringLiteral("bold"));
    EXPECT_EQ(fromBrokerage.horizontalVoiceover.voiceID, base.horizontalVoiceover.voiceID);

    // An agent naming a deleted preset: nothing is copied, and the brokerage's is not tried;
    // the disclaimer rule still applies.
    brokerage.mandatesDisclaimer = true;
    Project deleted = base;
    ProjectStore::applyBrandingDefaults(deleted, brokerage, withDeleted, presets);
    Project expected = base;
    expected.showDisclaimer = true;
    // Comparing whole listings shows that nothing but the disclaimer switch has changed.
    EXPECT_EQ(deleted, expected);

    Project none = base;
    // With neither brokerage nor agent there is no rule and no preset to apply, so the listing
    // comes back equal.
    ProjectStore::applyBrandingDefaults(none, std::nullopt, std::nullopt, presets);
    EXPECT_EQ(none, base);
}

TEST(BrandingDefaultsSaving, anUnknownListingChangesNothingAndSchedulesNoSave)
{
    TempAppRoot root;
    auto clock = std::make_shared<FakeClock>();
    ProjectStore store(ProjectStore::Setup{AppPaths::applicationFolder(), &root.defaults(), clock});
    store.applyBrandingDefaults(QUuid::createUuid());
    // Four save delays are more than enough to make a scheduled save due, so the missing file
    // below means that none was scheduled.
    clock->advance(ProjectStore::saveDelay * 4);
    drain();
    EXPECT_FALSE(QFile::exists(store.filePath(StoreFileKind::projects)));
}

TEST(BrandingDefaultsSaving, anEditToListingsThatCannotBeSavedIsToldAgainAfterTheNoticeWasDismissed)
{
    TempAppRoot root;
    const QString folder = AppPaths::applicationFolder();
    const Project project = listing(QStringLiteral("Elm"));
    // A listings file that cannot be read at all is left alone for the run.
    QDir().mkpath(folder + QStringLiteral("/projects.json"));
    // The folder made above bears the name of the listings file, so something is there that cannot
    // be read as a file. The store then refuses to write to it, which keeps it from replacing data
    // it could not read.
    ProjectStore store(ProjectStore::Setup{folder, &root.defaults(), std::make_shared<FakeClock>()});
    ASSERT_FALSE(store.fileState(StoreFileKind::projects).writable);
    // The notice from opening is cleared, so the one found at the end must have been raised by a
    // later edit.
    store.setDataRecoveryNotice(std::nullopt);
    store.setProjects({project});

    // The capture starts after setProjects, so the logged line has to come from the call below.
    // That call is reported although this listing has no agent or brokerage to take anything from.
    Log::Capture log;
    store.applyBrandingDefaults(project.id);
    EXPECT_TRUE(log.contains(QStringLiteral("Quintara: projects.json is left untouched this run; the change to it will not be saved.")));
    // Asserted first because the next line looks inside the notice.
    ASSERT_TRUE(store.dataRecoveryNotice());
    EXPECT_TRUE(store.dataRecoveryNotice()->contains(QStringLiteral("changes made now to your listings will not persist")));
}
