/*
 * Checks how a listing takes over brokerage, disclaimer switch and preset from its agent and
 * brokerage. The static apply() works on a Project it is given, with the profiles and presets
 * passed in. The member apply() takes an id, finds the listing in the store and changes it there,
 * so its results are read back from the store and not from the local copy. The last two tests
 * cover saving: an unknown id must not cause a write, and an edit that cannot be saved must be
 * reported.
 */
#include "Services/Branding/BrandingDefaults.h"
#include "Models/Presets/Preset.h"
#include "Store/ProjectStore.h"
#include "Platform/Log.h"
#include "Support/AppPaths.h"
#include "support/BrandedStoreFixture.h"
#include "support/FakeClock.h"
#include "support/StoreFixtures.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace StoreFixtures;

namespace {

class BrandingDefaultsTest : public BrandedStoreFixture {};

}  // namespace

TEST_F(BrandingDefaultsTest, pickingAnAgentTakesTheAgentsBrokerageAndTheBrokeragesDisclaimerRule)
{
    const BrokerageProfile other = BrokerageProfile::make(QStringLiteral("Other"));
    x.mandatesDisclaimer = true;
    ben.brokerageProfileID = x.id;
    store.setBrokerageProfiles({x, other});
    store.setAgentProfiles({ana, ben});
    // The listing starts on the other brokerage with the switch off, so both changes made by
    // apply() are visible.
    project.brokerageProfileID = other.id;
    project.agentProfileID = ben.id;
    project.showDisclaimer = false;
    Project untouched = listing(QStringLiteral("Oak"));
    // The listing to change sits second, so an edit that always hit the first row would be
    // noticed.
    store.setProjects({untouched, project});

    Preset preset;
    preset.id = QUuid::createUuid();
    preset.renderFormats = {RenderFormat::ririv9x16};
    x.defaultPresetID = preset.id;
    // The braces copied x earlier, so it has to be set again for the store to see its preset id.
    store.setBrokerageProfiles({x, other});
    store.setPresets({preset});

    BrandingDefaults(store).apply(project.id);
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
    store.setProjects({second});
    BrandingDefaults(store).apply(second.id);
    EXPECT_EQ(store.projects().at(0).brokerageProfileID, other.id);
    EXPECT_FALSE(store.projects().at(0).showDisclaimer);
}

TEST(BrandingDefaultsOfAListingTest, theAgentsPresetWinsElseTheBrokeragesAndOnlyTheLookOfTheTwoLanesIsTaken)
{
    // The two presets fill different fields, so each result shows which one was used.
    Preset agentPreset, brokeragePreset;
    agentPreset.id = QUuid::createUuid();
    agentPreset.horizontalStyle.cutOnBeats = false;
    agentPreset.renderFormats = {RenderFormat::portrait4x5};
    agentPreset.voiceoverVoiceID = QStringLiteral("voice-a");
    brokeragePreset.id = QUuid::createUuid();
    brokeragePreset.horizontalMusicTrackPath = QStringLiteral("/music/b.m4a");
    brokeragePreset.voiceoverTone = QStringLiteral("bold");
    // The brokerage's preset comes first, so choosing by position instead of by id would give the
    // wrong one.
    const QList<Preset> presets{brokeragePreset, agentPreset};

    BrokerageProfile brokerage = BrokerageProfile::make(QStringLiteral("B"));
    brokerage.defaultPresetID = brokeragePreset.id;
    // All three are copied before any preset id is set, so they share one agent id and differ only
    // in the preset they name.
    AgentProfile withPreset = AgentProfile::make(QStringLiteral("A")), withDeleted = withPreset, without = withPreset;
    withPreset.defaultPresetID = agentPreset.id;
    // A fresh id that matches nothing in the list stands for a deleted preset.
    withDeleted.defaultPresetID = QUuid::createUuid();

    Project base = listing(QStringLiteral("Elm"));
    base.horizontalMusicTrackPath = QStringLiteral("/music/old.m4a");
    base.verticalMusicTrackPath = QStringLiteral("/music/old-v.m4a");
    base.ririvStyleID = QStringLiteral("custom");
    base.showDisclaimer = false;

    Project fromAgent = base;
    BrandingDefaults::apply(fromAgent, brokerage, withPreset, presets);
    EXPECT_FALSE(fromAgent.horizontalStyle.cutOnBeats);
    EXPECT_EQ(fromAgent.renderFormats, QList<RenderFormat>{RenderFormat::portrait4x5});
    // A preset without music clears the music of both lanes.
    EXPECT_FALSE(fromAgent.horizontalMusicTrackPath);
    EXPECT_FALSE(fromAgent.verticalMusicTrackPath);
    EXPECT_EQ(fromAgent.horizontalVoiceover.voiceID, QStringLiteral("voice-a"));
    EXPECT_EQ(fromAgent.verticalVoiceover.voiceID, QStringLiteral("voice-a"));
    // The preset has no tone, and the listing keeps its own. Unset voice-over fields are skipped,
    // whereas unset music clears the track.
    EXPECT_EQ(fromAgent.horizontalVoiceover.tone, base.horizontalVoiceover.tone);
    // This style is not among the values taken from a preset.
    EXPECT_EQ(fromAgent.ririvStyleID, QStringLiteral("custom"));

    Project fromBrokerage = base;
    BrandingDefaults::apply(fromBrokerage, brokerage, without, presets);
    // The agent names no preset, so the brokerage's is used.
    EXPECT_EQ(fromBrokerage.horizontalMusicTrackPath, QStringLiteral("/music/b.m4a"));
    EXPECT_EQ(fromBrokerage.verticalVoiceover.tone, QStringLiteral("bold"));
    EXPECT_EQ(fromBrokerage.horizontalVoiceover.voiceID, base.horizontalVoiceover.voiceID);

    // An agent naming a deleted preset: nothing is copied, and the brokerage's is not tried;
    // the disclaimer rule still applies.
    brokerage.mandatesDisclaimer = true;
    Project deleted = base;
    BrandingDefaults::apply(deleted, brokerage, withDeleted, presets);
    Project expected = base;
    expected.showDisclaimer = true;
    // Comparing whole listings proves that nothing but the switch has changed.
    EXPECT_EQ(deleted, expected);

    Project none = base;
    // With neither profile given, the presets alone must have no effect.
    BrandingDefaults::apply(none, std::nullopt, std::nullopt, presets);
    EXPECT_EQ(none, base);
}

TEST(BrandingDefaultsSavingTest, anUnknownListingChangesNothingAndSchedulesNoSave)
{
    // Declared first so that it is destroyed last: the store keeps a pointer to its defaults.
    TempAppRoot root;
    auto clock = std::make_shared<FakeClock>();
    ProjectStore store(ProjectStore::Setup{AppPaths::applicationFolder(), &root.defaults(), clock});
    BrandingDefaults(store).apply(QUuid::createUuid());
    // Goes well past the save delay. Without this, the missing file would only show that a save
    // was not yet due.
    clock->advance(ProjectStore::saveDelay * 4);
    drain();
    EXPECT_FALSE(QFile::exists(store.filePath(StoreFileKind::projects)));
}

TEST(BrandingDefaultsSavingTest, anEditToListingsThatCannotBeSavedIsToldAgainAfterTheNoticeWasDismissed)
{
    TempAppRoot root;
    const QString folder = AppPaths::applicationFolder();
    const Project project = listing(QStringLiteral("Elm"));
    // A listings file that cannot be read at all is left alone for the run.
    QDir().mkpath(folder + QStringLiteral("/projects.json"));
    ProjectStore store(ProjectStore::Setup{folder, &root.defaults(), std::make_shared<FakeClock>()});
    ASSERT_FALSE(store.fileState(StoreFileKind::projects).writable);
    // Clears the notice from loading, so the one found at the end must have been raised again.
    store.setDataRecoveryNotice(std::nullopt);
    store.setProjects({project});

    // Starts after setProjects(), so the message found comes from apply().
    Log::Capture log;
    BrandingDefaults(store).apply(project.id);
    EXPECT_TRUE(log.contains(QStringLiteral("Quintara: projects.json is left untouched this run; the change to it will not be saved.")));
    // Fatal because the next line dereferences the notice.
    ASSERT_TRUE(store.dataRecoveryNotice());
    EXPECT_TRUE(store.dataRecoveryNotice()->contains(QStringLiteral("changes made now to your listings will not persist")));
}
